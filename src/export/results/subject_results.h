#pragma once
// The replacement of a candidate's earlier results spans two steps: the
// subject result step removes the earlier subject results and mark details and
// loads the new subject results, the mark details step then loads the new
// mark details. Both run in one transaction on the shared connection, so a
// failure in between leaves the earlier rows as they were (the run rolls back
// what ResultsExam::webTransactionOpen marks as open).
#include "export/results/results_exam.h"

namespace zemra::exporting::results {

// Opens the transaction on exam.web() (nothing when one is open already).
// Throws shell::SqlFailure when the database refuses.
void beginResultReplacement(ResultsExam& exam);
// Commits the transaction when one is open. Throws shell::SqlFailure.
void commitResultReplacement(ResultsExam& exam);

// A pass month as published: a text holding "PASS" (any letter case) becomes
// "Pass", then one holding "FAIL" becomes "Fail"; any other text stays.
QString publishedPassMonth(const QString& value);

}  // namespace zemra::exporting::results
