#include "platform/process/run_and_capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace zemra::process {

QString captureLines(const QByteArray& rawOutput) {
  QString result;
  const QList<QByteArray> lines = rawOutput.split('\n');
  for (QByteArray line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    result += QString::fromLocal8Bit(line) + QStringLiteral("\r\n");
  }
  return result;
}

CapturedRun runAndCapture(const QString& program, const QStringList& arguments, int timeoutMs) {
  if (program.isEmpty()) throw StartFailure(QStringLiteral("No program given"));
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.setStandardInputFile(QProcess::nullDevice());
  // A group of its own, so that a program stopped at the time limit takes the
  // programs it started with it (a left-over child would keep running and
  // hold the output open).
  p.setChildProcessModifier([] { ::setpgid(0, 0); });
  p.start(program, arguments, QIODevice::ReadOnly);
  if (!p.waitForStarted(-1))
    throw StartFailure(QStringLiteral("Cannot start %1: %2").arg(program, p.errorString()));

  CapturedRun run;
  QByteArray raw;
  QElapsedTimer clock;
  clock.start();
  // Wait in slices so that the windows repaint about ten times a second.
  while (!p.waitForFinished(100)) {
    raw += p.readAllStandardOutput();
    if (p.state() == QProcess::NotRunning) break;
    if (QCoreApplication::instance())
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (timeoutMs > 0 && clock.elapsed() > timeoutMs) {
      if (p.processId() > 0) ::kill(-static_cast<pid_t>(p.processId()), SIGKILL);
      p.kill();
      p.waitForFinished(-1);
      run.timedOut = true;
      break;
    }
  }
  raw += p.readAllStandardOutput();
  run.output = captureLines(raw);
  run.crashed = !run.timedOut && p.exitStatus() == QProcess::CrashExit;
  run.exitCode = run.timedOut || run.crashed ? -1 : p.exitCode();
  return run;
}

CapturedRun runAndCapture(const QString& commandLine, int timeoutMs) {
  QStringList parts = QProcess::splitCommand(commandLine);
  if (parts.isEmpty()) throw StartFailure(QStringLiteral("No program given"));
  const QString program = parts.takeFirst();
  return runAndCapture(program, parts, timeoutMs);
}

}  // namespace zemra::process
