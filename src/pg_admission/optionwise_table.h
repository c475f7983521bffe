#pragma once
// The option-wise candidate table entcandlist_coll: one row per course,
// applicant and opted college, the applicant's merit-list row followed by the
// halves of the final score, the final percentage, the college's code, name
// and display order and the applicant's mobile number.
#include <QString>

namespace zemra::pg_admission {

// Replaces the course's rows from entcandlist (rows not rejected), entoptions
// (one row per option) and entcoll (options of known colleges only), in one
// transaction on the shared connection, so that a failed insert leaves the
// course's previous rows. Throws shell::SqlFailure or ListRunFailure.
void rebuildOptionwiseCourse(const QString& course);

}  // namespace zemra::pg_admission
