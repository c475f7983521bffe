#pragma once
// Fixture of the before-exam correction windows: a test database with a
// signed-in user, the main window with the registration windows, the web
// tables of online applications that the correction grid reads, and a few
// helpers to drive the windows by their control names.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "platform/dialogs/dialogs.h"
#include "registration/register_windows.h"
#include "shell/main_window.h"
#include "shell/register_windows.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"

// Readable texts in the tests' failure reports.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zemra::test {

class CorrectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<TestDatabase>();
    // The online application summaries belong to the portal's application
    // tables; only the columns the correction grid reads are needed here.
    db_->exec(
        "create table if not exists appcandsum (appno varchar(20) not null, fdegree varchar(15),"
        " fregno varchar(20), fexamno varchar(1), fdate date, fpaymentype varchar(20),"
        " fpaymentstatus varchar(20), unique key (appno));\n"
        "alter table appcandsum add column if not exists fdate date,"
        " add column if not exists fpaymentype varchar(20),"
        " add column if not exists fpaymentstatus varchar(20);");
    db_->exec("insert into control(fstudid) values ('00000010')");
    db_->signInSession("999", "ADMIN", "admin");
    shell::session().user.userKey = "K9X1";
    dialogs::Dialogs::useScripted();
    dialogs::Dialogs::reset();
    shell::registerWindows();
    registration::registerWindows();
  }
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    db_.reset();
    dialogs::Dialogs::reset();
  }

  // Opens a window the way the main window's menu does.
  QWidget* openByMenu(const QString& entry, const QString& name) {
    shell::MainWindow::showMain()->runCommand(entry);
    return shell::WindowRegistry::instance().window(name);
  }
  static QLineEdit* box(QWidget* w, int i) {
    return w->findChild<QLineEdit*>(QString("text(%1)").arg(i));
  }
  static void click(QWidget* w, const QString& button) {
    auto* b = w->findChild<QAbstractButton*>(button);
    ASSERT_NE(b, nullptr) << button.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Texts of the rows of a query, fields joined by "|".
  QStringList table(const QString& sql) const {
    QStringList out;
    for (const QStringList& r : db_->rows(sql)) out << r.join('|');
    return out;
  }
  static QStringList shown() { return dialogs::Dialogs::shownTexts(); }

  std::unique_ptr<TestDatabase> db_;
};

}  // namespace zemra::test
