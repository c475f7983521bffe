/*
 * Runs the upload as a fixed sequence over two connections: the examination database held in exam_
 * and the web database behind shell::mainConnection. run reopens the web connection, connects to
 * the examination database, optionally rebuilds its applicant list from the web and gathers the
 * run's students into the temporary table #tmpstud. It then collects per-letter marks into
 * entvalmarks and copies them, and the attempt counts, through CSV staging files into the web
 * tables. Statements go through examExec and examSelect, so a table left from an earlier step is
 * dropped and the statement is retried once. Every phase shares the progress callback and the
 * sinceYield_ timer.
 */
#include "pg_admission/pg_marks_exam_upload.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

namespace exam_sql {

QStringList examLetters() {
  return {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
}

// Empty passes. The statement then reads "..marksA", which SQL Server resolves in the connection's
// current database, EXAM after open.
bool isPlainDatabaseName(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
  return name.isEmpty() || plain.match(name).hasMatch();
}

QString studentsOfRun(const QString& examDb) {
  return "select * into #tmpstud from " + examDb +
         "..student where ftotpass = 'ABCDEF' and fregno in(select fqregno from tmpentstud) "
         "order by fdegree, fregno";
}

// Adds history rows only for register numbers not already taken from student, so a current row
// always wins.
QString historyStudentsOfRun(const QString& examDb) {
  return "insert into #tmpstud select * from " + examDb +
         "..studhist where ftotpass = 'ABCDEF' and fregno in(select fqregno from tmpentstud) "
         "and fregno not in(select fregno from #tmpstud)";
}

// Marks of every subject sharing the first four characters of its code are summed with grace
// marks, nulls as 0. For example, ENG1A (40 + 2) and ENG1B (35) give one ENG1 row of 77. Only
// passed subjects of passed results are taken, and only for applicants present in both tmpentstud
// and #tmpstud.
QString letterMarks(const QString& marksDb, const QString& letter) {
  return "insert into tmpentvalmarks(fdegree, fexamno, fcollcode, fregno, fsubcode, fmaxmarks, "
         "fnewsub, fsubtype, fmarks) "
         "select m1.fdegree, m1.fexamno, r1.fcollcode, m1.fregno, left(m1.fsubcode,4), "
         "s1.fmaxmarks, s1.fnewsub, s1.fsubtype, sum(isnull(m1.fmarks,0) + isnull(m1.fgracemark,0)) "
         "from " + marksDb + "..marks" + letter + " m1 "
         "inner join " + marksDb + "..result" + letter + " r1 on m1.fdegree = r1.fdegree "
         "and m1.fexamno = r1.fexamno and m1.fregno = r1.fregno "
         "inner join entsub s1 on m1.fdegree = s1.fdegree and m1.fexamno = s1.fexamno "
         "and left(m1.fsubcode,4) = s1.fsubcode "
         "where m1.fregno between '0' and 'Z' and r1.fresult = 'P' and m1.fpass = 'T' "
         "and m1.fregno in(select fqregno from tmpentstud) and m1.fregno in(select fregno from #tmpstud) "
         "group by m1.fdegree, m1.fexamno, r1.fcollcode, m1.fregno, left(m1.fsubcode,4), "
         "s1.fmaxmarks, s1.fnewsub, s1.fsubtype "
         "order by m1.fdegree, m1.fexamno, r1.fcollcode, m1.fregno, left(m1.fsubcode,4)";
}

namespace {
// Produces "fdegree, fregno, isnull(fnoatta,0) as fnoatta, ..., isnull(fnoattj,0) as fnoattj,
// fdeleted", with one null-safe column per exam letter.
QString attemptColumns() {
  QString cols = QStringLiteral("fdegree, fregno, ");
  for (const QString& x : examLetters()) {
    const QString c = "fnoatt" + x.toLower();
    cols += "isnull(" + c + ",0) as " + c + ", ";
  }
  return cols + QStringLiteral("fdeleted");
}
}  // namespace

QString attemptsOfRun(const QString& examDb) {
  return "select " + attemptColumns() + " into #tmpstud from " + examDb +
         "..student where fregno in(select fqregno from tmpentstud) order by fdegree, fregno";
}

QString historyAttemptsOfRun(const QString& examDb) {
  return "insert into #tmpstud select " + attemptColumns() + " from " + examDb +
         "..studhist where fregno in(select fqregno from tmpentstud) "
         "and fregno not in(select fregno from #tmpstud)";
}

}  // namespace exam_sql

namespace {
const QString kNoData = QStringLiteral("No Data!!");
// Web column lists for the staging loads: the nine selected marks columns and the twelve attempt
// columns are each followed by fdeleted, which writeStaging fills with F.
const QString kMarksColumns = QStringLiteral(
    "fdegree, fexamno, fcollcode, fregno, fsubcode, fmaxmarks, fmarks, fnewsub, fsubtype, fdeleted");
const QString kAttemptColumns = QStringLiteral(
    "fdegree, fregno, fnoatta, fnoattb, fnoattc, fnoattd, fnoatte, fnoattf, fnoattg, fnoatth, "
    "fnoatti, fnoattj, fdeleted");
}  // namespace

ExamMarksUpload::ExamMarksUpload(ExamDatabase& exam, Progress progress)
    : exam_(exam), progress_(std::move(progress)) {
  sinceYield_.start();
}

void ExamMarksUpload::connect() {
  const ExamServerLogin login =
      readExamServerLogin(shell::session().programPath(QStringLiteral("WVelmarch.INI")));
  // The unscrambled password is also kept in the session profile.
  shell::session().profile.saPassword = login.password;
  exam_.open(examConnectionText(examOdbcDriver(), login.server, login.password), examDbName());
}

// A statement that fails because #tmpstud or tmpentvalmarks is in the way
// (it exists already, from an earlier letter or run) drops that table and is
// sent once more; a second failure ends the upload.
template <class F>
auto ExamMarksUpload::withRetry(F&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const ExamDbError& e) {
    if (e.description().contains(QStringLiteral("#tmpstud")))
      exam_.exec(QStringLiteral("drop table #tmpstud"));
    else if (e.description().contains(QStringLiteral("tmpentvalmarks")))
      exam_.exec(QStringLiteral("drop table tmpentvalmarks"));
    else
      throw;
  }
  // The retry runs outside the try, so a second failure goes to run's handlers instead of being
  // retried again.
  return step();
}

