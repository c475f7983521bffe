/*
 * Checks and writes masuser rows through runSql. Every refusal the window must report comes back
 * as an outcome value, and only database errors escape as SqlFailure. createUser checks rights,
 * name, type and encoding before any query. changePassword checks the confirmation and the
 * encoding before one conditional update.
 */
#include "shell/user_accounts.h"

#include "platform/encoding/codepage.h"
#include "shell/sql_error.h"

namespace zemra::shell {

CreateUserOutcome createUser(const QSqlDatabase& db, const QString& actingUserType,
                             const QString& name, const QString& type) {
  // Case-insensitive: "admin" and "Admin" both pass.
  if (actingUserType.toUpper() != QLatin1String("ADMIN")) return CreateUserOutcome::NotAllowed;
  const QString user = name.trimmed();
  if (user.isEmpty()) return CreateUserOutcome::EmptyName;
  if (type.isEmpty()) return CreateUserOutcome::EmptyType;
  // The name is both user and password, which gives the first password equal to the name.
  const auto encoded = encoding::encodeUserPassword(user, user);
  if (!encoded) return CreateUserOutcome::CannotEncode;
  // The existence check uses the trimmed name, the same value the insert stores.
  QSqlQuery found = runSql(db, QStringLiteral("select 1 from masuser where fusername = ?"), {user});
  if (found.next()) return CreateUserOutcome::AlreadyExists;
  runSql(db, QStringLiteral("insert into masuser(fusername, fpasswd, fusertype) values(?, ?, ?)"),
         {user, *encoded, type});
  return CreateUserOutcome::Created;
}

ChangePasswordOutcome changePassword(const QSqlDatabase& db, const QString& userName,
                                     const QString& oldPassword, const QString& newPassword,
                                     const QString& confirmPassword) {
  const QString password = confirmPassword.trimmed();
  // Only the trimmed texts are compared, so "abc " and "abc" match and "abc" is stored.
  if (newPassword.trimmed() != password) return ChangePasswordOutcome::ConfirmMismatch;
  // The sign-in refuses an empty password, so it would shut the user out.
  if (password.isEmpty()) return ChangePasswordOutcome::EmptyPassword;
  const auto encodedNew = encoding::encodeUserPassword(userName, password);
  if (!encodedNew) return ChangePasswordOutcome::CannotEncode;
  // An old password that cannot be encoded cannot be the stored one.
  const auto encodedOld = encoding::encodeUserPassword(userName, oldPassword);
  if (!encodedOld) return ChangePasswordOutcome::OldMismatch;
  // The connection reports matched rows, so an unchanged password still counts.
  QSqlQuery q = runSql(db,
                       QStringLiteral("update masuser set fpasswd = ? where fusername = ? and fpasswd = ?"),
                       {*encodedNew, userName, *encodedOld});
  // The WHERE clause on the old encoded password is the check itself. Zero rows means this user
  // has no row with that password.
  return q.numRowsAffected() > 0 ? ChangePasswordOutcome::Changed : ChangePasswordOutcome::OldMismatch;
}

}  // namespace zemra::shell
