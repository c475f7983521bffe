/*
 * Gives each test the "Verify - 1" window opened on a fresh test database, and reads back what
 * that window showed. SetUp creates and signs in the database, registers the window, shows and
 * activates the main window, runs its menu command and fetches the window from the registry. The
 * helpers find widgets by object name or by the window's box index. Dialog texts are recorded
 * rather than shown; shown() returns them and clears the record, so each check sees only what came
 * after the previous one. TearDown undoes SetUp in reverse order, dropping the database last.
 */
#pragma once
// The window "Verify - 1" opened from the main window's menu on a fresh test
// database, with helpers to fill its boxes, press its buttons and read the
// dialogs shown.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"
#include "verification/register_windows.h"
#include "verification/verify_one_window.h"

// Readable texts in failure messages.
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// gtest uses these overloads when an assertion fails, so a list prints one quoted item per line
// instead of as raw bytes.
static inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << "{";
  for (const QString& s : l) *os << "\n  \"" << s.toStdString() << '"';
  *os << " }";
}

namespace zemra::test {

// Derived fixtures call this SetUp first and must check IsSkipped() and HasFatalFailure() before
// seeding, because the ASSERTs here only leave this function.
class VerifyOneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before anything touches a database, so a run without a server skips the test before db_
    // is created.
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<TestDatabase>();
    db_->signInSession();
    dialogs::Dialogs::reset();
    verification::registerVerifyOneWindows();
    main_ = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main_);
    // runCommand is issued only after this succeeds, so the command goes to an active main window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    main_->runCommand("N21");
    // qobject_cast yields null both when the registry has no such window and when it has another
    // type; either way the ASSERT ends the test.
    win_ = qobject_cast<verification::VerifyOneWindow*>(shell::WindowRegistry::instance().window("FRMVERIFY"));
    ASSERT_NE(win_, nullptr);
  }
  void TearDown() override {
    // Child windows are closed before the main window is deleted, and db_ is reset only after
    // every window that used it is gone.
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    dialogs::Dialogs::reset();
    db_.reset();
  }

  template <class T>
  T* get(const QString& name) const {
    // findChild searches all descendants by objectName; a missing widget is a non-fatal failure
    // that names it and returns null.
    T* w = win_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* box(int i) const { return win_->box(i); }
  void set(int i, const QString& value) const { box(i)->setText(value); }
  void click(const char* button) const { get<QPushButton>(button)->click(); }
  // Combo and check boxes carry indexed object names, e.g. cmb(1) looks up "CMB(1)".
  QComboBox* cmb(int i) const { return get<QComboBox>(QStringLiteral("CMB(%1)").arg(i)); }
  QCheckBox* chk(int i) const { return get<QCheckBox>(QStringLiteral("chk(%1)").arg(i)); }
  QString label(const char* name) const { return get<QLabel>(name)->text(); }
  // The texts shown since the last call, then forgotten.
  static QStringList shown() {
    const QStringList t = dialogs::Dialogs::shownTexts();
    dialogs::Dialogs::reset();
    return t;
  }
  static dialogs::Icon lastIcon() {
    // Reads the last dialog's icon without clearing the record; with nothing shown it gives None
    // rather than touching back() of an empty list.
    const auto& s = dialogs::Dialogs::shown();
    return s.empty() ? dialogs::Icon::None : s.back().icon;
  }
  QWidget* focused() const { return QApplication::focusWidget(); }

  // Null when the test was skipped before SetUp created it.
  std::unique_ptr<TestDatabase> db_;
  shell::MainWindow* main_ = nullptr;
  verification::VerifyOneWindow* win_ = nullptr;
};

}  // namespace zemra::test
