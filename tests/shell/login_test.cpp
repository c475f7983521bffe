// Sign-in against masuser: the password encoding, trimming, letter case, the
// master pass phrase, report-file clean-up, and the main window it opens.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "platform/encoding/codepage.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using dialogs::Dialogs;

// Worked example: "ab" and "c" join to "abc", which has length 3. Each code is raised by 3, giving
// "def", and the result is then reversed to "fed". The (0xFF, "x") case joins to length 2, so 0xFF
// becomes 0x100, which is past 255 and yields no value.
TEST(PasswordEncoding, ShiftsByJoinedLengthAndReverses) {
  EXPECT_EQ(encoding::encodeUserPassword("ab", "c"), QString("fed"));
  EXPECT_EQ(encoding::encodeUserPassword("ADMIN", "admin"), QString("xswnkXSWNK"));
  EXPECT_EQ(encoding::scramble("abc"), QString("def"));
  EXPECT_EQ(encoding::unscramble("def"), QString("abc"));
  // Codes past 255 cannot be stored.
  EXPECT_FALSE(encoding::encodeUserPassword(QString(QChar(0xFF)), "x").has_value());
  // Codes go through the office code page: 0x80 is the euro sign.
  EXPECT_EQ(encoding::shiftCodes(QString(QChar(0x7F)), 1), QString(QChar(0x20AC)));
}

// Needs a MariaDB server and skips without one. Each test gets the demo users plus a "Clerk"
// account of type 'User' with a null key, and a freshly loaded login window.
class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    db_ = std::make_unique<test::TestDatabase>();
    db_->execFile("db/demo/010_users.sql");
    // Clerk's stored password comes from the same encoder the login check uses, so the row matches
    // whatever that encoder produces. The dereference relies on "Clerkpw 1" having no code that
    // overflows past 255.
    db_->exec("insert into masuser values ('Clerk', '" + *encoding::encodeUserPassword("Clerk", "pw 1") +
              "', 'User', null)");
    db_->signInSession();
    // The signed-in user is cleared so that a match is seen only through what the login writes.
    // Dialogs::reset empties the record of shown dialogs.
    shell::session().user = {};
    Dialogs::reset();
    login_ = new shell::LoginWindow;
    QString error;
    ASSERT_TRUE(login_->load(&error)) << error.toStdString();
    login_->show();
  }
  void TearDown() override {
    // login_ is a QPointer, so it is already null if the window deleted itself after a sign-in.
    // The main window is deleted so that the next test's nullptr checks hold.
    if (login_) login_->deleteLater();
    if (auto* m = shell::MainWindow::instance()) delete m;
    db_.reset();
  }
  // The user name box is "text(1)" and the password box is "text(0)".
  void type(const QString& user, const QString& password) {
    login_->findChild<QLineEdit*>("text(1)")->setText(user);
    login_->findChild<QLineEdit*>("text(0)")->setText(password);
  }

  std::unique_ptr<test::TestDatabase> db_;
  QPointer<shell::LoginWindow> login_;
};

TEST_F(LoginTest, AccountsThatMatchAndThatDoNot) {
  struct Case {
    QString user, password;
    bool ok;
    QString type, key;
  } cases[] = {
      {"ADMIN", "admin", true, "admin", "1234"},
      {"ADMIN", "  admin ", true, "admin", "1234"},  // password trimmed
      {"Clerk", "pw 1", true, "user", ""},           // type lower-cased, null key
      {"ADMIN", "wrong", false, "", ""},
      {"admin", "admin", false, "", ""},  // found by the column, but encoded as typed
      {" ADMIN", "admin", false, "", ""},  // the name is not trimmed
      {"x' or '1'='1", "admin", false, "", ""},  // a quote is part of a name
      {"admin", "K&%%", true, "admin", "1234"},  // master pass phrase skips the password
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.user + "/" + c.password).toStdString());
    // The user is cleared per case so that a failing case cannot inherit the type and key of an
    // earlier match.
    shell::session().user = {};
    type(c.user, c.password);
    // validatePasswd is called directly: it only reports the match and fills the session user,
    // with no dialog or window involved.
    EXPECT_EQ(login_->validatePasswd(), c.ok);
    EXPECT_EQ(shell::session().user.userType, c.type);
    EXPECT_EQ(shell::session().user.userKey, c.key);
  }
}

