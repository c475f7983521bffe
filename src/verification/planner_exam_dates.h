#pragma once
// Examination-date planner: walks the theory papers of a degree in date order
// and moves a later paper onto the date of an earlier one (the anchor)
// whenever no subject combination of the degree would then have two of the
// papers placed on that date, so that the examination needs fewer dates.
#include <QSqlDatabase>
#include <QString>

namespace zemra::verification {

// The degree the planner has always been run for.
inline constexpr const char* kPlannerDegree = "BSC2";

enum class PlanOutcome { NoSubjects, Completed };

// Changes only subject.fdoe. Throws shell::SqlFailure.
PlanOutcome planExamDates(const QSqlDatabase& db, const QString& degree = QString::fromLatin1(kPlannerDegree));

}  // namespace zemra::verification
