// The run-query tool across several institution databases made for the test:
// the prefix rule, failures in some databases, the keyword, the messages, and
// the shared connection put back on the institution's own database.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/register_windows.h"
#include "shell/run_query_databases.h"
#include "shell/run_query_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/tool_databases.h"

using namespace zemra;
using dialogs::Dialogs;

// Five databases named with the default prefix, each holding an empty table t, form institution_;
// the session signs in to the first, the one the tool must return to.
class RunQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    dbs_ = std::make_unique<test::ToolDatabases>();
    for (const char* s : {"a", "b", "c", "d", "e"}) {
      const QString db = dbs_->name(s);
      dbs_->create(db, "create table t (id int);");
      institution_ << db;
    }
    // Left alone: another prefix, and the prefix in capitals.
    dbs_->create(dbs_->name("x", "other_"), "create table t (id int);");
    dbs_->create(dbs_->name("up", "TARNOVA3_"), "create table t (id int);");
    dbs_->signIn(institution_[0]);
    Dialogs::reset();
    // The window is made after the dialog record is cleared; the QPointer makes the delete in
    // TearDown harmless if the window was deleted already.
    window_ = new shell::RunQueryWindow;
    window_->show();
  }
  void TearDown() override {
    delete window_;
    dbs_.reset();
    Dialogs::reset();
  }
  // The default keyword is the accepted one; the statement and keyword boxes are filled and
  // Command1 is clicked.
  void run(const QString& statement, const QString& keyword = "74527452R") {
    window_->findChild<QPlainTextEdit*>("text(0)")->setPlainText(statement);
    window_->findChild<QLineEdit*>("text(1)")->setText(keyword);
    QTest::mouseClick(window_->findChild<QPushButton*>("Command1"), Qt::LeftButton);
  }
  // Rows of t in each database, institution ones first, then the two others.
  std::vector<int> counts() {
    // Counts come in a fixed order: the five institution databases, then the other prefix, then
    // the capitals.
    std::vector<int> n;
    QStringList all = institution_;
    all << dbs_->name("x", "other_") << dbs_->name("up", "TARNOVA3_");
    for (const QString& db : all) n.push_back(dbs_->scalar(db, "select count(*) from t").toInt());
    return n;
  }
  // Asks the server which database the shared connection is on; empty when no row comes back.
  QString currentDatabase() {
    QSqlQuery q(shell::mainConnection());
    q.exec("select database()");
    return q.next() ? q.value(0).toString() : QString();
  }

  std::unique_ptr<test::ToolDatabases> dbs_;
  QStringList institution_;
  QPointer<shell::RunQueryWindow> window_;
};

TEST_F(RunQueryTest, RunsInEveryPrefixedDatabaseAndReturnsHome) {
  // The account sees all seven, so the skipping below is the tool's doing.
  const QStringList listed = shell::serverDatabases(shell::mainConnection());
  EXPECT_TRUE(listed.contains(dbs_->name("x", "other_")));
  EXPECT_TRUE(listed.contains(dbs_->name("up", "TARNOVA3_")));

  // A statement over several lines runs as typed, once in each of the five.
  run("insert into t\nvalues (7)");  // several lines, as typed

  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Query run completed in 5 databases!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
  // The status label is left naming the last database the run used.
  EXPECT_EQ(window_->findChild<QLabel*>("Panel1")->text(), "Runnung query in " + institution_[4]);
  EXPECT_EQ(currentDatabase(), institution_[0]);
}

// An export closes the shared connection at its end; the tool opens it again.
TEST_F(RunQueryTest, RunsAfterAnOperationClosedTheConnection) {
  // The shared connection is closed before the run; the tool must open it again and still end on
  // institution_[0].
  shell::closeConnection();
  run("insert into t values (3)");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Query run completed in 5 databases!!"});
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(currentDatabase(), institution_[0]);
}

TEST_F(RunQueryTest, FailuresAreShownAndTheRunGoesOn) {
  // Two of the five lose their table; each failure is shown as a warning starting with "1146 " and
  // naming its database, and the final count still says 5.
  dbs_->exec(institution_[1], "drop table t;");
  dbs_->exec(institution_[3], "drop table t;");

  run("insert into t values (1)");

  const QStringList texts = Dialogs::shownTexts();
  ASSERT_EQ(texts.size(), 3);
  for (int i : {0, 1}) {
    EXPECT_TRUE(texts[i].startsWith("1146 ")) << texts[i].toStdString();
    EXPECT_TRUE(texts[i].contains(institution_[i == 0 ? 1 : 3])) << texts[i].toStdString();
    EXPECT_EQ(Dialogs::shown()[i].icon, dialogs::Icon::Warning);
  }
  EXPECT_EQ(texts[2], "Query run completed in 5 databases!!");
  EXPECT_EQ(dbs_->scalar(institution_[0], "select count(*) from t").toInt(), 1);
  EXPECT_EQ(dbs_->scalar(institution_[2], "select count(*) from t").toInt(), 1);
  EXPECT_EQ(dbs_->scalar(institution_[4], "select count(*) from t").toInt(), 1);
  EXPECT_EQ(currentDatabase(), institution_[0]);
}

