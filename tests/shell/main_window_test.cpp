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
#include "support/plain_windows.h"

using namespace zemra;
using dialogs::Dialogs;

class MainWindowTest : public ::testing::Test {
 protected:
  // No database is used. The session is reset to the "admin" database account and the ADMIN user
  // before the main window is shown.
  void SetUp() override {
    Dialogs::reset();
    shell::session().reset();
    shell::session().profile.dbUser = "admin";
    shell::session().user.userName = "ADMIN";
    // The feature folders are not linked into this program.
    test::registerPlainWindowsForTheRest();
    main_ = shell::MainWindow::showMain();
  }
  void TearDown() override {
    // Registry windows are closed before the main window is deleted, and the instance is cleared
    // for the next test.
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    Dialogs::reset();
  }
  // Windows opened by one menu entry.
  QStringList opened(const QString& code, const QString& entry) {
    // Closing everything first means the list holds only what this entry opened. frmdisplay1 is a
    // top-level window, not an MDI child, so it is looked up in the registry separately.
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
  // Separators carry names of their own. N59 and its separator come before N57sep, so the menu
  // order is not the numeric order.
  EXPECT_EQ(names, (QStringList{"N51", "N51sep", "N52", "N52sep", "N53", "N53sep", "N54", "N54sep",
                                "N55", "N55sep", "N56", "N56sep", "N57", "N59sep", "N59", "N57sep",
                                "N58", "N18sep", "N1A"}));
  auto* n3b = main_->findChild<QAction*>("N3B");
  ASSERT_NE(n3b, nullptr);
  // The caption ends in a blank.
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

TEST_F(MainWindowTest, KeyDispatchersOpenTheWindowOfTheirKey) {
  // The registry outlives the test: the operation counts into a static.
  static int teacherImports;
  teacherImports = 0;
  shell::WindowRegistry::instance().registerOperation("imp_teach", [] { ++teacherImports; });
  struct Case {
    bool button;
    const char* code;
    const char* key;
    QStringList windows;
  } cases[] = {
      {true, "001", "Purge", {"FRMPURGE"}},        {true, "001", "MsgBox", {"FRMMESSAGE"}},
      {true, "001", "Freeze", {"FRMFREEZE"}},      {true, "001", "PendList", {"FRMPENDLIST"}},
      {true, "001", "UserInfo", {"FRMPASS"}},      {true, "001", "DownloadPhoto", {}},
      {true, "001", "RenamePhoto", {}},            {true, "001", "Export", {}},
      {false, "001", "Export", {"FRMEXP"}},        {false, "001", "Import", {"FRMIMP"}},
      {false, "001", "V1", {"FRMVERIFY"}},         {false, "001", "V2", {"FRMVERIFY2"}},
      {false, "001", "V3", {"FRMVERIFY3"}},        {false, "001", "V4", {"FRMMISC"}},
      {false, "001", "BE1", {}},                   {false, "001", "BE2", {"FRMREGGEN"}},
      {false, "001", "BE3", {"FRMSTUDIDGEN"}},     {false, "001", "BE4", {"FRMUPDMAINSYS"}},
      {false, "001", "BE5", {"FRMQPINDENT"}},      {false, "001", "BE6", {"STUDSUB"}},
      {false, "001", "BE7", {}},                   {false, "001", "BE8", {}},
      {false, "001", "PT1", {"FRMDOWNLOAD"}},      {false, "001", "PT2", {"FRMRENAMEPHOTOS"}},
      {false, "001", "AE1", {"FRMUPDPC"}},         {false, "001", "AE2", {"SSPUPLOAD"}},
      {false, "026", "PGA01", {"PGAUPDCUMMARKS"}}, {false, "023", "PGA01", {"PGAUPDCUMMARKSWIN"}},
      {false, "048", "PGA01", {}},                 {false, "026", "PGA02", {"PGAGENMERIT"}},
      {false, "023", "PGA02", {}},                 {false, "026", "PGA03", {"PGASEATALLOT"}},
      {false, "048", "PGA03", {}},                 {false, "023", "PGA04", {"PGCANDLIST"}},
      {false, "048", "PGA04", {}},                 {false, "999", "PGA05", {"PGSEATALLOTLIST"}},
      {false, "001", "Purge", {}},                 {false, "001", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button ? "button " : "menu ") + c.code + " " + c.key);
    shell::WindowRegistry::instance().closeAll();
    shell::session().profile.instCode = c.code;
    if (c.button)
      main_->OpenFormByButtonKey(c.key);
    else
      main_->OpenFormByMenuKey(c.key);
    QStringList names;
    for (QMdiSubWindow* s : main_->mdiArea()->subWindowList()) names << s->widget()->objectName();
    EXPECT_EQ(names, c.windows);
  }
  // Of all the cases, only the menu key "BE7" ran the operation.
  EXPECT_EQ(teacherImports, 1);  // "BE7" runs the teacher import of the main window
}

TEST_F(MainWindowTest, RunQueryOnlyForTheAdminAccount) {
  // Run Query opens only for the admin account. The check ignores letter case, since both "admin"
  // from SetUp and "Admin" open it, while other accounts get nothing and Add Field still opens.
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
  // Choosing N11 again reuses and activates the existing FRMEXP, so only two children exist.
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
  // N68 and N69 share one display window. N68 leaves the tag empty and N69 sets "OU" on the same
  // window. The display is a maximized top-level window without a parent.
  EXPECT_EQ(d->property("tag").toString(), "");
  EXPECT_TRUE(d->isMaximized());
  EXPECT_EQ(d->parentWidget(), nullptr);
  main_->runCommand("N69");
  EXPECT_EQ(shell::WindowRegistry::instance().window("frmdisplay1"), d);
  EXPECT_EQ(d->property("tag").toString(), "OU");
}

TEST_F(MainWindowTest, ClosingAsksAndNoKeepsItOpen) {
  // The queued answer is consumed by the exit question. No keeps the window and the program
  // running.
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
  // Yes ends the program even with a child window open.
  main_->close();
  EXPECT_TRUE(Dialogs::programEnded());
}

TEST_F(MainWindowTest, StatusPanelsTakeHalfTheWidth) {
  main_->showNormal();
  main_->resize(800, 600);
  QCoreApplication::processEvents();
  const int w = main_->width();
  main_->setPanelText(2, "working");
  // Panel1 takes half the window's actual width, for example 400 of 800.
  EXPECT_EQ(main_->findChild<QWidget*>("Panel1")->width(), w / 2);
  EXPECT_EQ(main_->panelText(2), "working");
}

TEST_F(MainWindowTest, EveryEntryOpensItsWindowWithItsCaptionOnce) {
  struct Case {
    const char* entry;
    const char* window;
    const char* caption;
    shell::WindowKind kind;
  } cases[] = {
      {"N11", "FRMEXP", "Export Utility . . .", shell::WindowKind::Child},
      {"N12", "FRMIMP", "Import Utility . . .", shell::WindowKind::Child},
      {"N13", "FRMPURGE", "Close / Services . . .", shell::WindowKind::Child},
      {"N21", "FRMVERIFY", "Verify - 1", shell::WindowKind::Child},
      {"N22", "FRMVERIFY2", "Verify - 2", shell::WindowKind::Child},
      {"N23", "FRMVERIFY3", "Verify - 3", shell::WindowKind::Child},
      {"N41", "FRMDOWNLOAD", "Download Photos . . .", shell::WindowKind::Child},
      {"N42", "FRMRENAMEPHOTOS", "Rename Photos . . .", shell::WindowKind::Child},
      {"N51", "FRMREGRANGE", "Generate Reg. No.", shell::WindowKind::Child},
      {"N52", "FRMREGGEN", "Generate Reg. No.", shell::WindowKind::Child},
      {"N53", "FRMSTUDIDGEN", "Generate Student Id...", shell::WindowKind::Child},
      {"N54", "FRMUPDMAINSYS", "Update to Main System . . .", shell::WindowKind::Child},
      {"N56", "FRMQPINDENT", "QP Indent . . .", shell::WindowKind::Child},
      {"N57", "STUDSUB", "Student Subjects . . .", shell::WindowKind::Child},
      {"N59", "STUDSUBAPP", "Application Correction. . .", shell::WindowKind::Child},
      {"N1A", "IMPSTUDDATA", "Import Student Data (First Sem / Year) . . .", shell::WindowKind::Child},
      {"N65", "PGSEATALLOTLIST", "Candidate List . . .", shell::WindowKind::Child},
      {"N31", "FRMMESSAGE", "Message Board . . .", shell::WindowKind::Child},
      {"N32", "FRMFREEZE", "Freeze / Unfreeze Marks . . .", shell::WindowKind::Child},
      {"N33", "FRMPENDLIST", "Pending List . . .", shell::WindowKind::Child},
      {"N35", "FRMUPDPC", "Upload PC Files . . .", shell::WindowKind::Child},
      {"N36", "SSPUPLOAD", "SSP Marks Upload . . .", shell::WindowKind::Child},
      {"N34", "FRMPASS", "Change Password . . .", shell::WindowKind::Child},
      {"N39", "addfield", "Add Field in all databases . . .", shell::WindowKind::Modal},
      {"N3A", "runquery", "Run Query...", shell::WindowKind::Modal},
      {"N68", "frmdisplay1", "Seat Availability . . .", shell::WindowKind::TopLevel},
  };
  shell::WindowRegistry& reg = shell::WindowRegistry::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    reg.closeAll();
    main_->runCommand(c.entry);
    // Running the entry twice must still leave a single window, which is checked below for each
    // kind.
    main_->runCommand(c.entry);  // a second choice brings the same window forward
    QWidget* w = reg.window(c.window);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), c.caption);
    EXPECT_TRUE(w->isVisible());
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    switch (c.kind) {
      case shell::WindowKind::Child:
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(main_->mdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(main_->mdiArea()->activeSubWindow(), sub);
        // Centred in the main window's inner area (when it fits there).
        if (sub->width() <= main_->mdiArea()->viewport()->width())
          EXPECT_NEAR(sub->geometry().center().x(), main_->mdiArea()->viewport()->rect().center().x(), 2);
        break;
      case shell::WindowKind::Modal:
        EXPECT_EQ(sub, nullptr);
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        break;
      case shell::WindowKind::TopLevel:
        EXPECT_EQ(sub, nullptr);
        EXPECT_TRUE(w->isWindow());
        EXPECT_TRUE(w->isMaximized());
        break;
    }
  }
  // The operations that run inside the main window open no window.
  for (const char* entry : {"N58", "N71", "N72", "N37", "N38", "N3B", "N24", "N55"}) {
    reg.closeAll();
    main_->runCommand(entry);
    EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty()) << entry;
  }
}

