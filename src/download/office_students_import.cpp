/*
 * Copies web students of one degree, exam, college range and registration range into the office
 * folder tables. run checks the inputs. importRows then reads the matching web students into
 * memory, opens the office folder and looks up the degree's examination year, type and terms. For
 * each student it inserts any missing rows: the office student row, a studid row in the separate
 * student-id folder, a row in the exam's result table, and one options row per web subject. It
 * counts what it adds. Web or folder failures end the run with a warning, and focusBox_ records
 * which box to focus afterwards.
 */
#include "download/office_students_import.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <vector>

#include "download/office_students_values.h"
#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/typed_paths.h"
#include "shell/unreadable_note.h"

namespace zemra::download {

using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// Box indexes of the window's text array.
constexpr int kPathBox = 5, kDegreeBox = 0, kExamBox = 1, kCollegeFromBox = 6, kCollegeToBox = 7,
              kRegFromBox = 2, kRegToBox = 3, kYearBox = 4;

// The office folder layer reports no error numbers of its own.
const char* const kOfficeErrorNumber = "-1";

// One web student as the import writes it: every value as text, a web Null
// as the empty text.
struct WebStudent {
  // Column values of the web student row, read by name in importRows. A Null column becomes the
  // empty text.
  QString fregno, fstudid, fname, ffatname, fmotname, fdob, fgender, fcaste, fnational, fcollcode,
      fdegree, fexamno;
  // These hold fcurradd1..4 and fpermadd1..4 in order. Each goes through officeAddressLine before
  // it is written.
  QString curradd[4], permadd[4];
};

QString textOf(const QSqlQuery& q, const char* column) {
  const QVariant v = q.value(QString::fromLatin1(column));
  // Null becomes the empty text; any other value uses its toString() form.
  return v.isNull() ? QString() : v.toString();
}

// The office tables receive their statements upper-cased as a whole, values
// included; the values are bound, so they are upper-cased here.
QVariantList upper(const QVariantList& values) {
  QVariantList out;
  out.reserve(values.size());
  // Only string values are upper-cased. A date, such as the import day, is bound unchanged.
  for (const QVariant& v : values)
    out << (v.typeId() == QMetaType::QString ? QVariant(v.toString().toUpper()) : v);
  return out;
}

bool hasRow(dbase::Folder& folder, const QString& sql, const QVariantList& values) {
  dbase::Cursor c = folder.select(sql.toUpper(), upper(values));
  // True as soon as the statement yields one row; the rest is not read.
  return c.next();
}

void insert(dbase::Folder& folder, const QString& sql, const QVariantList& values) {
  folder.exec(sql.toUpper(), upper(values));
}

std::unique_ptr<dbase::Folder> openFolder(const QString& path) {
  // The folder as the office names it: the path, a backslash, doubled
  // backslashes collapsed.
  QString source = path + QLatin1Char('\\');
  while (source.contains(QLatin1String("\\\\"))) source.replace(QLatin1String("\\\\"), QLatin1String("\\"));
  auto folder = std::make_unique<dbase::Folder>();
  QString error;
  const QString resolved = shell::resolveOfficeFolder(source);
  // The folder found by resolveOfficeFolder is used when there is one; otherwise the path as built
  // is used. A failed open throws dbase::Error with the folder layer's message.
  if (!folder->open(resolved.isEmpty() ? source : resolved, &error)) throw dbase::Error(error);
  return folder;
}

class BusyScope {
 public:
  // Holds the window busy for the whole run, including on a refusal and on an exception.
  explicit BusyScope(OfficeStudentProgress& p) : p_(p) { p_.setBusy(true); }
  ~BusyScope() { p_.setBusy(false); }

 private:
  OfficeStudentProgress& p_;
};

}  // namespace

QString studentIdFolder() {
  // Read from the OfficeFolders section of the install settings, with K:\EMPTY passed as the
  // default.
  return shell::session().install.value(QStringLiteral("OfficeFolders"), QStringLiteral("StudentIdFolder"),
                                        QStringLiteral("K:\\EMPTY"));
}

