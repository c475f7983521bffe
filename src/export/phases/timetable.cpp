/*
 * Writes the question papers of masqp to MASQPEXP.csv and loads them into a temporary web table,
 * which is dropped right after the load. ctx.endRun is set first, so the run ends whether or not
 * anything is written. The folder and the shared connection are closed only when rows were sent.
 */
#include "export/phases/timetable.h"

#include "export/phases/degrees_shared.h"
#include "export/work_tables.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"

namespace zemra::exporting {
namespace {

// There are eight columns matching each writeRow: fsmaxmarks fills both fsmaxmarks and fvalmax,
// and fdeleted is always "F".
const QString kColumns =
    QStringLiteral("fqpcode, fsubname, fssubname, fsmaxmarks, fvalmax, fdoe, fsession, fdeleted");

// Position of fsubname in the line: its "'" become "`" (the sub-subject name keeps them).
constexpr int kSubjectNameField = 1;

}  // namespace

void exportTimetable(AppExportContext& ctx) {
  ctx.endRun = true;
  ctx.progress.yieldToWindow();
  ctx.openFolder();
  bool written = false;
  {
    dbase::Cursor c = ctx.officeQuery(QStringLiteral("select * from masqp order by fqpcode"));
    const qint64 total = c.rowCount();
    if (total > 0) {
      RowProgress rows = ctx.beginRows(total);
      shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("MASQPEXP.csv")),
                         shell::Backquoted::fields({kSubjectNameField}));
      QString caption = ctx.progress.caption();
      while (c.next()) {
        const QString code = shell::fieldText(c.value(QStringLiteral("fqpcode")));
        // Papers with a blank code are left out of the file but still counted in the progress.
        if (!code.trimmed().isEmpty()) {
          caption = QStringLiteral("Export Utility . . . Proceesing masqp File ") + code;
          const QString maxMarks = shell::fieldText(c.value(QStringLiteral("fsmaxmarks")));
          const QString time = shell::fieldText(c.value(QStringLiteral("fexamtime")));
          out.writeRow(QStringList{code, shell::fieldText(c.value(QStringLiteral("fsubname"))),
                                   shell::fieldText(c.value(QStringLiteral("fssubname"))), maxMarks, maxMarks,
                                   stagedDate(c.value(QStringLiteral("fexamdate"))),
                                   time.trimmed().isEmpty() ? QString() : time, QStringLiteral("F")});
        }
        rows.step(caption);
      }
      out.close();
      rows.finish();

      ctx.showWebStep(QStringLiteral("tmpmasqp"));
      const QSqlDatabase db = ctx.web();
      // The table is dropped before it is created, so any existing tmpmasqp is replaced.
      dropTemporaryTable(db, QStringLiteral("tmpmasqp"));
      createTemporaryWithColumns(db, QStringLiteral("tmpmasqp"), QStringLiteral("subject"), kColumns);
      shell::loadPipeFile(db, out.path(), QStringLiteral("tmpmasqp"), kColumns);
      dropTemporaryTable(db, QStringLiteral("tmpmasqp"));
      written = true;
    }
  }
  if (written) {
    ctx.closeFolder();
    shell::closeConnection();
  }
  // The message is shown in both cases, including when masqp had no rows.
  dialogs::Dialogs::info(QStringLiteral("Updated Successfully"));
}

}  // namespace zemra::exporting