TEST_F(MainWindowTest, EveryMenuEntryHasItsCaptionInOrder) {
  // Separators are listed as empty strings, so their positions are compared too.
  const std::pair<const char*, QStringList> menus[] = {
      {"N1", {"&Export", "", "&Import", "", "&Purge Data"}},
      {"N2", {"Verification - &1", "", "Verification - &2", "", "Verification - &3", "", "&Misc"}},
      {"N4", {"&Download Photos", "", "&Rename Photos"}},
      {"N5", {"&Reg. No. Range", "", "&Generate Reg. No.", "", "&Generate Student Id.", "",
              "&Update to Main System", "", "&Reset Admission Module", "", "&QP Indent", "",
              "Student Subjects", "", "&Application Correction", "", "&Import Teachers Data", "",
              "&Download Student Data (First Sem / Year)"}},
      {"N7", {"&Upload Val. Statistics", "", "Cluster Update"}},
      {"N6", {"&Upload Prev. Marks", "", "&Generate Rank", "", "&Seat Allotment", "",
              "&Candidate List (JXV/YQ)", "", "&Candidate List (Optionswise)", "",
              "&Candidate List (Open Round)", "", "&Seat Allotted List", "", "&Display - 1 (QVH)",
              "&Display - 2 (OU)"}},
      {"N3", {"&Message Box", "", "&Freeze Marks", "", "&Pending List", "", "&Upload PC Files", "",
              "Upload Marks Info to &SSP", "", "&User Info", "", "&Clash Check", "", "&Upload MCF", "",
              "Add field in all DBs", "", "&Run Query", "",
              "Studentwise IA Marks List (XELQUD Format) "}},
  };
  for (const auto& [name, captions] : menus) {
    SCOPED_TRACE(name);
    auto* menu = main_->menuBar()->findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr);
    QStringList shown;
    for (QAction* a : menu->actions()) {
      shown << (a->isSeparator() ? QString() : a->text());
      // Every action, separators included, must be visible and enabled.
      EXPECT_TRUE(a->isVisible() && a->isEnabled());
    }
    EXPECT_EQ(shown, captions);
  }
}

