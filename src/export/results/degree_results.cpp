// Degree result rows: the exam's degrees in `degree` with their result
// scheme, remarks, result year, exam type and exam date; a degree without a
// result date yet also gets today's date and an order stamp of the clock.
#include <QDateTime>

#include "export/results/results_steps.h"
#include "export/work_tables.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {

namespace {
// There are twelve columns, in the order of each writeRow: fyear, fexamtype, fexamdate and fscheme
// of rvdeg go into fresyear, fresexamtype, fresexamdate and fresultscheme.
const QString kColumns = QStringLiteral(
    "fdegree, fdescpn, fexamno, fexamname, fresyear, fresexamtype, fresexamdate, fresultscheme, "
    "fresultorder, fresultdate, feligrem01, feligrem02");
const QString kWorkTable = QStringLiteral("tmpresdegree");
}  // namespace

void exportDegreeResults(ResultsExam& exam) {
  exam.progress.yieldToWindow();
  dbase::Cursor c = exam.officeQuery(
      QStringLiteral("select * from rvdeg where fexamno = ? order by fdegree, fexamno"), {exam.examLetter});
  const qint64 total = c.rowCount();
  // With no rows for that letter, the function returns before any staging file or web change.
  if (total == 0) return;

  RowProgress rows = exam.beginRows(total);
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("resdeg.csv")));
  QString caption = exam.progress.caption();
  auto t = [&c](const char* name) { return shell::fieldText(c.value(QString::fromLatin1(name))); };
  while (c.next()) {
    const QString degree = t("fdegree");
    if (!degree.trimmed().isEmpty()) {
      caption = QStringLiteral("Export Utility . . . Processing resdegree...") + exam.examLetter +
                QStringLiteral(" - ") + degree + QStringLiteral(", ") + t("fexamno") +
                QStringLiteral(", ") + t("fyear") + QStringLiteral(", ") + t("fexamtype");
      // The time is taken per row, so the order stamp (twelve digits, year to minute) and the
      // result date can differ between rows written across a minute.
      const QDateTime now = QDateTime::currentDateTime();
      out.writeRow(QStringList{exam.lineDegree(degree), t("fdescpn"), t("fexamno"), t("fexamname"),
                               t("fyear"), t("fexamtype"), t("fexamdate"), t("fscheme"),
                               now.toString(QStringLiteral("yyyyMMddhhmm")),
                               now.date().toString(QStringLiteral("yyyy-MM-dd")), t("feligrem01"),
                               t("feligrem02")});
    }
    // Rows with a blank degree are left out of the file but still counted in the progress.
    rows.step(caption);
  }
  out.close();
  rows.finish();

  exam.progress.setCaption(QStringLiteral("Exporting to Web ") + exam.examLetter + QStringLiteral(" - ") +
                           kWorkTable);
  const QSqlDatabase db = exam.web();
  // The table is dropped before it is created, so any existing work table is replaced.
  dropTemporaryTable(db, kWorkTable);
  createTemporaryWithColumns(db, kWorkTable, QStringLiteral("degree"), kColumns);
  // The index covers fdegree and fexamno, the join keys of both updates below.
  shell::runSql(db, QStringLiteral("CREATE INDEX tmpresdegree_idx ON tmpresdegree (fdegree, fexamno)"));
  // The new degrees first, so that the updates below reach them too.
  shell::loadPipeFile(db, out.path(), QStringLiteral("degree"), kColumns);
  // The work table gets the same file after degree did, so every staged degree has a matching row
  // for the joins.
  shell::loadPipeFile(db, out.path(), kWorkTable, kColumns);
  // Rewrites the scheme, remarks and result year, type and date on every matching degree each time
  // the exam is exported, and marks each of those rows fdbtype 'D'.
  shell::runSql(db, QStringLiteral(
                        "update degree, tmpresdegree set degree.fdbtype = 'D', "
                        "degree.fresultscheme = tmpresdegree.fresultscheme, "
                        "degree.feligrem01 = tmpresdegree.feligrem01, degree.feligrem02 = tmpresdegree.feligrem02, "
                        "degree.fresyear = tmpresdegree.fresyear, degree.fresexamtype = tmpresdegree.fresexamtype, "
                        "degree.fresexamdate = tmpresdegree.fresexamdate "
                        "where degree.fdegree = tmpresdegree.fdegree and degree.fexamno = tmpresdegree.fexamno"));
  // The result date and order stamp are given once.
  shell::runSql(db, QStringLiteral(
                        "update degree, tmpresdegree set degree.fdbtype = 'D', "
                        "degree.fresultdate = tmpresdegree.fresultdate, "
                        "degree.fresultorder = tmpresdegree.fresultorder "
                        "where degree.fdegree = tmpresdegree.fdegree and degree.fexamno = tmpresdegree.fexamno "
                        "and ifnull(degree.fresultdate,'') = ''"));
  // The work table is dropped only after both updates have used it.
  dropTemporaryTable(db, kWorkTable);
  exam.closeFolder();
}

}  // namespace zemra::exporting::results
