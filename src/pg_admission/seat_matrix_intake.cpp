/*
 * Supplies the number parsing, intake split and seat matrix writing used for course intakes.
 * splitIntake divides an intake into hk and nhk parts and rounds each category's percentage of
 * both. buildSeatMatrix replaces a course's entseatmatrix rows at a college inside one
 * transaction.
 */
#include "pg_admission/seat_matrix_intake.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <cmath>

#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::pg_admission {

double leadingNumber(const QString& text) {
  // Only a leading number counts: "  12.5abc" gives 12.5, ".5" gives 0.5 and "abc" gives 0.
  static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

const std::array<SplitCategory, 8>& splitCategories() {
  static const std::array<SplitCategory, 8> c{{{"GM", 50},
                                               {"SC", 15},
                                               {"ST", 3},
                                               {"CAT-I", 4},
                                               {"IIA", 15},
                                               {"IIB", 4},
                                               {"IIIA", 4},
                                               {"IIIB", 5}}};
  return c;
}

IntakeSplit splitIntake(int intake) {
  IntakeSplit s;
  const int n = intake < 0 ? 0 : intake;
  // hk is 70 percent rounded half up: an intake of 10 gives hk 7 and nhk 3, and a negative intake
  // counts as 0.
  s.hk = (n * 70 + 50) / 100;
  s.nhk = n - s.hk;
  // Each count is rounded on its own, so the counts need not add up to their part: nhk 3 gives GM
  // 2 (1.5 to even) and every other category 0.
  for (size_t i = 0; i < splitCategories().size(); ++i) {
    const int p = splitCategories()[i].percent;
    // nearbyint rounds a half to the even neighbour.
    s.nhkCounts[i] = static_cast<int>(std::nearbyint(s.nhk * p / 100.0));
    s.hkCounts[i] = static_cast<int>(std::nearbyint(s.hk * p / 100.0));
  }
  return s;
}

void buildSeatMatrix(const QSqlDatabase& db, const QString& college, const QString& course, double intake,
                     const std::array<IntakeSeatRow, 19>& rows) {
  QSqlDatabase conn = db;
  // The course's old rows go only together with the new ones.
  shell::Transaction transaction(conn);
  shell::runSql(conn, "delete from entseatmatrix where fdegree = ? and fcollcode = ?", {course, college});
  // Each of the 19 rows starts with pending seats equal to its total, nothing allotted or
  // cancelled, and the course intake repeated.
  for (const IntakeSeatRow& r : rows)
    shell::runSql(conn,
                  "insert into entseatmatrix (fcollcode, fdegree, freserve, fcatcode, fquota, ftotseats, "
                  "fallotseats, fpendseats, fcanseats, fintake, fdeleted) "
                  "values (?, ?, ?, ?, 'N', ?, 0, ?, 0, ?, 'F')",
                  {college, course, r.reserve, r.catcode, r.seats, r.seats, intake});
  transaction.commit();
}

}  // namespace zemra::pg_admission
