#pragma once
// The Close / Services window opened from the main window's menu, on a
// signed-in institution database with its backup database.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest/QTest>

#include "close_fixture.h"
#include "marks_control/close_services_window.h"
#include "marks_control/register_windows.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"

namespace zemra::test {

class CloseWindowTest : public CloseDbTest {
 protected:
  void SetUp() override {
    CloseDbTest::SetUp();
    if (IsSkipped()) return;
    marks_control::registerCloseWindows();
    main_ = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    main_->runCommand("N13");  // "&Purge Data"
    win_ = dynamic_cast<marks_control::CloseServicesWindow*>(shell::WindowRegistry::instance().window("FRMPURGE"));
    ASSERT_NE(win_, nullptr);
  }
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    CloseDbTest::TearDown();
  }

  template <class T>
  T* get(const QString& name) const {
    T* w = win_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* text(int i) const { return get<QLineEdit>(QString("text(%1)").arg(i)); }
  QCheckBox* chk(int i) const { return get<QCheckBox>(QString("chk(%1)").arg(i)); }
  QPushButton* button(const char* name) const { return get<QPushButton>(QString::fromLatin1(name)); }

  // Clicks into a box and replaces its text by typing.
  void typeInto(int box, const QString& typed) {
    QLineEdit* b = text(box);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, typed);
  }
  void tick(int index, bool on = true) { chk(index)->setChecked(on); }
  void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
  // The window's sub-window made active again, as when the operator comes back to it.
  void reactivate() {
    auto* sub = qobject_cast<QMdiSubWindow*>(win_->parentWidget());
    ASSERT_NE(sub, nullptr);
    main_->mdiArea()->setActiveSubWindow(nullptr);
    main_->mdiArea()->setActiveSubWindow(sub);
  }

  shell::MainWindow* main_ = nullptr;
  marks_control::CloseServicesWindow* win_ = nullptr;
};

}  // namespace zemra::test
