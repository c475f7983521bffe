// Rank generation, pinned with hand-worked applicants. Semester marks are out
// of 100 unless noted; S, M are the totals, P the percentage, P1..P3 the pair
// percentages of semesters a-b, c-d, e-f.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pg_admission/rank_generation.h"
#include "pg_admission/rank_window.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using namespace zemra::pg_admission;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// The start box's leading digits give the first rank, so "12AB" gives 12; empty, non-numeric, "0"
// and "00" give 1. LLM's cut-off is 40 for every category. MSC's is 45 for SC, ST and CAT-I and 50
// otherwise. LLM1 gets 50, so the whole code is matched. Only MAKN1 and MAEN1 need just four
// semesters.
TEST(RankRules, StartCutOffAndRequiredSemesters) {
  const struct {
    const char* box;
    int first;
  } starts[] = {{"", 1}, {"0", 1}, {"ABC", 1}, {"7", 7}, {"101", 101}, {"12AB", 12}, {"00", 1}};
  for (const auto& s : starts) EXPECT_EQ(firstRank(s.box), s.first) << s.box;

  const struct {
    const char* course;
    const char* category;
    int cutOff;
  } cutOffs[] = {{"LLM", "SC", 40}, {"LLM", "GM", 40}, {"LLM", "", 40}, {"MSC", "SC", 45}, {"MSC", "ST", 45},
                 {"MSC", "CAT-I", 45}, {"MSC", "GM", 50}, {"MSC", "IIA", 50}, {"MSC", "", 50}, {"LLM1", "GM", 50}};
  for (const auto& c : cutOffs) EXPECT_EQ(cutOffPercentage(c.course, c.category), c.cutOff) << c.course << c.category;

  const struct {
    const char* course;
    bool four;
  } courses[] = {{"MAKN1", true}, {"MAEN1", true}, {"MAKN", false}, {"MSC", false}, {"MAEN2", false}};
  for (const auto& c : courses) EXPECT_EQ(courseNeedsFourSemesters(c.course), c.four) << c.course;
}

