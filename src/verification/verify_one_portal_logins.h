#pragma once
// Portal logins of colleges in s_sysdb, from the frame "Create / &Reset
// Password" of "Verify - 1": a college's administrator login "admin" created
// when missing or its key reset, and the key of a type-40 login changed.
#include <QSqlDatabase>
#include <QString>

namespace zemra::verification::verify_one {

// The initial key of a college's "admin" login: the installation's fixed word
// ([CollegeLogins] InitialKeyWord, shared with the exports) followed by the
// college code. Empty when the word is not set up.
QString initialAdminKey(const QString& collegeCode);

enum class AdminLoginOutcome { CollegeMissing, Created, Reset, Unchanged };

// Creates the "admin" login of the college when it has none (a login whose
// name ends in "admin", compared with case, counts as one), or resets its key
// when `reset` is set. `college` is used as given.
AdminLoginOutcome createOrResetAdminLogin(const QSqlDatabase& db, const QString& college, bool reset,
                                          const QString& initialKey);

// Changes the key of every type-40 login of that name and old key; returns the
// logins changed.
int changeLoginKey(const QSqlDatabase& db, const QString& user, const QString& oldKey, const QString& newKey);

}  // namespace zemra::verification::verify_one