void ExamMarksUpload::examExec(const QString& sql, const QVariantList& params) {
  withRetry([&] { exam_.exec(sql, params); });
}

std::vector<QVariantList> ExamMarksUpload::examSelect(const QString& sql) {
  return withRetry([&] { return exam_.select(sql); });
}

void ExamMarksUpload::resetApplicants() {
  // Truncating entvalmarks along with the applicant list makes the marks phase start from nothing.
  // Without Reset both tables keep the previous run's rows.
  examExec(QStringLiteral("truncate table tmpentstud"));
  examExec(QStringLiteral("truncate table entvalmarks"));
  QSqlQuery q = shell::runSql(shell::mainConnection(),
                              QStringLiteral("select distinct fqdegree, fqregno from x1 where funivstud = 'Y' "
                                             "and ifnull(fqregno,'') <> '' order by fqdegree, fqregno"));
  // One insert per applicant, with bound values, copied from the web table x1 rows marked
  // funivstud = 'Y' that have a non-empty register number.
  while (q.next())
    examExec(QStringLiteral("insert into tmpentstud(fqdegree, fqregno) values(?, ?)"),
             {q.value(0), q.value(1)});
}

void ExamMarksUpload::marksPhase(const QString& marksDb) {
  const QStringList letters = exam_sql::examLetters();
  for (int i = 0; i < letters.size(); ++i) {
    progress_(0);
    // From the second letter on, this select-into fails because tmpentvalmarks still exists.
    // withRetry drops the table, and its index with it, then runs the statement again.
    examExec(QStringLiteral("select * into tmpentvalmarks from entvalmarks where 1=2"));
    examExec(QStringLiteral("create index tmpentvalmarks_idx on tmpentvalmarks(fregno, fexamno, fsubcode)"));
    examExec(exam_sql::letterMarks(marksDb, letters[i]));
    // Pairs of register number and exam letter already staged keep their rows.
    examExec(QStringLiteral("update tmpentvalmarks set fdeleted = 'T' from entvalmarks "
                            "where tmpentvalmarks.fregno = entvalmarks.fregno "
                            "and tmpentvalmarks.fexamno = entvalmarks.fexamno"));
    examExec(QStringLiteral("insert into entvalmarks select * from tmpentvalmarks where fdeleted is null"));
    // The bar is reset at each letter and stands at i*10 after it, so letters A..J end at 0, 10,
    // ... 90.
    progress_(i * 10);
  }
}

void ExamMarksUpload::writeStaging(const QString& fileName, const std::vector<QVariantList>& rows) {
  shell::PipeFileWriter file(shell::stagingFilePath(fileName));
  const qint64 total = static_cast<qint64>(rows.size());
  qint64 written = 0;
  for (const QVariantList& row : rows) {
    QVariantList line = row;
    // The trailing F fills the fdeleted column that ends the load's column list.
    line << QStringLiteral("F");
    file.writeRow(line);
    ++written;
    // Percentage of rows written before this one: with 4 rows the bar shows 0, 25, 50, 75.
    progress_(static_cast<int>((written - 1) * 100 / total));
    // Repaint the bar about ten times a second while a large file is written.
    if (sinceYield_.elapsed() >= 100) {
      // processEvents can deliver another Upload click; the window's running_ flag ignores it.
      QCoreApplication::processEvents();
      sinceYield_.restart();
    }
  }
  file.close();
}

