// The window "Verify - 1" itself: its place and controls, the range defaults
// of every activation, upper-casing, the range copy on leaving a box and the
// F1 lookup of the code boxes.
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "shell/lookup_window.h"
#include "verify_one_fixture.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// Fixture adding an F1 helper that drives the modal lookup list, and a reader for the codes that
// list shows.
class VerifyOneWindowTest : public test::VerifyOneTest {
 protected:
  // Presses F1 in a box and acts on the lookup list while it is open; false
  // when no list opened.
  bool pressF1(int index, std::function<void(QListWidget*)> act) {
    bool opened = false;
    // The timer is bound to this local object. If no modal list has opened by the time pressF1
    // returns, destroying the object cancels the callback so it never touches the finished locals.
    QObject guard;
    // keyClick blocks while the lookup window runs modally, so this zero-delay callback runs
    // inside that window's event loop and finds it as the active modal widget.
    QTimer::singleShot(0, &guard, [&] {
      auto* w = qobject_cast<shell::LookupWindow*>(QApplication::activeModalWidget());
      if (!w) return;
      opened = true;
      act(w->findChild<QListWidget*>("dataList1"));
      // Rejects the window if the action left it open, so the modal loop ends and keyClick
      // returns.
      if (w->isVisible()) w->reject();
    });
    box(index)->setFocus();
    QTest::keyClick(box(index), Qt::Key_F1);
    return opened;
  }
  static QStringList codes(QListWidget* list) {
    QStringList out;
    // entryCode reduces each list line to its code, so checks compare codes and not display text.
    for (int i = 0; i < list->count(); ++i) out << shell::entryCode(list->item(i)->text());
    return out;
  }
};

