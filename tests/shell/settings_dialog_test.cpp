// The settings dialog: validation, keys, scrambling and the ways it ends.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dialogs/dialogs.h"
#include "platform/ini/profile_file.h"
#include "shell/session.h"
#include "shell/settings_dialog.h"

using namespace zemra;
using dialogs::Dialogs;

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dialogs::reset();
    shell::session().reset();
    shell::session().setProgramFolder(dir_.path());
    open();
  }
  // A new dialog, shown and active as start-up leaves it.
  void open() {
    dlg_ = std::make_unique<shell::SettingsDialog>();
    dlg_->show();
    QApplication::setActiveWindow(dlg_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg_.get()));
    dlg_->activate();
    type_ = dlg_->findChild<QComboBox*>("txtdbpath");
    server_ = dlg_->findChild<QLineEdit*>("txtSrvrname");
    password_ = dlg_->findChild<QLineEdit*>("txtPassword");
  }
  void TearDown() override {
    dlg_.reset();
    shell::session().setProgramFolder(QString());
  }
  QString iniPath() const { return dir_.filePath("Velmarch.INI"); }
  QString stored(const char* key) const { return ini::readValue(iniPath(), "APATH", key); }
  void click(const char* name) { QTest::mouseClick(dlg_->findChild<QPushButton*>(name), Qt::LeftButton); }

  QTemporaryDir dir_;
  std::unique_ptr<shell::SettingsDialog> dlg_;
  QComboBox* type_;
  QLineEdit* server_;
  QLineEdit* password_;
};

TEST_F(SettingsDialogTest, ActivationShowsOracleWithConnectionString) {
  EXPECT_EQ(type_->currentText(), "ORACLE");
  EXPECT_TRUE(server_->isVisible());
  EXPECT_FALSE(password_->isVisible());
  type_->setCurrentText("SQLSRVR");
  EXPECT_TRUE(password_->isVisible());
  type_->setCurrentText("MYSQL");
  EXPECT_FALSE(password_->isVisible());
  dlg_->activate();
  EXPECT_EQ(type_->currentText(), "ORACLE");
}

TEST_F(SettingsDialogTest, MySqlCodeIsUpperCasedAndWrittenWithoutPassword) {
  ini::writeValue(iniPath(), "APATH", "PASSWORD", "keep");
  type_->setCurrentText("MYSQL");
  server_->setFocus();
  QTest::keyClicks(server_, "003d");
  EXPECT_EQ(server_->text(), "003D");
  click("CmdOk");
  EXPECT_EQ(stored("DBASEPATH"), "MYSQL");
  EXPECT_EQ(stored("SERVERNAME"), "003D");
  EXPECT_EQ(stored("PASSWORD"), "keep");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"For the New changes to take Effect Restart the Application"});
  EXPECT_TRUE(Dialogs::programEnded());
}

