// Message boards: a key's first save creates its row, later saves replace the
// text of every row of that key only; the window loads on activation and saves
// each board as plain text.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/message_board.h"
#include "shell/register_windows.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using dialogs::Dialogs;

// Each test signs the session in to the test database. TearDown closes the registry windows and
// deletes the main window before the database goes away.
class MessageBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<test::TestDatabase>();
    db_->signInSession();
    Dialogs::reset();
  }
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    db_.reset();
    Dialogs::reset();
  }
  std::vector<QStringList> boardRows() {
    // Null messages are shown as "<null>", so they can be told apart from empty text. The order
    // fixes the row order for comparison.
    return db_->rows(
        "select college_code, display_from, display_to, ifnull(message, '<null>') from message_board "
        "order by college_code, message");
  }
  QWidget* openWindow() {
    // Registers the real windows, then opens the board through its menu entry so it runs as a
    // child of the main window.
    shell::registerWindows();
    shell::MainWindow* main = shell::MainWindow::showMain();
    main->runCommand("N31");  // Utilities / Message Box
    return shell::WindowRegistry::instance().window("FRMMESSAGE");
  }
  QTextEdit* box(QWidget* w, int i) { return w->findChild<QTextEdit*>(QString("RTB(%1)").arg(i)); }
  void clickUpdate(QWidget* w, int i) {
    QTest::mouseClick(w->findChild<QPushButton*>(QString("cmdupdate(%1)").arg(i)), Qt::LeftButton);
  }
  std::unique_ptr<test::TestDatabase> db_;
};

TEST_F(MessageBoardTest, InsertThenUpdatePerKey) {
  QSqlDatabase c = shell::mainConnection();
  db_->exec("insert into message_board values ('C01', '2021-01-01', '2021-12-31', 'college text')");
  // The first save for "RES" inserts one row with the period 2000-01-01 to 2050-01-01. The
  // existing C01 row is untouched.
  shell::saveBoardText(c, "RES", "Results out");
  EXPECT_EQ(boardRows(), (std::vector<QStringList>{
                             {"C01", "2021-01-01", "2021-12-31", "college text"},
                             {"RES", "2000-01-01", "2050-01-01", "Results out"}}));

  // The key's row exists now: its text changes, its display period stays.
  db_->exec("update message_board set display_from = '2024-06-01' where college_code = 'RES'");
  // This save changes only the text, so the edited display_from stays. Quotes, a newline and "--"
  // are stored exactly as given.
  shell::saveBoardText(c, "RES", "It's the \"final\" list\n-- see below");
  EXPECT_EQ(boardRows(), (std::vector<QStringList>{
                             {"C01", "2021-01-01", "2021-12-31", "college text"},
                             {"RES", "2024-06-01", "2050-01-01", "It's the \"final\" list\n-- see below"}}));

  // Every row of a key with two rows; an empty text is stored empty.
  db_->exec("insert into message_board values ('0', '2000-01-01', '2050-01-01', 'a'), "
            "('0', '2001-01-01', '2051-01-01', 'b')");
  // Both rows of key "0" get the empty text, and the count of 4 shows that no row was added.
  shell::saveBoardText(c, "0", QString());
  EXPECT_EQ(db_->rows("select message from message_board where college_code = '0'"),
            (std::vector<QStringList>{{""}, {""}}));
  EXPECT_EQ(db_->scalar("select count(*) from message_board").toInt(), 4);

  EXPECT_EQ(shell::readBoardText(c, "0"), QString(""));
  // An empty stored text reads back as "", while a key with no row gives no value.
  EXPECT_EQ(shell::readBoardText(c, "EAF"), std::nullopt);
}

TEST_F(MessageBoardTest, WindowLoadsOnActivationAndSavesPlainText) {
  db_->exec("insert into message_board values ('1', '2000-01-01', '2050-01-01', 'Main <b>text</b>\nline 2'),"
            "('EAF', '2000-01-01', '2050-01-01', null)");
  QWidget* w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Message Board . . .");
  QStringList captions;
  // Frames 0 to 3 carry the four board captions in this order.
  for (int i = 0; i < 4; ++i) captions << w->findChild<QWidget*>(QString("Frame(%1)").arg(i))->property("title").toString();
  EXPECT_EQ(captions, (QStringList{"Flash Board", "Main Board", "Result Board", "Exam App Board"}));
  EXPECT_EQ(w->findChild<QPushButton*>("cmdupdate(0)")->text(), "&Update");

  // Stored texts are shown as they are.
  EXPECT_EQ(box(w, 1)->toPlainText(), "Main <b>text</b>\nline 2");
  // Box 1 shows key '1' unchanged, markup included. Box 3 shows the null EAF message as empty
  // text.
  EXPECT_EQ(box(w, 3)->toPlainText(), "");

  // Formatting typed into a box is not kept; only its characters are saved.
  box(w, 0)->setHtml("<p><b>Exams</b> <i>postponed</i></p>");
  clickUpdate(w, 0);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated Successfully"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_EQ(db_->rows("select display_from, display_to, message from message_board where college_code = '0'"),
            (std::vector<QStringList>{{"2000-01-01", "2050-01-01", "Exams postponed"}}));
  EXPECT_EQ(db_->scalar("select message from message_board where college_code = '1'").toString(),
            "Main <b>text</b>\nline 2");

  // Coming back to the window reloads the boards with a row; a board without
  // one keeps what was typed.
  box(w, 1)->setPlainText("not saved");
  box(w, 2)->setPlainText("typed, no row");
  db_->exec("update message_board set message = 'changed on the portal' where college_code = '1'");
  // Activating another window and then this one triggers the reload. Box 1 takes the changed
  // stored text, while box 2's key has no row, so the typed text stays.
  shell::WindowRegistry::instance().show("FRMPASS");
  shell::WindowRegistry::instance().show("FRMMESSAGE");
  EXPECT_EQ(box(w, 1)->toPlainText(), "changed on the portal");
  EXPECT_EQ(box(w, 2)->toPlainText(), "typed, no row");
}

TEST_F(MessageBoardTest, DatabaseErrorIsReportedAndTheProgramGoesOn) {
  db_->exec("insert into message_board values ('RES', '2000-01-01', '2050-01-01', 'kept')");
  QWidget* w = openWindow();
  ASSERT_NE(w, nullptr);
  Dialogs::reset();
  // With the table renamed, the save fails. The table is renamed back before the checks, so the
  // "kept" text shows that nothing was written.
  db_->exec("rename table message_board to message_board_away");
  box(w, 2)->setPlainText("new text");
  clickUpdate(w, 2);
  db_->exec("rename table message_board_away to message_board");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  // The failure shows one Critical message naming the table, and the program does not end.
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Critical);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains("message_board")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_FALSE(Dialogs::programEnded());
  EXPECT_EQ(db_->scalar("select message from message_board").toString(), "kept");
}
