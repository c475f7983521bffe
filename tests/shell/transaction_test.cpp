// One transaction on the shared connection: its start and its commit are
// checked, and what it held goes when it is not committed.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "shell/connection.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"
#include "support/mariadb_fixture.h"

using namespace zemra;

TEST(Transaction, CommitsOnlyWhatSucceededAndChecksStartAndCommit) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.signInSession();
  QSqlDatabase conn = shell::mainConnection();
  db.exec("create table tx_probe (a int) engine=InnoDB");
  const auto count = [&] { return db.scalar("select count(*) from tx_probe").toInt(); };

  {  // committed
    shell::Transaction t(conn);
    shell::runSql(conn, "insert into tx_probe values (1)");
    t.commit();
  }
  EXPECT_EQ(count(), 1);
  {  // left without a commit (a failure further on): rolled back
    shell::Transaction t(conn);
    shell::runSql(conn, "insert into tx_probe values (2)");
  }
  EXPECT_EQ(count(), 1);

  // A connection that cannot begin one: refused before any statement runs.
  QSqlQuery held(conn);
  ASSERT_TRUE(held.exec("XA START 'held'"));
  EXPECT_THROW(shell::Transaction t(conn), shell::SqlFailure);
  ASSERT_TRUE(held.exec("XA END 'held'"));
  ASSERT_TRUE(held.exec("XA ROLLBACK 'held'"));

  // A commit the server never makes (the connection is cut before it) fails.
  shell::Transaction t(conn);
  shell::runSql(conn, "insert into tx_probe values (3)");
  QSqlQuery who(conn);
  ASSERT_TRUE(who.exec("select connection_id()") && who.next());
  db.exec("kill connection " + who.value(0).toString());
  EXPECT_THROW(t.commit(), shell::SqlFailure);
  EXPECT_EQ(count(), 1);
}
