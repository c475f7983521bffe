// The trial re-allotment of the seat-allotment window: the "Reallot" question,
// the work copies of the seat matrix and the allotments, the replay of a
// round's allottees in rank order, the marks on the real option rows and
// history, and the rounds it accepts.
#include <QGroupBox>

#include "allot_fixture.h"
#include "pg_admission/allot_iterative_window.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;

namespace {

class TrialReallotTest : public test::AllotTest {
 protected:
  void SetUp() override {
    AllotTest::SetUp();
    if (IsSkipped()) return;
    showMain();
    window_ = qobject_cast<pg_admission::AllotIterativeWindow*>(openAllotment("026"));
    ASSERT_NE(window_, nullptr);
  }
  // Answers the question and runs the trial for the round and course range.
  void reallot(Answer answer, const QString& round, const QString& first = "A", const QString& last = "ZZZZZ") {
    box(window_, 2)->setText(round);
    box(window_, 0)->setText(first);
    box(window_, 1)->setText(last);
    Dialogs::queueAnswer(answer);
    window_->confirmReallot();
  }
  void allotment(const QString& appno, const QString& course, const QString& college, const QString& catcode,
                 int round, int rank, const QVariant& priority, const QString& quota = "GEN") {
    insert("entseatallot", {{"fappno", appno},    {"fdegree", course},   {"fcollcode", college},
                            {"fcatcode", catcode}, {"freserve", "NHK"},    {"fallotround", round},
                            {"frank", rank},       {"fpriority", priority}, {"funiv", "U1"},
                            {"fquota", quota}});
  }
  void history(const QString& appno, const QString& course, int round, const QString& status = {}) {
    QVariantMap v{{"fappno", appno}, {"fdegree", course}, {"fcollcode", "C1"}, {"fallotround", round},
                  {"funiv", "U1"}};
    if (!status.isEmpty()) v.insert("fseatstatus", status);
    insert("entseatrecord", v);
  }
  Applicant person(const QString& appno, const QString& category = "GM", const QString& hk = "No") {
    Applicant a;
    a.appno = appno;
    a.category = category;
    a.hk = hk;
    return a;
  }
  // The real seat tables, to show the trial leaves them alone.
  std::string realTables() {
    return rowsText("select * from entseatmatrix order by fdegree, fcollcode, fcatcode, freserve") + " / " +
           rowsText("select * from entseatallot order by fappno, fdegree, fallotround");
  }
  bool tableExists(const QString& name) {
    return rowsText("select count(*) from information_schema.tables where table_schema = database() "
                    "and table_name = '" + name + "'") == "1";
  }

