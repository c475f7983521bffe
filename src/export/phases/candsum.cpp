#include "export/phases/candsum.h"

#include <QDate>
#include <QStringList>
#include <utility>

#include "export/phases/candsum_values.h"
#include "export/phases/degrees_shared.h"
#include "export/work_tables.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting {

namespace {

const QString kColumns = QStringLiteral(
    "fdegree, fexamno, fcollcode, fregno, fappeara, fappearb, fappearc, fappeard,"
    " fappeare, fappearf, fappearg, fappearh, fappeari, fappearj, fexamfeea, fexamfeeb, fexamfeec,"
    " fexamfeed, fexamfeee, fexamfeef, fexamfeeg, fexamfeeh, fexamfeei, fexamfeej,"
    " frecptnoa, frecptnob, frecptnoc, frecptnod, frecptnoe, frecptnof, frecptnog, frecptnoh,"
    " frecptnoi, frecptnoj, fremarks, fyear, fexamtype, fcntrcode, ffreshexam, fdeleted");

QString lower(int letter) { return examLetter(letter).toLower(); }

// One piece per exam letter, joined: piece(letter) for a..j.
template <class F>
QString perLetter(F piece, const QString& separator) {
  QStringList parts;
  for (int i = 0; i < kExamLetterCount; ++i) parts << piece(lower(i));
  return parts.join(separator);
}

// The work table in the folder: every student of the ranges whose degree has
// a row for one of the run's letters, with that degree row's year and type.
void buildWorkTable(const AppExportInputs& in, OfficeConnection& office) {
  // The table file is created in the office folder itself; naming it alone
  // keeps a folder path with blanks out of the statement.
  office.exec(officeStatement(
      QStringLiteral("select distinct student.*, degree.fyear, degree.fexamtype into TMPEXPST.DBF"
                     " from student, degree where student.fdegree = degree.fdegree"
                     " and student.fdegree between ? and ? and instr(?, degree.fexamno) > 0"
                     " and student.fregno between ? and ?"
                     " order by student.fdegree, student.fcollcode, student.fregno"),
      {in.degreeFrom, in.degreeTo, in.examLetters, in.regFrom, in.regTo}));
}

// An empty result flag becomes "N" where the candidate has a subject of the
// letter in the same degree (a candidate of two degrees registers in each by
// that degree's own subjects); with Active, a matching active result row marks
// 999 attempts.
void markWorkTable(const AppExportInputs& in, OfficeConnection& office) {
  for (int i = 0; i < kExamLetterCount; ++i) {
    const QString L = examLetter(i);
    office.exec(officeStatement(QStringLiteral("update tmpexpst set fresult%1 = 'N' from options"
                                               " where tmpexpst.fregno = options.fregno"
                                               " and tmpexpst.fdegree = options.fdegree"
                                               " and options.fexamno = '%1'"
                                               " and tmpexpst.fresult%1 is null")
                                    .arg(L)));
    if (in.active)
      office.exec(officeStatement(QStringLiteral("update tmpexpst set fnoatt%1 = 999 from result%1"
                                                 " where tmpexpst.fregno = result%1.fregno"
                                                 " and result%1.fexamno = '%1' and result%1.factive = 'TRUE'"
                                                 " and tmpexpst.fyear = result%1.fyear"
                                                 " and tmpexpst.fexamtype = result%1.fexamtype")
                                      .arg(L)));
  }
}

// The work table, read back in the order of the file the phase writes.
struct WorkRows {
  dbase::Cursor rows;
  qint64 total = 0;
};

using WorkTableAhead = OfficeWorkAhead<WorkRows>;

std::shared_ptr<WorkTableAhead> startWorkTable(const AppExportContext& ctx) {
  return std::make_shared<WorkTableAhead>(ctx.newOfficeConnection(), [in = ctx.in](OfficeConnection& office) {
    buildWorkTable(in, office);
    markWorkTable(in, office);
    WorkRows w;
    w.rows = office.query(
        officeStatement(QStringLiteral("select * from tmpexpst order by fdegree, fcollcode, fregno")));
    w.total = w.rows.rowCount();
    return w;
  });
}

struct WorkColumns {
  int degree, examno, collcode, regno, year, examtype;
  std::array<int, kExamLetterCount> result, attempts;
};

int workColumn(const dbase::Cursor& c, const QString& name, bool last = false) {
  // fyear and fexamtype come from the degree row, the last fields of the table.
  return exporting::requireColumn(c, name, QStringLiteral("TMPEXPST#DBF"), last);
}

WorkColumns columnsOf(const dbase::Cursor& c) {
  WorkColumns w{};
  w.degree = workColumn(c, "fdegree");
  w.examno = workColumn(c, "fexamno");
  w.collcode = workColumn(c, "fcollcode");
  w.regno = workColumn(c, "fregno");
  w.year = workColumn(c, "fyear", true);
  w.examtype = workColumn(c, "fexamtype", true);
  for (int i = 0; i < kExamLetterCount; ++i) {
    w.result[i] = workColumn(c, "fresult" + QString(examLetter(i)));
    w.attempts[i] = workColumn(c, "fnoatt" + QString(examLetter(i)));
  }
  return w;
}

QStringList lineOf(const dbase::Cursor& c, const WorkColumns& w, const QString& altDegree) {
  std::array<QString, kExamLetterCount> flags, attempts;
  for (int i = 0; i < kExamLetterCount; ++i) {
    flags[i] = c.text(w.result[i]);
    attempts[i] = c.text(w.attempts[i]);
  }
  const CandsumValues v = deriveCandsumValues(flags, attempts);
  QStringList f;
  f.reserve(40);
  f << (altDegree.trimmed().isEmpty() ? c.text(w.degree) : altDegree) << c.text(w.examno)
    << c.text(w.collcode) << c.text(w.regno);
  for (const QString& s : v.appear) f << s;
  for (const QString& s : v.fee) f << s;
  for (const QString& s : v.receipt) f << s;
  f << v.remarks << c.text(w.year) << c.text(w.examtype) << c.text(w.collcode) << v.freshExam
    << QStringLiteral("W");
  return f;
}

void mergeIntoCandsum(AppExportContext& ctx) {
  const QSqlDatabase db = ctx.web();
  // Refresh rows without a recorded payment (or directly active lines);
  // a fee above 1 and a non-empty receipt mark stay.
  runChangingRowsOnly(
      db, "update candsum c, tmpcandsum t set c.fcollcode = t.fcollcode, " +
              perLetter([](const QString& x) { return "c.fappear" + x + " = t.fappear" + x; }, ", ") +
              ", " +
              perLetter(
                  [](const QString& x) {
                    return "c.fexamfee" + x + " = if(c.fexamfee" + x + " > 1, c.fexamfee" + x +
                           ", t.fexamfee" + x + ")";
                  },
                  ", ") +
              ", " +
              perLetter(
                  [](const QString& x) {
                    return "c.frecptno" + x + " = if(ifnull(c.frecptno" + x + ",'') <> '', c.frecptno" +
                           x + ", t.frecptno" + x + ")";
                  },
                  ", ") +
              ", c.fremarks = t.fremarks, c.fcntrcode = t.fcntrcode, c.ffreshexam = t.ffreshexam,"
              " c.fdeleted = t.fdeleted where c.fdegree = t.fdegree and c.fregno = t.fregno"
              " and (ifnull(c.ftotalfee,0) = 0 or ifnull(t.fremarks,'') = 'DIRECT ACTIVE')");

  // Appear statuses: institution 003 with "Update for Fee Paid" takes them all;
  // otherwise only the letters without a fee.
  if (ctx.instCode == QLatin1String("003") && ctx.in.feePaid)
    runChangingRowsOnly(db, "update candsum c, tmpcandsum t set " +
                          perLetter([](const QString& x) { return "c.fappear" + x + " = t.fappear" + x; },
                                    ", ") +
                          " where c.fdegree = t.fdegree and c.fregno = t.fregno");
  else
    runChangingRowsOnly(db, "update candsum c, tmpcandsum t set " +
                          perLetter(
                              [](const QString& x) {
                                return "c.fappear" + x + " = if(c.fexamfee" + x + "=0,t.fappear" + x +
                                       ",c.fappear" + x + ")";
                              },
                              ", ") +
                          " where c.fdegree = t.fdegree and c.fregno = t.fregno");

  if (ctx.in.active) {
    runChangingRowsOnly(db, "update candsum c, tmpcandsum t set " +
                          perLetter(
                              [](const QString& x) {
                                return "c.fappear" + x + " = if(c.fappear" + x + " = 'N' and t.frecptno" +
                                       x + "='D','A',c.fappear" + x + ")";
                              },
                              ", ") +
                          " where c.fdegree = t.fdegree and c.fregno = t.fregno");
    // The receipt stamp covers every directly active row still unstamped.
    shell::runSql(db,
                  "update candsum set frecptdate = ?, ftotalfee = 1"
                  " where fremarks = 'DIRECT ACTIVE' and ifnull(frecptdate,'') = ''"
                  " and ifnull(ftotalfee,0) = 0",
                  {QDate::currentDate().toString("yyyy-MM-dd")});
  }
}

}  // namespace

