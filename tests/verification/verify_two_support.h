#pragma once
// The Verify - 2 window opened from the main window's menu on a fresh
// institution database, with helpers to type into its boxes, click its
// buttons and read the messages it shows.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

namespace zemra::test {

class VerifyTwoFixture : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "K9X1";

  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<TestDatabase>();
    db_->signInSession("999", "ADMIN", "admin");
    shell::session().user.userKey = kKey;
    dialogs::Dialogs::reset();
  }
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    db_.reset();
    dialogs::Dialogs::reset();
  }

  // "Verification - &2" of the main window's menu.
  QWidget* open() {
    verification::registerVerifyTwoWindows();
    shell::MainWindow* main = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main);
    EXPECT_TRUE(QTest::qWaitForWindowActive(main));
    main->runCommand("N22");
    win_ = shell::WindowRegistry::instance().window("FRMVERIFY2");
    EXPECT_NE(win_, nullptr);
    return win_;
  }
  template <class T>
  T* get(const QString& name) const {
    T* w = win_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* text(int i) const { return get<QLineEdit>(QString("text(%1)").arg(i)); }
  QCheckBox* chk(int i) const { return get<QCheckBox>(QString("chk(%1)").arg(i)); }
  QString label(const char* name) const { return get<QLabel>(name)->text(); }

  // Replaces the box's text by typing it.
  void type(int box, const QString& typed) {
    QLineEdit* b = text(box);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, typed);
  }
  // Types into several boxes: {box, text}.
  void fill(std::initializer_list<std::pair<int, const char*>> boxes) {
    for (auto [b, t] : boxes) type(b, QString::fromUtf8(t));
  }
  void click(const QString& button) {
    QPushButton* b = get<QPushButton>(button);
    if (b) b->click();
    QApplication::processEvents();
  }
  // Messages shown since the last call.
  QStringList shown() {
    const QStringList all = dialogs::Dialogs::shownTexts();
    const QStringList fresh = all.mid(seen_);
    seen_ = all.size();
    return fresh;
  }
  dialogs::Icon lastIcon() const { return dialogs::Dialogs::shown().back().icon; }
  void answer(dialogs::Answer a) { dialogs::Dialogs::queueAnswer(a); }
  std::vector<QStringList> rows(const QString& sql) const { return db_->rows(sql); }
  QString scalar(const QString& sql) const { return db_->scalar(sql).toString(); }

  std::unique_ptr<TestDatabase> db_;
  QWidget* win_ = nullptr;
  int seen_ = 0;
};

}  // namespace zemra::test