  pg_admission::AllotIterativeWindow* window_ = nullptr;
};

// Round 1 of two courses: MA (seats C1: two GM, one SC) and MB1, whose seat
// rows carry the code without its "1". A1 (SC) and A2 take the GM seats, A3
// (GM) finds none left, A4 (SC) is placed in MA on the SC seat and again in
// MB1, which gives the MA seat back in the copy.
class TrialReplayTest : public TrialReallotTest {
 protected:
  void SetUp() override {
    TrialReallotTest::SetUp();
    if (IsSkipped()) return;
    categories();
    course("MA", 1);
    course("MB1", 2);
    Seat ma{.total = 2};
    ma.pending = 0;
    seat(ma);
    seat(Seat{.catcode = "SC"});
    seat(Seat{.course = "MB", .college = "C2"});
    db_->exec("update entseatmatrix set fallotseats = 7, fcanseats = 3");
    for (const Applicant& a : {person("A1", "SC"), person("A2"), person("A3"), person("A4", "SC")}) applicant(a);
    rank("A1", "MA", 1);
    rank("A2", "MA", 2);
    rank("A3", "MA", 3);
    rank("A4", "MA", 4);
    rank("A4", "MB1", 1);
    rank("A2", "MB1", 2);
    option("A1", "MA", "C1", 1);
    option("A1", "MA", "C2", 2);
    option("A2", "MA", "C1", 1);
    option("A3", "MA", "C1", 1);
    option("A4", "MA", "C1", 2);
    option("A4", "MB1", "C2", 1);
    // A mark left by an earlier trial on an option of an allottee not placed now.
    db_->exec("update entoptions set falloted = 'T', fallotno = '12345678', frank = 3 where fappno = 'A3'");
    allotment("A1", "MA", "C1", "SC", 1, 1, 1);
    allotment("A2", "MA", "C1", "GM", 1, 2, 1);
    allotment("A3", "MA", "C1", "GM", 1, 3, 1);
    allotment("A4", "MA", "C1", "SC", 1, 4, 2);
    allotment("A4", "MB1", "C2", "GM", 1, 1, 1);
    allotment("A2", "MB1", "C2", "GM", 2, 9, 1);  // of another round: not replayed
    history("A4", "MA", 1);
    history("A4", "MB1", 1);
    history("A4", "MA", 1, "Shifted to MX");
    history("A1", "MA", 1);
  }
};

TEST_F(TrialReplayTest, NoLeavesEverythingAsItWas) {
  const std::string before = realTables();
  reallot(Answer::No, "1");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Reallot");
  EXPECT_EQ(Dialogs::shown()[0].buttons, dialogs::Buttons::YesNo);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::None);
  EXPECT_FALSE(tableExists("tmpentseatmatrix"));
  EXPECT_FALSE(tableExists("tmpentseatallot"));
  EXPECT_EQ(realTables(), before);
  EXPECT_EQ(rowsText("select count(*) from entoptions where falloted = 'T'"), "1");
  EXPECT_EQ(rowsText("select count(*) from entseatrecord where fseatstatus like 'Shifted to MB%'"), "0");
}

TEST_F(TrialReplayTest, YesReplaysTheRoundIntoTheWorkCopies) {
  const std::string before = realTables();
  reallot(Answer::Yes, "1");
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Reallot", "Seat Allotment Completed!!"}));
  EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Information);
  EXPECT_EQ(window_->findChild<QGroupBox*>("Frame(0)")->title(), "");
  EXPECT_TRUE(box(window_, 0)->hasFocus());

  // Every seat pending again, less one per placed allottee; other columns copied.
  EXPECT_EQ(rowsText("select fdegree, fcollcode, fcatcode, ftotseats, fallotseats, fpendseats, fcanseats "
                     "from tmpentseatmatrix order by fdegree, fcollcode, fcatcode"),
            "MA|C1|GM|2|2|0|3; MA|C1|SC|1|0|1|3; MB|C2|GM|1|1|0|3");
  // One copy row per placed allottee, with the round; A4 keeps only its MB1 row.
  EXPECT_EQ(rowsText("select fappno, fdegree, fcollcode, fcatcode, freserve, fallotround, fpriority, frank, "
                     "fallotdate is not null, ifnull(fquota, '-') from tmpentseatallot order by fappno"),
            "A1|MA|C1|GM|NHK|1|1|1|1|-; A2|MA|C1|GM|NHK|1|1|2|1|-; A4|MB1|C2|GM|NHK|1|1|1|1|-");
  // The placed options are marked, no other option of theirs; A4's first mark
  // keeps its allotment number; A3, not placed, keeps the earlier mark.
  EXPECT_EQ(rowsText("select fappno, fdegree, fcollcode, ifnull(frank, '-'), ifnull(fseatcat, '-'), "
                     "ifnull(freserve, '-'), ifnull(fallotno, '-'), ifnull(falloted, '-'), fallotdate is not null "
                     "from entoptions order by fappno, fdegree, fcollcode"),
            "A1|MA|C1|1|GM|NHK|12345678|T|1; A1|MA|C2|-|-|-|-|-|0; "
            "A2|MA|C1|2|GM|NHK|12345678|T|1; "
            "A3|MA|C1|3|-|-|12345678|T|0; "
            "A4|MA|C1|-|-|-|12345678|-|0; A4|MB1|C2|1|GM|NHK|12345678|T|1");
  // A4's history rows without a status record the shift to the second course.
  EXPECT_EQ(rowsText("select fappno, fdegree, ifnull(fseatstatus, '-') from entseatrecord "
                     "order by fappno, fdegree, fseatstatus"),
            "A1|MA|-; A4|MA|Shifted to MB1; A4|MA|Shifted to MX; A4|MB1|Shifted to MB1");
  EXPECT_EQ(realTables(), before);
}

