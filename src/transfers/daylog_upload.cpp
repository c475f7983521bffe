/*
 * Sends the office day log's pending rows to the central log table and flags them locally.
 * uploadDayLog reads daylog from the dBASE folder and writes each row to a staging file in
 * kColumns order, keeping its date, serial and computer name. It closes the file, loads it into a
 * fresh temporary table on the main connection and adds those rows to the central table. Only then
 * are the kept rows flagged, so a failure before that point leaves them pending for the next run.
 */
#include "transfers/daylog_upload.h"

#include <QCursor>
#include <QGuiApplication>
#include <QVariantList>

#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/unreadable_note.h"

namespace zemra::transfers {

namespace {

// Load order of the staging file's twelve fields: funivcode takes the institution code, fhostname
// repeats the computer name, fsystype gets 'D' and fdeleted 'F'.
const QString kColumns = QStringLiteral(
    "funivcode, fprinted, fslno, fdate, ftime, fcompname, flogname, fremarks, fhostname, "
    "fclientid, fsystype, fdeleted");

// Shows the wait cursor for its lifetime; the destructor restores it on every exit, exceptions
// included.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// A local row that was staged, to flag exactly the rows sent.
struct SentRow {
  QString date;
  QVariant slno;
  QString compName;
};

void warn(const QString& text) { dialogs::Dialogs::message(text, {}, dialogs::Icon::Warning); }

}  // namespace

QString dayLogFolder() {
  return shell::session().install.value(QStringLiteral("Transfers"), QStringLiteral("DayLogFolder"),
                                        QStringLiteral("k:\\empty\\"));
}

bool uploadDayLog(const QString& folder, const std::function<void(const QString&)>& status) {
  BusyCursor busy;
  try {
    dbase::Folder office;
    QString why;
    if (!office.open(folder, &why)) throw dbase::Error(why);
    // A log row is known on the web, and flagged as sent here, by its date and serial.
    office.requireReadable(QStringLiteral("daylog"), {QStringLiteral("FSLNO"), QStringLiteral("FDATE")});
    dbase::Cursor rows = office.select(
        QStringLiteral("select * from daylog where fcompname <> '' and fdeleted = 0 order by fdate, fslno")
            .toUpper());
    // An empty selection ends here, before any staging file or connection is touched.
    const qint64 total = rows.rowCount();
    if (total == 0) {
      warn(QStringLiteral("No Records Found!!"));
      return false;
    }

    shell::ensureStagingFolder();
    const QString path = shell::stagingFilePath(QString::fromLatin1(kDayLogStagingFile));
    const QString instCode = shell::session().profile.instCode;
    std::vector<SentRow> sent;
    {
      shell::PipeFileWriter file(path);
      qint64 written = 0;
      while (rows.next()) {
        // Remaining is taken before the row is counted, so with 3 rows the texts read 3, 2, 1.
        status(QStringLiteral("Total Records : %1, Sl. No. : %2, Remaining : %3")
                   .arg(total)
                   .arg(shell::fieldText(rows.value("FSLNO")))
                   .arg(total - written));
        const QString compName = rows.text("FCOMPNAME");
        file.writeRow(QStringList{instCode, rows.text("FPRINTED"), shell::fieldText(rows.value("FSLNO")),
                                  rows.text("FDATE"), rows.text("FTIME"), compName, rows.text("FLOGNAME"),
                                  rows.text("FREMARKS"), compName, rows.text("FCLIENTID"),
                                  QStringLiteral("D"), QStringLiteral("F")});
        sent.push_back({rows.text("FDATE"), rows.value("FSLNO"), compName});
        ++written;
      }
      // The file is closed before the load, so it is complete on disk when loadPipeFile reads it.
      file.close();
    }
    status(QStringLiteral("Uploading to online. Please wait!!"));

    // If the connection cannot be opened, the staged file stays but no local row is flagged.
    if (!shell::openConnection()) return false;
    const QSqlDatabase db = shell::mainConnection();
    // Dropping first empties any temporary table left on this connection by an earlier call, so
    // only this run's rows are inserted.
    shell::runSql(db, QStringLiteral("drop temporary table if exists tarnova3_empty.tmpdaylog"));
    shell::runSql(db, QStringLiteral("create temporary table if not exists tarnova3_empty.tmpdaylog "
                                     "like tarnova3_empty.daylog"));
    shell::loadPipeFile(db, path, QStringLiteral("tarnova3_empty.tmpdaylog"), kColumns);
    // Rows whose key is already in the central table are skipped, so resending rows that an
    // earlier failed call loaded but never flagged adds nothing.
    shell::runSql(db, QStringLiteral("insert ignore into tarnova3_empty.daylog select * from "
                                     "tarnova3_empty.tmpdaylog"));

    // Only the rows that were sent are flagged (the office system may have
    // added rows since the query), together with the rows without a computer
    // name, which are never sent and would otherwise stay pending for ever.
    office.exec(QStringLiteral("update daylog set fdeleted = 1 where fdeleted = 0 and ifnull(fcompname, '') = ''"));
    for (const SentRow& r : sent) {
      // fdeleted = 0 makes the update do nothing for rows flagged already; the date is matched
      // through ifnull, in the text form in which it was read.
      office.exec(QStringLiteral("update daylog set fdeleted = 1 where fdeleted = 0 and ifnull(fdate, '') = ? "
                                 "and fslno = ? and fcompname = ?"),
                  {r.date, r.slno, r.compName});
    }
    dialogs::Dialogs::message(QStringLiteral("Uploaded Successfully"), {}, dialogs::Icon::Information);
    shell::showUnreadableValues(office.unreadableValues());
    return true;
  } catch (const shell::SqlFailure& e) {
    // Every failure ends in a warning and false, and nothing done before it is undone; rows
    // already loaded centrally but not flagged are sent again next time.
    warn(e.description() + QLatin1Char(' ') + e.number());
  } catch (const dbase::Error& e) {
    warn(e.message() + QStringLiteral(" -1"));
  } catch (const shell::RunError& e) {
    warn(e.message() + QStringLiteral(" -1"));
  }
  return false;
}

void upload_mcf() {
  // The result is not used, because the outcome has already been shown as a message.
  uploadDayLog(dayLogFolder(), [](const QString& text) {
    if (auto* main = shell::MainWindow::instance()) main->setPanelText(1, text);
  });
}

}  // namespace zemra::transfers
