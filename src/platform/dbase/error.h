#pragma once
// The one error type of the office dBASE folder layer.
#include <QString>
#include <stdexcept>

namespace zemra::dbase {

// Thrown by every failing statement. what() and message() hold the text the
// callers show; where the export reacts to a wording (the damaged-index text,
// a work table that already exists) the message is exactly that wording.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// Wording for a damaged table file whose records no longer match its header.
// The export recognises this text and answers it with its repair advice.
inline const char* const kDamagedIndexMessage = "The search key was not found in any record.";

}  // namespace zemra::dbase