TEST_F(VerifyOneWindowTest, OpensCentredWithItsFramesBoxesAndHiddenRepairs) {
  EXPECT_EQ(win_->windowTitle(), "Verify - 1");
  auto* sub = qobject_cast<QMdiSubWindow*>(win_->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes make the window fixed-size.
  EXPECT_EQ(win_->minimumSize(), win_->maximumSize());
  const QSize inner = main_->mdiArea()->viewport()->size();
  // The subwindow sits centred in the MDI viewport, clamped to 0 on a side where it is larger than
  // the viewport.
  EXPECT_EQ(sub->pos(), QPoint(std::max(0, (inner.width() - sub->width()) / 2),
                               std::max(0, (inner.height() - sub->height()) / 2)));
  EXPECT_EQ(win_->font().family(), "Calibri");

  const std::pair<const char*, const char*> frames[] = {{"Frame1", "&Verify"},
                                                        {"Frame2", "Create / &Reset Password"},
                                                        {"Frame3", "&Change Tagged College"},
                                                        {"Frame4", "&Add"},
                                                        {"Frame5", "Change Tagged college in group"}};
  for (auto [name, caption] : frames) EXPECT_EQ(get<QGroupBox>(name)->title(), caption) << name;

  // Expected maxLength of boxes 0 to 29, in index order.
  const int maxLength[30] = {5, 1, 20, 20, 4, 4, 8, 8, 4, 4, 5, 5, 5, 8, 4,
                             8, 8, 1, 5, 8, 8, 20, 20, 20, 20, 20, 20, 8, 4, 8};
  for (int i = 0; i < 30; ++i) EXPECT_EQ(box(i)->maxLength(), maxLength[i]) << "text(" << i << ")";
  EXPECT_FALSE(box(14)->isEnabled());
  EXPECT_FALSE(box(18)->isEnabled());
  // The four boxes of other frames carry the same "From College Code" tooltip as box 4.
  for (int i : {4, 21, 22, 23, 24}) EXPECT_EQ(box(i)->toolTip(), "From College Code") << i;

  // Both lists open with nothing selected even though they hold items.
  EXPECT_EQ(cmb(0)->currentIndex(), -1);
  EXPECT_EQ(cmb(1)->currentIndex(), -1);
  EXPECT_EQ(cmb(0)->count(), 6);
  EXPECT_EQ(cmb(1)->count(), 4);
  EXPECT_EQ(cmb(1)->itemText(3), "Theory Marks");
  EXPECT_EQ(chk(0)->text(), "&Reset admin Password");
  EXPECT_EQ(chk(1)->text(), "&Pr.");
  EXPECT_FALSE(get<QPushButton>("cmddegsel")->isVisible());
  EXPECT_FALSE(get<QPushButton>("cmdupdiapr")->isVisible());
  EXPECT_TRUE(get<QPushButton>("cmdverify")->isVisible());

  // Running the window's command again leaves win_ as the window registered under FRMVERIFY.
  main_->runCommand("N21");
  EXPECT_EQ(shell::WindowRegistry::instance().window("FRMVERIFY"), win_);
}

// Boxes 2, 6 and 25 default to "0", and 3, 7 and 26 default to "Z". Switching to another child
// window and back restores all six even after they were overwritten. Box 27 keeps the typed value.
TEST_F(VerifyOneWindowTest, EveryActivationResetsTheSixRangeBoxes) {
  EXPECT_EQ(box(2)->text(), "0");
  EXPECT_EQ(box(3)->text(), "Z");
  for (int i : {2, 3, 6, 7, 25, 26, 27}) set(i, "12345678");
  main_->runCommand("N23");  // another child window becomes active
  main_->runCommand("N21");
  const std::pair<int, const char*> expected[] = {{2, "0"}, {3, "Z"}, {6, "0"}, {7, "Z"}, {25, "0"}, {26, "Z"}};
  for (auto [i, v] : expected) EXPECT_EQ(box(i)->text(), v) << i;
  EXPECT_EQ(box(27)->text(), "12345678");  // not a range box with a default
}

TEST_F(VerifyOneWindowTest, TypingUpperCasesExceptTheKeyBoxes) {
  // Types through real key events so that any upper-casing done on input takes part.
  for (int i : {0, 5, 16, 22, 24}) {
    box(i)->clear();
    box(i)->setFocus();
    QTest::keyClicks(box(i), "ab");
  }
  EXPECT_EQ(box(0)->text(), "AB");
  EXPECT_EQ(box(5)->text(), "AB");
  EXPECT_EQ(box(16)->text(), "AB");
  // Boxes 22 and 24 keep lower case.
  EXPECT_EQ(box(22)->text(), "ab");
  EXPECT_EQ(box(24)->text(), "ab");
}

// Leaving a from box copies its text into the paired to box unless the text is exactly "0". In
// that case the to box keeps "Z", while "00" is copied as typed. Typing 12345678 in box 25 leaves
// box 26 at Z.
TEST_F(VerifyOneWindowTest, LeavingAFromBoxCopiesAnythingButZero) {
  struct Case {
    int from, to;
    QString typed, expectedTo;
  } cases[] = {
      {2, 3, "0", "Z"},         {2, 3, "12345678", "12345678"}, {6, 7, "0", "Z"},
      {6, 7, "ENG1", "ENG1"},   {25, 26, "12345678", "Z"},      {2, 3, "00", "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + " in text(" + std::to_string(c.from) + ")");
    // Restores the defaults before each case, so one case's copy does not carry into the next.
    win_->applyRangeDefaults();
    box(c.from)->setFocus();
    box(c.from)->setText(c.typed);
    // Moving focus to box 1 is what makes the from box's leave take effect.
    box(1)->setFocus();
    EXPECT_EQ(box(c.to)->text(), c.expectedTo);
  }
}

TEST_F(VerifyOneWindowTest, FocusSelectsTheWholeText) {
  set(0, "BA");
  box(0)->setFocus();
  // Lets pending events from the focus change run before the selection is read.
  QApplication::processEvents();
  EXPECT_EQ(box(0)->selectedText(), "BA");
}

TEST_F(VerifyOneWindowTest, F1ListsCodesForTheBoxAndPutsTheChoiceIntoIt) {
  db_->exec(
      "insert into degree (fdegree, fexamno, fdescpn) values ('BA', 'A', 'Bachelor of Arts'),"
      " ('BSC', 'A', 'Bachelor of Science');"
      "insert into college (fcollcode, fcollname) values ('C001', 'First College');"
      "insert into subject (fdegree, fexamno, fsubcode, fssubcode, fsubname, fssubname, fcsubcode) values"
      " ('BA', 'A', 'A01', '1', 'English', 'Paper I', 'ENG1'), ('BSC', 'A', 'A01', '1', 'Physics', 'I', 'PHY1')");
  // Degree box: the degrees, chosen with Enter.
  QStringList listed;
  // The degree list is BA then BSC, so row 1 plus Return puts BSC into the box.
  ASSERT_TRUE(pressF1(0, [&](QListWidget* l) {
    listed = codes(l);
    l->setCurrentRow(1);
    QTest::keyClick(l, Qt::Key_Return);
  }));
  EXPECT_EQ(listed, QStringList({"BA", "BSC"}));
  EXPECT_EQ(box(0)->text(), "BSC");

  // College boxes of every frame list colleges.
  for (int i : {4, 5, 8, 9}) {
    listed.clear();
    ASSERT_TRUE(pressF1(i, [&](QListWidget* l) {
      listed = codes(l);
      QTest::keyClick(l, Qt::Key_Return);
    })) << i;
    EXPECT_EQ(listed, QStringList({"C001"})) << i;
    EXPECT_EQ(box(i)->text(), "C001") << i;
  }

  // Subject boxes list the subjects of the "&Add" frame's degree; with that
  // box empty the list is empty.
  listed = {"x"};
  // With box 18 empty, box 13's list is empty, and Return with nothing listed leaves the box
  // empty.
  ASSERT_TRUE(pressF1(13, [&](QListWidget* l) {
    listed = codes(l);
    QTest::keyClick(l, Qt::Key_Return);
  }));
  EXPECT_TRUE(listed.isEmpty());
  EXPECT_EQ(box(13)->text(), "");
  set(18, "BA");
  // Once box 18 holds BA, box 6 lists that degree's fcsubcode ENG1 and not BSC's PHY1.
  ASSERT_TRUE(pressF1(6, [&](QListWidget* l) {
    listed = codes(l);
    QTest::keyClick(l, Qt::Key_Return);
  }));
  EXPECT_EQ(listed, QStringList({"ENG1"}));
  EXPECT_EQ(box(6)->text(), "ENG1");

  // Esc empties the box.
  set(7, "ZZ");
  // Esc closes the list and clears the box's earlier value.
  ASSERT_TRUE(pressF1(7, [&](QListWidget* l) { QTest::keyClick(l, Qt::Key_Escape); }));
  EXPECT_EQ(box(7)->text(), "");
}

TEST_F(VerifyOneWindowTest, F1InABoxWithoutAListSaysTableNotFoundAndEmptiesIt) {
  Dialogs::reset();
  set(1, "A");
  // Box 1 has no lookup, so no modal list opens. Instead it shows "Table not found." and clears
  // the box.
  EXPECT_FALSE(pressF1(1, [](QListWidget*) {}));
  EXPECT_EQ(Dialogs::shownTexts(), QStringList({"Table not found."}));
  EXPECT_EQ(box(1)->text(), "");
}

}  // namespace
