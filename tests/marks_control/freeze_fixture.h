#pragma once
// A signed-in institution database with the main window open, for the tests
// of the freeze window, the pending lists and the spreadsheet reports.
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "marks_control/register_windows.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"
#include "support/plain_windows.h"
#include "support/viewer_record.h"

namespace zemra::test {

class MainWindowDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    dialogs::Dialogs::reset();
    db_ = std::make_unique<TestDatabase>();
    db_->signInSession();
    marks_control::registerFreezeWindows();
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

  // Opens a window by its menu entry and returns it.
  QWidget* open(const char* entry, const char* name) {
    main_->runCommand(QString::fromLatin1(entry));
    return shell::WindowRegistry::instance().window(QString::fromLatin1(name));
  }
  template <class T>
  T* get(QWidget* win, const QString& name) const {
    T* w = win->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* box(QWidget* win, int i) const { return get<QLineEdit>(win, QString("text(%1)").arg(i)); }
  // Clicks into a box and replaces its text by typing.
  void typeInto(QWidget* win, int i, const QString& typed) {
    QLineEdit* b = box(win, i);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, typed);
  }
  // Points the installation's spreadsheet viewer at a script that records
  // its arguments; returns the file it writes.
  QString useRecordingViewer() {
    return zemra::test::recordViewerCalls(db_->programFolder());
  }
  // The files the viewer was given, in order.
  static QStringList viewed(const QString& record) {
    return zemra::test::viewerCalls(record);
  }
  // The texts of the message boxes shown (input prompts left out).
  static QStringList messages() {
    QStringList out;
    for (const auto& d : dialogs::Dialogs::shown())
      if (d.kind == "message") out << d.text;
    return out;
  }
  std::vector<QStringList> logRows() const {
    return db_->rows("select fusername, flog1, flog2, ftype from userlog order by flog1");
  }

  std::unique_ptr<TestDatabase> db_;
  shell::MainWindow* main_ = nullptr;
};

}  // namespace zemra::test
