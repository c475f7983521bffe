#pragma once
// The "&Generate" run of the QP indent window: verified and approved
// admissions of a degree range and a college range become students, and the
// students of those ranges are registered for exam letter "A" of the 2018
// type 2 examination.
#include <QSqlDatabase>
#include <QString>

namespace zemra::registration {

// Degree and college ranges as typed (both bounds included, untrimmed).
struct QpIndentRanges {
  QString degreeFrom, degreeTo, collegeFrom, collegeTo;
};

enum class QpIndentOutcome { NoRecords, Completed };

// Checks for admissions that are not students yet and, when there are some,
// moves them and registers the students of the ranges. The three writes run
// in one transaction on the connection, so a failure leaves nothing half
// moved and a second run can finish the work. Throws shell::SqlFailure.
QpIndentOutcome runQpIndent(const QSqlDatabase& db, const QpIndentRanges& ranges);

}  // namespace zemra::registration
