// Installation "048": the intake grid's split into reserve classes and
// category counts, the rebuild of a course's and college's seat rows on every
// confirmed "&Allot", and the college-wise allotment that follows.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "allot_fixture.h"
#include "pg_admission/allot_collegewise.h"
#include "pg_admission/allot_intake_window.h"
#include "pg_admission/seat_matrix_intake.h"
#include "shell/connection.h"
#include "shell/sql_error.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>

using namespace zemra;
using dialogs::Dialogs;
using pg_admission::CollegeAllotment;
using pg_admission::CollegeAllotmentInput;

namespace {

class IntakeAllotTest : public test::AllotTest {
 protected:
  void SetUp() override {
    AllotTest::SetUp();
    if (IsSkipped()) return;
    shell::session().profile.instCode = "048";
  }
  CollegeAllotment::Outcome allot(bool resetAll = false, const QString& firstCourse = "A",
                                  const QString& lastCourse = "ZZZZZ", const QString& firstCollege = "0",
                                  const QString& lastCollege = "ZZZZZ") {
    CollegeAllotmentInput in;
    in.scheme = CollegeAllotmentInput::Scheme::Intake048;
    in.round = "1";
    in.firstCourse = firstCourse;
    in.lastCourse = lastCourse;
    in.firstCollege = firstCollege;
    in.lastCollege = lastCollege;
    in.resetAll = resetAll;
    CollegeAllotment run(shell::mainConnection(), in, [this](const QString& t) { captions_ << t; });
    return run.run();
  }
  void clearTables() {
    db_->exec(
        "delete from entoptdeg; delete from entoptions; delete from entcandlist; delete from entcandlist_new; "
        "delete from entseatmatrix; delete from entseatallot; delete from entmascat");
  }
  // The automatic rows: course, applicant, college, seat category, quota text.
  std::string listed() {
    return rowsText(
        "select fdegree, fappno, fallotcoll, fallotcatcode, fallotquota from entcandlist_new "
        "order by fallotno");
  }
  static QString joinedCounts(QWidget* w) {
    QStringList nhk, hk;
    for (int i = 6; i <= 21; i += 2) nhk << box(w, i)->text();
    for (int i = 7; i <= 21; i += 2) hk << box(w, i)->text();
    return nhk.join(",") + " / " + hk.join(",");
  }
  QStringList captions_;
};

TEST_F(IntakeAllotTest, TheIntakeSplitsSeventyPerCentToHkAndRoundsCountsHalfToEven) {
  struct Case {
    const char* intake;
    const char* counts;  // NHK GM..IIIB / HK GM..IIIB
  };
  const std::vector<Case> cases{
      {"", "0,0,0,0,0,0,0,0 / 0,0,0,0,0,0,0,0"},
      {"0", "0,0,0,0,0,0,0,0 / 0,0,0,0,0,0,0,0"},
      {"5", "0,0,0,0,0,0,0,0 / 2,1,0,0,1,0,0,0"},
      {"100", "15,4,1,1,4,1,1,2 / 35,10,2,3,10,3,3,4"},
  };
  showMain();
  QWidget* w = openAllotment("048");
  ASSERT_NE(dynamic_cast<pg_admission::AllotIntakeWindow*>(w), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intake);
    type(w, 5, c.intake);
    box(w, 22)->setFocus();  // leaving the intake splits it
    EXPECT_EQ(joinedCounts(w), c.counts);
  }
  // The largest intake: the rounded counts need not add up to the shares.
  const pg_admission::IntakeSplit s = pg_admission::splitIntake(468);
  EXPECT_EQ(s.hk, 328);
  EXPECT_EQ(s.nhk, 140);
  int nhk = 0, hk = 0;
  for (int i = 0; i < 8; ++i) {
    nhk += s.nhkCounts[i];
    hk += s.hkCounts[i];
  }
  EXPECT_EQ(nhk, 141);
  EXPECT_EQ(hk, 327);
  // Hand-typed counts stay until the intake box is left again.
  type(w, 6, "9");
  box(w, 23)->setFocus();
  EXPECT_EQ(box(w, 6)->text(), "9");
  box(w, 5)->setFocus();
  box(w, 22)->setFocus();
  EXPECT_EQ(box(w, 6)->text(), "15");
  // A minus sign cannot be typed into the intake.
  type(w, 5, "-5");
  EXPECT_EQ(box(w, 5)->text(), "5");
}

