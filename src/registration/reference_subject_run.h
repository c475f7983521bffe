#pragma once
// Registrations from a reference subject: every candidate of a degree and
// exam letter whose registration number matches a pattern and who is present
// in the reference subject gets the same registration row for a second
// subject, and is marked present in it.
#include <QSqlDatabase>
#include <QString>

namespace zemra::registration {

struct ReferenceSubjectRequest {
  QString degree, examLetter, referenceSubject, addedSubject;
  QString regNoPattern;  // SQL "like" pattern, "%" and "_" as wildcards
};

// Runs the creation through the work tables tfr11 and tfr12, which stay in
// the database until the next run. Throws shell::SqlFailure.
void createFromReferenceSubject(const QSqlDatabase& db, const ReferenceSubjectRequest& request);

}  // namespace zemra::registration
