// The first-semester import window driven as the operator drives it from the
// main window's menu: its controls, the activation ranges, the boxes' keys and
// leave fills, and an import through "&Import" with its progress and message.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest/QTest>

#include "download/office_students_window.h"
#include "download/register_windows.h"
#include "office_students_fixture.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "support/plain_windows.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

class OfficeStudentsWindowTest : public test::OfficeStudentsFixture {
 protected:
  void SetUp() override {
    test::OfficeStudentsFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    download::registerOfficeStudentWindows();
    test::registerPlainWindowsForTheRest();  // the other windows the tests bring to the front
    main_ = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    open();
  }
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    test::OfficeStudentsFixture::TearDown();
  }
  // "&Download Student Data (First Sem / Year)" of the "&Before Exam" menu.
  void open() {
    main_->runCommand("N1A");
    win_ = dynamic_cast<download::OfficeStudentsWindow*>(shell::WindowRegistry::instance().window("IMPSTUDDATA"));
    ASSERT_NE(win_, nullptr);
  }
  template <class T>
  T* get(const QString& name) const {
    T* w = win_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* text(int i) const { return get<QLineEdit>(QString("text(%1)").arg(i)); }
  void typeInto(int box, const QString& typed) {
    QLineEdit* b = text(box);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, typed);
  }
  QWidget* focused() const { return QApplication::focusWidget(); }

  shell::MainWindow* main_ = nullptr;
  download::OfficeStudentsWindow* win_ = nullptr;
};

TEST_F(OfficeStudentsWindowTest, OpensAsAFixedChildWithItsControls) {
  EXPECT_EQ(win_->windowTitle(), "Import Student Data (First Sem / Year) . . .");
  auto* sub = qobject_cast<QMdiSubWindow*>(win_->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(win_->minimumSize(), win_->maximumSize());
  const QSize inner = main_->mdiArea()->viewport()->size();
  EXPECT_EQ(sub->pos(), QPoint(std::max(0, (inner.width() - sub->width()) / 2),
                               std::max(0, (inner.height() - sub->height()) / 2)));

  const int maxLength[8] = {5, 1, 20, 20, 4, 32767, 8, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(text(i)->maxLength(), maxLength[i]) << i;
  EXPECT_EQ(get<QPushButton>("cmdupdate")->text(), "&Import");
  EXPECT_NE(get<QStatusBar>("StatusBar1"), nullptr);
  QStringList labels;
  for (QLabel* l : win_->findChildren<QLabel*>())
    if (!l->text().isEmpty()) labels << l->text();
  for (const char* caption : {"Download Path", "Degree", "Exam", "College Range", "Reg. No. Range", "Aca. Year"})
    EXPECT_TRUE(labels.contains(caption)) << caption;

  // Each activation sets the ranges back, overwriting what was typed.
  EXPECT_EQ(text(6)->text(), "0");
  EXPECT_EQ(text(7)->text(), "ZZZZ");
  EXPECT_EQ(text(2)->text(), "0");
  EXPECT_EQ(text(3)->text(), "ZZZZZZZZ");
  typeInto(0, "bca");
  text(7)->setText("C09");
  text(3)->setText("R5");
  // Another window of the menu comes to the front, then this one again.
  main_->runCommand("N12");
  ASSERT_NE(main_->mdiArea()->activeSubWindow(), sub);
  open();
  ASSERT_EQ(main_->mdiArea()->activeSubWindow(), sub);
  EXPECT_EQ(text(7)->text(), "ZZZZ");
  EXPECT_EQ(text(3)->text(), "ZZZZZZZZ");
  EXPECT_EQ(text(0)->text(), "BCA");
}

TEST_F(OfficeStudentsWindowTest, BoxesDropSpacesUpperCaseAndWalkWithEnterAndUp) {
  typeInto(0, "b c a");
  EXPECT_EQ(text(0)->text(), "BCA");

  // A box that gets the focus selects its whole text.
  text(6)->setText("C01");
  text(6)->deselect();
  QTest::keyClick(text(0), Qt::Key_Return);  // Degree -> Exam
  QTest::keyClick(text(1), Qt::Key_Return);  // Exam -> From college
  QApplication::processEvents();
  EXPECT_EQ(focused(), text(6));
  EXPECT_EQ(text(6)->selectedText(), "C01");

  // Enter walks the window's order and ends on the Import button.
  const int chain[] = {5, 0, 1, 6, 7, 2, 3, 4};
  text(5)->setFocus();
  for (int i = 1; i < 8; ++i) {
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), text(chain[i])) << "after box " << chain[i - 1];
  }
  QTest::keyClick(focused(), Qt::Key_Return);
  EXPECT_EQ(focused(), get<QPushButton>("cmdupdate"));

  // Up walks back from Aca. Year to Degree and stops there.
  text(4)->setFocus();
  for (int i = 6; i >= 1; --i) {
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused(), text(chain[i])) << "back to box " << chain[i];
  }
  QTest::keyClick(focused(), Qt::Key_Up);
  EXPECT_EQ(focused(), text(0)) << "Up does nothing in Degree";
  text(5)->setFocus();
  QTest::keyClick(focused(), Qt::Key_Up);
  EXPECT_EQ(focused(), text(5)) << "Up does nothing in Download Path";
}

TEST_F(OfficeStudentsWindowTest, LeavingTheFromBoxesFillsTheirPartners) {
  struct Case {
    int from, to;
    const char* before;
    const char* typed;
    const char* after;
  } cases[] = {
      {6, 7, "C05", "C01", "C01"},          {6, 7, "C05", "0", "ZZZZ"},
      {2, 3, "R9", "R1", "R9"},             {2, 3, "", "R1", "R1"},
      {2, 3, "R9", "0", "ZZZZZZZZ"},
  };
  for (const Case& c : cases) {
    text(c.to)->setText(c.before);
    typeInto(c.from, c.typed);
    QTest::keyClick(text(c.from), Qt::Key_Tab);
    EXPECT_EQ(text(c.to)->text(), c.after) << c.from << " typed " << c.typed << " over " << c.before;
  }
}

TEST_F(OfficeStudentsWindowTest, ImportRunsFromTheButtonAndShowsItsProgress) {
  addStudent("r1001", "c01");
  addSubject("r1001", "A", "a101");
  typeInto(0, "bca");
  typeInto(1, "a");
  typeInto(4, "2024");
  text(5)->setText(office_.path());

  // A missing Aca. Year first: message and focus on the box.
  text(4)->clear();
  QTest::mouseClick(get<QPushButton>("cmdupdate"), Qt::LeftButton);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Academic year should be entered"});
  EXPECT_EQ(focused(), text(4));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  Dialogs::reset();
  typeInto(4, "2024");
  QTest::mouseClick(get<QPushButton>("cmdupdate"), Qt::LeftButton);
  EXPECT_EQ(Dialogs::shownTexts(),
            QStringList{"Import Successful\r\n\r\nStudent Data : 2\r\n\r\nResult Data : 1\r\n\r\nOptions Data : 1"});
  EXPECT_EQ(get<QLabel>("Panel1")->text(), "Updating Student Details ...r1001, 0, 0, 0");
  EXPECT_EQ(focused(), text(5));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(officeRows(office_.path(), "select fregno, fsubcode from options"), QStringList{"R1001|A101"});
}

}  // namespace
