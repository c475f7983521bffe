/*
 * Shared helpers for the run-query and add-field tools. toolKeywordMatches reads [Tools] Keyword
 * from the session's installation settings. serverDatabases lists what the server reports, through
 * runSql. A name goes into a statement only after isPlainName has accepted it and quoted has
 * wrapped it; refuseDatabaseName throws a SqlFailure instead.
 */
#include "shell/run_query_databases.h"

#include <QRegularExpression>
#include <QSqlError>

#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::shell {

bool toolKeywordMatches(const QString& typed) {
  const QString keyword = session().install.value("Tools", "Keyword");
  return !keyword.isEmpty() && typed == keyword;
}

bool isInstitutionDatabase(const QString& name) {
  return name.startsWith(QLatin1String(kInstitutionDatabasePrefix), Qt::CaseSensitive);
}

bool isPlainName(const QString& name) {
  // Built once, on the first call. The anchors make the whole name match, so "a-b" and "" both
  // fail.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
  return plain.match(name).hasMatch();
}

QString quoted(const QString& plainName) {
  return QLatin1Char('`') + plainName + QLatin1Char('`');
}

QStringList serverDatabases(const QSqlDatabase& db) {
  // runSql throws SqlFailure when the statement fails, so an empty list means the server listed no
  // databases.
  QSqlQuery q = runSql(db, QStringLiteral("show databases"));
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  return names;
}

void refuseDatabaseName(const QString& name) {
  // The message goes in the database-text slot, so errorDescription shows it. With no native code,
  // number() gives "-1".
  throw SqlFailure(QSqlError(QString(),
                             QStringLiteral("The database name \"%1\" holds characters other than "
                                            "letters, digits and _; the run stops here")
                                 .arg(name),
                             QSqlError::StatementError),
                   QString());
}

}  // namespace zemra::shell
