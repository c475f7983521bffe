#pragma once
// A signed-in institution database with the main window open and this
// folder's windows and commands registered.
#include <QApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"
#include "support/plain_windows.h"
#include "transfers/register_windows.h"

// Readable values in failure messages.
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (const QString& s : l) *os << '"' << s.toStdString() << "\" ";
  *os << '}';
}

namespace zemra::test {

class TransfersMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    dialogs::Dialogs::useScripted();
    dialogs::Dialogs::reset();
    db_ = std::make_unique<TestDatabase>();
    db_->signInSession();
    transfers::registerScholarshipWindows();
    main_ = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  }
  void TearDown() override {
    if (!db_) return;
    test::closeTheProgram();
    db_.reset();
    dialogs::Dialogs::reset();
  }
  // The texts of the message boxes shown (input prompts left out).
  static QStringList messages() {
    QStringList out;
    for (const dialogs::Shown& s : dialogs::Dialogs::shown())
      if (s.kind == "message") out << s.text;
    return out;
  }

  std::unique_ptr<TestDatabase> db_;
  shell::MainWindow* main_ = nullptr;
};

}  // namespace zemra::test
