// Result colleges: the colleges of the exam file set that the web database
// does not hold yet. Existing colleges are never changed.
#include "export/results/results_steps.h"
#include "shell/pipe_file.h"

namespace zemra::exporting::results {

void exportResultColleges(ResultsExam& exam) {
  exam.progress.yieldToWindow();
  dbase::Cursor c =
      exam.officeQuery(QStringLiteral("select distinct fcollcode, fcollname, ftown from rvcoll order by fcollcode"));
  const qint64 total = c.rowCount();
  if (total == 0) return;

  RowProgress rows = exam.beginRows(total);
  // The name and the town have their "'" turned into "`".
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("rescol.csv")), shell::Backquoted::fields({1, 2}));
  QString caption = exam.progress.caption();
  while (c.next()) {
    const QString code = shell::fieldText(c.value(QStringLiteral("fcollcode")));
    if (!code.trimmed().isEmpty()) {
      caption = QStringLiteral("Export Utility . . . Processing rescollege...") + exam.examLetter +
                QStringLiteral(" - ") + code;
      const QString name = shell::fieldText(c.value(QStringLiteral("fcollname")));
      if (!name.trimmed().isEmpty())
        out.writeRow(QStringList{code, name, shell::fieldText(c.value(QStringLiteral("ftown"))), QStringLiteral("F")});
    }
    rows.step(caption);
  }
  out.close();
  rows.finish();

  exam.progress.setCaption(QStringLiteral("Exporting to Web ") + exam.examLetter + QStringLiteral(" - college"));
  shell::loadPipeFile(exam.web(), out.path(), QStringLiteral("college"), QStringLiteral("fcollcode, fcollname, ftown, fdeleted"));
  exam.closeFolder();
}

}  // namespace zemra::exporting::results