TEST_F(TrialReplayTest, ACourseRangeReplaysOnlyItsCourses) {
  reallot(Answer::Yes, "1", "MB1", "MB1");
  EXPECT_EQ(rowsText("select fappno, fdegree from tmpentseatallot"), "A4|MB1");
  EXPECT_EQ(rowsText("select count(*) from entseatrecord where fseatstatus like 'Shifted to MB1'"), "0");
}

TEST_F(TrialReallotTest, SeatsAreChosenAnewForTheReserveClassAndCategory) {
  struct Case {
    const char* name;
    Applicant who;
    std::vector<Seat> seats;
    const char* want;  // catcode|reserve of the copy row, "" when not placed
  };
  const auto S = [](const char* cat, const char* reserve = "NHK", const char* univ = "U1",
                    const char* quota = "GEN", const char* deleted = "") {
    Seat s;
    s.catcode = cat;
    s.reserve = reserve;
    s.univ = univ;
    s.quota = quota;
    s.deleted = deleted;
    return s;
  };
  const std::vector<Case> cases{
      {"HK takes NHK before HK", person("A1", "GM", "Yes"), {S("GM", "HK"), S("GM")}, "GM|NHK"},
      {"HK takes HK when no NHK", person("A1", "GM", "Yes"), {S("GM", "HK")}, "GM|HK"},
      {"NHK never HK", person("A1"), {S("GM", "HK")}, ""},
      {"SC takes GM first by category order", person("A1", "SC"), {S("SC"), S("GM")}, "GM|NHK"},
      {"GM never SC", person("A1"), {S("SC")}, ""},
      {"any quota serves", person("A1"), {S("GM", "NHK", "U1", "SS")}, "GM|NHK"},
      {"a withdrawn row serves", person("A1"), {S("GM", "NHK", "U1", "GEN", "T")}, "GM|NHK"},
      {"the applicant's own university only", person("A1"), {S("GM", "NHK", "U2")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("delete from entdeg; delete from entstudadm; delete from entoptdeg; delete from entoptions; "
              "delete from entseatmatrix; delete from entseatallot; delete from entmascat");
    categories();
    course("MA", 1);
    applicant(c.who);
    rank("A1", "MA", 1);
    option("A1", "MA", "C1", 1);
    allotment("A1", "MA", "C1", "ST", 0, 1, 1);
    for (const Seat& s : c.seats) seat(s);
    Dialogs::reset();
    reallot(Answer::Yes, "M");
    EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Reallot", "Seat Allotment Completed!!"}));
    EXPECT_EQ(rowsText("select fcatcode, freserve from tmpentseatallot"), c.want);
    if (*c.want) {
      EXPECT_EQ(rowsText("select fallotround from tmpentseatallot"), "0");
    } else {
      EXPECT_EQ(rowsText("select count(*) from entoptions where falloted = 'T'"), "0");
    }
  }
}

TEST_F(TrialReallotTest, RoundsOutsideMToThreeAreRefusedBeforeAnythingIsMade) {
  categories();
  course("MA", 1);
  for (const char* round : {"4", "9", "m", "10", "*1"}) {
    SCOPED_TRACE(round);
    Dialogs::reset();
    reallot(Answer::Yes, round);
    EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Reallot", "Invalid Round!!"}));
    EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Warning);
    EXPECT_TRUE(box(window_, 2)->hasFocus());
    EXPECT_FALSE(tableExists("tmpentseatmatrix"));
  }
  for (const char* round : {"M", "1", "2", "3"}) {
    SCOPED_TRACE(round);
    Dialogs::reset();
    reallot(Answer::Yes, round);
    EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Reallot", "No records found!!"}));
  }
}

TEST_F(TrialReallotTest, NoCourseInTheRangeLeavesTheFreshWorkTables) {
  categories();
  course("MA", 1);
  seat(Seat{});
  reallot(Answer::Yes, "1", "ZA", "ZZ");
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Reallot", "No records found!!"}));
  EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(box(window_, 0)->hasFocus());
  EXPECT_EQ(rowsText("select count(*) from tmpentseatmatrix"), "1");
  EXPECT_EQ(rowsText("select count(*) from tmpentseatallot"), "0");
}

// An allotment without a preference number ends the run with the error box
// when its row is read: the placements before it stand, nothing of its own
// is copied, and no other allottee's seat or history row is touched. A2 holds
// MA (preference 2) and MB1 (none); MB1's one seat would go to A2 before A3.
TEST_F(TrialReallotTest, AnAllotmentWithoutPreferenceEndsTheRunWhenItsRowIsRead) {
  categories();
  course("MA", 1);
  course("MB1", 2);
  seat(Seat{.total = 2});
  seat(Seat{.course = "MB", .college = "C2"});
  for (const char* appno : {"A1", "A2", "A3"}) applicant(person(appno));
  rank("A1", "MA", 1);
  rank("A2", "MA", 2);
  rank("A2", "MB1", 1);
  rank("A3", "MB1", 2);
  option("A1", "MA", "C1", 1);
  option("A2", "MA", "C1", 2);
  option("A2", "MB1", "C2", 1);
  option("A3", "MB1", "C2", 1);
  allotment("A1", "MA", "C1", "GM", 1, 1, 1);
  allotment("A2", "MA", "C1", "GM", 1, 2, 2);
  allotment("A2", "MB1", "C2", "GM", 1, 1, QVariant(QMetaType(QMetaType::Int)));
  allotment("A3", "MB1", "C2", "GM", 1, 2, 1);
  history("A2", "MA", 1);
  history("A3", "MB1", 1);
  const std::string before = realTables();
  reallot(Answer::Yes, "1");
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Reallot", "Allotment without a preference number: application A2, course MB1 94"}));
  EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Warning);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(window_->findChild<QGroupBox*>("Frame(0)")->title(), "Processing...MB1, 1");
  // MA's placements stand; nothing of MB1 is copied or marked.
  EXPECT_EQ(rowsText("select fappno, fdegree, fpriority from tmpentseatallot order by fappno"), "A1|MA|1; A2|MA|2");
  EXPECT_EQ(rowsText("select fdegree, fallotseats, fpendseats from tmpentseatmatrix order by fdegree"),
            "MA|2|0; MB|0|1");
  EXPECT_EQ(rowsText("select fappno, fdegree from entoptions where falloted = 'T' order by fappno"),
            "A1|MA; A2|MA");
  EXPECT_EQ(rowsText("select fappno, fdegree, ifnull(fseatstatus, '-') from entseatrecord order by fappno"),
            "A2|MA|-; A3|MB1|-");
  EXPECT_EQ(realTables(), before);
}

TEST_F(TrialReallotTest, AFailingStatementShowsTheErrorAndKeepsTheCaption) {
  categories();
  course("MA", 1);
  seat(Seat{});
  applicant(person("A1"));
  rank("A1", "MA", 1);
  allotment("A1", "MA", "C1", "GM", 1, 1, 1);
  db_->exec("drop table entoptions");
  reallot(Answer::Yes, "1");
  ASSERT_EQ(Dialogs::shown().size(), 2u);
  EXPECT_TRUE(Dialogs::shownTexts()[1].endsWith(" 1146")) << Dialogs::shownTexts()[1].toStdString();
  EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Warning);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(window_->findChild<QGroupBox*>("Frame(0)")->title(), "Processing...MA, A1, 1");
}

}  // namespace
