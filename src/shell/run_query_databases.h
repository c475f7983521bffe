#pragma once
// What the run-query and add-field tools share: the keyword that guards them,
// the choice of the institution databases on the server, and the plain-name
// check every database, table and column name passes before it is quoted
// into a statement.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zemra::shell {

// Every institution database on a server begins with this, in this case.
inline constexpr const char* kInstitutionDatabasePrefix = "tarnova3_";

// True when the typed text equals the tools' keyword ([Tools] Keyword of the
// installation settings) exactly: no trimming, letter case counts. An
// installation without a keyword accepts none.
bool toolKeywordMatches(const QString& typed);

// True when the name's first nine characters are exactly "tarnova3_".
bool isInstitutionDatabase(const QString& name);

// True for a name of letters, digits and underscores only (and not empty).
bool isPlainName(const QString& name);
// The name between backticks; only for names that passed isPlainName().
QString quoted(const QString& plainName);

// The server's databases as "show databases" lists them, in its order.
// Throws SqlFailure.
QStringList serverDatabases(const QSqlDatabase& db);

// A SqlFailure for a database name that is not a plain name: the tools stop
// rather than put it into a statement.
[[noreturn]] void refuseDatabaseName(const QString& name);

}  // namespace zemra::shell
