/*
 * Gives each fixture a private database account and keeps a list of the databases it creates, so
 * that all of them can be dropped at the end. Construction builds a stem from the process id and a
 * process-wide counter, creates the account, and grants it every right on databases named with
 * each of three prefixes plus the stem. Statements run over the root connection of a base
 * TestDatabase. exec and rows switch that connection to the target database with "use" and switch
 * it back to the base database afterwards. signIn points the shell session at the account and
 * opens the shared connection.
 */
#include "support/tool_databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/connection.h"
#include "shell/session.h"

namespace zemra::test {
namespace {

// Each statement is executed on its own; a failure adds a test failure naming `where` and the
// statement, and the remaining statements still run.
void run(QSqlDatabase db, const QString& sql, const QString& where) {
  for (const QString& st : splitStatements(sql)) {
    QSqlQuery q(db);
    if (!q.exec(st))
      ADD_FAILURE() << where.toStdString() << ": " << q.lastError().text().toStdString() << "\n"
                    << st.toStdString();
  }
}

// The pattern of a grant on every database of a prefix: "_" taken literally.
QString grantPattern(const QString& prefix) {
  QString p = prefix;
  // In a grant pattern "_" matches any single character, so it is escaped: "other_tl12n0_" becomes
  // `other\_tl12n0\_%`.
  p.replace("_", "\\_");
  return "`" + p + "%`";
}

}  // namespace

ToolDatabases::ToolDatabases() : base_(std::make_unique<TestDatabase>()) {
  // The counter keeps stems distinct between fixtures of one process: tl<pid>n0, tl<pid>n1, and so
  // on.
  static std::atomic<int> counter{0};
  stem_ = QStringLiteral("tl%1n%2").arg(getpid()).arg(counter++);
  user_ = stem_;
  password_ = "pw_" + stem_;
  QSqlDatabase db = root();
  // Dropping first makes the create succeed even if an account of the same name was left behind.
  run(db, "drop user if exists '" + user_ + "'@'localhost';\n"
          "create user '" + user_ + "'@'localhost' identified by '" + password_ + "';",
      "account");
  // "TARNOVA3_" and "other_" get the same rights as "tarnova3_", so the tools can see those
  // databases and must choose to leave them alone.
  for (const QString& prefix : {QString("tarnova3_"), QString("TARNOVA3_"), QString("other_")})
    run(db, "grant all on " + grantPattern(prefix + stem_ + "_") + ".* to '" + user_ + "'@'localhost';",
        "grant");
}

ToolDatabases::~ToolDatabases() {
  // The shared connection may be using this account after signIn, so it is closed before the
  // account is dropped.
  shell::closeConnection();
  {
    QSqlDatabase db = root();
    for (const QString& d : created_) run(db, "drop database if exists `" + d + "`;", "drop");
    run(db, "drop user if exists '" + user_ + "'@'localhost';", "drop account");
  }
  // base_ goes last because root() needs it for the drops above.
  base_.reset();
}

QSqlDatabase ToolDatabases::root() const { return base_->root(); }

QString ToolDatabases::name(const QString& suffix, const QString& prefix) const {
  return prefix + stem_ + "_" + suffix;
}

void ToolDatabases::create(const QString& database, const QString& sql) {
  // Drop, then create, so the database always starts empty; it is recorded in created_ for the
  // destructor.
  run(root(), "drop database if exists `" + database + "`;\ncreate database `" + database + "`;",
      "create");
  created_ << database;
  if (!sql.isEmpty()) exec(database, sql);
}

void ToolDatabases::exec(const QString& database, const QString& sql) const {
  QSqlDatabase db = root();
  QSqlQuery q(db);
  q.exec("use `" + database + "`");
  run(db, sql, database);
  // Restoring the base database keeps later statements on the root connection unaffected by this
  // switch.
  q.exec("use `" + base_->name() + "`");
}

QVariant ToolDatabases::scalar(const QString& database, const QString& sql) const {
  const auto r = rows(database, sql);
  // An empty result or an empty first row gives a null QVariant; otherwise the result is the first
  // column of the first row, as text.
  return r.empty() || r[0].isEmpty() ? QVariant() : QVariant(r[0][0]);
}

std::vector<QStringList> ToolDatabases::rows(const QString& database, const QString& sql) const {
  QSqlDatabase db = root();
  QSqlQuery use(db);
  use.exec("use `" + database + "`");
  std::vector<QStringList> out;
  QSqlQuery q(db);
  // A failing query adds a test failure and returns an empty list.
  if (!q.exec(sql)) {
    ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
  } else {
    while (q.next()) {
      QStringList r;
      for (int i = 0; i < q.record().count(); ++i)
        r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
      out.push_back(r);
    }
  }
  use.exec("use `" + base_->name() + "`");
  return out;
}

void ToolDatabases::signIn(const QString& homeDatabase) {
  auto& s = shell::session();
  // The profile is cleared first so nothing from an earlier sign-in remains.
  s.profile = {};
  s.profile.dbType = "MYSQL";
  s.profile.instCode = "999";
  s.profile.dbName = homeDatabase;
  s.profile.dbUser = user_;
  s.profile.dbPassword = password_;
  s.profile.dbServer = "localhost";
  s.user.userName = "ADMIN";
  s.user.userType = "admin";
  // On failure the assertion ends signIn and fails the test.
  ASSERT_TRUE(shell::openConnection());
}

}  // namespace zemra::test