// A blank statement is caught before the keyword, so blank text with a wrong keyword still asks
// for information; the keyword must match exactly, in case and without spaces.
TEST_F(RunQueryTest, BlankStatementAndWrongKeywordRunNothing) {
  struct Case {
    QString statement, keyword, message;
  } cases[] = {
      {"", "74527452R", "Information should be entered!!"},
      {" \n\t ", "wrong", "Information should be entered!!"},  // before the keyword
      {"insert into t values (1)", "74527452r", "Invalid Keyword"},
      {"insert into t values (1)", "74527452R ", "Invalid Keyword"},
      {"insert into t values (1)", " 74527452R", "Invalid Keyword"},
      {"insert into t values (1)", "", "Invalid Keyword"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.statement + "/" + c.keyword).toStdString());
    Dialogs::reset();
    // Focus starts on the keyword box, so the move to the statement box after a blank statement
    // can be seen.
    window_->findChild<QLineEdit*>("text(1)")->setFocus();
    run(c.statement, c.keyword);
    ASSERT_EQ(Dialogs::shown().size(), 1u);
    EXPECT_EQ(Dialogs::shown()[0].text, c.message);
    EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
    if (c.message.startsWith("Information"))
      EXPECT_EQ(window_->focusWidget(), window_->findChild<QPlainTextEdit*>("text(0)"));
  }
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
}

// With no institution database the run reports 0 and leaves the other-prefixed table untouched.
TEST(RunQueryTool, ServerWithoutInstitutionDatabases) {
  ZEMRA_REQUIRE_DB();
  test::ToolDatabases dbs;
  dbs.create(dbs.name("only", "other_"), "create table t (id int);");
  dbs.signIn(dbs.name("only", "other_"));
  Dialogs::reset();
  shell::RunQueryWindow w;
  w.findChild<QPlainTextEdit*>("text(0)")->setPlainText("insert into t values (1)");
  w.findChild<QLineEdit*>("text(1)")->setText("74527452R");
  QTest::mouseClick(w.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Query run completed in 0 databases!!"});
  EXPECT_EQ(dbs.scalar(dbs.name("only", "other_"), "select count(*) from t").toInt(), 0);
}

TEST(RunQueryTool, KeywordComesFromTheInstallationOnly) {
  // After a reset no installation keyword exists, so neither an empty string nor the usual keyword
  // matches.
  shell::session().reset();  // no installation settings: no keyword at all
  EXPECT_FALSE(shell::toolKeywordMatches(""));
  EXPECT_FALSE(shell::toolKeywordMatches("74527452R"));
}

TEST(RunQueryTool, OpenedModalFromTheMenu) {
  Dialogs::reset();
  shell::session().reset();
  shell::session().profile.dbUser = "admin";
  shell::registerWindows();
  shell::MainWindow* main = shell::MainWindow::showMain();
  // Menu command N3A opens the tool as an application-modal window under the key "runquery".
  main->runCommand("N3A");
  QWidget* w = shell::WindowRegistry::instance().window("runquery");
  ASSERT_NE(qobject_cast<shell::RunQueryWindow*>(w), nullptr);
  EXPECT_EQ(w->windowTitle(), "Run Query...");
  EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "&Process");
  EXPECT_EQ(w->findChild<QLineEdit*>("text(1)")->echoMode(), QLineEdit::Password);
  shell::WindowRegistry::instance().closeAll();
  delete main;
}

// Databases are visited in the order serverDatabases lists them: those before the odd name get the
// row, it and those after do not, and only its warning is shown, with no completion message.
TEST_F(RunQueryTest, NameThatIsNoPlainNameEndsTheRun) {
  // A name the tool will not quote into "use": the statement must not run
  // anywhere else in its place, so the run stops there.
  const QString odd = dbs_->name("c-d");
  dbs_->create(odd, "create table t (id int);");
  QStringList order;
  for (const QString& n : shell::serverDatabases(shell::mainConnection()))
    if (n.startsWith("tarnova3_")) order << n;

  run("insert into t values (1)");

  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains(odd));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  bool before = true;
  for (const QString& n : order) {
    if (n == odd) before = false;
    EXPECT_EQ(dbs_->scalar(n, "select count(*) from t").toInt(), before ? 1 : 0) << n.toStdString();
  }
  EXPECT_EQ(currentDatabase(), institution_[0]);
}

// The connection is moved to institution_[3] first; the run still ends on institution_[0], the
// signed-in database, not on where it was before.
TEST_F(RunQueryTest, EndsOnTheInstitutionsOwnDatabase) {
  // Another feature left the shared connection on a different database.
  QSqlQuery use(shell::mainConnection());
  ASSERT_TRUE(use.exec("use `" + institution_[3] + "`"));
  run("insert into t values (1)");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Query run completed in 5 databases!!"});
  EXPECT_EQ(currentDatabase(), institution_[0]);
}
