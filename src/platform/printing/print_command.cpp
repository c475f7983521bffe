/*
 * Prints text by writing it to a temporary file and running a configured command with that file's
 * path as its last argument. The command line is split into words once, with quotes respected.
 * print() polls the command every 100 ms and calls the waiting callback, kills its process group
 * at the time limit, and turns a nonzero exit into a PrintError that carries the command's output.
 */
#include "platform/printing/print_command.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <csignal>
#include <unistd.h>

namespace zemra::printing {

PrintCommand::PrintCommand(const QString& commandLine)
    : words_(QProcess::splitCommand(commandLine)) {}

std::optional<PrintError> PrintCommand::print(const QByteArray& text, const Waiting& waiting,
                                              int timeoutMs) const {
  if (words_.isEmpty())
    return PrintError{kFileNotFound, QStringLiteral("No print command is set up")};

  // Readable by this user only, removed when this function returns.
  QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("zemra-print-XXXXXX.prn")));
  if (!file.open() || file.write(text) != text.size() || !file.flush())
    return PrintError{kPathFileAccess, QStringLiteral("Cannot write the print file")};
  file.close();

  QProcess process;
  process.setProgram(words_.first());
  process.setArguments(words_.mid(1) << file.fileName());
  process.setProcessChannelMode(QProcess::MergedChannels);
  // A group of its own, so that a command stopped at the time limit takes
  // the programs it started with it.
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
  process.start();
  if (!process.waitForStarted(10000))
    return PrintError{kFileNotFound, QStringLiteral("The print command %1 could not be started: %2")
                                         .arg(words_.first(), process.errorString())};

  QElapsedTimer clock;
  clock.start();
  while (!process.waitForFinished(100)) {
    if (process.state() == QProcess::NotRunning) break;
    // The limit counts from the start, so 60000 ms allows about 600 polls.
    if (clock.elapsed() > timeoutMs) {
      // A negative id sends the signal to the whole group.
      if (process.processId() > 0) ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
      process.kill();
      process.waitForFinished(2000);
      return PrintError{kPrinterError,
                        QStringLiteral("The print command %1 did not end").arg(words_.first())};
    }
    if (waiting) waiting();
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
    QString d = QStringLiteral("The print command %1 failed (exit status %2)")
                    .arg(words_.first())
                    .arg(process.exitCode());
    // Standard output and error arrive merged; only the first 300 characters are kept.
    if (!said.isEmpty()) d += QStringLiteral(": ") + said.left(300);
    return PrintError{kPrinterError, d};
  }
  return std::nullopt;
}

}  // namespace zemra::printing