OfficeStudentImport::OfficeStudentImport(OfficeStudentInputs inputs, OfficeStudentProgress& progress)
    : in_(std::move(inputs)), progress_(progress) {}

OfficeStudentEnd OfficeStudentImport::run() {
  // Focus and counts start afresh on every run, so a refusal reports only its own box.
  focusBox_ = -1;
  counts_ = {};
  BusyScope busy(progress_);
  // Input checks run outside the try: a refusal shows its own message and needs no error box.
  if (!checkInputs()) return OfficeStudentEnd::Refused;
  try {
    return importRows();
  } catch (const shell::SqlFailure& e) {
    // The web error is shown with its own number, and the folder error with the fixed -1.
    Dialogs::message(e.description() + QLatin1Char(' ') + e.number(), {}, Icon::Warning);
  } catch (const dbase::Error& e) {
    Dialogs::message(e.message() + QLatin1Char(' ') + QLatin1String(kOfficeErrorNumber), {}, Icon::Warning);
  }
  return OfficeStudentEnd::Failed;
}

bool OfficeStudentImport::checkInputs() {
  const struct {
    const QString& value;
    int box;
    const char* message;
  } required[] = {
      {in_.degree, kDegreeBox, "Degree should be entered"},
      {in_.exam, kExamBox, "Exam No. should be entered"},
      {in_.collegeFrom, kCollegeFromBox, "From College Code should be entered"},
      {in_.collegeTo, kCollegeToBox, "To College Code should be entered"},
      {in_.regFrom, kRegFromBox, "From Reg. No. should be entered"},
      {in_.regTo, kRegToBox, "To Reg. No. should be entered"},
      {in_.academicYear, kYearBox, "Academic year should be entered"},
  };
  // The first empty or blank value in this order decides the message and the focus; later values
  // are not checked.
  for (const auto& r : required) {
    if (r.value.trimmed().isEmpty()) {
      Dialogs::message(QString::fromLatin1(r.message), {}, Icon::Warning);
      focusBox_ = r.box;
      return false;
    }
  }
  // The path is checked only after every required value is present.
  if (shell::resolveOfficeFolder(in_.downloadPath).isEmpty()) {
    Dialogs::message(QStringLiteral("Invalid Path!!"), {}, Icon::Warning);
    focusBox_ = kPathBox;
    return false;
  }
  return true;
}

