// The seat-availability display, driven through its timer handlers with the
// one-second wait replaced by a recorder that notes what the screen shows at
// every wait: the pages of a course, the page delay, the modes, the allotment
// panel with its photos and rank list, and the failures.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

#include "pg_admission/display_window.h"
#include "pg_admission/register_windows.h"
#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"

namespace zemra::test {
namespace {

using dialogs::Dialogs;
using pg_admission::DisplayWindow;

// What the screen showed at one wait.
struct Screen {
  // Text of lblheader at the wait.
  QString header;
  std::vector<QStringList> grid;  // every row of MSF, cells as text
  QStringList ranks;              // rows of MSF1
  // Whether Timer1 was running at the wait, used to check that the cycle stops its own timer.
  bool cycleTimerOn = false;
};

// Missing items read as empty text, so rows compare cell by cell against lists with empty strings.
QStringList rowOf(const QTableWidget* g, int r) {
  QStringList cells;
  for (int c = 0; c < g->columnCount(); ++c) {
    const QTableWidgetItem* it = g->item(r, c);
    cells << (it ? it->text() : QString());
  }
  return cells;
}

// The filled rows of the grid below its heading.
int filledRows(const Screen& s) {
  // Row 0 is the heading; a row counts as filled when any of its cells holds text.
  int n = 0;
  for (size_t r = 1; r < s.grid.size(); ++r)
    if (!s.grid[r].join("").isEmpty()) ++n;
  return n;
}

// Each test signs in an admin session, starts from an empty control table and a fixed category
// order, then builds the rows it needs; without a database ZEMRA_REQUIRE_DB skips the test.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<TestDatabase>();
    db_->execFile("db/demo/010_users.sql");
    db_->signInSession("999", "ADMIN", "admin");
    Dialogs::reset();
    // With no control row the display is expected not to wait at all, so each test adds its own
    // settings row or deliberately none.
    db_->exec("delete from control");
    int order = 1;
    // forder follows the list, so headings come out in this order: GM before SC, HK before OUK,
    // OUK before OUOK.
    for (const char* c : {"GM", "SC", "ST", "CAT-I", "IIA", "IIB", "IIIA", "IIIB", "PH", "NSS", "EX", "HK",
                          "AUT", "OUK", "OUOK"})
      insert("entmascat", {{"fcategory", c}, {"forder", order++}});
  }
  void TearDown() override {
    // The window goes first, before the registry, the main window and the database it reads from.
    window_.reset();
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    db_.reset();
    Dialogs::reset();
  }

  // QVariantMap iterates in key order both for keys() and for its values, so the column list and
  // the bound values line up.
  void insert(const QString& table, const QVariantMap& values) {
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << "?";
    QSqlQuery q(db_->root());
    q.prepare("insert into " + table + "(" + values.keys().join(", ") + ") values (" + marks.join(", ") +
              ")");
    for (const QVariant& v : values) q.addBindValue(v);
    // A failed insert is reported, but the test goes on.
    if (!q.exec()) ADD_FAILURE() << q.lastError().text().toStdString();
  }
  void settings(const QVariant& message, const QVariant& delay) {
    insert("control", {{"fmessage", message}, {"fdelay", delay}});
  }
  // The flag defaults to "T"; a course given "F" is left out of the cycle.
  void course(const QString& code, const QString& display = "T") {
    insert("entdeg", {{"fdegree", code}, {"fdescpn", "Course " + code}, {"fdisplay", display}});
  }
  void college(const QString& code) {
    insert("entcoll", {{"fcollcode", code}, {"fcollname", "College " + code}});
  }
  // Every seat row is NHK, which the grid shows as "Gen".
  void seats(const QString& degree, const QString& coll, const QString& cat, int pending,
             const QString& quota = "N") {
    insert("entseatmatrix", {{"fdegree", degree},
                             {"fcollcode", coll},
                             {"fcatcode", cat},
                             {"freserve", "NHK"},
                             {"fquota", quota},
                             {"fpendseats", pending}});
  }
  // A course with that many colleges, each with GM and SC seats.
  void courseWithColleges(const QString& code, int colleges) {
    course(code);
    for (int i = 1; i <= colleges; ++i) {
      // Colleges are C01, C02 and so on, zero-padded to two digits; GM holds i pending seats and
      // SC holds 100 + i, so C01 shows 1 and 101.
      const QString c = QString("C%1").arg(i, 2, 10, QChar('0'));
      college(c);
      seats(code, c, "GM", i);
      seats(code, c, "SC", 100 + i);
    }
  }

