#include "support/mariadb_fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

// Making the 91 tables of an institution database takes the server about a
// second of work, and every test wants one. The databases are kept on the
// server in a pool instead: a test takes a free one (a server lock, held by a
// connection of its own for the test's lifetime, so a crashed test frees it),
// and hands it back with its rows removed and any table it added dropped. A
// database whose tables no longer match what db/ makes (a test altered them,
// or the files changed) is made afresh.
namespace {

const QString kPoolDatabase = QStringLiteral("zemra_testpool");

// Everything of a database's definition that a test could change: tables and
// views with their options, columns, keys, constraints, triggers, routines and
// events (the database's own name left out, so that the databases of the pool
// compare equal).
const char* const kFingerprint =
    "select md5(group_concat(x order by x separator '\\n')) from ("
    " select concat_ws('|', 't', table_name, table_type, ifnull(engine, '~'), ifnull(table_collation, '~'),"
    "  ifnull(row_format, '~'), ifnull(create_options, '~'), ifnull(table_comment, '~')) x"
    "  from information_schema.tables where table_schema = ?"
    " union all select concat_ws('|', 'c', table_name, column_name, ordinal_position, column_type, is_nullable,"
    "  ifnull(column_default, '~'), extra, ifnull(collation_name, '~'), column_comment,"
    "  ifnull(generation_expression, '~')) from information_schema.columns where table_schema = ?"
    " union all select concat_ws('|', 'i', table_name, index_name, seq_in_index, column_name, non_unique,"
    "  ifnull(sub_part, '~'), index_type) from information_schema.statistics where table_schema = ?"
    " union all select concat_ws('|', 'k', table_name, constraint_name, constraint_type)"
    "  from information_schema.table_constraints where constraint_schema = ?"
    " union all select concat_ws('|', 'h', table_name, constraint_name, check_clause)"
    "  from information_schema.check_constraints where constraint_schema = ?"
    " union all select concat_ws('|', 'v', table_name, replace(view_definition, table_schema, ''))"
    "  from information_schema.views where table_schema = ?"
    " union all select concat_ws('|', 'g', trigger_name) from information_schema.triggers where trigger_schema = ?"
    " union all select concat_ws('|', 'r', routine_name) from information_schema.routines where routine_schema = ?"
    " union all select concat_ws('|', 'e', event_name) from information_schema.events where event_schema = ?"
    ") f";

// A hash of the schema files and of the fingerprint's statement: a pooled
// database made from other files, or compared another way, is made again.
QString schemaSourceHash() {
  static const QString hash = [] {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray(kFingerprint));
    for (const char* folder : {"db/comexam", "db/institution"}) {
      QDir d(QStringLiteral(ZEMRA_SOURCE_DIR) + "/" + folder);
      for (const QString& f : d.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        h.addData(f.toUtf8());
        h.addData(readText(d.filePath(f)).toUtf8());
      }
    }
    return QString::fromLatin1(h.result().toHex());
  }();
  return hash;
}

bool run(QSqlQuery& q, const QString& sql, const QVariantList& values = {}) {
  q.prepare(sql);
  for (const QVariant& v : values) q.addBindValue(v);
  if (q.exec()) return true;
  ADD_FAILURE() << "test database pool: " << q.lastError().text().toStdString() << "\n" << sql.toStdString();
  return false;
}

QStringList column(QSqlQuery& q, const QString& sql, const QVariantList& values = {}) {
  QStringList out;
  if (run(q, sql, values))
    while (q.next()) out << q.value(0).toString();
  return out;
}

QString quoted(const QString& identifier) { return "`" + QString(identifier).replace("`", "``") + "`"; }

QString fingerprint(QSqlQuery& q, const QString& database) {
  run(q, "set session group_concat_max_len = 16777216");
  return column(q, kFingerprint, QVariantList(9, database)).value(0);
}

}  // namespace

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  const int instance = counter++;
  rootConnection_ = QStringLiteral("root_%1_%2").arg(getpid()).arg(instance);
  poolConnection_ = QStringLiteral("pool_%1_%2").arg(getpid()).arg(instance);
  openRoot(rootConnection_, QString());
  {
    QSqlDatabase pool = openRoot(poolConnection_, QString());
    QSqlQuery q(pool);
    run(q, "create database if not exists " + kPoolDatabase);
    run(q, "create table if not exists " + kPoolDatabase +
               ".reference (source char(40) primary key, tables text not null, fingerprint char(32) not null)");
    run(q, "create table if not exists " + kPoolDatabase +
               ".slot (slot int primary key, source char(40) not null, clean tinyint not null)");
    // The first free database of the pool; the lock is the connection's
    // until it closes.
    for (int slot = 0;; ++slot) {
      if (column(q, "select get_lock(?, 0)", {QStringLiteral("zemra_testpool_%1").arg(slot)}).value(0) == "1") {
        slot_ = slot;
        break;
      }
    }
    stem_ = QStringLiteral("p%1").arg(slot_);
    const QString state =
        column(q, "select concat(source, '|', clean) from " + kPoolDatabase + ".slot where slot = ?", {slot_})
            .value(0);
    const bool exists =
        !column(q, "select schema_name from information_schema.schemata where schema_name = ?", {name()}).isEmpty();
    // Handed back clean by the last test, or cleared now (that test ended
    // before it could), or made afresh.
    const bool sameSource = exists && state.section('|', 0, 0) == schemaSourceHash();
    if (!(sameSource && (state.endsWith("|1") || clear()))) makeAfresh();
    run(q, "replace into " + kPoolDatabase + ".slot values (?, ?, 0)", {slot_, schemaSourceHash()});
    // The common portal database is shared by every test; its tables are made once.
    run(q, "create database if not exists tarnova3_comexam");
    run(q, "use tarnova3_comexam");
    applyFolder(pool, "db/comexam");
  }
  writeInstallSettings(dir_.path(), stem_);
  shell::session().reset();
  shell::session().setProgramFolder(dir_.path());
  shell::session().loadInstallSettings();
}

