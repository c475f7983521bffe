// The subjects of an exam file set: new subject rows with their set-up
// columns, a fresh name for every listed subject, and for institution "027"
// the credits of SUBJECT.DBF.
#include "export/results/results_steps.h"
#include "export/work_tables.h"
#include "platform/dbase/folder.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {
namespace {

// Both passes use this one work table. It is dropped before it is created and again after the
// merge, so each pass starts with an empty table.
const QString kWorkTable = QStringLiteral("tmpressubject");
// The column order must match the order of the fields built in the line below. fsmaxmarks and
// fvalmax both take the same maximum marks.
const QString kSubjectColumns = QStringLiteral(
    "fdegree, fexamno, fsubcode, fsubname, fssubcode, fssubname, fsmaxmarks, fvalmax, fqpcode, "
    "ftheory, fintass, fretain, fcsubcode, fdeleted");
// This is the subject list with fcredits placed before fdeleted, matching the credits field that
// is appended just before the closing "F".
const QString kCreditColumns = QStringLiteral(
    "fdegree, fexamno, fsubcode, fsubname, fssubcode, fssubname, fsmaxmarks, fvalmax, fqpcode, "
    "ftheory, fintass, fretain, fcsubcode, fcredits, fdeleted");

// Position of fsubname in the line: the only field whose "'" become "`".
constexpr int kSubjectNameField = 3;

// The first character of a value's text: "T"/"F" for a logical field, empty
// for an empty one.
QString flag(const dbase::Cursor& c, const char* name) {
  return c.text(QString::fromLatin1(name)).left(1);
}

// One pass over rvsub (the subjects) or SUBJECT (the credits).
void subjectPass(ResultsExam& exam, bool credits) {
  // The window is yielded only once per exam. The credits pass runs straight after the subject
  // pass.
  if (!credits) exam.progress.yieldToWindow();
  dbase::Cursor c = exam.officeQuery(credits ? QStringLiteral("select * from SUBJECT order by fdegree, fsubcode")
                                             : QStringLiteral("select * from rvsub order by fdegree, fsubcode"));
  const qint64 total = c.rowCount();
  // An empty table stages no file, so the web subject table is left untouched by this pass.
  if (total == 0) return;

  RowProgress rows = exam.beginRows(total);
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("ressub.csv")), shell::Backquoted::fields({kSubjectNameField}));
  QString caption = exam.progress.caption();
  while (c.next()) {
    const QString degree = c.text(QStringLiteral("fdegree"));
    // A row with a blank degree writes no line, but it still advances the bar below.
    if (!degree.trimmed().isEmpty()) {
      const QString subcode = c.text(QStringLiteral("fsubcode"));
      caption = QStringLiteral("Export Utility . . . Processing ressubject...") + exam.examLetter +
                QStringLiteral(" - ") + degree + QStringLiteral(", ") + subcode;
      // A row with no subject name is skipped, although it still sets the caption.
      if (!c.text(QStringLiteral("fsubname")).trimmed().isEmpty()) {
        const QString maxMarks = c.text(QStringLiteral("fsmaxmarks"));
        // fsubname joins the two mark descriptions with a space. fcsubcode joins the subject code
        // and the sub-subject code, so "201" and "A" give "201A".
        QStringList line{exam.examLineDegree(degree),
                         c.text(QStringLiteral("fexamno")),
                         subcode,
                         c.text(QStringLiteral("fmarkdesc1")) + QLatin1Char(' ') + c.text(QStringLiteral("fmarkdesc2")),
                         c.text(QStringLiteral("fssubcode")),
                         c.text(QStringLiteral("fssubname")),
                         maxMarks,
                         maxMarks,
                         c.text(QStringLiteral("fqpcode")),
                         flag(c, "ftheory"),
                         flag(c, "fintass"),
                         flag(c, "fretain"),
                         subcode + c.text(QStringLiteral("fssubcode"))};
        if (credits) line << c.text(QStringLiteral("fcredits"));
        line << QStringLiteral("F");
        out.writeRow(line);
      }
    }
    // Every fetched row counts, written or not, so the bar reaches the cursor's row count.
    rows.step(caption);
  }
  out.close();
  rows.finish();

  exam.progress.setCaption(QStringLiteral("Exporting to Web ") + exam.examLetter + QStringLiteral(" - ") +
                           kWorkTable);
  const QSqlDatabase db = exam.web();
  const QString& columns = credits ? kCreditColumns : kSubjectColumns;
  dropTemporaryTable(db, kWorkTable);
  // The work table takes its column types from subject, but only for the listed columns.
  createTemporaryWithColumns(db, kWorkTable, QStringLiteral("subject"), columns);
  shell::runSql(db, QStringLiteral("CREATE INDEX tmpressubject_idx ON tmpressubject (fdegree, fexamno, fsubcode)"));
  // In both passes the staged lines reach the work table first, and the merges read from it.
  shell::loadPipeFile(db, out.path(), kWorkTable, columns);
  if (!credits) {
    // New subjects first, so that the name update reaches them too.
    shell::loadPipeFile(db, out.path(), QStringLiteral("subject"), columns);
    shell::runSql(db, QStringLiteral(
                          "update subject, tmpressubject set subject.fsubname = tmpressubject.fsubname "
                          "where subject.fdegree = tmpressubject.fdegree and subject.fexamno = tmpressubject.fexamno "
                          "and subject.fsubcode = tmpressubject.fsubcode"));
  } else {
    // The credits pass adds no subject rows. It only sets fcredits on rows whose degree, exam
    // letter and subject code match.
    shell::runSql(db, QStringLiteral(
                          "update subject, tmpressubject set subject.fcredits = tmpressubject.fcredits "
                          "where subject.fdegree = tmpressubject.fdegree and subject.fexamno = tmpressubject.fexamno "
                          "and subject.fsubcode = tmpressubject.fsubcode"));
  }
  dropTemporaryTable(db, kWorkTable);
  exam.closeFolder();
}

}  // namespace

void exportResultSubjects(ResultsExam& exam) {
  subjectPass(exam, false);
  // The credits pass runs after the subject pass, so subjects added there can receive their
  // credits too.
  if (exam.instCode() == QLatin1String("027")) subjectPass(exam, true);
}

}  // namespace zemra::exporting::results
