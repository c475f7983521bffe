// Installation "042": the college-wise allotment of one course and round,
// quota "N" seats before "P" (whose rows may list several categories), the
// other-university codes, HK seats, paid allotments, cancelled options, the
// seat code of a course with a "1", the round's reset, and the window.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "allot_fixture.h"
#include "pg_admission/allot_collegewise.h"
#include "pg_admission/allot_quota_window.h"

using namespace zemra;
using dialogs::Dialogs;
using pg_admission::CollegeAllotment;
using pg_admission::CollegeAllotmentInput;

namespace {

// Fixture that runs every test with the session's installation code set to "042", the installation
// whose college-wise scheme and window are tested here.
class QuotaAllotTest : public test::AllotTest {
 protected:
  void SetUp() override {
    AllotTest::SetUp();
    // When the base setup skipped the test, the profile is left untouched.
    if (IsSkipped()) return;
    shell::session().profile.instCode = "042";
  }
  // Runs one allotment of a single course, with the first and last course the same, over the
  // college range "0" to "ZZZZZ" by default, and returns its outcome. Captions are dropped. Round
  // "3" without a reset is what most cases use.
  CollegeAllotment::Outcome allot(const QString& course = "MA", const QString& round = "3",
                                  bool resetAll = false, const QString& firstCollege = "0",
                                  const QString& lastCollege = "ZZZZZ") {
    CollegeAllotmentInput in;
    in.scheme = CollegeAllotmentInput::Scheme::Quota042;
    in.round = round;
    in.firstCourse = course;
    in.lastCourse = course;
    in.firstCollege = firstCollege;
    in.lastCollege = lastCollege;
    in.resetAll = resetAll;
    CollegeAllotment run(shell::mainConnection(), in, [](const QString&) {});
    return run.run();
  }
  // Empties the option, merit, seat, allotment and category tables between table-driven cases.
  // Because entmascat is cleared too, each case must call categories() again before it allots.
  void clearTables() {
    db_->exec(
        "delete from entoptdeg; delete from entoptions; delete from entcandlist; delete from entcandlist_new; "
        "delete from entseatmatrix; delete from entseatallot; delete from entmascat");
  }
};

TEST_F(QuotaAllotTest, QuotaNBeforePAndTheCategoryConditionOnTheWholeSeatText) {
  struct Case {
    const char* name;
    MeritRow who;
    std::vector<Seat> seats;
    const char* want;  // fallotcatcode|fallotquota|fallotreserve, "" for none
  };
  // Builds the one applicant A1 with only the fields the cases vary. hk "Yes" gives the HK cases,
  // and a univ other than U1 gives the other-university cases (OUK, AUT, OUOK).
  const auto M = [](const char* category, const char* hk = "No", const char* spcat = "",
                    const char* univ = "U1") {
    MeritRow m;
    m.appno = "A1";
    m.category = category;
    m.hk = hk;
    m.spcat = spcat;
    m.univ = univ;
    return m;
  };
  // Builds a seat of quota "N" and reserve "NHK" by default. The pending count is handed to the
  // fixture as given, and -2 is what the case of a null pending count passes.
  const auto S = [](const char* cat, const char* quota = "N", const char* reserve = "NHK", int pending = -1) {
    Seat s;
    s.catcode = cat;
    s.quota = quota;
    s.reserve = reserve;
    s.pending = pending;
    return s;
  };
  // Seats are listed in insertion order, so where two seats fit, the expected row shows which one
  // the allotment prefers, not which came first. In the first case the P seat is inserted first,
  // yet the N seat is taken.
  const std::vector<Case> cases{
      {"an N seat before a P seat", M("GM"), {S("GM", "P"), S("GM")}, "GM|NHK|N"},
      {"the P seat once N is used up", M("GM"), {S("GM", "P"), S("GM", "N", "NHK", 0)}, "GM|NHK|P"},
      {"SC takes GM first by order", M("SC"), {S("SC"), S("GM")}, "GM|NHK|N"},
      {"no reserve-class condition for NHK applicants", M("GM"), {S("GM", "N", "HK")}, "GM|HK|N"},
      {"HK applicants need a seat of category HK", M("GM", "Yes"), {S("GM", "N", "HK"), S("GM")}, ""},
      {"HK applicants with HK among the special categories", M("GM", "Yes", "HK, "),
       {S("GM"), S("HK", "N", "HK")}, "HK|HK|N"},
      {"OUK only on OUK seats", M("GM", "No", "", "OUK"), {S("GM"), S("OUK")}, "OUK|NHK|N"},
      {"OUK on a P seat when no N seat fits", M("GM", "No", "", "OUK"), {S("GM"), S("OUK", "P")}, "OUK|NHK|P"},
      {"AUT with HK still needs only the AUT code", M("GM", "Yes", "", "AUT"), {S("AUT")}, "AUT|NHK|N"},
      {"OUOK gets nothing without its code", M("GM", "No", "", "OUOK"), {S("GM")}, ""},
      {"a P row listing several codes is passed over by one of them", M("SC"), {S("SC*ST", "P")}, ""},
      {"a P row of one code is taken by it", M("ST"), {S("ST", "P")}, "ST|NHK|P"},
      {"pending null is no seat", M("GM"), {S("GM", "N", "NHK", -2)}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty tables so that a seat or row left by the previous case cannot
    // satisfy this one.
    clearTables();
    categories();
    meritApplicant(c.who, {"C1"});
    for (const Seat& s : c.seats) seat(s);
    ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
    // A case that expects no seat compares against an empty string, so any allotment row fails it.
    EXPECT_EQ(rowsText("select fallotcatcode, fallotquota, fallotreserve from entcandlist_new"), c.want);
  }
}

// A1 is GM with "SC*ST, " as special categories, and only P seats exist. Taking the SC*ST row
// records SC, its first code. Every NHK row listing SC (SC*ST and IIA*SC) goes from 2 pending to 1
// allotted and 1 pending. ST, which lacks SC, and the HK row of SC*ST both stay at 0 allotted and
// 2 pending.
TEST_F(QuotaAllotTest, ATakenMultiCategoryRowGivesItsFirstCategoryAndMovesEveryRowListingIt) {
  categories();
  MeritRow m{.appno = "A1", .category = "GM", .spcat = "SC*ST, "};
  meritApplicant(m, {"C1"});
  seat(Seat{.catcode = "SC*ST", .quota = "P", .total = 2});
  seat(Seat{.catcode = "IIA*SC", .quota = "P", .total = 2});
  seat(Seat{.catcode = "ST", .quota = "P", .total = 2});
  seat(Seat{.catcode = "SC*ST", .reserve = "HK", .quota = "P", .total = 2});
  ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fallotcatcode, fallotquota, fallotreserve from entcandlist_new"), "SC|NHK|P");
  EXPECT_EQ(rowsText("select fcatcode, freserve, fallotseats, fpendseats from entseatmatrix "
                     "order by freserve desc, fcatcode"),
            "IIA*SC|NHK|1|1; SC*ST|NHK|1|1; ST|NHK|0|2; SC*ST|HK|0|2");
}

TEST_F(QuotaAllotTest, PaidAllotmentsCancelledOptionsAndTheSeatCodeOfTheCourse) {
  categories();
  for (const char* college : {"C1", "C2"}) seat(Seat{.course = "MAKN", .college = college, .quota = "N", .total = 5});
  // Adds a merit applicant ranked r in MAKN1 with C1 as first and C2 as second option. A cancelC2
  // of "T" cancels the C2 option.
  const auto add = [this](const char* appno, int r, const QString& cancelC2 = {}) {
    merit(MeritRow{.appno = appno, .course = "MAKN1", .rank = r});
    rank(appno, "MAKN1", r);
    option(appno, "MAKN1", "C1", 1);
    option(appno, "MAKN1", "C2", 2, cancelC2);
  };
  add("A1", 1);
  add("A2", 2, "T");
  add("A3", 3);
  add("A4", 4);
  // A paid allotment of the seat code keeps A3 out; an unpaid one of A4 does not.
  insert("entseatallot", {{"fappno", "A3"}, {"fdegree", "MAKN"}, {"fpaymentstatus", "success"}});
  insert("entseatallot", {{"fappno", "A4"}, {"fdegree", "MAKN"}});
  // Only cancelled options of C3: no pair for C3.
  option("A1", "MAKN1", "C3", 3, "T");
  seat(Seat{.course = "MAKN", .college = "C3", .quota = "N"});
  // Worked: seats are keyed by MAKN while options name MAKN1, and rows come back under MAKN. C1
  // takes A1, A2 and A4, since A3's paid row keeps it out, leaving 5 - 3 = 2 pending. C2 takes A1
  // and A4, since A2 cancelled it, leaving 3 pending. C3 gets no row and keeps its one seat.
  ASSERT_EQ(allot("MAKN1", "M"), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fdegree, fappno, fallotcoll, fround, frank1 from entcandlist_new order by fallotno"),
            "MAKN|A1|C1|M|77; MAKN|A2|C1|M|77; MAKN|A4|C1|M|77; MAKN|A1|C2|M|77; MAKN|A4|C2|M|77");
  EXPECT_EQ(rowsText("select fcollcode, fallotseats, fpendseats from entseatmatrix order by fcollcode"),
            "C1|3|2; C2|2|3; C3|0|1");
}

// Before the run: three seats with none pending and three earlier rows. The reset of round 3
// removes R3 only: R4 is of round 4, and M3, though of round 3, has type M. The counter goes back
// to 3 pending, then A1's seat leaves 1 allotted and 2 pending.
TEST_F(QuotaAllotTest, ResetOfARoundRestoresEveryCounterButRemovesOnlyThatRoundsRows) {
  categories();
  seat(Seat{.course = "MAKN", .quota = "N", .total = 3, .pending = 0});
  const auto row = [this](const char* appno, const char* round, const char* type) {
    insert("entcandlist_new",
           {{"fdegree", "MAKN"}, {"fappno", appno}, {"fallotcoll", "C1"}, {"ftype", type}, {"fround", round}});
  };
  row("R3", "3", "A");
  row("R4", "4", "A");
  row("M3", "3", "M");
  merit(MeritRow{.appno = "A1", .course = "MAKN1"});
  rank("A1", "MAKN1", 1);
  option("A1", "MAKN1", "C1", 1);
  ASSERT_EQ(allot("MAKN1", "3", true), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno, fround from entcandlist_new order by fallotno"), "R4|4; M3|3; A1|3");
  EXPECT_EQ(rowsText("select fallotseats, fpendseats from entseatmatrix"), "1|2");
}

class QuotaWindowTest : public QuotaAllotTest {
 protected:
  // The main window is shown only after the skip check, so a skipped test opens nothing.
  void SetUp() override {
    QuotaAllotTest::SetUp();
    if (IsSkipped()) return;
    showMain();
  }
  // Presses the window's update button. Its questions are answered from the Dialogs queue, so
  // answers must be queued before the click.
  static void click(QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton); }
};

TEST_F(QuotaWindowTest, RoundsThreeToTenAndMPassOneAndTwoAreRefused) {
  categories();
  seat(Seat{.quota = "N", .total = 20});
  meritApplicant(MeritRow{.appno = "A1"}, {"C1"});
  QWidget* w = openAllotment("042");
  ASSERT_NE(dynamic_cast<pg_admission::AllotQuotaWindow*>(w), nullptr);
  EXPECT_EQ(w->windowTitle(), "Seat Allotment (QVH) . . .");
  // Boxes by index as these checks use them: 0 first college, 1 last college, 2 course, 3 round, 4
  // last course.
  type(w, 2, "MA");
  type(w, 0, "C1");
  box(w, 3)->setFocus();
  // Leaving the course box copied it into the locked second box.
  EXPECT_EQ(box(w, 4)->text(), "MA");
  EXPECT_TRUE(box(w, 4)->isReadOnly());
  EXPECT_EQ(box(w, 1)->text(), "C1");
  struct Case {
    const char* round;
    bool accepted;
  };
  // Rounds 1, 2 and 11 are refused. M, 3, 10, 0 and an empty round are accepted and stored in
  // fround as typed.
  for (const Case& c : {Case{"1", false}, Case{"2", false}, Case{"11", false}, Case{"M", true},
                        Case{"3", true}, Case{"10", true}, Case{"0", true}, Case{"", true}}) {
    SCOPED_TRACE(c.round);
    // Each case starts with no shown dialogs and no allotment rows, so the texts and counts
    // checked belong to it alone.
    Dialogs::reset();
    db_->exec("delete from entcandlist_new");
    type(w, 3, c.round);
    // Yes answers the "Are you sure!!" question, which comes before the round check; that is why a
    // refused round shows it first too.
    Dialogs::queueAnswer(dialogs::Answer::Yes);
    click(w);
    if (c.accepted) {
      EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Are you sure!!", "Seat Allotment Completed!!"}));
      EXPECT_EQ(rowsText("select fround from entcandlist_new"), c.round);
      EXPECT_TRUE(box(w, 2)->hasFocus());
    } else {
      EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Are you sure!!", "Invalid Round!!"}));
      EXPECT_TRUE(box(w, 3)->hasFocus());
      EXPECT_EQ(rowsText("select count(*) from entcandlist_new"), "0");
    }
  }
}

// The first answer confirms the allotment and the second answers the reset question. With No,
// nothing changes: OLD stays, pending stays 0 and the wait cursor is gone. With Yes twice, OLD of
// round 3 is removed, the counter returns to 2 pending, and A1 takes one seat: 1 allotted, 1
// pending.
TEST_F(QuotaWindowTest, ResetAllAsksASecondQuestionAndNoLeavesEverything) {
  categories();
  seat(Seat{.quota = "N", .total = 2, .pending = 0});
  meritApplicant(MeritRow{.appno = "A1"}, {"C1"});
  insert("entcandlist_new", {{"fdegree", "MA"}, {"fappno", "OLD"}, {"fallotcoll", "C1"}, {"ftype", "A"},
                             {"fround", "3"}});
  QWidget* w = openAllotment("042");
  ASSERT_NE(w, nullptr);
  type(w, 3, "3");
  type(w, 2, "MA");
  type(w, 0, "C1");
  box(w, 3)->setFocus();
  // Checking chk(0) asks for the reset of all records of the input, which adds the second
  // question.
  child<QCheckBox>(w, "chk(0)")->setChecked(true);
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  Dialogs::queueAnswer(dialogs::Answer::No);
  click(w);
  ASSERT_EQ(Dialogs::shown().size(), 2u);
  EXPECT_EQ(Dialogs::shown()[1].text, "Are you sure about deleting all records for the given input!!");
  EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Critical);
  EXPECT_EQ(Dialogs::shown()[1].buttons, dialogs::Buttons::YesNo);
  EXPECT_EQ(rowsText("select fappno from entcandlist_new"), "OLD");
  EXPECT_EQ(rowsText("select fpendseats from entseatmatrix"), "0");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  Dialogs::reset();
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  click(w);
  EXPECT_EQ(Dialogs::shownTexts().last(), "Seat Allotment Completed!!");
  EXPECT_EQ(rowsText("select fappno from entcandlist_new"), "A1");
  EXPECT_EQ(rowsText("select fallotseats, fpendseats from entseatmatrix"), "1|1");
}

// With no merit or seat rows, the run finds no pair to allot, warns, and returns focus to the
// round box. Installation "001" opens no allotment window at all.
TEST_F(QuotaWindowTest, NoPairWarnsAndOtherInstallationsOpenNoAllotmentWindow) {
  QWidget* w = openAllotment("042");
  ASSERT_NE(w, nullptr);
  type(w, 3, "3");
  type(w, 2, "MA");
  type(w, 0, "C1");
  box(w, 3)->setFocus();
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  click(w);
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Are you sure!!", "No Records Found!!"}));
  EXPECT_TRUE(box(w, 3)->hasFocus());
  shell::WindowRegistry::instance().closeAll();
  EXPECT_EQ(openAllotment("001"), nullptr);
}


// An applicant whose category is empty or null takes a general seat, never
// one of another category.
TEST_F(QuotaAllotTest, AnEmptyOrNullCategoryTakesGeneralSeats) {
  categories();
  meritApplicant(MeritRow{.appno = "A1", .rank = 1, .category = ""}, {"C1"});
  meritApplicant(MeritRow{.appno = "A2", .rank = 2, .category = ""}, {"C1"});
  // A1's empty category is made null so that one run covers both cases. With SC and GM seats both
  // open, both applicants still land on GM.
  db_->exec("update entcandlist set fcategory = null where fappno = 'A1'");
  seat(Seat{.catcode = "SC", .quota = "N", .total = 2});
  seat(Seat{.catcode = "GM", .quota = "N", .total = 2});
  ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno, fallotcatcode from entcandlist_new order by fappno"), "A1|GM; A2|GM");
}

}  // namespace