  // A display whose timers are off and whose waits note the screen.
  DisplayWindow& display() {
    // Created on first use; its timers are stopped so only explicit handler calls run, and the
    // delay hook replaces each one-second wait with a record of the screen.
    if (!window_) {
      window_ = std::make_unique<DisplayWindow>();
      for (auto* t : window_->findChildren<QTimer*>()) t->stop();
      window_->setDelayHook([this] {
        Screen s;
        s.header = window_->findChild<QLabel*>("lblheader")->text();
        auto* g = window_->findChild<QTableWidget*>("MSF");
        for (int r = 0; r < g->rowCount(); ++r) s.grid.push_back(rowOf(g, r));
        auto* g1 = window_->findChild<QTableWidget*>("MSF1");
        for (int r = 0; r < g1->rowCount(); ++r) s.ranks << rowOf(g1, r).join("");
        s.cycleTimerOn = window_->findChild<QTimer*>("Timer1")->isActive();
        waits_.push_back(s);
      });
    }
    return *window_;
  }
  QString text(const QString& name) { return display().findChild<QLabel*>(name)->text(); }

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<DisplayWindow> window_;
  std::vector<Screen> waits_;
};

TEST_F(DisplayTest, CourseIsShownSixteenCollegesAPage) {
  struct Case {
    int colleges;
    std::vector<int> rowsPerPage;  // filled rows at each page wait
    std::vector<int> columnsPerPage;
  };
  // 3 colleges fill one page; 16 fill one page and leave a second, empty page with no columns; 17
  // leave one college on the second page. Five columns are code, name, reserve, GM and SC.
  for (const Case& c : {Case{3, {3}, {5}}, Case{16, {16, 0}, {5, 0}}, Case{17, {16, 1}, {5, 5}}}) {
    SCOPED_TRACE(c.colleges);
    // Tables, window and records are cleared for each case so no page carries over.
    db_->exec("delete from entseatmatrix; delete from entdeg; delete from entcoll; delete from control");
    window_.reset();
    waits_.clear();
    settings("Results", 1);
    courseWithColleges("MSC", c.colleges);
    display().Display_Seats();
    ASSERT_EQ(waits_.size(), c.rowsPerPage.size());
    for (size_t p = 0; p < waits_.size(); ++p) {
      EXPECT_EQ(filledRows(waits_[p]), c.rowsPerPage[p]);
      // A grid with no rows counts as zero columns.
      EXPECT_EQ(waits_[p].grid.empty() ? 0 : int(waits_[p].grid[0].size()), c.columnsPerPage[p]);
      EXPECT_EQ(waits_[p].header, "Course : MSC - Course MSC");
    }
    const Screen& first = waits_[0];
    EXPECT_EQ(first.grid[0], (QStringList{"Code", "College name", "Res", "GM", "SC"}));
    EXPECT_EQ(first.grid[1], (QStringList{"C01", "College C01", "Gen", "1", "101"}));
    if (c.colleges == 17) {
      EXPECT_EQ(waits_[1].grid[0], (QStringList{"Code", "College name", "Res", "GM", "SC"}));
      EXPECT_EQ(waits_[1].grid[1], (QStringList{"C17", "College C17", "Gen", "17", "117"}));
    }
    // The course stays the current degree after its pages.
    EXPECT_EQ(display().currentDegree(), "MSC");
  }
  EXPECT_TRUE(Dialogs::shown().empty());
}

