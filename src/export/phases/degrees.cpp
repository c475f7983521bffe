/*
 * Stages the office degree rows of the run's degree range as a pipe file and records their codes
 * in ctx.degreeList. The file is then loaded twice on the web side. First it goes into a temporary
 * copy of degree, which drives an update of the matching degree rows. Then it goes into degree
 * itself. Last, every row of the listed degrees is stamped fdbtype 'D'.
 */
#include "export/phases/degrees.h"

#include "export/phases/degrees_shared.h"
#include "export/work_tables.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

const QString kColumns = QStringLiteral(
    "fdegree, fdescpn, fexamno, fexamname, ftotsub, ffaculty, fadyear, fadexamtyp, fmeyear, "
    "fmeexamtyp, fexamdate");

}  // namespace

void exportDegrees(AppExportContext& ctx) {
  const AppExportInputs& in = ctx.in;
  // With an alternate degree code, every staged line carries that code in place of the office one.
  // The degree list then becomes that single code.
  const bool alt = !in.altDegree.trimmed().isEmpty();

  ctx.progress.yieldToWindow();
  ctx.openFolder();
  QStringList codes;
  QString path;
  {
    dbase::Cursor c = ctx.officeQuery(
        QStringLiteral("select * from degree where fdegree between ? and ? order by fdegree, fexamno"),
        {in.degreeFrom, in.degreeTo});
    const qint64 total = c.rowCount();
    if (total == 0) return;  // nothing staged; the degree list stays empty

    RowProgress rows = ctx.beginRows(total);
    shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("DEGREEEXP.csv")));
    path = out.path();
    QString caption = ctx.progress.caption();
    while (c.next()) {
      const QString degree = c.text(QStringLiteral("fdegree"));
      // Listed before the blank test, as the list has always been built.
      if (!codes.contains(degree)) codes << degree;
      if (!degree.trimmed().isEmpty()) {
        const QString exam = c.text(QStringLiteral("fexamno"));
        caption = QStringLiteral("Export Utility . . . Proceesing Degree File ") + degree +
                  QStringLiteral(" - ") + exam;
        // The office year and exam type each fill two columns, fadyear/fadexamtyp and
        // fmeyear/fmeexamtyp, in the order of kColumns.
        const QString year = shell::fieldText(c.value(QStringLiteral("fyear")));
        const QString examType = shell::fieldText(c.value(QStringLiteral("fexamtype")));
        out.writeRow(QStringList{alt ? in.altDegree : degree,
                                 shell::fieldText(c.value(QStringLiteral("fdescpn"))),
                                 exam,
                                 shell::fieldText(c.value(QStringLiteral("fexamname"))),
                                 shell::fieldText(c.value(QStringLiteral("ftotsub"))),
                                 shell::fieldText(c.value(QStringLiteral("ffaculty"))),
                                 year,
                                 examType,
                                 year,
                                 examType,
                                 stagedDate(c.value(QStringLiteral("fexamdate")))});
      }
      rows.step(caption);
    }
    out.close();
    rows.finish();
  }
  if (alt) codes = QStringList{in.altDegree};
  ctx.degreeList = degreeListText(codes);

  ctx.showWebStep(QStringLiteral("degree"));
  const QSqlDatabase db = ctx.web();
  // The copy takes the same file, so the update can join staged and existing rows on fdegree and
  // fexamno.
  createTemporaryCopy(db, QStringLiteral("tmpdegree"), QStringLiteral("degree"));
  shell::loadPipeFile(db, path, QStringLiteral("tmpdegree"), kColumns);

  const QVariantList params = boundValues(codes);
  const QString inList = placeholders(codes.size());
  // Only rows of a listed degree whose exam letter is among the run's letters are refreshed. For
  // example, letters "AC" match exams "A" and "C" through instr. Under an alternate code the
  // staged rows carry that code, so the join still finds them.
  shell::runSql(db,
                QStringLiteral(
                    "update degree, tmpdegree set degree.fdbtype = 'D', degree.fdescpn = tmpdegree.fdescpn, "
                    "degree.fexamname = tmpdegree.fexamname, degree.ftotsub = tmpdegree.ftotsub, "
                    "degree.ffaculty = tmpdegree.ffaculty, degree.fadyear = tmpdegree.fadyear, "
                    "degree.fadexamtyp = tmpdegree.fadexamtyp, degree.fmeyear = tmpdegree.fmeyear, "
                    "degree.fmeexamtyp = tmpdegree.fmeexamtyp, degree.fexamdate = tmpdegree.fexamdate "
                    "where degree.fdegree = tmpdegree.fdegree and degree.fexamno = tmpdegree.fexamno "
                    "and degree.fdegree in(") +
                    inList + QStringLiteral(") and instr(?, degree.fexamno) > 0"),
                params + QVariantList{in.examLetters});
  shell::loadPipeFile(db, path, QStringLiteral("degree"), kColumns);
  // Every row of the listed degrees is stamped here, whatever its exam letter, rows loaded just
  // above included.
  shell::runSql(db, QStringLiteral("update degree set fdbtype = 'D' where fdegree in(") + inList +
                        QStringLiteral(")"),
                params);
  ctx.closeFolder();
}

}  // namespace zemra::exporting
