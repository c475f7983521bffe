#pragma once
// Runs a program as a separate process, without a shell, and returns what it
// wrote to its standard output: every non-empty line followed by CR LF, in the
// order written. The cloud-storage upload runs its copy command through here
// and looks for a word in the text. Standard error is passed on to the
// program's own standard error, not captured.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zemra::process {

struct CapturedRun {
  QString output;         // the captured lines, each followed by "\r\n"; "" when none
  int exitCode = -1;      // the program's exit status
  bool crashed = false;   // ended by a signal
  bool timedOut = false;  // stopped at the time limit
  // True when the program ran to its end and reported status 0.
  bool succeeded() const { return !crashed && !timedOut && exitCode == 0; }
};

// The program could not be started (missing, not executable, empty command).
class StartFailure : public std::runtime_error {
 public:
  explicit StartFailure(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
  const QString& description() const { return why_; }

 private:
  QString why_;
};

// Runs the program with its arguments and waits for it to end; timeoutMs <= 0
// waits as long as it takes; at the limit the program and every program it
// started are stopped. The window stays painted while it waits (user
// input is held back). Throws StartFailure when the program cannot be started.
CapturedRun runAndCapture(const QString& program, const QStringList& arguments, int timeoutMs = 0);

// The same for a command line of program and arguments as one text (for
// commands kept in the installation settings): it is split at blanks, with
// double quotes grouping, and never handed to a shell.
CapturedRun runAndCapture(const QString& commandLine, int timeoutMs = 0);

// The captured form of raw output: lines split at LF (a CR before it dropped),
// empty lines left out, each kept line followed by CR LF.
QString captureLines(const QByteArray& rawOutput);

}  // namespace zemra::process
