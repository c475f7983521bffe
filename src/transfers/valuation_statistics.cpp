/*
 * Sends the office system's valuation details to the web table mastabu. uploadValuationRows
 * removes any old staging file and reads mastabu from the staging folder's dBASE tables into a
 * pipe-delimited staging file. It then loads that file into a freshly made tmpmastabu, updates
 * matching web rows from it, and loads the same file into mastabu again for the new rows.
 * UploadValuationStatistics turns each kind of thrown error into a warning with a number and
 * reports completion with any unreadable fields.
 */
#include "transfers/valuation_statistics.h"

#include <QFile>

#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"
#include "shell/unreadable_note.h"

namespace zemra::transfers {

using dialogs::Dialogs;

namespace {

// File name only; shell::stagingFilePath gives the full path.
const QString kStagingFile = QStringLiteral("TMPTABU.csv");
// Sixteen columns, in the same order as the sixteen fields each writeRow call gives.
const QString kColumns = QStringLiteral(
    "fqpcode, fpacket, fvalno, fvalcode, fvcount, favgmarksv, frevcode, frcount, favgmarksr, fmpcount, flogname,"
    " fdate, ftime, fchksum, fmpchk, fdeleted");

// The message a null packet gives: the key of the web row cannot be formed.
const QString kNullPacket = QStringLiteral("Invalid use of Null");
// Shown after kNullPacket in the warning.
const QString kNullPacketNumber = QStringLiteral("94");

// Thrown from the row loop and caught only by UploadValuationStatistics.
class NullPacket {};

}  // namespace

bool uploadValuationRows(QList<dbase::UnreadableValue>* unreadable) {
  const QString path = shell::stagingFilePath(kStagingFile);
  // A file that exists but cannot be removed ends the run before any office row is read.
  if (QFile::exists(path) && !QFile::remove(path))
    throw shell::RunError(QStringLiteral("Permission denied: ") + path);

  dbase::Folder folder;
  QString error;
  if (!folder.open(shell::stagingFolder(), &error)) throw dbase::Error(error);
  // A web row is matched by question paper, packet and valuation number.
  folder.requireReadable(QStringLiteral("mastabu"),
                         {QStringLiteral("FQPCODE"), QStringLiteral("FPACKET"), QStringLiteral("FVALNO")});
  // Rows without a question paper code or a valuation code are never sent.
  dbase::Cursor rows = folder.select(
      QStringLiteral("select * from mastabu where fqpcode is not null and fvalcode is not null order by fqpcode, fpacket"));
  // Returns false with the old staging file already removed and nothing sent to the web.
  if (!rows.next()) return false;

  {
    // Packets are keys of the web rows: a quote in them becomes "`".
    shell::PipeFileWriter file(path, shell::Backquoted::fields({1}));
    do {
      // A null packet ends the whole run part-way through the file, before anything reaches the
      // web.
      if (rows.value(QStringLiteral("fpacket")).isNull()) throw NullPacket();
      // Each count is read once and written twice, into fvcount and favgmarksv, and into frcount
      // and favgmarksr. fmpcount, fmpchk and fdeleted get fixed values.
      const QString vcount = shell::fieldText(rows.value(QStringLiteral("fvcount")));
      const QString rcount = shell::fieldText(rows.value(QStringLiteral("frcount")));
      file.writeRow(QStringList{rows.text(QStringLiteral("fqpcode")), rows.text(QStringLiteral("fpacket")),
                                shell::fieldText(rows.value(QStringLiteral("fvalno"))),
                                rows.text(QStringLiteral("fvalcode")), vcount, vcount,
                                rows.text(QStringLiteral("frevcode")), rcount, rcount, QStringLiteral("0"),
                                rows.text(QStringLiteral("flogname")), rows.text(QStringLiteral("fdate")),
                                rows.text(QStringLiteral("ftime")), rows.text(QStringLiteral("fchksum")),
                                QStringLiteral("xx"), QStringLiteral("F")});
    } while (rows.next());
    // Closed inside the block, so the file is complete before it is loaded.
    file.close();
  }

  // Collected after every row has been read, so it covers the whole file.
  if (unreadable) *unreadable = folder.unreadableValues();
  // A failed reopening still returns true; the caller shows completion only when
  // Dialogs::programEnded() is false.
  if (!shell::openConnection()) return true;
  const QSqlDatabase db = shell::mainConnection();
  // tmpmastabu is rebuilt on each run with mastabu's structure, so only this run's rows are in it.
  shell::runSql(db, QStringLiteral("drop table if exists tmpmastabu"));
  shell::runSql(db, QStringLiteral("create table tmpmastabu like mastabu"));
  shell::loadPipeFile(db, path, QStringLiteral("tmpmastabu"), kColumns);
  // Rows already on the web keep their other columns.
  shell::runSql(db, QStringLiteral("update mastabu a, tmpmastabu b set a.fvalcode = b.fvalcode, a.fvcount = b.fvcount,"
                                   " a.frevcode = b.frevcode, a.frcount = b.frcount, a.fdate = b.fdate,"
                                   " a.fchksum = b.fchksum where a.fqpcode = b.fqpcode and a.fpacket = b.fpacket"
                                   " and a.fvalno = b.fvalno"));
  // New rows are added; the key skips those already present.
  shell::loadPipeFile(db, path, QStringLiteral("mastabu"), kColumns);
  return true;
}

// SQL failures are shown with their own number, dbase and run errors with -1, and a null packet
// with kNullPacketNumber.
void UploadValuationStatistics() {
  QList<dbase::UnreadableValue> unreadable;
  try {
    if (!uploadValuationRows(&unreadable)) {
      Dialogs::warning(QStringLiteral("No records found in Valuation Details!!"));
      return;
    }
  } catch (const shell::SqlFailure& f) {
    Dialogs::warning(f.description() + QLatin1Char(' ') + f.number());
    return;
  } catch (const dbase::Error& e) {
    Dialogs::warning(e.message() + QStringLiteral(" -1"));
    return;
  } catch (const shell::RunError& e) {
    Dialogs::warning(e.message() + QStringLiteral(" -1"));
    return;
  } catch (const NullPacket&) {
    Dialogs::warning(kNullPacket + QLatin1Char(' ') + kNullPacketNumber);
    return;
  }
  // Skips the completion message and the unreadable-field note when the program has been ended.
  if (dialogs::Dialogs::programEnded()) return;
  Dialogs::info(QStringLiteral("Uploading Completed!!"));
  shell::showUnreadableValues(unreadable);
}

}  // namespace zemra::transfers
