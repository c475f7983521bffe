#pragma once
// Rules the seat-allotment windows share: which round texts are accepted, the
// seat code of a course and an applicant's reserve class.
#include <QString>

namespace zemra::pg_admission {

// Rounds of the iterative and the intake-grid allotments.
inline constexpr const char* kRoundsOneToTen = "M*1*2*3*4*5*6*7*8*9*10*";
// Rounds of the college-wise allotment by quota.
inline constexpr const char* kRoundsThreeToTen = "M*3*4*5*6*7*8*9*10*";

// A round is accepted when its text followed by "*" occurs in the list (case
// counts), so "0" and an empty box pass as parts of the list.
inline bool roundAccepted(const QString& round, const char* list) {
  return QString::fromLatin1(list).contains(round + QLatin1Char('*'), Qt::CaseSensitive);
}

// Seat rows of a course carry its code with every "1" removed: 'MAKN1' uses
// the rows of 'MAKN'.
inline QString seatCode(const QString& course) {
  QString s = course;
  s.remove(QLatin1Char('1'));
  return s;
}

// "HK" when the applicant's answer is exactly "Yes", else "NHK".
inline QString reserveClass(const QString& hkAnswer) {
  return hkAnswer == QLatin1String("Yes") ? QStringLiteral("HK") : QStringLiteral("NHK");
}

}  // namespace zemra::pg_admission