TEST_F(DisplayTest, PageDelayAndTickerComeFromTheSettingsRow) {
  struct Case {
    QVariant delay;
    QVariant message;
    size_t waits;
    QString ticker;
  };
  const QString welcome = "Welcome to PG Admissions 2021-22";
  // A null or zero delay gives five waits for the single page, a delay of 2 gives two, and a
  // negative one none; a blank or null message leaves the default welcome text.
  for (const Case& c : {Case{QVariant(), "Counselling at 10", 5, "Counselling at 10"},
                        Case{0, "   ", 5, welcome}, Case{2, QVariant(), 2, welcome},
                        Case{-3, "x", 0, "x"}}) {
    // The delay is the case's trace label.
    SCOPED_TRACE(c.delay.toString().toStdString());
    db_->exec("delete from entseatmatrix; delete from entdeg; delete from entcoll; delete from control");
    window_.reset();
    waits_.clear();
    settings(c.message, c.delay);
    courseWithColleges("MSC", 2);
    display().Display_Seats();
    EXPECT_EQ(waits_.size(), c.waits);
    EXPECT_EQ(text("Label1"), c.ticker);
  }
  EXPECT_TRUE(Dialogs::shown().empty());
}

TEST_F(DisplayTest, MissingSettingsRowMeansNoWaitAndAnUnchangedTicker) {
  courseWithColleges("MSC", 2);
  display().Display_Seats();
  EXPECT_TRUE(waits_.empty());
  // With no settings row the ticker keeps its initial ".".
  EXPECT_EQ(text("Label1"), ".");
  EXPECT_EQ(text("lblheader"), "Course : MSC - Course MSC");
}

TEST_F(DisplayTest, DelayBeyondTheWholeNumberStopsEveryCycleWithOverflow) {
  // 40000 is beyond 32767, the largest 16-bit signed whole number.
  settings("m", 40000);
  courseWithColleges("MSC", 2);
  display().Display_Seats();
  // A second cycle shows the warning again, so the failure does not stop later cycles from trying.
  display().Display_Seats();
  ASSERT_EQ(Dialogs::shown().size(), 2u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Overflow 6");
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(waits_.empty());
  // The failure comes before the header is written.
  EXPECT_EQ(text("lblheader"), "");
}

TEST_F(DisplayTest, ModeChoosesTheCategoriesInCategoryOrder) {
  settings("m", 1);
  course("MSC");
  college("A1");
  college("B2");
  // Categories are inserted out of order, to show that the heading follows forder rather than
  // insertion.
  for (const char* cat : {"OUOK", "SC", "HK", "GM", "OUK", "PH"}) seats("MSC", "A1", cat, 3);
  seats("MSC", "A1", "GM", 9, "P");  // other quotas never show
  // A college with fewer categories is placed by position under the first
  // college's headings.
  seats("MSC", "B2", "SC", 7);
  // A seat row without a pending count shows no free seat and moves nothing.
  db_->exec("update entseatmatrix set fpendseats = null where fcollcode = 'A1' and fcatcode = 'SC'");
  struct Case {
    QString tag;
    QStringList heading;
    QStringList secondRow;
  };
  // The general mode heads GM, SC and HK in forder; B2's single SC row, 7 seats, lands under the
  // first category heading by position. The "OU" mode heads only OUK and OUOK.
  for (const Case& c : {Case{"", {"Code", "College name", "Res", "GM", "SC", "HK"}, {"B2", "College B2", "Gen", "7", "", ""}},
                        Case{"OU", {"Code", "College name", "Res", "OUK", "OUOK"}, {}}}) {
    waits_.clear();
    // The "tag" property selects the mode for the next cycle.
    display().setProperty("tag", c.tag);
    display().Display_Seats();
    ASSERT_EQ(waits_.size(), 1u);
    EXPECT_EQ(waits_[0].grid[0], c.heading);
    if (!c.secondRow.isEmpty()) {
      // A1's SC row, whose pending count was nulled, shows 0 between GM and HK.
      EXPECT_EQ(waits_[0].grid[1], (QStringList{"A1", "College A1", "Gen", "3", "0", "3"}));
      EXPECT_EQ(waits_[0].grid[2], c.secondRow);
    }
  }
}

// BBB has only quota 'P' seats and CCC is not flagged, so the cycle waits once on AAA's page and
// once on BBB's header above AAA's grid, and CCC never becomes current.
TEST_F(DisplayTest, CourseWithoutSeatsOfTheModeKeepsTheLastPage) {
  settings("m", 1);
  courseWithColleges("AAA", 2);
  course("BBB");
  seats("BBB", "C01", "GM", 4, "P");
  course("CCC", "F");  // not flagged for display
  seats("CCC", "C01", "GM", 4);
  display().Display_Seats();
  ASSERT_EQ(waits_.size(), 2u);
  EXPECT_EQ(waits_[1].header, "Course : BBB - Course BBB");
  EXPECT_EQ(waits_[1].grid, waits_[0].grid);
  EXPECT_EQ(display().currentDegree(), "BBB");
}

// Adds course MSC, two colleges and a photo folder; the 2021 subfolder receives photos for
// application numbers written as "2021/...".
class DisplayPanelTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // The base SetUp may have skipped for lack of a database, and nothing else may run then.
    if (IsSkipped()) return;
    course("MSC");
    college("C01");
    college("C02");
    photos_ = QDir(db_->programFolder()).filePath("photos");
    QDir().mkpath(photos_ + "/2021");
  }
  void candidate(const QString& appno, const QVariant& rank, const QString& cat, const QString& reject = {}) {
    QVariantMap v{{"fdegree", "MSC"}, {"fappno", appno}, {"fname", "Name " + appno}, {"frank", rank},
                  {"fcategory", cat}};
    // freject is written only when given, so other candidates keep a null rejection.
    if (!reject.isEmpty()) v.insert("freject", reject);
    insert("entcandlist", v);
  }
  // An allotment is written both as a listed row and as a held seat in entseatallot.
  void allot(const QString& appno, const QString& coll, int rank) {
    insert("entcandlist_new", {{"fdegree", "MSC"}, {"fappno", appno}, {"fname", "Name " + appno},
                               {"frank", rank}, {"fallotcoll", coll}, {"fallotcatcode", "GM"},
                               {"fallotreserve", "N"}});
    insert("entseatallot", {{"fappno", appno}, {"fdegree", "MSC"}, {"fcollcode", coll}});
  }
  // An 8 by 8 picture of one colour, saved as JPG under the given path in the photo folder.
  void photo(const QString& file, QRgb colour) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(photos_ + "/" + file, "JPG"));
  }
  QLabel* image(const char* name) { return display().findChild<QLabel*>(name); }
  // Sets the course on screen through a cycle over it (no waits).
  void showCourse() { display().Display_Seats(); }

  QString photos_;
};