// Institution 026. XDEL is marked deleted with 'T', while MSC with 'F' and the null-flag courses
// are ranked. One eligibility row (MSC, BSC, XYZ) is withdrawn, which leaves A13 out.
class RankGenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    Dialogs::reset();
    db_ = std::make_unique<test::TestDatabase>();
    db_->signInSession();
    shell::session().profile.instCode = "026";
    db_->exec(
        "insert into entdeg(fdegree, forder, fdeleted) values ('LLM', 1, null), ('MSC', 2, 'F'), "
        "('MAKN1', 3, null), ('MCOM', 4, null), ('XDEL', 0, 'T');"
        "insert into enteligdeg(fdegree, fprevdeg, fsubcode, fdeleted) values ('MSC', 'BSC', 'PCM', null), "
        "('MSC', 'BSC', 'PCB', 'F'), ('MSC', 'BED', 'EDU', null), ('MSC', 'BSC', 'XYZ', 'T'), "
        "('LLM', 'LLB', 'LAW', null), ('MAKN1', 'BA', 'KAN', null), ('MCOM', 'BCOM', 'COM', null)");
    // Course MSC.
    applicant("A1", "GM", "MSC", {{"BSC", "PCM", {80, 80, 80, 80, 80, 80}}});            // P 80, P3 80
    applicant("A14", "GM", "MSC", {{"BED", "EDU", {80, 80, 80, 80}}});                   // P 80, P3 0
    // 450/600 = 75, and the pair a-b stays 180/200 = 90. With meritallow 'T' the missing semester
    // c is allowed, making P2 (0 + 90)/200 = 45.
    applicant("A9", "GM", "MSC", {{"BSC", "PCM", {90, 90, 0, 90, 90, 90}}}, "T");         // P 75, P3 90
    applicant("A2", "GM", "MSC", {{"BSC", "PCM", {70, 70, 70, 70, 70, 70}},              // P 70
                                  {"BSC", "PCB", {75, 75, 75, 75, 75, 75}}});            // P 75, P3 75
    applicant("A4", "GM", "MSC", {{"BSC", "PCM", {60, 60, 60, 60, 70, 70}}});            // P 63.33, P3 70
    // (70·2 + 60·4)/600 = 63.33, the same as A4. P3 60 loses to A4's 70.
    applicant("A5", "GM", "MSC", {{"BSC", "PCM", {70, 70, 60, 60, 60, 60}}});            // P 63.33, P3 60
    // Without meritallow, the zero in c leaves the PCB row incomplete, so only the PCM row counts.
    applicant("A16", "GM", "MSC", {{"BSC", "PCM", {60, 60, 60, 60, 60, 60}},             // P 60
                                   {"BSC", "PCB", {90, 90, 0, 90, 90, 90}}});            // incomplete row
    applicant("A6", "GM", "MSC", {{"BSC", "PCM", {55, 55, 55, 55, 55, 55}}});            // P 55
    applicant("A7", "GM", "MSC", {{"BSC", "PCM", {55, 55, 55, 55, 55, 55}}});            // P 55, all equal
    applicant("A3", "SC", "MSC", {{"BSC", "PCM", {45, 45, 45, 45, 45, 45}}});            // P 45.00, SC
    // 269.94/600 = 44.99, below SC's 45 although it is within 0.01.
    applicant("A18", "SC", "MSC", {{"BSC", "PCM", {45, 45, 45, 45, 45, 44.94}}});        // P 44.99, SC
    // 299.94/600 = 49.99, below the GM cut-off of 50.
    applicant("A10", "GM", "MSC", {{"BSC", "PCM", {50, 50, 50, 50, 50, 49.94}}});        // P 49.99
    // Without meritallow the zero in c gives "Incomplete Qualifying Marks", yet its pair totals
    // are still stored.
    applicant("A8", "GM", "MSC", {{"BSC", "PCM", {90, 90, 0, 90, 90, 90}}});             // c missing
    // 200/600 = 33.33: semester c is allowed, but P stays below 50.
    applicant("A15", "GM", "MSC", {{"BSC", "PCM", {40, 40, 0, 40, 40, 40}}}, "T");       // P 33.33, allowed
    // No marks and no maximum, so its option row gets no values at all.
    applicant("A17", "GM", "MSC", {{"BSC", "PCM", {}}}, "T");                             // M 0
    // Payment "failure": its preset rank and statuses set in SetUp are cleared, not kept.
    applicant("A12", "GM", "MSC", {{"BSC", "PCM", {90, 90, 90, 90, 90, 90}}}, "", "failure");
    applicant("A13", "GM", "MSC", {{"BSC", "XYZ", {90, 90, 90, 90, 90, 90}}});           // row withdrawn
    // Course LLM: cut-off 40 for every category.
    applicant("B1", "SC", "LLM", {{"LLB", "LAW", {40, 40, 40, 40, 40, 40}}});
    // 239.94/600 = 39.99, below LLM's 40.
    applicant("B2", "GM", "LLM", {{"LLB", "LAW", {40, 40, 40, 40, 40, 39.94}}});         // P 39.99
    // Course MAKN1: semesters a to d suffice.
    applicant("C1", "GM", "MAKN1", {{"BA", "KAN", {60, 60, 60, 60}}});
    // Course MCOM: nobody qualifies, and nobody is marked.
    applicant("D1", "GM", "MCOM", {{"BCOM", "COM", {30, 30, 30, 30, 30, 30}}});
    // A row of an applicant without an application, and a deleted course: untouched.
    db_->exec("insert into entoptdeg(fappno, fdegree, frank, fstatus) values ('Z1', 'MSC', 99, 'X'), "
              "('A1', 'XDEL', 5, null);"
              "update entoptdeg set frank = 1, fstatus = 'NE', fmeritstatus = 'old' where fappno in ('A12', 'D1')");
  }
  void TearDown() override {
    if (!db_) return;
    win_.reset();
    shell::closeConnection();
    db_.reset();
    Dialogs::reset();
  }

  struct Prev {
    const char* degree;
    const char* subject;
    std::vector<double> marks;  // semesters a, b, ... out of 100 each
  };
  // insert ignore makes one application per number, while each call adds one option row, with
  // meritallow null when empty. Each previous row fills semesters from a, and the rest stay null.
  // The maximum is 100 only where a mark is given, so {80,80,80,80} leaves e to h and their maxima
  // null.
  void applicant(const QString& appno, const QString& category, const QString& course, const std::vector<Prev>& prev,
                 const QString& meritAllow = "", const QString& pay = "success") {
    db_->exec(QString("insert ignore into entstudadm(fappno, fpaystatus, fcategory) values ('%1', '%2', '%3');"
                      "insert into entoptdeg(fappno, fdegree, fmeritallow) values ('%1', '%4', nullif('%5',''))")
                  .arg(appno, pay, category, course, meritAllow));
    for (const Prev& p : prev) {
      QStringList mo, mm;
      for (int i = 0; i < 8; ++i) {
        const bool has = i < int(p.marks.size());
        mo << (has ? QString::number(p.marks[size_t(i)]) : "null");
        mm << (has ? "100" : "null");
      }
      db_->exec(QString("insert into entprevmarks(fappno, fdegree, fsubcode, famo, fbmo, fcmo, fdmo, femo, ffmo, fgmo, "
                        "fhmo, famm, fbmm, fcmm, fdmm, femm, ffmm, fgmm, fhmm) values ('%1', '%2', '%3', %4, %5)")
                    .arg(appno, p.degree, p.subject, mo.join(", "), mm.join(", ")));
    }
  }
  // Opens the window once and waits until it is active. It types the from-course in lower case and
  // presses Return so the range's end copies it. It then optionally overrides the end, sets the
  // start and clicks; results are read right after the click.
  void generate(const QString& from, const QString& start, const QString& to = QString()) {
    if (!win_) {
      win_ = std::make_unique<RankWindow>();
      win_->show();
      QApplication::setActiveWindow(win_.get());
      ASSERT_TRUE(QTest::qWaitForWindowActive(win_.get()));
    }
    QLineEdit* box0 = win_->findChild<QLineEdit*>("text(0)");
    QLineEdit* box2 = win_->findChild<QLineEdit*>("text(2)");
    box0->setFocus();
    box0->selectAll();
    QTest::keyClicks(box0, from.toLower());
    QTest::keyClick(box0, Qt::Key_Return);  // leaves the box: the range's end follows
    if (!to.isNull()) win_->findChild<QLineEdit*>("text(1)")->setText(to);
    box2->setText(start);
    QTest::mouseClick(win_->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
  }
  // Application number, rank, previous degree and subject, P, P1, P2, P3,
  // S, M, status and reason of a course's rows.
  std::vector<QStringList> course(const QString& c) {
    // Nulls read as '-'. Ranked rows come first in rank order, then unranked rows by application
    // number.
    return db_->rows("select fappno, ifnull(frank,'-'), ifnull(fprevdeg,'-'), ifnull(fsubcode,'-'), ifnull(fper,'-'), "
                     "ifnull(f1per,'-'), ifnull(f2per,'-'), ifnull(f3per,'-'), ifnull(fsecmarks,'-'), "
                     "ifnull(fmaxmarks,'-'), ifnull(fstatus,'-'), ifnull(fmeritstatus,'-') from entoptdeg "
                     "where fdegree = '" + c + "' order by frank is null, frank, fappno");
  }

  std::unique_ptr<test::TestDatabase> db_;
  std::unique_ptr<RankWindow> win_;
};

