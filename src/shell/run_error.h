#pragma once
// A failure of a run's step that is neither a database refusal
// (shell::SqlFailure) nor an office-folder error (dbase::Error): a staging file
// that cannot be created or written, a table or column name that is not a plain
// name. Its message is the description the run's error handler shows.
#include <QString>
#include <stdexcept>

namespace zemra::shell {

class RunError : public std::runtime_error {
 public:
  explicit RunError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace zemra::shell