TEST_F(DisplayPanelTest, PanelShowsTheLastAllotmentAndTheNextRanks) {
  seats("MSC", "C01", "GM", 1);
  allot("A10", "C01", 2);
  allot("2021/A05", "C02", 1);  // allotted later: the last allotment
  candidate("2021/A05", 1, "GM");
  candidate("A10", 2, "GM");
  candidate("A20", 4, "SC");
  // A30 has the better rank but is rejected, and A40 has no rank, so A20 is the next selection.
  candidate("A30", 3, "GM", "T");  // rejected
  candidate("A40", QVariant(), "GM");  // not ranked
  candidate("A50", 5, "ST");
  // The panel finds the photo under the 2021 subfolder with a .jpeg extension, while A20's uses
  // .jpg.
  photo("2021/A05.jpeg", qRgb(255, 0, 0));
  photo("A20.jpg", qRgb(0, 0, 255));
  showCourse();
  EXPECT_EQ(text("txtallot(0)"),
            "Rank : 1     App. No. : 2021/A05     Name : Name 2021/A05     Cat. : GM / N");
  EXPECT_EQ(text("txtallot(1)"), "College : College C02");
  EXPECT_EQ(text("txtallot(2)"), "Seat Allotted");
  EXPECT_EQ(text("txtallot(4)"), "Next Selection is ");
  EXPECT_EQ(text("txtallot(5)"), "Rank : 4     App. No. : A20");
  EXPECT_EQ(text("txtallot(6)"), "Name : Name A20     Category : SC");
  EXPECT_FALSE(image("imgstph")->pixmap().isNull());
  // JPG compression shifts colours slightly, so red is only checked to be high.
  EXPECT_EQ(image("imgstph")->pixmap().toImage().pixelColor(4, 4).red() > 200, true);
  EXPECT_FALSE(image("imgstphnext")->pixmap().isNull());
  // The rank list waits two seconds once it is filled.
  ASSERT_EQ(waits_.size(), 2u);
  // The rank list holds the unallotted, unrejected, ranked candidates in rank order below its
  // title.
  EXPECT_EQ(waits_[0].ranks, (QStringList{"Allotment Ranks", "Rank:4, Cat.: SC", "Rank:5, Cat.: ST"}));
  EXPECT_TRUE(Dialogs::shown().empty());
}

