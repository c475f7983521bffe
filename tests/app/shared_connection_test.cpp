// The shared connection as the windows meet it with the seat display open and
// its timers running: an operation that closes the connection at its end, and
// a statement whose wait for a stalled server the operator stops, leave the
// display refreshing; while a statement waits, the display sends nothing on
// the same connection, so Stop ends the wait at once.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "marks_control/register_windows.h"
#include "pg_admission/display_window.h"
#include "pg_admission/register_windows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/profile_file.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/register_windows.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/gui_poller.h"
#include "support/mariadb_fixture.h"
#include "support/other_server.h"
#include "support/plain_windows.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

class DisplayOpenTest : public ::testing::Test {
 protected:
  // The database, signed in with this limit on every wait for the server.
  void start(const QString& limitSeconds) {
    Dialogs::reset();
    db_ = std::make_unique<test::TestDatabase>();
    db_->execFile("db/demo/010_users.sql");
    ini::writeValue(shell::session().programPath("ZemraInstall.ini"), "Servers", "StatementTimeoutSeconds",
                    limitSeconds);
    shell::session().loadInstallSettings();
    db_->signInSession();
    shell::registerWindows();
    marks_control::registerWindows();
    pg_admission::registerWindows();
    main_ = shell::MainWindow::showMain();
    db_->exec("delete from control");
    db_->exec("insert into control(fmessage, fdelay) values ('m', -1)");  // no page waits
    db_->exec("insert into entdeg(fdegree, fdescpn, fdisplay) values ('MSC', 'Science', 'T')");
    db_->exec("insert into entcoll(fcollcode, fcollname) values ('C01', 'College C01')");
    db_->exec("insert into entseatmatrix(fdegree, fcollcode, fcatcode, freserve, fquota, fpendseats)"
              " values ('MSC', 'C01', 'GM', 'NHK', 'N', 1)");
    candidate("A20", 4);
  }
  void TearDown() override {
    if (!db_) return;
    test::closeTheProgram();
    db_.reset();
    Dialogs::reset();
  }
  void candidate(const QString& appNo, int rank) {
    db_->exec("insert into entcandlist(fdegree, fappno, fname, frank, fcategory) values ('MSC', '" + appNo +
              "', 'Name', " + QString::number(rank) + ", 'GM')");
  }
  // Display - 1 from the menu, its timers running; its one-second waits pass
  // at once, and its first cycle runs now rather than in five seconds.
  void openDisplay() {
    main_->runCommand("N68");
    display_ =
        dynamic_cast<pg_admission::DisplayWindow*>(shell::WindowRegistry::instance().window("frmdisplay1"));
    ASSERT_NE(display_, nullptr);
    display_->setDelayHook([] {});
    display_->onTimer1();
    ASSERT_TRUE(showsNext("A20", 4));
  }
  // Whether the panel shows that next selection within three seconds of
  // refreshing by its own timer.
  bool showsNext(const QString& appNo, int rank) {
    const QString wanted = "Rank : " + QString::number(rank) + "     App. No. : " + appNo;
    QLabel* next = display_->findChild<QLabel*>("txtallot(5)");
    return QTest::qWaitFor([&] { return next->text() == wanted; }, 3000);
  }
  QString runQuery() {
    Dialogs::reset();
    QWidget* w = shell::WindowRegistry::instance().show("runquery");
    w->findChild<QPlainTextEdit*>("text(0)")->setPlainText("select 1");
    w->findChild<QLineEdit*>("text(1)")->setText("74527452R");
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    return Dialogs::shownTexts().join(" / ");
  }

  std::unique_ptr<test::TestDatabase> db_;
  shell::MainWindow* main_ = nullptr;
  pg_admission::DisplayWindow* display_ = nullptr;
};

TEST_F(DisplayOpenTest, AnOperationThatClosesTheConnectionLeavesTheDisplayRefreshing) {
  ZEMRA_REQUIRE_DB();
  start("900");
  db_->exec("insert into colldeg(fcollcode, fdegree, fadmstop) values ('C01', 'BA1', '')");
  openDisplay();
  // Close / Services, Start: its run closes the shared connection at its end.
  main_->runCommand("N13");
  QWidget* services = shell::WindowRegistry::instance().window("FRMPURGE");
  ASSERT_NE(services, nullptr);
  services->findChild<QCheckBox*>("chk(2)")->setChecked(true);
  Dialogs::reset();
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  QTest::mouseClick(services->findChild<QPushButton*>("cmdstop(0)"), Qt::LeftButton);
  ASSERT_EQ(Dialogs::shownTexts(),
            (QStringList{"Are you sure about to Starting the Services", "Updated Sucessfully"}));
  ASSERT_FALSE(shell::mainConnection().isOpen());

  candidate("A05", 1);
  EXPECT_TRUE(showsNext("A05", 1));
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Are you sure about to Starting the Services", "Updated Sucessfully"}));
}

class DisplayOpenStalledTest : public DisplayOpenTest {
 protected:
  void SetUp() override {
    server_ = std::make_unique<test::OtherServer>(test::OtherServer::Stallable);
    if (!server_->given() || server_->pid() <= 0)
      GTEST_SKIP() << "no server to stop (run the tests with scripts/test)";
  }
  void TearDown() override {
    DisplayOpenTest::TearDown();
    server_.reset();
  }
  std::unique_ptr<test::OtherServer> server_;
};

TEST_F(DisplayOpenStalledTest, StopEndsTheWaitAtOnceAndTheDisplayGoesOn) {
  start("20");
  openDisplay();
  QElapsedTimer clock;
  QString stopped;
  {
    test::StoppedServer pause(server_->pid());
    test::GuiPoller clicker(200, test::stopVisibleWait);
    clock.start();
    stopped = runQuery();
  }
  EXPECT_LT(clock.elapsed(), 8000);  // far below the limit of 20 seconds
  EXPECT_TRUE(stopped.endsWith("The run was stopped while it waited for the web database."))
      << stopped.toStdString();
  EXPECT_EQ(test::visibleWaitWindow(), nullptr);

  // Resumed, the server answers again: the display refreshes and the tool runs.
  Dialogs::reset();
  candidate("A05", 1);
  EXPECT_TRUE(showsNext("A05", 1));
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join(" / ").toStdString();
  const QString again = runQuery();
  EXPECT_TRUE(again.startsWith("Query run completed in ")) << again.toStdString();
}

}  // namespace