OfficeStudentEnd OfficeStudentImport::importRows() {
  // The students of the ranges who came in through an admission of their
  // degree and carry an application number and a student identifier. The
  // exam letter does not filter them.
  QSqlQuery web = shell::runSql(
      shell::mainConnection(),
      QStringLiteral(" select s.* from student s, studadm a"
                     " where s.fdegree = a.fdegree and s.fregno = a.faregno"
                     " and s.fdegree like ?"
                     " and s.fcollcode between ? and ?"
                     " and s.fregno between ? and ?"
                     " and ifnull(s.fdeleted,'F') <> 'T' and ifnull(s.fappno,'') <> ''"
                     " and ifnull(a.faregno,'') <> '' and ifnull(s.fstudid,'') <> ''"
                     " order by s.fdegree, s.fcollcode, s.fregno"),
      {in_.degree, in_.collegeFrom, in_.collegeTo, in_.regFrom, in_.regTo});
  // All web rows are read, and the query finished, before any office work. This leaves the main
  // connection free for the per-student subject queries below.
  std::vector<WebStudent> students;
  while (web.next()) {
    WebStudent s;
    s.fregno = textOf(web, "fregno");
    s.fstudid = textOf(web, "fstudid");
    s.fname = textOf(web, "fname");
    s.ffatname = textOf(web, "ffatname");
    s.fmotname = textOf(web, "fmotname");
    s.fdob = textOf(web, "fdob");
    s.fgender = textOf(web, "fgender");
    s.fcaste = textOf(web, "fcaste");
    s.fnational = textOf(web, "fnational");
    s.fcollcode = textOf(web, "fcollcode");
    s.fdegree = textOf(web, "fdegree");
    s.fexamno = textOf(web, "fexamno");
    for (int i = 0; i < 4; ++i) {
      s.curradd[i] = textOf(web, QStringLiteral("fcurradd%1").arg(i + 1).toLatin1().constData());
      s.permadd[i] = textOf(web, QStringLiteral("fpermadd%1").arg(i + 1).toLatin1().constData());
    }
    students.push_back(std::move(s));
  }
  web.finish();
  // When no web student is found, the run ends before the office folder is opened.
  if (students.empty()) {
    Dialogs::message(QStringLiteral("No Records found!!"), {}, Icon::Warning);
    focusBox_ = kPathBox;
    return OfficeStudentEnd::Refused;
  }

  // A folder that cannot be opened throws here and ends the run as Failed.
  std::unique_ptr<dbase::Folder> office = openFolder(in_.downloadPath);
  // The examination of every result row written is worked out from these.
  office->requireReadable(QStringLiteral("degree"),
                          {QStringLiteral("FYEAR"), QStringLiteral("FEXAMTYPE"), QStringLiteral("FMAXTERMS")});

  // The examination year and type of the degree's exam and its number of terms.
  ExamTerm first, last;
  {
    // Only the first distinct row is used. The degree is matched with like, so a pattern in the
    // box can match several degrees.
    dbase::Cursor degree = office->select(
        QStringLiteral("select distinct fyear, fexamtype, fmaxterms from degree where fdegree like ? and fexamno = ?")
            .toUpper(),
        upper({in_.degree, in_.exam}));
    if (!degree.next()) {
      Dialogs::message(QStringLiteral("No Degree Details found!!"), {}, Icon::Warning);
      focusBox_ = kPathBox;
      return OfficeStudentEnd::Refused;
    }
    first = {degree.text(0), degree.text(1)};
    // first is the year and type from the degree row. last comes from advanceTerms over the
    // leading number of fmaxterms. The two pairs fill fyear/fexamtype and flyear/flexamtype of
    // each new result row.
    last = advanceTerms(first.year, first.type, int(leadingNumber(degree.text(2))));
  }

  // The result table is named by the exam letter; only a plain letter or
  // digit can name one.
  static const QRegularExpression plainLetter(QStringLiteral("^[A-Za-z0-9]$"));
  // A table name cannot be bound, so it is spliced into the statement. A single letter or digit
  // such as "A" gives resultA; anything else ends the run as Failed.
  if (!plainLetter.match(in_.exam).hasMatch())
    throw dbase::Error(QStringLiteral("The exam letter '%1' does not name a result table.").arg(in_.exam));
  const QString resultTable = QStringLiteral("result") + in_.exam;

  std::unique_ptr<dbase::Folder> studid;  // opened when the first student needs it
  // Taken once, so that every studid row of the run carries the same date even across midnight.
  const QDate importDay = QDate::currentDate();  // one day for every row of the run

  QElapsedTimer sinceYield;
  sinceYield.start();
  for (const WebStudent& s : students) {
    // Shown before each student: the registration number, then the students, results and options
    // counted so far.
    progress_.setStatus(QStringLiteral("Updating Student Details ...") + s.fregno + QStringLiteral(", ") +
                        QString::number(counts_.students) + QStringLiteral(", ") +
                        QString::number(counts_.results) + QStringLiteral(", ") +
                        QString::number(counts_.options));
    // The window loop gets a turn at most every 100 ms, rather than once per student.
    if (sinceYield.elapsed() >= 100) {
      progress_.yieldToWindow();
      sinceYield.restart();
    }

    // Each table is filled only where no row with this registration number exists, so running the
    // same ranges again adds nothing twice.
    if (!hasRow(*office, QStringLiteral("select * from student where fregno = ?"), {s.fregno})) {
      // fsex takes the web gender, fgroup repeats the caste, and faregno takes the web student
      // identifier.
      insert(*office,
             QStringLiteral("insert into student(fregno, faregno, fname, ffatname, fdob, fsex, fcaste, fgroup, "
                            "fnational, fcollcode, fdegree, fexamno, fcurradd1, fcurradd2, fcurradd3, fcurradd4, "
                            "fpermadd1, fpermadd2, fpermadd3, fpermadd4, fmotname) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {s.fregno, s.fstudid, s.fname, s.ffatname, officeBirthDate(s.fdob), s.fgender, s.fcaste, s.fcaste,
              s.fnational, s.fcollcode, s.fdegree, s.fexamno, officeAddressLine(s.curradd[0]),
              officeAddressLine(s.curradd[1]), officeAddressLine(s.curradd[2]), officeAddressLine(s.curradd[3]),
              officeAddressLine(s.permadd[0]), officeAddressLine(s.permadd[1]), officeAddressLine(s.permadd[2]),
              officeAddressLine(s.permadd[3]), s.fmotname});
      ++counts_.students;
    }

    // Opened once, on the first student, and reused for the rest.
    if (!studid) studid = openFolder(studentIdFolder());
    if (!hasRow(*studid, QStringLiteral("select * from studid where fregno = ?"), {s.fregno})) {
      // Here faregno is the student identifier and ffolder repeats the degree.
      insert(*studid, QStringLiteral("insert into studid(faregno, fdegree, ffolder, fregno, fdor) values (?, ?, ?, ?, ?)"),
             {s.fstudid, s.fdegree, s.fdegree, s.fregno, importDay});
      // The students count also takes this studid row, so one new student can add two to it.
      ++counts_.students;
    }

    if (!hasRow(*office, QStringLiteral("select * from %1 where fregno = ?").arg(resultTable), {s.fregno})) {
      // New result rows carry fixed values for fapplicat, fappno, factive, fresult and feligible.
      // Only the keys and the two year/type pairs vary.
      insert(*office,
             QStringLiteral("insert into %1(fdegree, fexamno, fregno, fcollcode, fapplicat, fappno, factive, "
                            "fresult, feligible, fyear, fexamtype, flyear, flexamtype) "
                            "values (?, ?, ?, ?, True, '10101010', False, null, False, ?, ?, ?, ?)")
                 .arg(resultTable),
             {s.fdegree, s.fexamno, s.fregno, s.fcollcode, first.year, first.type, last.year, last.type});
      ++counts_.results;
    }

    // The subjects registered on the web under the exam letter of the box.
    QSqlQuery subjects = shell::runSql(
        shell::mainConnection(),
        QStringLiteral("select fregno, fsubcode from canddet where fregno = ? and fexamno = ? order by fregno, fsubcode"),
        {s.fregno, in_.exam});
    // The web subjects are chosen by the exam letter in the box, while each options row takes the
    // web student's own exam number.
    while (subjects.next()) {
      const QString regno = textOf(subjects, "fregno");
      const QString subcode = textOf(subjects, "fsubcode");
      // A subject already in options for this registration number is skipped.
      if (hasRow(*office, QStringLiteral("select * from options where fregno = ? and fsubcode = ?"), {regno, subcode}))
        continue;
      insert(*office,
             QStringLiteral("insert into options(fdegree, fexamno, fregno, fsubcode, fpass, fpassmth, fpassth, "
                            "fpassthmth, fpasspr, fpassprmth, fmarks, fthmarks, fprmarks, fgrace2, fpercent, fdeleted) "
                            "values (?, ?, ?, ?, False, null, False, null, False, null, 0, 0, 0, 0, 0, False)"),
             {s.fdegree, s.fexamno, s.fregno, subcode});
      ++counts_.options;
    }
  }

  // The counts are shown before any unreadable values are listed.
  Dialogs::message(QStringLiteral("Import Successful\r\n\r\nStudent Data : %1\r\n\r\nResult Data : %2\r\n\r\n"
                                  "Options Data : %3")
                       .arg(counts_.students)
                       .arg(counts_.results)
                       .arg(counts_.options),
                   {}, Icon::Information);
  dbase::UnreadableLog unreadable;
  unreadable.add(office->unreadableValues());
  // The unreadable values of both folders are gathered into one list and shown together.
  if (studid) unreadable.add(studid->unreadableValues());
  shell::showUnreadableValues(unreadable.values());
  // Success leaves the focus on the path box, as do the refusals after the web query.
  focusBox_ = kPathBox;
  return OfficeStudentEnd::Imported;
}

}  // namespace zemra::download
