#include "shell/run_query.h"

#include "shell/connection.h"
#include "shell/run_query_databases.h"
#include "shell/server_wait.h"
#include "shell/session.h"

namespace zemra::shell {
namespace {

// The database the connection is on, for a session without an institution
// database of its own: the other features use the shared connection without
// reopening it.
QString currentDatabase(const QSqlDatabase& db) {
  try {
    QSqlQuery q = runSql(db, QStringLiteral("select database()"));
    if (q.next() && !q.value(0).isNull()) return q.value(0).toString();
  } catch (const SqlFailure&) {
  }
  return db.databaseName();
}

void useDatabase(const QSqlDatabase& db, const QString& name) {
  if (!isPlainName(name)) refuseDatabaseName(name);
  runSql(db, QStringLiteral("use ") + quoted(name));
}

void restore(const QSqlDatabase& db, const QString& home) {
  // A connection that a stopped or timed-out wait left dead is opened again
  // on the institution's database at its next use.
  if (home.isEmpty() || server_wait::connectionLost()) return;
  try {
    useDatabase(db, home);
  } catch (const SqlFailure&) {
    // The connection itself is gone or refuses: open it afresh on the
    // institution's own database.
    openConnection();
  }
}

}  // namespace

std::optional<int> QueryRunner::run(const QSqlDatabase& db, const QString& statement, const Events& events) {
  const QStringList names = serverDatabases(db);
  if (names.isEmpty()) return std::nullopt;
  // The run ends on the institution's own database, whatever database the
  // connection was left on before it.
  const QString own = session().profile.dbName;
  const QString home = own.isEmpty() ? currentDatabase(db) : own;
  int sent = 0;
  try {
    for (const QString& name : names) {
      if (!isInstitutionDatabase(name)) continue;
      if (events.starting) events.starting(name);
      useDatabase(db, name);
      ++sent;
      try {
        runSql(db, statement);
      } catch (const SqlFailure& f) {
        // The operator's Stop, or a server that stopped answering, ends the run.
        if (!server_wait::failureMessage().isEmpty()) throw;
        if (events.failed) events.failed(name, f);
      }
    }
  } catch (...) {
    restore(db, home);
    throw;
  }
  restore(db, home);
  return sent;
}

}  // namespace zemra::shell
