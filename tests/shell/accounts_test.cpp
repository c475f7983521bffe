// Office user accounts: creating users and changing one's own password, with
// the encoding the sign-in checks; the window's choices, refusals and keys.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "platform/encoding/codepage.h"
#include "shell/connection.h"
#include "shell/login_window.h"
#include "shell/main_window.h"
#include "shell/register_windows.h"
#include "shell/session.h"
#include "shell/user_accounts.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using dialogs::Dialogs;

// Each test starts from a fresh database holding ADMIN and a Clerk row and is signed in as ADMIN,
// with no dialogs recorded. The helpers find the window's widgets by their object names.
class AccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<test::TestDatabase>();
    db_->execFile("db/demo/010_users.sql");  // ADMIN / admin
    // Clerk's password is stored with the same encoding the sign-in checks, so signsIn("Clerk",
    // "pw1") holds from the start. Its type 'user' and key '77' let later comparisons show that
    // this row stays untouched.
    db_->exec("insert into masuser values ('Clerk', '" + *encoding::encodeUserPassword("Clerk", "pw1") +
              "', 'user', '77')");
    db_->signInSession("999", "ADMIN", "admin");
    // Clearing the dialog record here means each test sees only the messages its own steps caused.
    Dialogs::reset();
  }
  void TearDown() override {
    // Registered windows are closed before the main window is deleted and the database is
    // released, and the dialog record is cleared so the next test starts with none.
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    db_.reset();
    Dialogs::reset();
  }

  // Whether the sign-in accepts the name and password.
  bool signsIn(const QString& user, const QString& password) {
    shell::LoginWindow login;
    // On the sign-in window, text(1) takes the user name and text(0) the password.
    login.findChild<QLineEdit*>("text(1)")->setText(user);
    login.findChild<QLineEdit*>("text(0)")->setText(password);
    // The signed-in user is saved and put back around validatePasswd, so checking another
    // account's sign-in never changes whose row the window's later saves touch.
    const shell::SignedInUser keep = shell::session().user;
    const bool ok = login.validatePasswd();
    shell::session().user = keep;
    return ok;
  }
  // Opens "&User Info" for the signed-in user.
  QWidget* openWindow(const QString& user, const QString& type) {
    // The session user is set before the window opens. ADMIN with type 'admin' gets both choices,
    // while Clerk with type 'user' gets them hidden. The result is the window registered as
    // FRMPASS after command N34, or nullptr if none was registered.
    shell::session().user.userName = user;
    shell::session().user.userType = type;
    shell::registerWindows();
    shell::MainWindow::showMain()->runCommand("N34");
    return shell::WindowRegistry::instance().window("FRMPASS");
  }
  // Box indices: 3 is the user name, 0 the old password, 1 the new one and 2 the confirmation.
  static QLineEdit* box(QWidget* w, int i) { return w->findChild<QLineEdit*>(QString("text(%1)").arg(i)); }
  static void fill(QWidget* w, const QString& name, const QString& oldPw, const QString& newPw,
                   const QString& confirm) {
    box(w, 3)->setText(name);
    box(w, 0)->setText(oldPw);
    box(w, 1)->setText(newPw);
    box(w, 2)->setText(confirm);
  }
  static QStringList boxes(QWidget* w) {
    // The order matches fill's arguments, so boxes(w)[1] is the old password.
    return {box(w, 3)->text(), box(w, 0)->text(), box(w, 1)->text(), box(w, 2)->text()};
  }
  // A real mouse click runs the button's click handler as an operator's would.
  static void save(QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton); }
  std::vector<QStringList> users() {
    // ifnull turns a null type or key into '<null>', so null stays distinct from an empty string
    // in compared rows. Sorting by name keeps comparisons independent of insert order.
    return db_->rows("select fusername, fpasswd, ifnull(fusertype, '<null>'), ifnull(fkey, '<null>') "
                     "from masuser order by fusername");
  }

  std::unique_ptr<test::TestDatabase> db_;
};

