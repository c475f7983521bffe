// The program's menu as a user meets it: with every feature's windows
// registered, each entry of the main window's menu and each key of its
// dispatchers is chosen for each institution code, and the window it shows
// must be the program's own window of that name, with its caption and its
// controls (no empty window stands in for one that is not built).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

#include "download/register_windows.h"
#include "export/register_windows.h"
#include "marks_control/register_windows.h"
#include "pg_admission/register_windows.h"
#include "platform/dialogs/dialogs.h"
#include "registration/register_windows.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/register_windows.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"
#include "support/plain_windows.h"
#include "transfers/register_windows.h"
#include "verification/register_windows.h"

using namespace zemra;

namespace {

// Entries that run work of the main window itself rather than open a window.
const QStringList kOperations = {"N58", "N71", "N72", "N37", "N38", "N3B"};
const QStringList kCodes = {"001", "023", "026", "042", "048", "999"};

class MenuWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    dialogs::Dialogs::reset();
    db_ = std::make_unique<test::TestDatabase>();
    db_->signInSession();
    shell::session().profile.dbUser = "admin";
    shell::registerWindows();
    exporting::registerWindows();
    download::registerWindows();
    registration::registerWindows();
    verification::registerWindows();
    marks_control::registerWindows();
    transfers::registerWindows();
    pg_admission::registerWindows();
    main_ = shell::MainWindow::showMain();
  }
  void TearDown() override {
    if (!db_) return;
    test::closeTheProgram();
    db_.reset();
    dialogs::Dialogs::reset();
  }

  // The windows open now, by name.
  static QStringList openWindows() {
    QStringList names;
    for (const QString& name : shell::WindowRegistry::knownWindowNames())
      if (QWidget* w = shell::WindowRegistry::instance().window(name); w && w->isVisible()) names << name;
    return names;
  }

  // The window of that name is the program's own: its class, its caption and
  // controls the operator works with.
  static void expectBuilt(const QString& name, const std::string& trace) {
    QWidget* w = shell::WindowRegistry::instance().window(name);
    ASSERT_NE(w, nullptr) << trace;
    EXPECT_TRUE(typeid(*w) != typeid(QWidget)) << trace << ": a plain widget stands in for " << name.toStdString();
    EXPECT_EQ(w->objectName(), name) << trace;
    EXPECT_EQ(w->windowTitle(), shell::WindowRegistry::captionOf(name)) << trace;
    const int controls = int(w->findChildren<QAbstractButton*>().size() + w->findChildren<QLineEdit*>().size() +
                             w->findChildren<QComboBox*>().size() + w->findChildren<QAbstractItemView*>().size() +
                             w->findChildren<QTextEdit*>().size());
    EXPECT_GT(controls, 0) << trace << ": " << name.toStdString() << " has no controls";
  }

  std::unique_ptr<test::TestDatabase> db_;
  shell::MainWindow* main_ = nullptr;
};

TEST_F(MenuWindowsTest, EveryWindowTheMenuNamesIsRegistered) {
  for (const QString& name : shell::WindowRegistry::knownWindowNames())
    EXPECT_TRUE(shell::WindowRegistry::instance().hasWindow(name)) << name.toStdString();
}

TEST_F(MenuWindowsTest, EveryMenuEntryShowsABuiltWindowForEveryInstitution) {
  QStringList entries;
  for (QAction* a : main_->menuBar()->actions())
    if (a->menu())
      for (QAction* e : a->menu()->actions())
        if (!e->isSeparator() && !kOperations.contains(e->objectName())) entries << e->objectName();
  ASSERT_GT(entries.size(), 30);
  QSet<QString> shownSomewhere;
  for (const QString& code : kCodes) {
    shell::session().profile.instCode = code;
    for (const QString& entry : entries) {
      const std::string trace = code.toStdString() + " " + entry.toStdString();
      shell::WindowRegistry::instance().closeAll();
      main_->runCommand(entry);
      QCoreApplication::processEvents();
      const QStringList shown = openWindows();
      EXPECT_LE(shown.size(), 1) << trace;
      for (const QString& name : shown) {
        expectBuilt(name, trace);
        shownSomewhere.insert(name);
      }
    }
  }
  // The window that only a key opens is checked by the key test.
  for (const QString& name : shell::WindowRegistry::knownWindowNames())
    if (name != "FRMMISC")
      EXPECT_TRUE(shownSomewhere.contains(name)) << name.toStdString() << " is opened by no entry";
}

TEST_F(MenuWindowsTest, EveryKeyOfTheDispatchersShowsABuiltWindow) {
  const QStringList buttonKeys = {"Purge", "MsgBox", "Freeze", "PendList", "UserInfo"};
  const QStringList menuKeys = {"Export", "Import", "V1",  "V2",    "V3",    "V4",    "BE2",   "BE3",
                                "BE4",    "BE5",    "BE6", "PT1",   "PT2",   "AE1",   "AE2",   "PGA01",
                                "PGA02",  "PGA03",  "PGA04", "PGA05"};
  for (const QString& code : kCodes) {
    shell::session().profile.instCode = code;
    for (bool button : {true, false}) {
      for (const QString& key : button ? buttonKeys : menuKeys) {
        const std::string trace = code.toStdString() + " " + key.toStdString();
        shell::WindowRegistry::instance().closeAll();
        if (button)
          main_->OpenFormByButtonKey(key);
        else
          main_->OpenFormByMenuKey(key);
        QCoreApplication::processEvents();
        for (const QString& name : openWindows()) expectBuilt(name, trace);
      }
    }
  }
}

}  // namespace
