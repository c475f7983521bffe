// A web database that stops answering: the wait shows, the operator can stop
// it, and the statement ends with a clear message within the configured time.
// The server is one of its own, stopped with SIGSTOP and always resumed.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/ini/profile_file.h"
#include "shell/connection.h"
#include "platform/dialogs/dialogs.h"
#include "shell/install_checks.h"
#include "shell/run_query_window.h"
#include "shell/server_wait.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "support/gui_poller.h"
#include "support/mariadb_fixture.h"
#include "support/other_server.h"

using namespace zemra;

namespace {

QWidget* waitWindow() { return test::visibleWaitWindow(); }

class ServerWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<test::OtherServer>(test::OtherServer::Stallable);
    if (!server_->given() || server_->pid() <= 0)
      GTEST_SKIP() << "no server to stop (run the tests with scripts/test)";
    db_ = std::make_unique<test::TestDatabase>();
  }
  void TearDown() override {
    shell::closeConnection();
    db_.reset();
    server_.reset();
  }
  // Signs in with this limit on every wait for the server.
  void signIn(const QString& seconds) {
    ini::writeValue(shell::session().programPath("ZemraInstall.ini"), "Servers", "StatementTimeoutSeconds", seconds);
    shell::session().loadInstallSettings();
    db_->signInSession();
  }
  // Runs a statement on the stopped server; the failure's text, and the time it took.
  QString stalledStatement(qint64* elapsedMs) {
    test::StoppedServer stopped(server_->pid());
    QElapsedTimer clock;
    clock.start();
    QString message = "no failure";
    try {
      shell::runSql(shell::mainConnection(), "select count(*) from control");
    } catch (const shell::SqlFailure& f) {
      message = f.description();
    }
    *elapsedMs = clock.elapsed();
    return message;
  }

  std::unique_ptr<test::OtherServer> server_;
  std::unique_ptr<test::TestDatabase> db_;
};

TEST_F(ServerWaitTest, AStalledServerEndsTheStatementWithItsMessageInTheConfiguredTime) {
  signIn("4");
  shell::runSql(shell::mainConnection(), "select count(*) from control");  // a server that answers: no wait shown
  EXPECT_EQ(waitWindow(), nullptr);

  QString shownText;
  qint64 elapsed = 0;
  QString message;
  {
    test::GuiPoller probe(200, [&] {
      if (QWidget* w = waitWindow()) shownText = w->findChild<QLabel*>("lblWait")->text();
    });
    message = stalledStatement(&elapsed);
  }

  EXPECT_EQ(message,
            "The web database did not answer for 4 seconds; the run was stopped. Check the network and the database "
            "server, then run it again.");
  EXPECT_GE(elapsed, 3900);
  EXPECT_LT(elapsed, 9000);
  EXPECT_TRUE(shownText.startsWith("The web database has not answered for ")) << shownText.toStdString();
  EXPECT_EQ(waitWindow(), nullptr);  // gone with the wait
  // Resumed, the server answers a new connection; later failures say their own words.
  ASSERT_TRUE(shell::openConnection());
  EXPECT_EQ(shell::runSql(shell::mainConnection(), "select 7").next(), true);
  try {
    shell::runSql(shell::mainConnection(), "select * from no_such_table");
    FAIL();
  } catch (const shell::SqlFailure& f) {
    EXPECT_TRUE(f.description().contains("no_such_table")) << f.description().toStdString();
  }
}

TEST_F(ServerWaitTest, TheOperatorStopsTheWaitWithItsButton) {
  signIn("600");
  qint64 elapsed = 0;
  QString message;
  {
    test::GuiPoller clicker(200, test::stopVisibleWait);
    message = stalledStatement(&elapsed);
  }
  EXPECT_EQ(message, "The run was stopped while it waited for the web database.");
  EXPECT_LT(elapsed, 10000);  // far below the limit of 600 seconds
  EXPECT_EQ(waitWindow(), nullptr);
}

// A wait that was stopped or ran out leaves the connection dead though it
// still counts as open: the next statement, and the run-query tool's next run,
// open it again instead of answering "Server has gone away".
TEST_F(ServerWaitTest, TheConnectionAWaitLeftDeadIsOpenedAgainBeforeItsNextUse) {
  struct Case {
    const char* how;
    const char* limit;
    bool stop;
    const char* says;
  } cases[] = {
      {"stopped", "600", true, "The run was stopped while it waited for the web database."},
      {"timed out", "3", false, "The web database did not answer for 3 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    signIn(c.limit);
    qint64 elapsed = 0;
    QString message;
    {
      test::GuiPoller clicker(200, [&] {
        if (c.stop) test::stopVisibleWait();
      });
      message = stalledStatement(&elapsed);
    }
    EXPECT_TRUE(message.startsWith(c.says)) << message.toStdString();
    // Resumed, the server answers the next statement on the shared connection.
    try {
      QSqlQuery q = shell::runSql(shell::mainConnection(), "select count(*) from control");
      EXPECT_TRUE(q.next());
    } catch (const shell::SqlFailure& f) {
      ADD_FAILURE() << f.description().toStdString() << " " << f.number().toStdString();
    }
  }
  // The run-query tool, used after a stopped wait, runs.
  signIn("600");
  qint64 elapsed = 0;
  {
    test::GuiPoller clicker(200, test::stopVisibleWait);
    stalledStatement(&elapsed);
  }
  dialogs::Dialogs::reset();
  auto window = std::make_unique<shell::RunQueryWindow>();
  window->show();
  window->findChild<QPlainTextEdit*>("text(0)")->setPlainText("select 1");
  window->findChild<QLineEdit*>("text(1)")->setText("74527452R");
  QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);
  const QStringList shown = dialogs::Dialogs::shownTexts();
  ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
  EXPECT_TRUE(shown[0].startsWith("Query run completed in ")) << shown[0].toStdString();
  dialogs::Dialogs::reset();
}

TEST(StatementTimeLimit, ASettingThatIsNotANumberKeepsTheDefault) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ZemraInstall.ini");
  const struct {
    const char* value;
    int seconds;
  } cases[] = {{"30", 30}, {"", 900}, {"abc", 900}, {"0", 900}, {"-1", 900}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ini::writeValue(path, "Servers", "StatementTimeoutSeconds", c.value);
    EXPECT_EQ(shell::statementTimeoutSeconds(shell::InstallSettings::load(path)), c.seconds);
  }
}

}  // namespace