TEST_F(SettingsDialogTest, SqlServerPasswordIsScrambledAsTyped) {
  struct Case {
    QString typed, stored, session;
  } cases[] = {{"abc", "def", "abc"}, {" ab", "#de", "ab"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Dialogs::reset();
    open();
    type_->setCurrentText("SQLSRVR");
    server_->setText("SRV1");
    password_->setText(c.typed);
    click("CmdOk");
    EXPECT_EQ(stored("PASSWORD"), c.stored);
    EXPECT_EQ(shell::session().profile.saPassword, c.session);
  }
}

TEST_F(SettingsDialogTest, ValidationMessagesWriteNothing) {
  struct Case {
    QString type;
    QString message;
  } cases[] = {
      {"SQLSRVR", "Server name should be entered"},
      {"ORACLE", "Connectiion to the server should be entered"},
  };
  for (const Case& c : cases) {
    Dialogs::reset();
    type_->setCurrentText(c.type);
    server_->setText("   ");
    click("CmdOk");
    ASSERT_EQ(Dialogs::shown().size(), 1u);
    EXPECT_EQ(Dialogs::shown()[0].text, c.message);
    EXPECT_EQ(Dialogs::shown()[0].title, "Error");
    EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_FALSE(Dialogs::programEnded());
  }
  // MYSQL accepts an empty code.
  type_->setCurrentText("MYSQL");
  server_->clear();
  click("CmdOk");
  EXPECT_EQ(stored("DBASEPATH"), "MYSQL");
}

TEST_F(SettingsDialogTest, KeysMoveBetweenBoxes) {
  type_->setCurrentText("SQLSRVR");
  server_->setFocus();
  QTest::keyClick(server_, Qt::Key_Return);
  EXPECT_TRUE(password_->hasFocus());
  QTest::keyClick(password_, Qt::Key_Up);
  EXPECT_TRUE(server_->hasFocus());
  QTest::keyClick(server_, Qt::Key_Up);
  EXPECT_TRUE(type_->hasFocus());
  password_->setFocus();
  QTest::keyClick(password_, Qt::Key_Down);
  EXPECT_TRUE(dlg_->findChild<QPushButton*>("CmdOk")->hasFocus());
  EXPECT_FALSE(QFile::exists(iniPath()));  // Ok is focused, not pressed
  // With MYSQL, Enter in the server box goes nowhere.
  type_->setCurrentText("MYSQL");
  server_->setFocus();
  QTest::keyClick(server_, Qt::Key_Return);
  EXPECT_TRUE(server_->hasFocus());
}

TEST_F(SettingsDialogTest, EscapeAndCancelTerminate) {
  QTest::keyClick(server_, Qt::Key_Escape);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Application Terminated.");
  EXPECT_EQ(Dialogs::shown()[0].title, "Caution!");
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(SettingsDialogTest, FailedOkKeepsTheInputWhenTheWindowIsActiveAgain) {
  // The window becomes active again when the message box closes: the type
  // and the boxes must stay as the operator left them.
  type_->setCurrentText("SQLSRVR");
  password_->setText("abc");
  click("CmdOk");
  ASSERT_EQ(Dialogs::shownTexts(), QStringList{"Server name should be entered"});
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(dlg_.get(), &deactivate);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(dlg_.get(), &activate);
  EXPECT_EQ(type_->currentText(), "SQLSRVR");
  EXPECT_TRUE(password_->isVisible());
  EXPECT_EQ(password_->text(), "abc");
  EXPECT_TRUE(server_->hasFocus());
  // Shown anew, the window starts again from the first type.
  dlg_->hide();
  dlg_->show();
  QApplication::sendEvent(dlg_.get(), &activate);
  EXPECT_EQ(type_->currentText(), "ORACLE");
}

TEST_F(SettingsDialogTest, DatabaseTypeIsRequired) {
  // The list offers only its three types; an empty list text is the one way
  // to reach the first rule.
  type_->setCurrentIndex(-1);
  click("CmdOk");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Database type should be selected");
  EXPECT_EQ(Dialogs::shown()[0].title, "Error");
  EXPECT_TRUE(type_->hasFocus());
  EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(SettingsDialogTest, CancelButtonAndCloseBox) {
  click("CmdCancel");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Application Terminated."});
  EXPECT_TRUE(Dialogs::programEnded());
  // The close box ends the program at once, without a message.
  Dialogs::reset();
  open();
  dlg_->close();
  EXPECT_TRUE(Dialogs::shown().empty());
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(SettingsDialogTest, FileThatCannotBeWrittenIsReportedInsteadOfTheRestart) {
  // A program folder that does not exist: nothing reaches the file, so the
  // dialog must not ask for a restart as if the settings were saved.
  shell::session().setProgramFolder(dir_.filePath("missing/folder"));
  open();
  type_->setCurrentText("MYSQL");
  server_->setText("003");
  click("CmdOk");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("The settings could not be written to "));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_NE(Dialogs::endCode(), 0);
}

TEST_F(SettingsDialogTest, PasswordThatCannotBeScrambledIsRefused) {
  // "ÿ" has code 255: moved up by the length it leaves the code page.
  type_->setCurrentText("SQLSRVR");
  server_->setText("SRV1");
  password_->setText(QString::fromUtf8("aÿ"));
  click("CmdOk");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "The password has characters that cannot be stored");
  EXPECT_TRUE(password_->hasFocus());
  EXPECT_FALSE(QFile::exists(iniPath()));
  EXPECT_FALSE(Dialogs::programEnded());
}

TEST_F(SettingsDialogTest, FileIsWrittenForItsOwnerOnly) {
  // It holds the administrator's password: made anew, or written over an older
  // copy every user could read, under a umask that leaves new files readable
  // by all.
  const mode_t savedMask = ::umask(022);
  struct Case {
    const char* what;
    bool olderCopy;
  } cases[] = {{"made anew", false}, {"older copy readable by all", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(iniPath());
    if (c.olderCopy) {
      ini::writeValue(iniPath(), "APATH", "PASSWORD", "old");
      QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    Dialogs::reset();
    open();
    type_->setCurrentText("SQLSRVR");
    server_->setText("SRV1");
    password_->setText("abc");
    click("CmdOk");
    EXPECT_EQ(stored("PASSWORD"), "def");
    const QFile::Permissions mode = QFile::permissions(iniPath());
    EXPECT_TRUE(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                         QFile::WriteOther | QFile::ExeOther | QFile::ExeOwner));
  }
  ::umask(savedMask);
}