// Loads a staging file into its web table. With Reset the table's rows are
// removed first, in one transaction with the load, so a failed load leaves
// the table as it was.
void ExamMarksUpload::loadWeb(const QString& fileName, const QString& table, const QString& columns,
                              bool reset) {
  progress_(0);
  QSqlDatabase db = shell::mainConnection();
  const QString path = shell::stagingFilePath(fileName);
  if (!reset) {
    // Without Reset the rows are appended to what the web table already holds.
    shell::loadPipeFile(db, path, table, columns);
    return;
  }
  if (!db.transaction()) throw shell::SqlFailure(db.lastError());
  try {
    shell::runSql(db, "delete from " + table);
    shell::loadPipeFile(db, path, table, columns);
    if (!db.commit()) throw shell::SqlFailure(db.lastError());
  } catch (...) {
    db.rollback();
    throw;
  }
}

bool ExamMarksUpload::loadMarks(bool reset) {
  progress_(0);
  const std::vector<QVariantList> rows = examSelect(QStringLiteral(
      "select fdegree, fexamno, fcollcode, fregno, fsubcode, fmaxmarks, fmarks, fnewsub, fsubtype "
      "from entvalmarks order by fdegree, fregno"));
  // An empty entvalmarks ends the run with No Data!! and skips the attempts.
  if (rows.empty()) return false;
  writeStaging(QStringLiteral("entvalmarks.csv"), rows);
  loadWeb(QStringLiteral("entvalmarks.csv"), QStringLiteral("entvalmarks"), kMarksColumns, reset);
  return true;
}

bool ExamMarksUpload::loadAttempts(bool reset) {
  progress_(0);
  const QString examDb = examDbName();
  // #tmpstud already exists from run's studentsOfRun, so this select-into fails first. withRetry
  // drops it and rebuilds it with the attempt columns.
  examExec(exam_sql::attemptsOfRun(examDb));
  examExec(exam_sql::historyAttemptsOfRun(examDb));
  const std::vector<QVariantList> rows = examSelect(QStringLiteral(
      "select fdegree, fregno, fnoatta, fnoattb, fnoattc, fnoattd, fnoatte, fnoattf, fnoattg, "
      "fnoatth, fnoatti, fnoattj from #tmpstud order by fdegree, fregno"));
  // The fdeleted column of #tmpstud is left out of the select and written as F by writeStaging.
  if (rows.empty()) return false;
  writeStaging(QStringLiteral("entattempt.csv"), rows);
  loadWeb(QStringLiteral("entattempt.csv"), QStringLiteral("entattempt"), kAttemptColumns, reset);
  return true;
}

ExamUploadOutcome ExamMarksUpload::run(const ExamUploadOptions& options) {
  using dialogs::Icon;
  // -1 hides the bar at the start. A failed openConnection returns with programEnded set and no
  // message.
  progress_(-1);
  if (!shell::openConnection()) return {QString(), Icon::None, false, true};
  try {
    connect();
    // The name is checked only after connecting, and only when marks are to be loaded, since it is
    // pasted into letterMarks.
    if (!options.attemptsOnly && !exam_sql::isPlainDatabaseName(options.marksDatabase))
      return {QStringLiteral("Invalid database name in Db.!!"), Icon::Warning};
    if (options.reset) resetApplicants();
    const QString examDb = examDbName();
    // #tmpstud must exist before marksPhase, whose letter statements filter on it.
    examExec(exam_sql::studentsOfRun(examDb));
    examExec(exam_sql::historyStudentsOfRun(examDb));
    if (!options.attemptsOnly) {
      marksPhase(options.marksDatabase);
      if (!loadMarks(options.reset)) return {kNoData, Icon::Warning};
    }
    // Attempts are loaded for every institution code except 001 and 048.
    if (options.instCode != QLatin1String("001") && options.instCode != QLatin1String("048")) {
      if (!loadAttempts(options.reset)) return {kNoData, Icon::Warning};
    }
  } catch (const ExamDbError& e) {
    return {e.description(), Icon::Warning};
  } catch (const shell::SqlFailure& e) {
    return {e.description(), Icon::Warning};
  } catch (const shell::RunError& e) {
    return {e.message(), Icon::Warning};
  }
  return {QStringLiteral("Exported Successfully"), Icon::Information, true};
}

}  // namespace zemra::pg_admission
