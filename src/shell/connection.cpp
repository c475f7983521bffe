#include "shell/connection.h"

#include <QDir>
#include <QSqlError>

#include "platform/dialogs/dialogs.h"
#include "shell/install_checks.h"
#include "shell/server_wait.h"
#include "shell/session.h"
#include "shell/staging_loads.h"

namespace zemra::shell {
namespace {

// What the next statement on the shared connection needs first.
enum class Renewal {
  None,
  Afresh,  // an operation closed it at its end: open it on the institution database
  Again,   // a stopped or timed-out wait left it dead: open it as it was
};
Renewal due = Renewal::None;

void closeShared() {
  if (QSqlDatabase::contains(kMainConnectionName)) QSqlDatabase::database(kMainConnectionName, false).close();
}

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

// Opens a configured connection under the program's rules: client-side loads
// from the staging folder only, every wait for the server watched.
bool openConfigured(QSqlDatabase db) {
  if (!db.open()) return false;
  restrictLocalLoadsToStaging(db);
  server_wait::attach(db);
  return true;
}

// Opens the shared connection on a target the settings name; false (nothing
// connected, the connection closed) when they do not or the open fails.
bool openTarget(const ConnectionTarget& t, QString* problem) {
  *problem = connectionSettingsProblem(t);
  if (!problem->isEmpty()) {
    closeShared();
    return false;
  }
  return openConfigured(configure(t));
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

QString connectionSettingsProblem(const ConnectionTarget& t) {
  const Session& s = session();
  const QString file = QDir::toNativeSeparators(s.programPath(InstallSettings::kFileName));
  if (s.install.port() == 0)
    return QStringLiteral("The installation settings file %1 gives [Servers] Port=%2, which is not a port number "
                          "(1 to 65535).")
        .arg(file, s.install.portSetting());
  if (t.host.trimmed().isEmpty()) {
    const QString key = s.profile.dbServerKey.isEmpty() ? QStringLiteral("Hosted, Fixed") : s.profile.dbServerKey;
    return QStringLiteral("The installation settings file %1 names no database server for institution %2 "
                          "([Servers] %3 is empty).")
        .arg(file, s.profile.instCode, key);
  }
  return {};
}

bool openConnection() {
  due = Renewal::None;
  QString problem;
  if (!openTarget(connectionTarget(), &problem)) {
    if (!problem.isEmpty()) dialogs::Dialogs::message(problem, {}, dialogs::Icon::Critical);
    dialogs::Dialogs::message(QStringLiteral("Error in connecting to database!!"), {},
                              dialogs::Icon::Critical);
    dialogs::Dialogs::endProgram(1);
    return false;
  }
  return true;
}

void openConnectionTo(const QString& databaseName) {
  // A failed open stays closed: the work meant for this database must not
  // reach the institution's own.
  due = Renewal::None;
  ConnectionTarget t = connectionTarget();
  t.database = databaseName;
  QString problem;
  openTarget(t, &problem);
}

QSqlDatabase mainConnection() {
  if (!QSqlDatabase::contains(kMainConnectionName))
    return QSqlDatabase::addDatabase("QMYSQL", kMainConnectionName);
  return QSqlDatabase::database(kMainConnectionName, false);
}

void closeConnection() {
  if (!QSqlDatabase::contains(kMainConnectionName)) return;
  if (QSqlDatabase::database(kMainConnectionName, false).isOpen()) due = Renewal::Afresh;
  closeShared();
}

void renewWhenSpent(const QSqlDatabase& db) {
  if (db.connectionName() != QLatin1String(kMainConnectionName)) return;
  if (db.isOpen()) {
    if (!server_wait::connectionLost()) {
      due = Renewal::None;
      return;
    }
    if (due == Renewal::None) due = Renewal::Again;
  }
  if (due == Renewal::Again) {
    // The same connection again: a run that goes on after a failed statement
    // stays on the database it works on.
    QSqlDatabase same = db;
    same.close();
    if (openConfigured(same)) due = Renewal::None;
  } else if (due == Renewal::Afresh) {
    QString problem;
    if (openTarget(connectionTarget(), &problem)) due = Renewal::None;
  }
}

}  // namespace zemra::shell
