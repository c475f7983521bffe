/*
 * Reads and writes college portal logins in s_sysdb through runSql with bound values. The initial
 * admin key is the configured word followed by the college code. The admin row is created when
 * missing or has its key reset on request. A key change only touches rows that match the name,
 * type 40 and the old key.
 */
#include "verification/verify_one_portal_logins.h"

#include <QSqlQuery>

#include "shell/college_logins.h"
#include "shell/sql_error.h"

namespace zemra::verification::verify_one {

using shell::runSql;

QString initialAdminKey(const QString& collegeCode) {
  const QString word = shell::collegeLoginKeyWord();
  // A word made only of blanks counts as unset, and the empty result is what callers test in order
  // to refuse.
  if (word.trimmed().isEmpty()) return {};
  return word + collegeCode;
}

AdminLoginOutcome createOrResetAdminLogin(const QSqlDatabase& db, const QString& college, bool reset,
                                          const QString& initialKey) {
  if (!runSql(db, QStringLiteral("select 1 from college where fcollcode = ?"), {college}).next())
    return AdminLoginOutcome::CollegeMissing;
  QSqlQuery q = runSql(db, QStringLiteral("select sysusr from s_sysdb where college_code = ?"), {college});
  QString names;
  while (q.next()) names += q.value(0).toString() + QLatin1Char('*');
  // Names are joined with a star after each: rows "clerk" and "sysadmin" give "clerk*sysadmin*",
  // which contains "admin*" and so counts as present.
  if (!names.contains(QLatin1String("admin*"), Qt::CaseSensitive)) {
    runSql(db,
           QStringLiteral("insert into s_sysdb(college_code, sysusr, sysusrkey, user_type, real_name, email_id, "
                          "super_wiser, user_group, can_edit_help_text, user_theme, fdeleted) "
                          "values (?, 'admin', ?, 14, 'admin', '.', 0, 0, 0, 'Switch Theme', 'F')"),
           {college, initialKey});
    return AdminLoginOutcome::Created;
  }
  if (!reset) return AdminLoginOutcome::Unchanged;
  runSql(db, QStringLiteral("update s_sysdb set sysusrkey = ? where college_code = ? and sysusr = 'admin'"),
         {initialKey, college});
  return AdminLoginOutcome::Reset;
}

int changeLoginKey(const QSqlDatabase& db, const QString& user, const QString& oldKey, const QString& newKey) {
  QSqlQuery q = runSql(
      db, QStringLiteral("update s_sysdb set sysusrkey = ? where sysusr = ? and user_type = 40 and sysusrkey = ?"),
      {newKey, user, oldKey});
  // Zero when the user, the type or the old key does not match.
  return q.numRowsAffected();
}

}  // namespace zemra::verification::verify_one
