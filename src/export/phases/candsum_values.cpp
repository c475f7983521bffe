/*
 * Turns one work-table row's result flags and attempt counts into the values of a summary line,
 * one letter at a time from A to J.
 */
#include "export/phases/candsum_values.h"

namespace zemra::exporting {

QChar examLetter(int index) { return QChar(char16_t(u'A' + index)); }

CandsumValues deriveCandsumValues(const std::array<QString, kExamLetterCount>& resultFlags,
                                  const std::array<QString, kExamLetterCount>& attempts) {
  CandsumValues v;
  for (int i = 0; i < kExamLetterCount; ++i) {
    const QString& flag = resultFlags[i];
    const QString& att = attempts[i];
    // A flag of "Y" gives "P", a flag of "N" gives "A", and any other flag, empty included, gives
    // "N".
    v.appear[i] = flag == QLatin1String("Y") ? QStringLiteral("P")
                  : flag == QLatin1String("N") ? QStringLiteral("A")
                                               : QStringLiteral("N");
    const bool direct = att == QLatin1String("999");
    v.fee[i] = direct ? QStringLiteral("1") : QStringLiteral("0");
    v.receipt[i] = direct ? QStringLiteral("D") : QString();
    // Once a letter is direct, the remarks stay set for the rest of the letters.
    if (direct) v.remarks = QStringLiteral("DIRECT ACTIVE");
    // The letters are tested in order, so the last qualifying one wins.
    if (flag == QLatin1String("N") && (att.isEmpty() || att == QLatin1String("0")))
      v.freshExam = examLetter(i);
  }
  return v;
}

}  // namespace zemra::exporting