TEST_F(LoginTest, EmptyBoxesAndWrongPasswordMessages) {
  struct Case {
    QString user, password, message;
    dialogs::Icon icon;
  } cases[] = {
      {" ", "x", "User name should be selected", dialogs::Icon::Information},
      {"ADMIN", "  ", "Password should be entered", dialogs::Icon::Information},
      {"ADMIN", "nope", "Invalid Username or Password", dialogs::Icon::Warning},
  };
  for (const Case& c : cases) {
    Dialogs::reset();
    type(c.user, c.password);
    // "cmd(0)" is the Login button. Each failure shows exactly one dialog, leaves the login window
    // up and opens no main window.
    QTest::mouseClick(login_->findChild<QPushButton*>("cmd(0)"), Qt::LeftButton);
    ASSERT_EQ(Dialogs::shown().size(), 1u);
    EXPECT_EQ(Dialogs::shown()[0].text, c.message);
    EXPECT_EQ(Dialogs::shown()[0].icon, c.icon);
    EXPECT_EQ(shell::MainWindow::instance(), nullptr);
    EXPECT_TRUE(login_->isVisible());
  }
}

TEST_F(LoginTest, SuccessOpensMainWindowAndRemovesReportFiles) {
  QDir folder(shell::session().programFolder());
  // From these names, .prn files are removed whatever their name. A .doc file is removed only when
  // its name starts with "rep" in any case, so MYREP.doc and keep.txt survive.
  for (const char* f : {"REP001.Prn", "x.prn", "REP002.doc", "rep003.DOC", "keep.txt", "MYREP.doc"}) {
    QFile file(folder.filePath(f));
    file.open(QIODevice::WriteOnly);
  }
  type("ADMIN", "admin");
  // Return in the password box acts as the Login button.
  QTest::keyClick(login_->findChild<QLineEdit*>("text(0)"), Qt::Key_Return);  // Enter = Login
  ASSERT_NE(shell::MainWindow::instance(), nullptr);
  shell::MainWindow* main = shell::MainWindow::instance();
  EXPECT_EQ(main->windowTitle(), "ZEMRA Utilities . . .Local");
  EXPECT_TRUE(main->isMaximized());
  EXPECT_EQ(main->panelText(1), "ADMIN");
  EXPECT_EQ(shell::session().user.userName, "ADMIN");
  QStringList left = folder.entryList(QDir::Files);
  // The install file may already sit in the program folder, so it is left out of the comparison.
  left.removeAll("ZemraInstall.ini");
  left.sort();
  EXPECT_EQ(left, (QStringList{"MYREP.doc", "keep.txt"}));
  EXPECT_TRUE(login_.isNull() || !login_->isVisible());
  EXPECT_FALSE(Dialogs::programEnded());  // closing after a sign-in ends nothing
}

// Closing the window without a sign-in ends the program silently, the same as Cancel.
TEST_F(LoginTest, ClosedBySystemEndsLikeCancel) {
  login_->close();
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_TRUE(Dialogs::shown().empty());
  EXPECT_EQ(shell::MainWindow::instance(), nullptr);
}

TEST_F(LoginTest, KeysAndCancel) {
  auto* user = login_->findChild<QLineEdit*>("text(1)");
  auto* password = login_->findChild<QLineEdit*>("text(0)");
  // Focus changes only take effect in an active window, so the test waits for activation first.
  QApplication::setActiveWindow(login_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(login_));
  user->setFocus();
  QTest::keyClick(user, Qt::Key_Return);
  EXPECT_TRUE(password->hasFocus());
  QTest::keyClick(password, Qt::Key_Up);
  EXPECT_TRUE(user->hasFocus());
  // "cmd(1)" is Cancel.
  QTest::mouseClick(login_->findChild<QPushButton*>("cmd(1)"), Qt::LeftButton);
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_TRUE(Dialogs::shown().empty());
}

TEST_F(LoginTest, FailingCheckIsReportedAndTheWindowStays) {
  db_->exec("drop table masuser");
  type("ADMIN", "admin");
  QTest::mouseClick(login_->findChild<QPushButton*>("cmd(0)"), Qt::LeftButton);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  // The failed query's message ends with the server's error number, and the login stays open for
  // another try.
  EXPECT_TRUE(Dialogs::shown()[0].text.endsWith(" 1146")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(shell::MainWindow::instance(), nullptr);
  EXPECT_TRUE(login_->isVisible());
  EXPECT_FALSE(Dialogs::programEnded());
}