TEST_F(DisplayPanelTest, PhotosFollowTheFilesInThePhotoFolder) {
  candidate("A20", 4, "SC");
  photo("A20.jpg", qRgb(0, 0, 255));
  // Called before any cycle has set a course.
  display().onTimer2();  // no course on screen yet: nothing found
  EXPECT_EQ(text("txtallot(5)"), "");
  seats("MSC", "C01", "GM", 1);
  showCourse();
  ASSERT_FALSE(image("imgstphnext")->pixmap().isNull());
  // A file that is not a picture keeps the photo shown.
  QFile::remove(photos_ + "/A20.jpg");
  QFile bad(photos_ + "/A20.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  // The unreadable file leaves the previous pixmap in place instead of clearing it.
  display().onTimer2();
  EXPECT_FALSE(image("imgstphnext")->pixmap().isNull());
  // No file at all empties the image.
  QFile::remove(photos_ + "/A20.jpg");
  display().onTimer2();
  EXPECT_TRUE(image("imgstphnext")->pixmap().isNull());
  // A number that leads out of the photo folder finds nothing there.
  db_->exec("delete from entcandlist");
  // The application number holds "../", and a picture named after it is placed in the program
  // folder itself, outside the photo folder.
  candidate("../A99", 1, "GM");
  photo("A20.jpg", qRgb(0, 0, 255));
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::green);
  ASSERT_TRUE(img.save(QDir(db_->programFolder()).filePath("A99.jpg"), "JPG"));
  display().onTimer2();
  EXPECT_EQ(text("txtallot(5)"), "Rank : 1     App. No. : ../A99");
  EXPECT_TRUE(image("imgstphnext")->pixmap().isNull());
  EXPECT_TRUE(Dialogs::shown().empty());
}

// NXT has no allotments or candidates, so after the cycle moves to it the panel keeps the texts
// and rank list it showed for MSC.
TEST_F(DisplayPanelTest, CourseWithNothingToShowKeepsThePreviousSides) {
  seats("MSC", "C01", "GM", 1);
  course("NXT");
  seats("NXT", "C01", "GM", 1);
  allot("A10", "C01", 2);
  candidate("A20", 4, "SC");
  settings("m", 1);
  display().Display_Seats();
  EXPECT_EQ(display().currentDegree(), "NXT");
  EXPECT_EQ(text("txtallot(0)"), "Rank : 2     App. No. : A10     Name : Name A10     Cat. : GM / N");
  EXPECT_EQ(text("txtallot(5)"), "Rank : 4     App. No. : A20");
  ASSERT_FALSE(waits_.empty());
  EXPECT_EQ(waits_.back().header, "Course : NXT - Course NXT");
  EXPECT_EQ(waits_.back().ranks, (QStringList{"Allotment Ranks", "Rank:4, Cat.: SC"}));
}

// The rank wait is two one-second waits; each calls onTimer2, which is skipped while a refresh
// waits, so the hook runs exactly twice instead of recursing.
TEST_F(DisplayPanelTest, RefreshDueDuringTheRankWaitIsSkipped) {
  seats("MSC", "C01", "GM", 1);
  candidate("A20", 4, "SC");
  showCourse();
  waits_.clear();
  int nested = 0;
  display().setDelayHook([&] {
    ++nested;
    display().onTimer2();  // a tick falling due inside the wait
  });
  display().onTimer2();
  EXPECT_EQ(nested, 2);
}

