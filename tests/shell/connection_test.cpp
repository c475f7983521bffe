// The shared connection: matched-row counts, reopening, the local account.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "support/mariadb_fixture.h"

using namespace zemra;

// The update sets a column to itself, yet it reports 1, which shows the connection counts matched
// rows rather than changed ones.
TEST(SharedConnection, UpdatesReportMatchedRowsAndReopeningStartsAFreshSession) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.execFile("db/demo/010_users.sql");
  db.signInSession();
  QSqlQuery q(shell::mainConnection());
  ASSERT_TRUE(q.exec("update control set fdelay = fdelay"));
  EXPECT_EQ(q.numRowsAffected(), 1);  // matched, though nothing changed
  // A temporary table lives only in its session, so losing it after reopening proves a new session
  // began. Two reopenings in a row both succeed and stay on the test database.
  ASSERT_TRUE(q.exec("create temporary table tmpx (a int)"));
  ASSERT_TRUE(shell::openConnection());
  ASSERT_TRUE(shell::openConnection());
  QSqlQuery again(shell::mainConnection());
  EXPECT_FALSE(again.exec("select * from tmpx"));  // a new session: temporary tables are gone
  ASSERT_TRUE(again.exec("select database()"));
  ASSERT_TRUE(again.next());
  EXPECT_EQ(again.value(0).toString(), db.name());
}

TEST(SharedConnection, LocalAccountIsExactlyRoot) {
  auto& p = shell::session().profile;
  struct Case {
    QString user;
    bool local;
  } cases[] = {{"root", true}, {"Root", false}, {"ROOT", false}, {"admin", false}};
  // Only the exact lowercase "root" is the local account: its host becomes localhost and its
  // profile password is cleared. Any other name keeps the server and password.
  for (const Case& c : cases) {
    p.dbUser = c.user;
    p.dbPassword = "secret";
    p.dbServer = "db.example";
    const shell::ConnectionTarget t = shell::connectionTarget();
    EXPECT_EQ(t.localAccount, c.local) << c.user.toStdString();
    EXPECT_EQ(t.host, c.local ? "localhost" : "db.example");
    EXPECT_EQ(p.dbPassword, c.local ? "" : "secret");
  }
  // The shared profile was changed, so it is reset for the tests that follow.
  shell::session().reset();
}

TEST(SharedConnection, ClientSideLoadsOnlyFromTheStagingFolder) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.signInSession();
  db.exec("create table tload (a varchar(20))");
  const QDir folder(db.programFolder());
  ASSERT_TRUE(folder.mkpath("CSV"));
  auto write = [](const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  const QString staged = folder.filePath("CSV/staged.csv");
  const QString outside = folder.filePath("outside.csv");
  write(staged, "inside\r\n");
  write(outside, "outside\r\n");
  auto load = [](const QString& path) {
    QSqlQuery q(shell::mainConnection());
    // The line ending matches the files written above.
    return q.exec("load data local infile '" + path + "' into table tload lines terminated by '\\r\\n'");
  };
  EXPECT_TRUE(load(staged));
  EXPECT_FALSE(load(outside));
  // A path that leaves the staging folder through ".." is refused like any file outside it.
  EXPECT_FALSE(load(folder.filePath("CSV/../outside.csv")));
  // Reopening keeps the restriction.
  ASSERT_TRUE(shell::openConnection());
  EXPECT_FALSE(load(outside));
  EXPECT_TRUE(load(staged));
  // The two rows come from the staged file loaded before and after reopening; refused loads add
  // nothing.
  EXPECT_EQ(db.rows("select a from tload order by a"),
            (std::vector<QStringList>{{"inside"}, {"inside"}}));
}

TEST(SharedConnection, FailureWhileReopeningShowsTheMessageAndEnds) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.signInSession();
  dialogs::Dialogs::reset();
  // An operation reopens the connection after the account's password changed.
  db.exec("create user if not exists 'reopen_check'@'localhost' identified by 'first'");
  db.exec("grant all on *.* to 'reopen_check'@'localhost'");
  auto& p = shell::session().profile;
  p.dbUser = "reopen_check";
  p.dbPassword = "first";
  p.dbServer = "localhost";
  ASSERT_TRUE(shell::openConnection());
  db.exec("alter user 'reopen_check'@'localhost' identified by 'second'");
  // On failure the reopen returns false, shows one critical dialog under the application title,
  // marks the program ended and leaves the connection closed.
  EXPECT_FALSE(shell::openConnection());
  ASSERT_EQ(dialogs::Dialogs::shown().size(), 1u);
  EXPECT_EQ(dialogs::Dialogs::shown()[0].text, "Error in connecting to database!!");
  EXPECT_EQ(dialogs::Dialogs::shown()[0].icon, dialogs::Icon::Critical);
  EXPECT_EQ(dialogs::Dialogs::shown()[0].title, dialogs::Dialogs::appTitle());
  EXPECT_TRUE(dialogs::Dialogs::programEnded());
  EXPECT_FALSE(shell::mainConnection().isOpen());
  db.exec("drop user 'reopen_check'@'localhost'");
  dialogs::Dialogs::reset();
}
