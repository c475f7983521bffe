#include "support/mariadb_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/connection.h"
#include "shell/session.h"
#include "shell/startup.h"

namespace zemra::test {
namespace {

QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

QSqlDatabase openRoot(const QString& connName, const QString& database) {
  QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", connName);
  db.setHostName("localhost");
  db.setUserName("root");
  db.setDatabaseName(database);
  db.setConnectOptions("UNIX_SOCKET=" + env("ZEMRA_TEST_DB_SOCKET") + ";CLIENT_FOUND_ROWS=1");
  if (!db.open()) ADD_FAILURE() << "root connection: " << db.lastError().text().toStdString();
  return db;
}

void runAll(QSqlDatabase db, const QString& text, const QString& where) {
  for (const QString& st : splitStatements(text)) {
    QSqlQuery q(db);
    if (!q.exec(st))
      ADD_FAILURE() << where.toStdString() << ": " << q.lastError().text().toStdString() << "\n"
                    << st.toStdString();
  }
}

void applyFolder(QSqlDatabase db, const QString& folder) {
  QDir d(QStringLiteral(ZEMRA_SOURCE_DIR) + "/" + folder);
  for (const QString& f : d.entryList({"*.sql"}, QDir::Files, QDir::Name))
    runAll(db, readText(d.filePath(f)), f);
}

}  // namespace

QStringList splitStatements(const QString& text) {
  QStringList out;
  QString current;
  for (const QString& line : text.split('\n')) {
    const QString t = line.trimmed();
    if (current.trimmed().isEmpty() && (t.startsWith("--") || t.isEmpty())) continue;
    current += line + '\n';
    if (t.endsWith(';')) {
      QString st = current.trimmed();
      st.chop(1);
      if (!st.trimmed().isEmpty()) out << st;
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty()) out << current.trimmed();
  return out;
}

bool TestDatabase::serverGiven() { return !env("ZEMRA_TEST_DB_SOCKET").isEmpty(); }

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  stem_ = QStringLiteral("t%1_%2").arg(getpid()).arg(counter++);
  rootConnection_ = "root_" + stem_;
  {
    QSqlDatabase db = openRoot(rootConnection_, QString());
    QSqlQuery q(db);
    q.exec("drop database if exists " + name());
    if (!q.exec("create database " + name()))
      ADD_FAILURE() << q.lastError().text().toStdString();
    // The common portal database is shared by every test; its tables are made once.
    q.exec("create database if not exists tarnova3_comexam");
    q.exec("use tarnova3_comexam");
    applyFolder(db, "db/comexam");
    q.exec("use " + name());
    applyFolder(db, "db/institution");
  }
  writeInstallSettings(dir_.path(), stem_);
  shell::session().reset();
  shell::session().setProgramFolder(dir_.path());
  shell::session().loadInstallSettings();
}

TestDatabase::~TestDatabase() {
  shell::closeConnection();
  {
    QSqlDatabase db = QSqlDatabase::database(rootConnection_, false);
    QSqlQuery q(db);
    q.exec("drop database if exists " + name());
    db.close();
  }
  QSqlDatabase::removeDatabase(rootConnection_);
  shell::session().setProgramFolder(QString());
}

QSqlDatabase TestDatabase::root() const {
  QSqlDatabase db = QSqlDatabase::database(rootConnection_, false);
  if (db.databaseName() != name()) {
    db.close();
    db.setDatabaseName(name());
  }
  if (!db.isOpen()) db.open();
  return db;
}

void TestDatabase::exec(const QString& sql) const { runAll(root(), sql, "test statement"); }

void TestDatabase::execFile(const QString& relativePath) const {
  runAll(root(), readText(QStringLiteral(ZEMRA_SOURCE_DIR) + "/" + relativePath), relativePath);
}

QString TestDatabase::createBackup() const {
  const QString backup = name() + "_bkp";
  QSqlDatabase db = root();
  QSqlQuery q(db);
  q.exec("drop database if exists " + backup);
  if (!q.exec("create database " + backup)) ADD_FAILURE() << q.lastError().text().toStdString();
  q.exec("use " + backup);
  applyFolder(db, "db/backup");
  q.exec("use " + name());
  return backup;
}

QVariant TestDatabase::scalar(const QString& sql) const {
  QSqlQuery q(root());
  if (!q.exec(sql)) {
    ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    return {};
  }
  return q.next() ? q.value(0) : QVariant();
}

std::vector<QStringList> TestDatabase::rows(const QString& sql) const {
  std::vector<QStringList> out;
  QSqlQuery q(root());
  if (!q.exec(sql)) {
    ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    return out;
  }
  while (q.next()) {
    QStringList r;
    for (int i = 0; i < q.record().count(); ++i)
      r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
    out.push_back(r);
  }
  return out;
}

void TestDatabase::signInSession(const QString& serverSetting, const QString& userName,
                                 const QString& userType) {
  auto& s = shell::session();
  s.profile = {};
  s.profile.dbType = "MYSQL";
  s.profile.serverSetting = serverSetting;
  s.profile.iniPath = s.programPath(shell::kSettingsFileName);
  shell::resolveInstitution(s.profile, s.install);
  s.user.userName = userName;
  s.user.userType = userType;
  ASSERT_TRUE(shell::openConnection());
}

namespace {

// Sets one key of the [Servers] section; other sections may have keys of the
// same name (the portal's Port) and keep theirs.
void setServerKey(QString& text, const QString& key, const QString& value) {
  const int section = text.indexOf(QStringLiteral("[Servers]"));
  if (section < 0) return;
  const int end = text.indexOf(QRegularExpression("(?m)^\\["), section + 1);
  const QRegularExpression line("(?m)^" + key + "=[^\n]*$");
  const QRegularExpressionMatch m = line.match(text, section);
  if (!m.hasMatch() || (end >= 0 && m.capturedStart() > end)) return;
  text.replace(m.capturedStart(), m.capturedLength(), key + "=" + value + "\r");
}

}  // namespace

void writeInstallSettings(const QString& folder, const QString& stem999) {
  QString text = readText(QStringLiteral(ZEMRA_SOURCE_DIR) + "/config/ZemraInstall.ini");
  setServerKey(text, QStringLiteral("Port"), env("ZEMRA_TEST_DB_PORT"));
  setServerKey(text, QStringLiteral("Socket"), env("ZEMRA_TEST_DB_SOCKET"));
  // A server reached by its socket only (support/other_server.h) is "localhost".
  if (!env("ZEMRA_TEST_DB_HOST").isEmpty()) {
    setServerKey(text, QStringLiteral("Hosted"), env("ZEMRA_TEST_DB_HOST"));
    setServerKey(text, QStringLiteral("Fixed"), env("ZEMRA_TEST_DB_HOST"));
  }
  text.replace(QRegularExpression("(?m)^Row999=.*$"),
               "Row999=999||root|" + stem999 + "|||d:\\|Local\r");
  QFile f(QDir(folder).filePath("ZemraInstall.ini"));
  f.open(QIODevice::WriteOnly);
  f.write(text.toUtf8());
}

}  // namespace zemra::test