TEST_F(AccountsTest, AdministratorCreatesUsersWhoSignInWithTheirName) {
  QWidget* w = openWindow("ADMIN", "admin");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Change Password . . .");
  auto* create = w->findChild<QRadioButton*>("opt(0)");
  auto* change = w->findChild<QRadioButton*>("opt(1)");
  EXPECT_EQ(create->text(), "&Create User ");
  EXPECT_EQ(change->text(), "&Change Password");
  EXPECT_TRUE(create->isVisible() && change->isVisible());
  // An administrator opens the window with neither choice made and no user type picked.
  EXPECT_FALSE(create->isChecked() || change->isChecked());
  auto* type = w->findChild<QComboBox*>("cmb(0)");
  EXPECT_EQ(type->currentIndex(), -1);

  // Save before choosing only empties the boxes.
  const auto before = users();
  fill(w, "X", "a", "b", "c");
  save(w);
  // With no choice made, saving clears all four boxes, shows nothing and changes no row.
  EXPECT_EQ(boxes(w), (QStringList{"", "", "", ""}));
  EXPECT_TRUE(Dialogs::shown().empty());
  EXPECT_EQ(users(), before);

  create->click();
  EXPECT_TRUE(w->findChild<QFrame*>("Frame(0)")->isVisible());
  EXPECT_FALSE(w->findChild<QFrame*>("Frame(1)")->isVisible());

  // Each case types a name, picks a type and saves once, expecting exactly one dialog with that
  // text and icon; created tells whether one row is added. "abc" is refused as existing because
  // "ABC" was made by the first case.
  struct Case {
    QString name, type, message;
    dialogs::Icon icon;
    bool created;
  } cases[] = {
      {" ABC ", "user", "User created sucessfully", dialogs::Icon::Information, true},  // pasted blanks
      {"O'Neil", "admin", "User created sucessfully", dialogs::Icon::Information, true},
      {"abc", "admin", "User already exist!!. Create with other name", dialogs::Icon::Warning, false},
      {"  ", "user", "User name should be entered", dialogs::Icon::Information, false},
      {"Newbie", "", "User Type should be selected", dialogs::Icon::Information, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString() + " / " + c.name.toStdString());
    Dialogs::reset();
    // The count is taken per case because earlier cases add rows.
    const auto rowsBefore = users().size();
    box(w, 3)->setText(c.name);
    // findText("") gives -1, which leaves no type chosen and leads to the type message.
    type->setCurrentIndex(type->findText(c.type));
    save(w);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{c.message});
    ASSERT_EQ(Dialogs::shown().size(), 1u);
    EXPECT_EQ(Dialogs::shown()[0].icon, c.icon);
    EXPECT_EQ(users().size(), rowsBefore + (c.created ? 1 : 0));
    // A refused name stays in its box; a created one is emptied.
    EXPECT_EQ(box(w, 3)->text(), c.created ? QString() : c.name);
  }
  // A new user's password is their name as stored: " ABC " is saved as "ABC" and encoded with
  // "ABC" as both name and password. The key stays null.
  const QString abc = *encoding::encodeUserPassword("ABC", "ABC");
  const QString oneil = *encoding::encodeUserPassword("O'Neil", "O'Neil");
  // ADMIN's row is the one from the demo script, untouched by creating users.
  EXPECT_EQ(users(), (std::vector<QStringList>{{"ABC", abc, "user", "<null>"},
                                               {"ADMIN", "xswnkXSWNK", "admin", "1234"},
                                               {"Clerk", *encoding::encodeUserPassword("Clerk", "pw1"), "user", "77"},
                                               {"O'Neil", oneil, "admin", "<null>"}}));
  // Both created users sign in with their name as password; the quote in O'Neil survives both the
  // insert and the sign-in.
  EXPECT_TRUE(signsIn("ABC", "ABC"));
  EXPECT_TRUE(signsIn("O'Neil", "O'Neil"));
}

TEST_F(AccountsTest, ChangePasswordChecksOldAndConfirm) {
  QWidget* w = openWindow("ADMIN", "admin");
  ASSERT_NE(w, nullptr);
  // Choosing change shows only its frame, and all three password boxes hide what is typed.
  w->findChild<QRadioButton*>("opt(1)")->click();
  EXPECT_TRUE(w->findChild<QFrame*>("Frame(1)")->isVisible());
  EXPECT_FALSE(w->findChild<QFrame*>("Frame(0)")->isVisible());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(box(w, i)->echoMode(), QLineEdit::Password);

  struct Case {
    QString oldPw, newPw, confirm, message;
    // emptied tells whether the old-password box is cleared after saving; a wrong old password
    // clears it, while a mismatch or an empty new password keeps it. The cases run in order: the
    // fourth shows the old password is compared case-sensitively, and after the fifth the password
    // is Secret1, which the sixth uses as the old one.
    bool emptied;
    QString password;  // the one the sign-in accepts afterwards
  } cases[] = {
      {"wrong", "Secret1", "Secret1", "Old Password does not match. Password not changed", true, "admin"},
      {"admin", "Secret1", "Secret2", "New Password and Confirm Password do not match", false, "admin"},
      {"admin", "", "", "New Password should be entered", false, "admin"},
      {"ADMIN", "Secret1", "Secret1", "Old Password does not match. Password not changed", true, "admin"},
      {"admin", "Secret1", "Secret1", "Password changed sucessfully", true, "Secret1"},
      {"Secret1", "Secret1", "Secret1", "Password changed sucessfully", true, "Secret1"},  // unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.oldPw + " " + c.newPw + " " + c.confirm).toStdString());
    Dialogs::reset();
    // The name box is left empty because a change applies to the signed-in user.
    fill(w, "", c.oldPw, c.newPw, c.confirm);
    save(w);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{c.message});
    EXPECT_EQ(boxes(w)[1].isEmpty(), c.emptied);
    // Checking the sign-in after every case proves that refused cases left the stored password as
    // it was.
    EXPECT_TRUE(signsIn("ADMIN", c.password));
  }
  EXPECT_FALSE(signsIn("ADMIN", "admin"));
  // Only the signed-in user's row changed.
  EXPECT_TRUE(signsIn("Clerk", "pw1"));
  // The stored value is the encoding of the user's name with the new password.
  EXPECT_EQ(db_->scalar("select fpasswd from masuser where fusername = 'ADMIN'").toString(),
            *encoding::encodeUserPassword("ADMIN", "Secret1"));
}