TEST_F(IntakeAllotTest, AConfirmedAllotRebuildsTheGridsSeatRowsEvenWithAnInvalidRound) {
  showMain();
  categories();
  seat(Seat{.course = "MA", .college = "C1", .catcode = "OLD", .quota = "P", .total = 9});
  seat(Seat{.course = "MA", .college = "C2", .catcode = "GM", .total = 4, .pending = 1});
  QWidget* w = openAllotment("048");
  ASSERT_NE(w, nullptr);
  type(w, 3, "11");
  type(w, 2, "MA");
  type(w, 4, "MA");
  type(w, 0, "C1");
  type(w, 5, "100");
  box(w, 22)->setFocus();
  type(w, 22, "2");  // PH; NSS and Ex. Serv stay empty
  type(w, 6, "16");  // a count corrected by hand
  // Declining the question changes nothing.
  Dialogs::queueAnswer(dialogs::Answer::No);
  QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
  EXPECT_EQ(rowsText("select fcatcode from entseatmatrix where fcollcode = 'C1'"), "OLD");
  Dialogs::reset();
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Are you sure!!", "Invalid Round!!"}));
  EXPECT_TRUE(box(w, 3)->hasFocus());
  EXPECT_EQ(rowsText("select freserve, fcatcode, fquota, ftotseats, fpendseats, fallotseats, fcanseats, "
                     "fintake, fdeleted from entseatmatrix where fcollcode = 'C1' "
                     "order by freserve desc, fcatcode"),
            "NHK|CAT-I|N|1|1|0|0|100|F; NHK|GM|N|16|16|0|0|100|F; NHK|IIA|N|4|4|0|0|100|F; "
            "NHK|IIB|N|1|1|0|0|100|F; NHK|IIIA|N|1|1|0|0|100|F; NHK|IIIB|N|2|2|0|0|100|F; "
            "NHK|SC|N|4|4|0|0|100|F; NHK|ST|N|1|1|0|0|100|F; "
            "HK|CAT-I|N|3|3|0|0|100|F; HK|EX|N|0|0|0|0|100|F; HK|GM|N|35|35|0|0|100|F; "
            "HK|IIA|N|10|10|0|0|100|F; HK|IIB|N|3|3|0|0|100|F; HK|IIIA|N|3|3|0|0|100|F; "
            "HK|IIIB|N|4|4|0|0|100|F; HK|NSS|N|0|0|0|0|100|F; HK|PH|N|2|2|0|0|100|F; "
            "HK|SC|N|10|10|0|0|100|F; HK|ST|N|2|2|0|0|100|F");
  // Another college keeps its rows and counters.
  EXPECT_EQ(rowsText("select fcatcode, fpendseats from entseatmatrix where fcollcode = 'C2'"), "GM|1");
  // College "0" fills the to-box with ZZZZZ and the rebuild writes college "0".
  type(w, 0, "0");
  box(w, 3)->setFocus();
  EXPECT_EQ(box(w, 1)->text(), "ZZZZZ");
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
  EXPECT_EQ(rowsText("select count(*) from entseatmatrix where fcollcode = '0'"), "19");
}

TEST_F(IntakeAllotTest, ARebuildThatFailsKeepsTheOldSeatRows) {
  showMain();
  seat(Seat{.college = "C1", .catcode = "GM", .total = 7, .pending = 3});
  // The delete succeeds, the first insert fails: the old rows must survive.
  db_->exec("alter table entseatmatrix drop column fintake");
  QWidget* w = openAllotment("048");
  ASSERT_NE(w, nullptr);
  type(w, 3, "1");
  type(w, 2, "MA");
  type(w, 0, "C1");
  type(w, 5, "10");
  box(w, 3)->setFocus();
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
  ASSERT_EQ(Dialogs::shown().size(), 2u);
  EXPECT_TRUE(Dialogs::shownTexts()[1].endsWith(" 1054")) << Dialogs::shownTexts()[1].toStdString();
  EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Warning);
  EXPECT_EQ(rowsText("select fcatcode, ftotseats, fpendseats from entseatmatrix"), "GM|7|3");
}

