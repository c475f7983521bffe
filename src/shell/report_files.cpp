/*
 * Saves report workbooks and hands them over: after the closing message, the viewer named in the
 * install settings is started on the file. Notes from the viewer that arrive while such a message
 * is open are held in heldNotes and shown once the outermost message closes.
 */
#include "shell/report_files.h"

#include <QDir>
#include <QStringList>

#include "platform/dialogs/message_detail.h"
#include "platform/process/viewer.h"
#include "shell/session.h"

namespace zemra::shell {

using dialogs::Dialogs;

namespace {

// While a closing message is up, the viewer's notes wait for it.
int messagesUp = 0;
QStringList heldNotes;

void viewerNote(const QString& note) {
  if (messagesUp > 0) {
    heldNotes << note;
    return;
  }
  dialogs::messageWithDetail(note,
                             QStringLiteral("Reports are opened with [Viewer] Command of ZemraInstall.ini; "
                                            "point it at a spreadsheet program."),
                             dialogs::Icon::Warning);
}

}  // namespace

QString saveReport(const spreadsheet::Workbook& book, const QString& stem) {
  const QString path = spreadsheet::reportPath(session().programFolder(), stem);
  book.save(path);
  return path;
}

void handOverReport(const QString& path, const QString& message, dialogs::Icon icon) {
  if (path.isEmpty()) {
    Dialogs::message(message, {}, icon);
    return;
  }
  const QString viewer =
      session().install.value(QStringLiteral("Viewer"), QStringLiteral("Command"), QStringLiteral("xdg-open"));
  // Counted before the viewer starts, so a note it reports during the modal message is held.
  // Nested hand-overs raise the count further.
  ++messagesUp;
  // The viewer opens the file while the message is read; it is not waited for.
  const QString notStarted = process::startViewer(viewer, path, viewerNote);
  // A non-empty result means the viewer was not started, and that note waits for the message as
  // well.
  if (!notStarted.isEmpty()) heldNotes << notStarted;
  dialogs::messageWithDetail(message, QStringLiteral("Saved as ") + QDir::toNativeSeparators(path), icon);
  --messagesUp;
  // Only the outermost hand-over replays the held notes. The list is copied and cleared first, and
  // with the count at 0 each replayed note is shown at once.
  if (messagesUp > 0) return;
  const QStringList notes = heldNotes;
  heldNotes.clear();
  for (const QString& note : notes) viewerNote(note);
}

}  // namespace zemra::shell