TEST_F(AccountsTest, OrdinaryUserOnlyChangesOwnPassword) {
  QWidget* w = openWindow("Clerk", "user");
  ASSERT_NE(w, nullptr);
  auto* create = w->findChild<QRadioButton*>("opt(0)");
  auto* change = w->findChild<QRadioButton*>("opt(1)");
  // For a non-administrator both choices are hidden and disabled, and change is preselected, so
  // only the password frame shows.
  EXPECT_FALSE(create->isVisible());
  EXPECT_FALSE(change->isVisible());
  EXPECT_FALSE(create->isEnabled());
  EXPECT_FALSE(change->isEnabled());
  EXPECT_TRUE(change->isChecked());
  EXPECT_FALSE(w->findChild<QFrame*>("Frame(0)")->isVisible());
  EXPECT_TRUE(w->findChild<QFrame*>("Frame(1)")->isVisible());

  // The name typed here is ignored: Clerk's password changes and no Intruder row appears.
  fill(w, "Intruder", "pw1", "newpw", "newpw");
  save(w);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Password changed sucessfully"});
  EXPECT_TRUE(signsIn("Clerk", "newpw"));
  EXPECT_EQ(db_->scalar("select count(*) from masuser where fusername = 'Intruder'").toInt(), 0);

  // The work itself refuses a user who is not an administrator.
  EXPECT_EQ(shell::createUser(shell::mainConnection(), "user", "Intruder", "admin"),
            shell::CreateUserOutcome::NotAllowed);
  // Only ADMIN and Clerk remain.
  EXPECT_EQ(db_->scalar("select count(*) from masuser").toInt(), 2);
}

TEST_F(AccountsTest, KeysMoveBetweenBoxesAndBlanksCannotBeTyped) {
  QWidget* w = openWindow("ADMIN", "admin");
  ASSERT_NE(w, nullptr);
  // The window must be active for focus and key events to reach its boxes; otherwise hasFocus
  // stays false.
  w->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
  w->findChild<QRadioButton*>("opt(1)")->click();
  QLineEdit* oldPw = box(w, 0);
  QLineEdit* newPw = box(w, 1);
  QLineEdit* confirm = box(w, 2);
  auto* saveButton = w->findChild<QPushButton*>("cmdupdate");
  EXPECT_TRUE(oldPw->hasFocus());

  // The blank is refused as it is typed.
  QTest::keyClicks(oldPw, "a b");
  EXPECT_EQ(oldPw->text(), "ab");
  // Two kept characters plus twelve typed makes 14, and the box keeps only the first 10.
  QTest::keyClicks(oldPw, "cdefghijklmn");
  EXPECT_EQ(oldPw->text().size(), 10);  // at most 10 characters
  // Return moves focus forward from old to new to confirm, and Up moves it back.
  QTest::keyClick(oldPw, Qt::Key_Return);
  EXPECT_TRUE(newPw->hasFocus());
  QTest::keyClick(newPw, Qt::Key_Return);
  EXPECT_TRUE(confirm->hasFocus());
  QTest::keyClick(confirm, Qt::Key_Up);
  EXPECT_TRUE(newPw->hasFocus());
  QTest::keyClick(newPw, Qt::Key_Up);
  EXPECT_TRUE(oldPw->hasFocus());
  // Pending events are processed so that the selection made on focus is in place before it is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(oldPw->selectedText(), oldPw->text());  // the focus selects the whole text
  confirm->setFocus();
  QTest::keyClick(confirm, Qt::Key_Return);
  EXPECT_TRUE(saveButton->hasFocus());
  EXPECT_TRUE(Dialogs::shown().empty());  // Enter moves on, it does not save

  // Choosing create puts the focus in the name box, which also refuses blanks; Return there moves
  // to the save button.
  w->findChild<QRadioButton*>("opt(0)")->click();
  QLineEdit* name = box(w, 3);
  EXPECT_TRUE(name->hasFocus());
  QTest::keyClicks(name, "Ab C");
  EXPECT_EQ(name->text(), "AbC");
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_TRUE(saveButton->hasFocus());
}
