#include "shell/connection.h"

#include <QSqlError>

#include "platform/dialogs/dialogs.h"
#include "shell/install_checks.h"
#include "shell/server_wait.h"
#include "shell/session.h"
#include "shell/staging_loads.h"

namespace zemra::shell {
namespace {

QSqlDatabase configure(const ConnectionTarget& t) {
  const InstallSettings& inst = session().install;
  QSqlDatabase db = QSqlDatabase::contains(kMainConnectionName)
                        ? QSqlDatabase::database(kMainConnectionName, false)
                        : QSqlDatabase::addDatabase("QMYSQL", kMainConnectionName);
  if (db.isOpen()) db.close();
  db.setHostName(t.host);
  db.setDatabaseName(t.database);
  db.setUserName(t.user);
  db.setPassword(t.password);
  db.setPort(inst.port());
  // Updates report the rows they matched, changed or not: features count on it.
  // Reads and writes are bounded as well as the connect: a server that stops
  // answering ends the statement (server_wait shows the wait and lets the
  // operator stop it sooner).
  const int limit = statementTimeoutSeconds(inst);
  QString options = QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=15;MYSQL_OPT_READ_TIMEOUT=%1;"
                                   "MYSQL_OPT_WRITE_TIMEOUT=%1")
                        .arg(limit);
  if (!inst.socket().isEmpty() && t.host == QLatin1String("localhost"))
    options += QStringLiteral(";UNIX_SOCKET=") + inst.socket();
  db.setConnectOptions(options);
  return db;
}

}  // namespace

ConnectionTarget connectionTarget() {
  InstitutionProfile& p = session().profile;
  ConnectionTarget t;
  t.database = p.dbName;
  t.user = p.dbUser;
  if (p.dbUser == QLatin1String("root")) {
    p.dbPassword.clear();
    t.host = QStringLiteral("localhost");
    t.localAccount = true;
  } else {
    t.host = p.dbServer;
  }
  t.password = p.dbPassword;
  return t;
}

bool openConnection() {
  QSqlDatabase db = configure(connectionTarget());
  if (!db.open()) {
    dialogs::Dialogs::message(QStringLiteral("Error in connecting to database!!"), {},
                              dialogs::Icon::Critical);
    dialogs::Dialogs::endProgram(1);
    return false;
  }
  restrictLocalLoadsToStaging(db);
  server_wait::attach(db);
  return true;
}

void openConnectionTo(const QString& databaseName) {
  ConnectionTarget t = connectionTarget();
  t.database = databaseName;
  QSqlDatabase db = configure(t);
  if (db.open()) {
    restrictLocalLoadsToStaging(db);
    server_wait::attach(db);
  }
}

QSqlDatabase mainConnection() {
  if (!QSqlDatabase::contains(kMainConnectionName))
    return QSqlDatabase::addDatabase("QMYSQL", kMainConnectionName);
  return QSqlDatabase::database(kMainConnectionName, false);
}

void closeConnection() {
  if (QSqlDatabase::contains(kMainConnectionName))
    QSqlDatabase::database(kMainConnectionName, false).close();
}

}  // namespace zemra::shell
