#pragma once
// Answer-book allotment: every candidate paper of a period of examination
// dates gets one answer-book number from the ordinary ranges of the
// candidate's examination centre. Ranges are advanced in a copy of ansdist and
// written back, with the allotments, only when every paper got a number.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace zemra::verification {

// Answer-book numbers are texts: an optional prefix followed by digits. The
// number after one keeps the prefix and the leading zeros of the digits
// ("AB0099" -> "AB0100", "99" -> "100"). Nothing when the text does not end
// in digits.
std::optional<QString> answerBookAfter(const QString& number);
// Orders two numbers of a range: negative, zero or positive as a < b, a = b,
// a > b (by prefix, then by the value of the digits).
int compareAnswerBooks(const QString& a, const QString& b);

// A list entry "dd/mm/yyyy" as "yyyy-mm-dd"; empty text for an empty entry.
QString allotmentDate(const QString& listEntry);

struct AllotmentOutcome {
  enum Kind { Completed, NoCandidates, Shortage } kind = Completed;
  QString centre;   // the centre short of answer books
  int allotted = 0; // candidate papers numbered
};

class AnswerBookAllotment {
 public:
  // Shows the paper being numbered (date, centre, QP code, registration no.);
  // empty text clears it.
  std::function<void(const QString&)> status;
  // Lets the window loop run once (after a range is recorded).
  std::function<void()> yield;

  // Runs over the dates ("yyyy-mm-dd", both ends included). Throws
  // shell::SqlFailure, or std::runtime_error for an answer-book number that
  // cannot be continued.
  AllotmentOutcome run(const QSqlDatabase& db, const QString& firstDate, const QString& lastDate);
};

}  // namespace zemra::verification