// From the second cycle on a cycle falls due while a timer refresh waits on
// its rank list: the panel must still follow the course on screen.
TEST_F(DisplayPanelTest, EveryCycleShowsThePanelOfTheCourseOnScreen) {
  // MCOM is shown first in the cycle and MSC last, and each course has its own next candidate, so
  // the panel text tells which course it belongs to.
  settings("m", 1);
  seats("MSC", "C01", "GM", 1);
  candidate("A20", 4, "SC");
  course("MCOM");
  seats("MCOM", "C01", "GM", 1);
  insert("entcandlist", {{"fdegree", "MCOM"}, {"fappno", "M01"}, {"fname", "Name M01"}, {"frank", 1},
                         {"fcategory", "GM"}});
  display().Display_Seats();  // cycle 1: MCOM, then MSC stays on screen
  ASSERT_EQ(display().currentDegree(), "MSC");
  struct Seen {
    QString header, next;
  };
  std::vector<Seen> seen;
  bool cycleFellDue = false;
  display().setDelayHook([&] {
    seen.push_back({text("lblheader"), text("txtallot(5)")});
    // Only the first wait starts a cycle; otherwise every wait inside that cycle would start
    // another.
    if (!cycleFellDue) {
      cycleFellDue = true;
      display().onTimer1();  // the cycle timer falls due inside the refresh's wait
    }
  });
  display().onTimer2();  // a timer refresh of MSC's panel
  int mcomWaits = 0;
  for (const Seen& s : seen) {
    if (s.header != "Course : MCOM - Course MCOM") continue;
    ++mcomWaits;
    // While the nested cycle has MCOM on screen, the panel must show MCOM's next candidate, not
    // the MSC refresh's.
    EXPECT_EQ(s.next, "Rank : 1     App. No. : M01");
  }
  EXPECT_GT(mcomWaits, 0);
  // Once both calls return, the screen and panel are MSC's again.
  EXPECT_EQ(text("lblheader"), "Course : MSC - Course MSC");
  EXPECT_EQ(text("txtallot(5)"), "Rank : 4     App. No. : A20");
  EXPECT_TRUE(Dialogs::shown().empty());
}

TEST_F(DisplayTest, FailuresAreReportedAndTheNextCycleTriesAgain) {
  settings("m", 1);
  courseWithColleges("MSC", 1);
  display().Display_Seats();
  // Renaming the table makes every query on it fail with error 1146, which the warning text ends
  // with.
  db_->exec("rename table entseatallot to entseatallot_gone");
  waits_.clear();
  // The cycle's own failure shows at every cycle; the refresh's only once
  // while it repeats.
  display().onTimer1();
  // One failing cycle followed by five failing refreshes shows exactly one warning.
  for (int i = 0; i < 5; ++i) display().onTimer2();
  EXPECT_TRUE(display().findChild<QTimer*>("Timer1")->isActive());
  const QStringList texts = Dialogs::shownTexts();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains("entseatallot")) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].endsWith(" 1146")) << texts[0].toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  db_->exec("rename table entseatallot_gone to entseatallot");
  // A refresh after the table is back succeeds before the next failure is set up.
  display().onTimer2();
  db_->exec("rename table entseatmatrix to entseatmatrix_gone");
  display().onTimer1();
  // Each of the two failing cycles adds its own warning, making three in all.
  display().onTimer1();
  ASSERT_EQ(Dialogs::shown().size(), 3u);
  EXPECT_TRUE(Dialogs::shown()[2].text.endsWith(" 1146"));
  db_->exec("rename table entseatmatrix_gone to entseatmatrix");
}

TEST_F(DisplayTest, CycleTimerIsOffWhileTheCycleRuns) {
  settings("m", 1);
  courseWithColleges("MSC", 1);
  // Started by hand so the test can see the cycle stop it and restart it.
  display().findChild<QTimer*>("Timer1")->start();
  display().onTimer1();
  ASSERT_EQ(waits_.size(), 1u);
  EXPECT_FALSE(waits_[0].cycleTimerOn);
  EXPECT_TRUE(display().findChild<QTimer*>("Timer1")->isActive());
}

TEST_F(DisplayTest, TickerRunsLeftAndComesBackAtTheRightEdge) {
  QLabel* label = display().findChild<QLabel*>("Label1");
  QWidget* strip = display().findChild<QWidget*>("Picture1");
  const int x0 = label->x();
  display().onTimer3();
  // Each tick moves the label left by 100 / 15, which is 6 pixels in integer division.
  EXPECT_EQ(label->x(), x0 - 100 / 15);
  while (label->x() >= -label->width()) {
    const int before = label->x();
    display().onTimer3();
    // The first move to the right is the jump back; the loop stops there.
    if (label->x() > before) break;
  }
  EXPECT_EQ(label->x(), strip->width());
}

