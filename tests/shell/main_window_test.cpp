// The main window: its menu, the institution switches of the post-graduate
// entries, one instance per window, the display's tag and closing.
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"

using namespace zemra;
using dialogs::Dialogs;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dialogs::reset();
    shell::session().reset();
    shell::session().profile.dbUser = "admin";
    shell::session().user.userName = "ADMIN";
    main_ = shell::MainWindow::showMain();
  }
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    Dialogs::reset();
  }
  // Windows opened by one menu entry.
  QStringList opened(const QString& code, const QString& entry) {
    shell::WindowRegistry::instance().closeAll();
    shell::session().profile.instCode = code;
    main_->runCommand(entry);
    QStringList names;
    for (QMdiSubWindow* s : main_->mdiArea()->subWindowList()) names << s->widget()->objectName();
    if (QWidget* d = shell::WindowRegistry::instance().window("frmdisplay1")) names << d->objectName();
    return names;
  }
  shell::MainWindow* main_;
};

TEST_F(MainWindowTest, MenuHasEveryEntryInOrder) {
  QStringList tops;
  for (QAction* a : main_->menuBar()->actions()) tops << a->text();
  EXPECT_EQ(tops, (QStringList{"&Export / Import", "&Verification", "&Photos", "&Before Exam",
                               "&During Exam", "P&G Admission", "&Utilities"}));
  auto* before = main_->menuBar()->findChild<QMenu*>("N5");
  ASSERT_NE(before, nullptr);
  QStringList names;
  for (QAction* a : before->actions()) names << a->objectName();
  EXPECT_EQ(names, (QStringList{"N51", "N51sep", "N52", "N52sep", "N53", "N53sep", "N54", "N54sep",
                                "N55", "N55sep", "N56", "N56sep", "N57", "N59sep", "N59", "N57sep",
                                "N58", "N18sep", "N1A"}));
  auto* n3b = main_->findChild<QAction*>("N3B");
  ASSERT_NE(n3b, nullptr);
  EXPECT_EQ(n3b->text(), "Studentwise IA Marks List (XELQUD Format) ");
  EXPECT_EQ(main_->windowTitle(), "Quorin Utility  . . .");
}

TEST_F(MainWindowTest, InstitutionSwitchesOfPostGraduateEntries) {
  struct Case {
    const char* code;
    const char* entry;
    QStringList windows;
  } cases[] = {
      {"026", "N61", {"PGAUPDCUMMARKS"}},    {"001", "N61", {"PGAUPDCUMMARKSWIN"}},
      {"023", "N61", {"PGAUPDCUMMARKSWIN"}}, {"048", "N61", {"PGAUPDCUMMARKSWIN"}},
      {"042", "N61", {}},                    {"026", "N62", {"PGAGENMERIT"}},
      {"001", "N62", {}},                    {"026", "N63", {"PGASEATALLOT"}},
      {"048", "N63", {"PGASEATALLOTWQX"}},   {"042", "N63", {"PGASEATALLOTQVH"}},
      {"001", "N63", {}},                    {"048", "N64", {"PGCANDLIST"}},
      {"023", "N64", {"PGCANDLIST"}},        {"042", "N64", {"PGCANDLIST"}},
      {"001", "N64", {}},                    {"048", "N66", {"PGCANDLISTCOLL"}},
      {"042", "N66", {}},                    {"042", "N67", {"PGCANDLISTOR"}},
      {"048", "N67", {"PGCANDLISTOR"}},      {"001", "N67", {}},
      {"001", "N65", {"PGSEATALLOTLIST"}},   {"999", "N65", {"PGSEATALLOTLIST"}},
      {"001", "N24", {}},                    {"001", "N55", {}},
      {"001", "N11", {"FRMEXP"}},            {"001", "N68", {"frmdisplay1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.entry);
    EXPECT_EQ(opened(c.code, c.entry), c.windows);
  }
}

TEST_F(MainWindowTest, RunQueryOnlyForTheAdminAccount) {
  shell::session().profile.dbUser = "tarnova3_vemo";
  main_->runCommand("N3A");
  EXPECT_EQ(shell::WindowRegistry::instance().window("runquery"), nullptr);
  main_->runCommand("N39");
  EXPECT_NE(shell::WindowRegistry::instance().window("addfield"), nullptr);
  shell::session().profile.dbUser = "Admin";
  main_->runCommand("N3A");
  EXPECT_NE(shell::WindowRegistry::instance().window("runquery"), nullptr);
}

TEST_F(MainWindowTest, OneInstancePerWindowWithItsCaption) {
  main_->runCommand("N11");
  QWidget* first = shell::WindowRegistry::instance().window("FRMEXP");
  main_->runCommand("N12");
  main_->runCommand("N11");
  EXPECT_EQ(shell::WindowRegistry::instance().window("FRMEXP"), first);
  EXPECT_EQ(main_->mdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(main_->mdiArea()->activeSubWindow()->widget(), first);
  EXPECT_EQ(shell::WindowRegistry::instance().window("FRMIMP")->windowTitle(), "Import Utility . . .");
}

TEST_F(MainWindowTest, DisplayTagFollowsTheEntry) {
  main_->runCommand("N68");
  QWidget* d = shell::WindowRegistry::instance().window("frmdisplay1");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->property("tag").toString(), "");
  EXPECT_TRUE(d->isMaximized());
  EXPECT_EQ(d->parentWidget(), nullptr);
  main_->runCommand("N69");
  EXPECT_EQ(shell::WindowRegistry::instance().window("frmdisplay1"), d);
  EXPECT_EQ(d->property("tag").toString(), "OU");
}

TEST_F(MainWindowTest, ClosingAsksAndNoKeepsItOpen) {
  Dialogs::queueAnswer(dialogs::Answer::No);
  main_->close();
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Are you sure ?");
  EXPECT_EQ(Dialogs::shown()[0].title, "Exiting ...");
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(main_->isVisible());
  EXPECT_FALSE(Dialogs::programEnded());
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  main_->runCommand("N11");
  main_->close();
  EXPECT_TRUE(Dialogs::programEnded());
}

TEST_F(MainWindowTest, StatusPanelsTakeHalfTheWidth) {
  main_->showNormal();
  main_->resize(800, 600);
  QCoreApplication::processEvents();
  const int w = main_->width();
  main_->setPanelText(2, "working");
  EXPECT_EQ(main_->findChild<QWidget*>("Panel1")->width(), w / 2);
  EXPECT_EQ(main_->panelText(2), "working");
}