TEST_F(MainWindowTest, DisplayTagIsSetBeforeItsFirstShow) {
  // A display that fills its seat table when it shows reads the tag then.
  QString tagAtShow = "unset";
  // Records the tag at the moment of its first show event, so the tag must be set before show, not
  // after.
  struct Display : QWidget {
    QString* seen;
    void showEvent(QShowEvent*) override { *seen = property("tag").toString(); }
  };
  shell::WindowRegistry::instance().registerWindow("frmdisplay1", [&tagAtShow] {
    auto* d = new Display;
    d->seen = &tagAtShow;
    return d;
  });
  main_->runCommand("N69");
  EXPECT_EQ(tagAtShow, "OU");
  shell::WindowRegistry::instance().closeAll();
  // Registering an empty factory undoes this test's registration, since the registry outlives it.
  shell::WindowRegistry::instance().registerWindow("frmdisplay1", {});
}

TEST_F(MainWindowTest, LongStatusTextDoesNotWidenTheWindow) {
  main_->showNormal();
  main_->resize(700, 500);
  QCoreApplication::processEvents();
  // Texts of 3000 characters are set in both panels, and several event rounds let any layout
  // change settle.
  main_->setPanelText(1, QString(3000, 'x'));
  main_->setPanelText(2, QString(3000, 'y'));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(main_->width(), 700);
  // The window keeps its 700-pixel width, and Panel2 stays at half of it, 350.
  EXPECT_EQ(main_->findChild<QWidget*>("Panel2")->width(), 350);
}
