#pragma once
// Office sign-in users in `masuser`: an administrator creates users (whose
// first password is their name) and every user changes their own password.
// Passwords are stored only in the encoded form the sign-in checks.
#include <QSqlDatabase>
#include <QString>

namespace zemra::shell {

enum class CreateUserOutcome {
  Created,
  NotAllowed,      // the acting user is not an administrator
  EmptyName,
  EmptyType,
  AlreadyExists,
  CannotEncode,    // a character outside the office code page
};

enum class ChangePasswordOutcome {
  Changed,
  EmptyPassword,     // the new password would lock the user out of the sign-in
  ConfirmMismatch,   // New and Confirm differ
  OldMismatch,       // no row has this user with that old password
  CannotEncode,
};

// Creates the user `name` (trimmed) of type `type` ("admin" or "user") with the
// password `name`. Only an acting user of type admin (any letter case) may.
// Throws SqlFailure.
CreateUserOutcome createUser(const QSqlDatabase& db, const QString& actingUserType,
                             const QString& name, const QString& type);

// Replaces the password of `userName` (as signed in) when `oldPassword` (as
// typed) is its current one; the stored password is `confirmPassword` trimmed,
// which must equal `newPassword` trimmed. Throws SqlFailure.
ChangePasswordOutcome changePassword(const QSqlDatabase& db, const QString& userName,
                                     const QString& oldPassword, const QString& newPassword,
                                     const QString& confirmPassword);

}  // namespace zemra::shell