void startCandsumWorkAhead(AppExportContext& ctx) { ctx.summaryAhead = startWorkTable(ctx); }

void exportCandsum(AppExportContext& ctx) {
  ctx.progress.yieldToWindow();
  // The office work begun ahead, or begun now; its connection becomes the
  // run's folder connection.
  auto work = std::static_pointer_cast<WorkTableAhead>(std::exchange(ctx.summaryAhead, nullptr));
  if (!work) work = startWorkTable(ctx);
  WorkRows taken = ctx.takeWorkAhead(*work);
  dbase::Cursor& rows = taken.rows;
  const qint64 total = taken.total;
  if (total == 0) return;

  const WorkColumns w = columnsOf(rows);
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("CANDSUMEXP.csv")));
  ctx.showWebStep(QStringLiteral("candsum"));

  const QSqlDatabase db = ctx.web();
  const bool permanent = ctx.instCode == QLatin1String("001");
  if (permanent)
    emptyStagingTable(db, QStringLiteral("tmpcandsum"));
  else
    createTemporaryKeyedCopy(db, QStringLiteral("tmpcandsum"), QStringLiteral("candsum"),
                             QStringLiteral("fdegree, fregno"));

  {
    // The file is written while the server loads it into the work table; the
    // window loop does not run while the connection is busy with the load.
    RowProgress progress = ctx.beginRows(total, false);
    const QString captionStem = QStringLiteral("Export Utility . . . Processing Candsum...");
    QString caption = ctx.progress.caption();
    shell::loadPipeFileWhileWriting(db, out, QStringLiteral("tmpcandsum"), kColumns, [&] {
      if (!rows.next()) return false;
      const QString regno = rows.text(w.regno);
      if (!regno.trimmed().isEmpty()) {
        caption = captionStem + regno;
        out.writeRow(lineOf(rows, w, ctx.in.altDegree));
      }
      progress.step(caption);
      return true;
    });
    progress.finish();
  }
  ctx.showWebStep(QStringLiteral("candsum"));
  rows = dbase::Cursor();
  ctx.closeFolder();

  // New keys first, from the work table, which kept the first line of each
  // key as a load into candsum would; then the merges it drives.
  shell::runSql(db, "insert ignore into candsum (" + kColumns + ") select " + kColumns + " from tmpcandsum");
  mergeIntoCandsum(ctx);

  if (permanent)
    emptyStagingTable(db, QStringLiteral("tmpcandsum"));
  else
    dropTemporaryTable(db, QStringLiteral("tmpcandsum"));
}

}  // namespace zemra::exporting