void TestDatabase::makeAfresh() {
  QSqlDatabase pool = QSqlDatabase::database(poolConnection_, false);
  QSqlQuery q(pool);
  run(q, "drop database if exists " + name());
  run(q, "create database " + name());
  run(q, "use " + name());
  applyFolder(pool, "db/institution");
  const QStringList tables = column(
      q, "select table_name from information_schema.tables where table_schema = ? order by table_name", {name()});
  run(q, "insert ignore into " + kPoolDatabase + ".reference values (?, ?, ?)",
      {schemaSourceHash(), tables.join(','), fingerprint(q, name())});
}

bool TestDatabase::clear() {
  QSqlDatabase pool = QSqlDatabase::database(poolConnection_, false);
  if (!pool.isOpen()) return false;
  QSqlQuery q(pool);
  const QString reference =
      column(q, "select concat(fingerprint, '|', tables) from " + kPoolDatabase + ".reference where source = ?",
             {schemaSourceHash()})
          .value(0);
  if (reference.isEmpty()) return false;
  const QStringList expectedTables = reference.section('|', 1).split(',');
  // Work tables the test (or the program under test) left behind.
  const QStringList views =
      column(q, "select table_name from information_schema.views where table_schema = ?", {name()});
  for (const QString& t :
       column(q, "select table_name from information_schema.tables where table_schema = ?", {name()})) {
    if (expectedTables.contains(t)) continue;
    if (!run(q, QString(views.contains(t) ? "drop view " : "drop table ") + quoted(name()) + "." + quoted(t)))
      return false;
  }
  if (fingerprint(q, name()) != reference.section('|', 0, 0)) return false;
  // The tables that hold rows, found by one statement, are emptied; counters
  // of numbered keys start again at 1, as in a new table.
  QStringList tables;
  QStringList probes;
  for (const QString& t : expectedTables) {
    if (views.contains(t)) continue;
    probes << QStringLiteral("(select %1 from %2.%3 limit 1)").arg(tables.size()).arg(quoted(name()), quoted(t));
    tables << t;
  }
  QStringList filled;
  for (const QString& i : column(q, probes.join(" union all "))) filled << quoted(name()) + "." + quoted(tables[i.toInt()]);
  for (const QString& t : filled)
    if (!run(q, "delete from " + t)) return false;
  for (const QString& t : column(q,
                                 "select table_name from information_schema.tables where table_schema = ? and "
                                 "auto_increment > 1",
                                 {name()}))
    if (!run(q, "alter table " + quoted(name()) + "." + quoted(t) + " auto_increment = 1")) return false;
  // Statistics of empty tables, so that the next test's plans are a new database's.
  if (!filled.isEmpty()) {
    if (!run(q, "analyze table " + filled.join(", "))) return false;
    while (q.next()) {
    }
  }
  return true;
}

void TestDatabase::renew() {
  shell::closeConnection();
  QSqlDatabase::database(rootConnection_, false).close();
  if (!clear()) makeAfresh();
}

TestDatabase::~TestDatabase() {
  shell::closeConnection();
  QSqlDatabase::database(rootConnection_, false).close();
  QSqlDatabase::removeDatabase(rootConnection_);
  {
    // Handed back clean; one that cannot be cleared now is cleared or made
    // afresh by the next test that takes it.
    QSqlDatabase pool = QSqlDatabase::database(poolConnection_, false);
    if (clear()) {
      QSqlQuery q(pool);
      run(q, "update " + kPoolDatabase + ".slot set clean = 1 where slot = ?", {slot_});
    }
    pool.close();  // frees the database for the next test
  }
  QSqlDatabase::removeDatabase(poolConnection_);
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
