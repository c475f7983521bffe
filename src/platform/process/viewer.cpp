/*
 * Starts a viewer on a file and returns at once; the only shared state is a count of viewers
 * started here that have not ended, raised after a start and lowered by the finished handler on
 * the event loop.
 */
#include "platform/process/viewer.h"

#include <QDir>
#include <QProcess>

namespace zemra::process {

namespace {
int running = 0;
}  // namespace

QString startViewer(const QString& commandLine, const QString& file, std::function<void(const QString& note)> failed) {
  QStringList args = QProcess::splitCommand(commandLine);
  if (args.isEmpty()) return {};
  const QString program = args.takeFirst();
  args << file;
  const QString shown = QDir::toNativeSeparators(file);
  // Not owned by any object: a viewer still open when the program ends is
  // left running, not killed with its process object.
  auto* p = new QProcess;
  p->setProcessChannelMode(QProcess::ForwardedChannels);
  p->setStandardInputFile(QProcess::nullDevice());
  p->start(program, args);
  if (!p->waitForStarted(-1)) {
    const QString why = p->errorString();
    delete p;
    return QStringLiteral("The viewer could not be started for %1: %2").arg(shown, why);
  }
  ++running;
  // The process is the connection's context, so the handler runs on the event loop and frees the
  // object later rather than inside its own signal; a normal exit with status 0 gives no note.
  QObject::connect(p, &QProcess::finished, p, [p, shown, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
    --running;
    p->deleteLater();
    if (status == QProcess::NormalExit && code == 0) return;
    if (!failed) return;
    failed(status == QProcess::CrashExit ? QStringLiteral("The viewer could not open %1 (it stopped)").arg(shown)
                                         : QStringLiteral("The viewer could not open %1 (exit status %2)").arg(shown).arg(code));
  });
  return {};
}

int viewersRunning() { return running; }

}  // namespace zemra::process