// The display fills the screen it opens on, and on a screen smaller than its
// layout every control, the grid's columns and the rank list included, lies
// on the screen.
TEST_F(DisplayTest, DisplayFillsTheScreenAndEveryControlLiesOnIt) {
  pg_admission::registerWindows();
  shell::MainWindow::showMain();
  // A negative delay means no waits, so the layout is checked without any hook being involved.
  settings("m", -1);
  courseWithColleges("MSC", 2);
  // The display is opened through the main window's command, as a user would.
  shell::MainWindow::instance()->runCommand("N68");
  auto* d = dynamic_cast<DisplayWindow*>(shell::WindowRegistry::instance().window("frmdisplay1"));
  ASSERT_NE(d, nullptr);
  for (auto* t : d->findChildren<QTimer*>()) t->stop();
  const QRect screen = d->screen()->availableGeometry();
  // 20295 / 15 is 1353 pixels in integer division; the screen must be narrower than that for the
  // fitting to be tested.
  ASSERT_LT(screen.width(), 20295 / 15) << "the offscreen screen is meant to be smaller than the layout";
  EXPECT_EQ(d->size(), screen.size());
  d->Display_Seats();
  for (const char* name : {"lblheader", "lblheader1", "MSF", "MSF1", "imgstph", "imgstphnext", "txtallot(0)",
                           "txtallot(4)", "Picture1"}) {
    SCOPED_TRACE(name);
    auto* w = d->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr);
    // Each control's rectangle is taken in the display's own coordinates, since many are nested in
    // other widgets.
    const QRect on(w->mapTo(d, QPoint(0, 0)), w->size());
    EXPECT_TRUE(d->rect().contains(on)) << on.x() << "," << on.y() << " " << on.width() << "x" << on.height();
  }
  auto* grid = d->findChild<QTableWidget*>("MSF");
  int columns = 0;
  // The column widths added together must fit within the grid's width.
  for (int c = 0; c < grid->columnCount(); ++c) columns += grid->columnWidth(c);
  EXPECT_LE(columns, grid->width());
  EXPECT_TRUE(Dialogs::shown().empty());
}

TEST_F(DisplayTest, MenuOpensTheDisplayInItsModeAndClosingEndsTheProgram) {
  pg_admission::registerWindows();
  QWidget* main = shell::MainWindow::showMain();
  ASSERT_NE(main, nullptr);
  settings("m", 1);
  course("MSC");
  college("C01");
  seats("MSC", "C01", "GM", 2);
  seats("MSC", "C01", "OUK", 3);
  // "N69" opens the display in the mode that shows OUK, as the heading below confirms.
  shell::MainWindow::instance()->runCommand("N69");
  auto* d = dynamic_cast<DisplayWindow*>(shell::WindowRegistry::instance().window("frmdisplay1"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Seat Availability . . .");
  // The display opens as a top-level window, not inside the main window.
  EXPECT_EQ(d->parentWidget(), nullptr);
  EXPECT_TRUE(d->isMaximized());
  struct Interval {
    const char* timer;
    int ms;
  };
  // The three timers run at 5000, 100 and 25 milliseconds; they are stopped here so that only the
  // test's own calls drive the display.
  for (const Interval& t : {Interval{"Timer1", 5000}, Interval{"Timer2", 100}, Interval{"Timer3", 25}}) {
    auto* timer = d->findChild<QTimer*>(t.timer);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), t.ms);
    EXPECT_TRUE(timer->isActive());
    timer->stop();
  }
  QStringList heading;
  d->setDelayHook([&] { heading = rowOf(d->findChild<QTableWidget*>("MSF"), 0); });
  d->Display_Seats();
  EXPECT_EQ(heading, (QStringList{"Code", "College name", "Res", "OUK"}));
  shell::MainWindow::instance()->runCommand("N68");
  // "N68" reuses the open window and switches it to the mode that shows GM.
  EXPECT_EQ(shell::WindowRegistry::instance().window("frmdisplay1"), d);
  d->Display_Seats();
  EXPECT_EQ(heading, (QStringList{"Code", "College name", "Res", "GM"}));
  EXPECT_FALSE(Dialogs::programEnded());
  d->close();
  // Closing the display ends the whole program.
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_TRUE(Dialogs::shown().empty());
}

}  // namespace
}  // namespace zemra::test
