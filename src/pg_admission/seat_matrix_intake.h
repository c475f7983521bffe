#pragma once
// The seat matrix of one course at one college built from an intake: the
// split of the intake into the two reserve classes and the category counts,
// and the rebuild of that course's and college's seat rows.
#include <QSqlDatabase>
#include <QString>
#include <array>

namespace zemra::pg_admission {

// The numeric value of a box: the leading number of its text, 0 when there is none.
double leadingNumber(const QString& text);

// The eight split categories in grid order with their per cent of a class share.
struct SplitCategory {
  const char* code;
  int percent;
};
const std::array<SplitCategory, 8>& splitCategories();

// The split of an intake: HK share 70 per cent rounded half up, the rest NHK;
// each category count the share times its per cent, rounded half to even.
struct IntakeSplit {
  int hk = 0, nhk = 0;
  std::array<int, 8> nhkCounts{};
  std::array<int, 8> hkCounts{};
};
IntakeSplit splitIntake(int intake);

// One seat row of the rebuild: reserve class, category code and count.
struct IntakeSeatRow {
  QString reserve, catcode;
  double seats = 0;
};

// Replaces every seat row of the course and college by the rows given (quota
// "N", all pending). The delete and the inserts run in one transaction so a
// failure leaves the old rows. Throws shell::SqlFailure.
void buildSeatMatrix(const QSqlDatabase& db, const QString& college, const QString& course, double intake,
                     const std::array<IntakeSeatRow, 19>& rows);

}  // namespace zemra::pg_admission
