// The revaluation cases of an exam file set (RV Only): every MRESULT entry of
// the exam's candidates in range, listed in the temporary tmpmres on the
// shared connection, where the subject result step finds the candidates whose
// earlier results it replaces.
#include "export/results/results_steps.h"
#include "export/work_tables.h"
#include "platform/dbase/folder.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {

void exportRevaluationCases(ResultsExam& exam) {
  exam.progress.yieldToWindow();
  if (!exam.in.rvOnly) return;

  const ResultsInputs& in = exam.in;
  dbase::Cursor c = exam.officeQuery(
      QStringLiteral("select fdegree, fexamno, fregno, fsubcode from mresult where fregno in(select fregno from rvstud"
                     " where fcollcode between ? and ? and fregno between ? and ?) and fdegree = ? and fexamno = ?"
                     " order by fdegree, fexamno, fregno, fsubcode"),
      {in.collegeFrom, in.collegeTo, in.regFrom, in.regTo, exam.examDegree, exam.examLetter});
  const qint64 total = c.rowCount();
  if (total == 0) return;

  RowProgress rows = exam.beginRows(total);
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("resmres.csv")));
  while (c.next()) {
    const QString degree = c.text(QStringLiteral("fdegree"));
    const QString letter = c.text(QStringLiteral("fexamno"));
    const QString regno = c.text(QStringLiteral("fregno"));
    if (!degree.trimmed().isEmpty() && !letter.trimmed().isEmpty() && !regno.trimmed().isEmpty())
      out.writeRow(QStringList{exam.lineDegree(degree), letter, regno, c.text(QStringLiteral("fsubcode")),
                               exam.examYear, exam.examType, QStringLiteral("F")});
    rows.step(QStringLiteral("Export Utility . . . Processing mresult...") + exam.examLetter +
              QStringLiteral(" - ") + regno);
  }
  out.close();
  rows.finish();

  exam.progress.setCaption(QStringLiteral("Exporting to Web mresult"));
  const QSqlDatabase db = exam.web();
  dropTemporaryTable(db, QStringLiteral("tmpmres"));
  shell::runSql(db, QStringLiteral(
                        "create temporary table tmpmres(fdegree varchar(5), fexamno varchar(1), fregno varchar(10), "
                        "fsubcode varchar(5), fyear varchar(4), fexamtype varchar(1), fdeleted varchar(1), "
                        "INDEX (fdegree, fexamno, fregno, fyear, fexamtype))"));
  shell::loadPipeFile(db, out.path(), QStringLiteral("tmpmres"),
               QStringLiteral("fdegree, fexamno, fregno, fsubcode, fyear, fexamtype, fdeleted"));
  // tmpmres stays on the shared connection for the subject result step.
}

}  // namespace zemra::exporting::results
