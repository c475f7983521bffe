#pragma once
// The per-letter values of one registration-summary line, worked out from a
// candidate's result flags and attempt counts in the office work table.
#include <QString>
#include <array>

namespace zemra::exporting {

// Exam letters "A" to "J", in order.
inline constexpr int kExamLetterCount = 10;
QChar examLetter(int index);  // 'A' + index

struct CandsumValues {
  std::array<QString, kExamLetterCount> appear;   // "P", "A" or "N"
  std::array<QString, kExamLetterCount> fee;      // "1" or "0"
  std::array<QString, kExamLetterCount> receipt;  // "D" or empty
  QString remarks;                                // "DIRECT ACTIVE" or empty
  QString freshExam;                              // last qualifying letter, or empty
};

// resultFlags / attempts: the texts of fresultA..J and fnoattA..J (NULL as
// empty). An attempt count of 999 marks the letter directly active; a letter
// is fresh when its flag is "N" and no attempt is recorded (empty or "0").
CandsumValues deriveCandsumValues(const std::array<QString, kExamLetterCount>& resultFlags,
                                  const std::array<QString, kExamLetterCount>& attempts);

}  // namespace zemra::exporting