TEST_F(IntakeAllotTest, ARebuildWhoseTransactionCannotStartChangesNothing) {
  seat(Seat{.college = "C1", .catcode = "GM", .total = 7, .pending = 3});
  // Inside a global (XA) transaction the connection can neither begin nor
  // commit one of its own, while its statements still run.
  QSqlQuery held(shell::mainConnection());
  ASSERT_TRUE(held.exec("XA START 'held'"));
  std::array<pg_admission::IntakeSeatRow, 19> rows{};
  for (auto& r : rows) r = {"N", "GM", 1};
  EXPECT_THROW(pg_admission::buildSeatMatrix(shell::mainConnection(), "C1", "MA", 10, rows), shell::SqlFailure);
  // Had the rows been written inside the global transaction, committing it
  // would show them: nothing was written.
  ASSERT_TRUE(held.exec("XA END 'held'"));
  ASSERT_TRUE(held.exec("XA COMMIT 'held' ONE PHASE"));
  EXPECT_EQ(rowsText("select fcatcode, ftotseats, fpendseats from entseatmatrix"), "GM|7|3");
}

TEST_F(IntakeAllotTest, EachApplicantTakesTheFirstFittingPendingSeatOfTheCollege) {
  struct Case {
    const char* name;
    MeritRow who;
    std::vector<Seat> seats;
    const char* want;  // category|quota text, "" for none
  };
  const auto M = [](const char* category, const char* hk = "No", const char* spcat = "") {
    MeritRow m;
    m.appno = "A1";
    m.category = category;
    m.hk = hk;
    m.spcat = spcat;
    return m;
  };
  const auto S = [](const char* cat, const char* reserve = "NHK", int pending = -1, const char* quota = "N") {
    Seat s;
    s.catcode = cat;
    s.reserve = reserve;
    s.pending = pending;
    s.quota = quota;
    return s;
  };
  const std::vector<Case> cases{
      {"GM takes the GM row", M("GM"), {S("SC"), S("GM")}, "GM|General Quota *"},
      {"GM never takes SC", M("GM"), {S("SC")}, ""},
      {"SC takes GM first by category order", M("SC"), {S("SC"), S("GM")}, "GM|General Quota *"},
      {"SC takes SC once GM is used up", M("SC"), {S("SC"), S("GM", "NHK", 0)}, "SC|General Quota *"},
      {"HK takes the NHK row of a category before its HK row", M("GM", "Yes"), {S("GM", "HK"), S("GM")},
       "GM|General Quota *"},
      {"HK takes the HK row once NHK is used up", M("GM", "Yes"), {S("GM", "HK"), S("GM", "NHK", 0)},
       "GM|371(J)"},
      {"an earlier category before the NHK row of a later one", M("SC", "Yes"), {S("SC"), S("GM", "HK")},
       "GM|371(J)"},
      {"NHK never takes an HK row", M("GM"), {S("GM", "HK")}, ""},
      {"a special seat named in the special categories", M("SC", "Yes", "NSS, SP, "),
       {S("NSS", "HK"), S("SC", "NHK", 0)}, "NSS|371(J)"},
      {"a special seat not named is not taken", M("SC", "Yes", "SP, "), {S("NSS", "HK")}, ""},
      {"any quota counts", M("GM"), {S("GM", "NHK", -1, "X")}, "GM|General Quota *"},
      {"pending null is no seat", M("GM"), {S("GM", "NHK", -2)}, ""},
      {"a category missing from the master is never offered", M("ZZ"), {S("ZZ")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearTables();
    categories();
    meritApplicant(c.who, {"C1"});
    for (const Seat& s : c.seats) seat(s);
    ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
    EXPECT_EQ(rowsText("select fallotcatcode, fallotquota from entcandlist_new"), c.want);
    if (*c.want) {
      const QString cat = QString(c.want).section('|', 0, 0);
      EXPECT_EQ(rowsText("select sum(fallotseats), sum(fpendseats) from entseatmatrix where fcatcode = '" +
                         cat + "' and fallotseats > 0"),
                "1|0");
    }
  }
}

TEST_F(IntakeAllotTest, CollegesAreIndependentAndTheMeritRowIsCopied) {
  categories();
  for (const char* college : {"C1", "C2"}) seat(Seat{.college = college});
  MeritRow first{.appno = "A1", .rank = 1};
  meritApplicant(first, {"C1", "C2"});
  MeritRow second{.appno = "A2", .rank = 2};
  meritApplicant(second, {"C1", "C2"});
  MeritRow rejected{.appno = "A0", .rank = 1, .reject = "T"};
  meritApplicant(rejected, {"C1"});
  MeritRow unranked{.appno = "A9", .rank = 0};
  meritApplicant(unranked, {"C1"});
  ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
  // The best rank is listed in every college opted.
  EXPECT_EQ(listed(), "MA|A1|C1|GM|General Quota *; MA|A1|C2|GM|General Quota *");
  EXPECT_EQ(rowsText("select fname, frank, fentmarks, fper, ifnull(frank1, 'null'), fmoduser, ftype, "
                     "ifnull(fround, 'null'), ifnull(fallotreserve, 'null'), fmoddate is not null "
                     "from entcandlist_new where fallotcoll = 'C1'"),
            "Name A1|1|42.5|61.25|null|AUTO|A|null|null|1");
  // A second run without Reset All counts against the counters as they stand.
  seat(Seat{.college = "C1", .catcode = "SC"});
  db_->exec("update entseatmatrix set fpendseats = 1 where fcatcode = 'GM' and fcollcode = 'C1'");
  ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno, fallotcoll from entcandlist_new order by fallotno"),
            "A1|C1; A1|C2; A1|C1");
  EXPECT_TRUE(captions_.contains("Processing...0, MA, C1, A1, 1")) << captions_.join("\n").toStdString();
}

TEST_F(IntakeAllotTest, AnyAllotmentOfTheCourseKeepsTheApplicantOut) {
  categories();
  seat(Seat{.total = 3});
  meritApplicant(MeritRow{.appno = "A1", .rank = 1}, {"C1"});
  meritApplicant(MeritRow{.appno = "A2", .rank = 2}, {"C1"});
  // An applicant whose course row has no rank is still allotted (the
  // progress caption shows the rank empty).
  meritApplicant(MeritRow{.appno = "A3", .rank = 3}, {"C1"}, QVariant(QMetaType(QMetaType::Int)));
  insert("entseatallot", {{"fappno", "A1"}, {"fdegree", "MA"}, {"fcollcode", "C9"}});
  ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno from entcandlist_new order by fallotno"), "A2; A3");
  EXPECT_TRUE(captions_.contains("Processing...0, MA, C1, A3, ")) << captions_.join("\n").toStdString();
}

// Applicants of equal merit rank are taken by application number, so that the
// same data always gives the same seats. Left to the database's sort, ties
// came out scrambled, and the last seats went to others than these.
TEST_F(IntakeAllotTest, ApplicantsOfEqualRankGoByApplicationNumber) {
  categories();
  seat(Seat{.total = 40});
  // Sixty applicants over seven ranks, entered in a scrambled order; the
  // forty seats go to the best ranks, ties by application number.
  QStringList expected;
  std::vector<std::pair<int, QString>> byRank;
  for (int i = 0; i < 60; ++i) {
    const QString appno = QStringLiteral("A%1").arg((i * 37) % 60, 2, 10, QChar('0'));
    const int rank = 1 + (i * 11) % 7;
    byRank.emplace_back(rank, appno);
    meritApplicant(MeritRow{.appno = appno, .rank = rank}, {"C1"});
  }
  std::sort(byRank.begin(), byRank.end());
  for (int i = 0; i < 40; ++i) expected << byRank[i].second;
  ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno from entcandlist_new order by fallotno"), expected.join("; ").toStdString());
}

TEST_F(IntakeAllotTest, ResetAllRestoresTheRangesCountersAndRemovesTheirAutomaticRows) {
  categories();
  seat(Seat{.college = "C1", .total = 2, .pending = 0});
  seat(Seat{.college = "C2", .total = 2, .pending = 0});
  insert("entcandlist_new", {{"fdegree", "MA"}, {"fappno", "OLD1"}, {"fallotcoll", "C1"}, {"ftype", "A"}});
  insert("entcandlist_new", {{"fdegree", "MA"}, {"fappno", "MAN1"}, {"fallotcoll", "C1"}, {"ftype", "M"}});
  insert("entcandlist_new", {{"fdegree", "MA"}, {"fappno", "OLD2"}, {"fallotcoll", "C2"}, {"ftype", "A"}});
  meritApplicant(MeritRow{.appno = "A1"}, {"C1"});
  ASSERT_EQ(allot(true, "MA", "MA", "C1", "C1"), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno from entcandlist_new order by fallotno"), "MAN1; OLD2; A1");
  EXPECT_EQ(rowsText("select fcollcode, fallotseats, fpendseats from entseatmatrix order by fcollcode"),
            "C1|1|1; C2|0|0");
}

// Reset All and the allotment succeed or fail together: a run that fails
// after the reset leaves the counters and the listed rows as they were.
TEST_F(IntakeAllotTest, ARunThatFailsLeavesTheCountersAndListedRowsAsTheyWere) {
  categories();
  seat(Seat{.college = "C1", .total = 2, .pending = 0});
  db_->exec("update entseatmatrix set fallotseats = 2");
  insert("entcandlist_new", {{"fdegree", "MA"}, {"fappno", "OLD1"}, {"fallotcoll", "C1"}, {"ftype", "A"}});
  meritApplicant(MeritRow{.appno = "A1"}, {"C1"});
  db_->exec("drop table entoptdeg");
  EXPECT_THROW(allot(true), shell::SqlFailure);
  EXPECT_EQ(rowsText("select fallotseats, fpendseats from entseatmatrix"), "2|0");
  EXPECT_EQ(rowsText("select fappno from entcandlist_new"), "OLD1");
}

TEST_F(IntakeAllotTest, TheWindowRunsTheAllotmentAndWarnsWhenNoPairIsOpted) {
  showMain();
  categories();
  meritApplicant(MeritRow{.appno = "A1"}, {"C1"});
  QWidget* w = openAllotment("048");
  ASSERT_NE(w, nullptr);
  type(w, 3, "M");
  type(w, 2, "MA");
  type(w, 4, "MA");
  type(w, 0, "C1");
  type(w, 5, "10");
  box(w, 3)->setFocus();
  EXPECT_EQ(box(w, 1)->text(), "C1");
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Are you sure!!", "Seat Allotment Completed!!"}));
  EXPECT_EQ(listed(), "MA|A1|C1|GM|General Quota *");
  EXPECT_EQ(child<QGroupBox>(w, "Frame(0)")->title(), "");
  EXPECT_TRUE(box(w, 0)->hasFocus());

  Dialogs::reset();
  type(w, 2, "MB");
  type(w, 4, "MB");
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Are you sure!!", "No Records Found!!"}));
  EXPECT_TRUE(box(w, 3)->hasFocus());

  // A failing statement: the error's description and number.
  Dialogs::reset();
  db_->exec("drop table entcandlist_new");
  type(w, 2, "MA");
  type(w, 4, "MA");
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
  ASSERT_EQ(Dialogs::shown().size(), 2u);
  EXPECT_TRUE(Dialogs::shownTexts()[1].endsWith(" 1146")) << Dialogs::shownTexts()[1].toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}


// An applicant whose category is empty or null takes a general seat, never
// one of another category.
TEST_F(IntakeAllotTest, AnEmptyOrNullCategoryTakesGeneralSeats) {
  categories();
  meritApplicant(MeritRow{.appno = "A1", .rank = 1, .category = ""}, {"C1"});
  meritApplicant(MeritRow{.appno = "A2", .rank = 2, .category = ""}, {"C1"});
  db_->exec("update entcandlist set fcategory = null where fappno = 'A1'");
  seat(Seat{.catcode = "SC", .total = 2});
  seat(Seat{.catcode = "GM", .total = 2});
  ASSERT_EQ(allot(), CollegeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno, fallotcatcode from entcandlist_new order by fappno"), "A1|GM; A2|GM");
}

}  // namespace
