#pragma once
// Work of the Verify - 2 window as a whole: the examination dates its
// answer-book date lists offer, and the degree selection that completes the
// college-degree and college-degree-exam lists the portal offers.
#include <QSqlDatabase>
#include <QStringList>

namespace zemra::verification {

// The distinct examination dates of the theory papers that are not
// internal-assessment subjects, ascending, each as "dd/mm/yyyy". Throws
// shell::SqlFailure.
QStringList allotmentExamDates(const QSqlDatabase& db);

// Adds to colldeg every college-degree pair of the students that it lacks,
// and to collexam every college, degree and exam letter of the IA slots, the
// practical slots and the examination registrations (rows already there are
// kept). Throws shell::SqlFailure; statements before a failure stay applied.
void runDegreeSelection(const QSqlDatabase& db);

}  // namespace zemra::verification