TEST_F(RankGenerationTest, HandWorkedCourseRanksAndStatuses) {
  generate("MSC", "1");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Rank Generation Completed!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  // Return in the from box copied MSC into the end box.
  EXPECT_EQ(win_->findChild<QLineEdit*>("text(1)")->text(), "MSC");
  EXPECT_EQ(course("MSC"),
            (std::vector<QStringList>{
                {"A1", "1", "BSC", "PCM", "80.00", "80.00", "80.00", "80.00", "480.00", "600.00", "-", "-"},
                // equal P, no marks in e and f: P3 0 loses the tie
                {"A14", "2", "BED", "EDU", "80.00", "80.00", "80.00", "0.00", "320.00", "400.00", "-", "-"},
                // allowed without semester c; P3 90 wins the tie on 75
                {"A9", "3", "BSC", "PCM", "75.00", "90.00", "45.00", "90.00", "450.00", "600.00", "-", "-"},
                // ranked by the better of two rows; the other row uses up rank 5
                {"A2", "4", "BSC", "PCB", "75.00", "75.00", "75.00", "75.00", "450.00", "600.00", "-", "-"},
                {"A4", "6", "BSC", "PCM", "63.33", "60.00", "60.00", "70.00", "380.00", "600.00", "-", "-"},
                {"A5", "7", "BSC", "PCM", "63.33", "70.00", "60.00", "60.00", "380.00", "600.00", "-", "-"},
                // its incomplete second row marks nothing
                {"A16", "8", "BSC", "PCM", "60.00", "60.00", "60.00", "60.00", "360.00", "600.00", "-", "-"},
                // equal in everything: consecutive ranks
                {"A6", "9", "BSC", "PCM", "55.00", "55.00", "55.00", "55.00", "330.00", "600.00", "-", "-"},
                {"A7", "10", "BSC", "PCM", "55.00", "55.00", "55.00", "55.00", "330.00", "600.00", "-", "-"},
                {"A3", "11", "BSC", "PCM", "45.00", "45.00", "45.00", "45.00", "270.00", "600.00", "-", "-"},
                {"Z1", "99", "-", "-", "-", "-", "-", "-", "-", "-", "X", "-"},  // no application row
                {"A10", "-", "BSC", "PCM", "-", "-", "-", "-", "299.94", "600.00", "NE", "Not secured cut off percentage"},
                {"A12", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},  // fee not paid
                {"A13", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},  // subject withdrawn
                {"A15", "-", "BSC", "PCM", "-", "-", "-", "-", "200.00", "600.00", "NE", "Not secured cut off percentage"},
                {"A17", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"},  // no maximum marks
                {"A18", "-", "BSC", "PCM", "-", "-", "-", "-", "269.94", "600.00", "NE", "Not secured cut off percentage"},
                {"A8", "-", "BSC", "PCM", "-", "-", "-", "-", "450.00", "600.00", "NE", "Incomplete Qualifying Marks"},
            }));
  // Pair totals for A8 even though it is unranked: a+b 180/200, c+d 90/200, e+f 180/200.
  EXPECT_EQ(db_->scalar("select concat(f1secmarks,'/',f1maxmarks,' ',f2secmarks,'/',f2maxmarks,' ',f3secmarks,'/',"
                        "f3maxmarks) from entoptdeg where fappno = 'A8' and fdegree = 'MSC'").toString(),
            "180.00/200.00 90.00/200.00 180.00/200.00");
  // The deleted course's row keeps its rank 5.
  EXPECT_EQ(db_->scalar("select frank from entoptdeg where fappno = 'A1' and fdegree = 'XDEL'").toInt(), 5);
}

// "0" as the from-course sets the end box to ZZZZZ and covers every course. Each course restarts
// at the start number, so B1, A1 and C1 are all 101. A3, 11th from start 1, is 111 from start 101.
// Courses with nobody qualified are listed after the completion text.
TEST_F(RankGenerationTest, AllCoursesFromTheStartNumberAndCoursesWithoutApplicants) {
  generate("0", "101");
  EXPECT_EQ(win_->findChild<QLineEdit*>("text(1)")->text(), "ZZZZZ");
  EXPECT_EQ(Dialogs::shownTexts(),
            QStringList{"Rank Generation Completed!!\nNo Applications found in the following Courses\nMCOM\n"});
  const auto rank = [this](const char* app, const char* c) {
    return db_->scalar(QString("select ifnull(frank,'-') from entoptdeg where fappno = '%1' and fdegree = '%2'")
                           .arg(app, c)).toString();
  };
  EXPECT_EQ(rank("B1", "LLM"), "101");  // SC with 40.00 passes the LLM cut-off
  EXPECT_EQ(rank("B2", "LLM"), "-");
  EXPECT_EQ(db_->scalar("select fmeritstatus from entoptdeg where fappno = 'B2'").toString(),
            "Not secured cut off percentage");
  EXPECT_EQ(rank("A1", "MSC"), "101");
  EXPECT_EQ(rank("A3", "MSC"), "111");
  EXPECT_EQ(rank("C1", "MAKN1"), "101");  // semesters e and f not required
  // A four-semester course gets P3 0.
  EXPECT_EQ(db_->scalar("select f3per from entoptdeg where fappno = 'C1'").toDouble(), 0.0);
  // Nobody qualified in MCOM: its rows are reset, nobody is marked.
  EXPECT_EQ(db_->rows("select ifnull(frank,'-'), ifnull(fstatus,'-'), ifnull(fmeritstatus,'-') from entoptdeg "
                      "where fappno = 'D1'"),
            (std::vector<QStringList>{{"-", "-", "-"}}));
  EXPECT_EQ(rank("A1", "XDEL"), "5");  // deleted course untouched
  // A second run gives the same ranks.
  Dialogs::reset();
  const auto before = course("MSC");
  generate("0", "101");
  // A second run over the same data gives the same MSC rows.
  EXPECT_EQ(course("MSC"), before);
}

TEST_F(RankGenerationTest, ASecondStartDuringARunIsIgnored) {
  generate("LLM", "1");  // opens the window
  Dialogs::reset();
  int nested = 0;
  // Fires while the run yields to the window loop before its first course.
  QTimer::singleShot(0, win_.get(), [&] {
    ++nested;
    // Calls generate directly, bypassing the button, while the first run is still going. The
    // single dialog and A1's rank 1 show the nested call did nothing.
    win_->generate();
  });
  generate("0", "1");
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(Dialogs::shownTexts().size(), 1);
  EXPECT_EQ(db_->scalar("select frank from entoptdeg where fappno = 'A1' and fdegree = 'MSC'").toInt(), 1);
}

TEST_F(RankGenerationTest, StartBoxAndEmptyRange) {
  const struct {
    const char* start;
    const char* firstRank;
  } cases[] = {{"", "1"}, {"0", "1"}, {"AB", "1"}, {"7", "7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Dialogs::reset();
    generate("LLM", c.start);
    EXPECT_EQ(db_->scalar("select frank from entoptdeg where fappno = 'B1'").toString(), c.firstRank);
  }
  Dialogs::reset();
  // A range with only the deleted XDEL finds no records and leaves its rank 5.
  generate("XDEL", "1");  // only a deleted course in the range
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No records found!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(db_->scalar("select frank from entoptdeg where fappno = 'A1' and fdegree = 'XDEL'").toInt(), 5);
}

TEST_F(RankGenerationTest, FailingStatementShowsDescriptionAndNumber) {
  // With fmeritstatus gone an update fails. The dialog carries the description followed by a space
  // and MariaDB's unknown-column number 1054.
  db_->exec("alter table entoptdeg drop column fmeritstatus");
  generate("MSC", "1");
  ASSERT_EQ(Dialogs::shownTexts().size(), 1);
  EXPECT_TRUE(Dialogs::shownTexts().first().contains("fmeritstatus"));
  EXPECT_TRUE(Dialogs::shownTexts().first().endsWith(" 1054")) << Dialogs::shownTexts().first().toStdString();
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
}

// The start box opens at "1", and the from box takes at most 5 characters. Typing "m sc" yields
// "MSC", so spaces are dropped and letters upper-cased. Return copies the text to the end box and
// moves focus there, and Up moves focus back.
TEST_F(RankGenerationTest, BoxesRefuseSpacesAndMoveWithEnterAndUp) {
  win_ = std::make_unique<RankWindow>();
  win_->show();
  QApplication::setActiveWindow(win_.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(win_.get()));
  QLineEdit* b0 = win_->findChild<QLineEdit*>("text(0)");
  QLineEdit* b1 = win_->findChild<QLineEdit*>("text(1)");
  EXPECT_EQ(win_->findChild<QLineEdit*>("text(2)")->text(), "1");
  EXPECT_EQ(b0->maxLength(), 5);
  b0->setFocus();
  QTest::keyClicks(b0, "m sc");
  EXPECT_EQ(b0->text(), "MSC");
  QTest::keyClick(b0, Qt::Key_Return);
  EXPECT_EQ(b1->text(), "MSC");
  EXPECT_TRUE(b1->hasFocus());
  QTest::keyClick(b1, Qt::Key_Up);
  EXPECT_TRUE(b0->hasFocus());
}

}  // namespace
