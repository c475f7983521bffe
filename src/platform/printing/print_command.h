#pragma once
// Hands plain text to the system's print command (such as "lp"): the text goes
// into a private temporary file, the command runs with that file's path as its
// last argument, without a shell, and the file is removed once the command has
// ended. A command that cannot start, ends with a failure status or does not
// end in time is reported, never taken for a print.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/printing/print_error.h"

namespace zemra::printing {

class PrintCommand {
 public:
  // Called about ten times a second while the command runs.
  using Waiting = std::function<void()>;

  // commandLine: the program and its own arguments, split as a command line is
  // (quotes group words), e.g. "lp -d office".
  explicit PrintCommand(const QString& commandLine);

  QStringList program() const { return words_; }

  std::optional<PrintError> print(const QByteArray& text, const Waiting& waiting = {},
                                  int timeoutMs = 120000) const;

 private:
  QStringList words_;
};

}  // namespace zemra::printing
