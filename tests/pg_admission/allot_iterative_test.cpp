// The iterative seat allotment (installation "026"): which seat row an
// applicant's option finds, the order applicants are served in, who may be
// allotted, moves to a better option with the undo of displaced allotments,
// the held-back courses, Reset All, the copy-back, and the window itself.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include "allot_fixture.h"
#include "pg_admission/allot_iterative.h"
#include "pg_admission/allot_iterative_window.h"

using namespace zemra;
using dialogs::Dialogs;
using pg_admission::IterativeAllotment;
using pg_admission::IterativeAllotmentInput;

namespace {

// Fixture for the allotment tests: each test seeds the tables through the base fixture's helpers,
// runs the allotment on the main connection and compares the table contents, rendered as text,
// with the expected strings.
class IterativeAllotTest : public test::AllotTest {
 protected:
  // Runs one allotment with the given quota, round and Reset All flag over courses A to ZZZZZ in
  // university U1 by default. Every caption the run reports is appended to captions_, so a test
  // can check the progress text after the run has returned.
  IterativeAllotment::Outcome allot(const QString& quota = "GEN", const QString& round = "1",
                                    bool resetAll = false, const QString& first = "A",
                                    const QString& last = "ZZZZZ", const QString& univ = "U1") {
    // The input is brace-initialised by position, so this order of arguments must follow the
    // declaration order of IterativeAllotmentInput's fields.
    IterativeAllotmentInput in{univ, round, quota, first, last, resetAll};
    IterativeAllotment run(shell::mainConnection(), in, [this](const QString& t) { captions_ << t; });
    return run.run();
  }
  // Empties every table the tests seed, including the category master, so each table-driven case
  // starts from nothing and must call categories() again.
  void clearTables() {
    db_->exec(
        "delete from entdeg; delete from entstudadm; delete from entoptdeg; delete from entoptions; "
        "delete from entseatmatrix; delete from entseatallot; delete from entseatrecord; delete from entmascat");
  }
  // The allotments: course, college, category, reserve, quota, round, preference, rank.
  std::string allotments() {
    // Rows are ordered by application number and course, so a test's expected string does not
    // depend on insertion order.
    return rowsText(
        "select fappno, fdegree, fcollcode, fcatcode, freserve, fquota, fallotround, fpriority, frank "
        "from entseatallot order by fappno, fdegree");
  }
  std::string counters() {
    // ifnull turns a null pending count into the text 'null', so an expected string can tell it
    // apart from 0; the columns are course, college, category, reserve, quota, allotted seats and
    // pending seats.
    return rowsText(
        "select fdegree, fcollcode, fcatcode, freserve, fquota, fallotseats, ifnull(fpendseats, 'null') "
        "from entseatmatrix order by fdegree, fcollcode, fquota, fcatcode, freserve");
  }
  // Holds the captions of every run in the test and is never cleared, so a check against it covers
  // every run so far.
  QStringList captions_;
};

// Table-driven: each case seeds applicant A1 with rank 1 and one option, college C1 at preference
// 1, adds the listed seat rows in order, runs once and compares the category, reserve and quota of
// the single allotment.
TEST_F(IterativeAllotTest, AnOptionFindsTheFirstFittingPendingSeatRow) {
  struct Case {
    const char* name;
    const char* quota;
    Applicant who;
    std::vector<Seat> seats;
    const char* want;  // catcode|reserve|quota of the allotment, "" for none
    // Only the last case overrides the course; all the others use MA.
    const char* course = "MA";
  };
  // Builds applicant A1 from a category, the HK answer as typed, the quota codes and the special
  // categories.
  const auto A = [](const char* category, const char* hk = "No", const char* quotas = "GEN",
                    const char* splcat = "") {
    Applicant a;
    a.appno = "A1";
    a.category = category;
    a.hk = hk;
    a.quota = quotas;
    a.splcat = splcat;
    return a;
  };
  // Builds one seat row. The case names show that pending -2 stands for a null pending count; -1
  // is what every other row passes.
  const auto S = [](const char* cat, const char* reserve = "NHK", const char* quota = "GEN", int pending = -1,
                    const char* univ = "U1", const char* deleted = "") {
    Seat s;
    s.catcode = cat;
    s.reserve = reserve;
    s.quota = quota;
    s.pending = pending;
    s.univ = univ;
    s.deleted = deleted;
    return s;
  };
  // The seat rows are listed in insertion order. In the SC case the SC row is inserted before the
  // GM row and GM is still taken, so category order, not table order, decides.
  const std::vector<Case> cases{
      {"GM takes the GM row", "GEN", A("GM"), {S("SC"), S("GM")}, "GM|NHK|GEN"},
      {"GM never takes an SC row", "GEN", A("GM"), {S("SC")}, ""},
      {"SC takes GM first by category order", "GEN", A("SC"), {S("SC"), S("GM")}, "GM|NHK|GEN"},
      {"SC takes SC when GM is used up", "GEN", A("SC"), {S("SC"), S("GM", "NHK", "GEN", 0)}, "SC|NHK|GEN"},
      {"an empty category takes only GM", "GEN", A(""), {S("SC")}, ""},
      {"HK takes the NHK row before the HK row", "GEN", A("GM", "Yes"), {S("GM", "HK"), S("GM")}, "GM|NHK|GEN"},
      {"HK takes the HK row once NHK is used up", "GEN", A("GM", "Yes"),
       {S("GM", "HK"), S("GM", "NHK", "GEN", 0)}, "GM|HK|GEN"},
      {"'yes' in small letters is not HK", "GEN", A("GM", "yes"), {S("GM", "HK")}, ""},
      {"NHK never takes an HK row", "GEN", A("GM"), {S("GM", "HK")}, ""},
      {"a category missing from the master is never offered", "GEN", A("XX"), {S("XX")}, ""},
      {"a withdrawn row is never offered", "GEN", A("GM"), {S("GM", "NHK", "GEN", -1, "U1", "T")}, ""},
      {"pending null counts as no seat", "GEN", A("GM"), {S("GM", "NHK", "GEN", -2)}, ""},
      {"pending 0 is never taken", "GEN", A("GM"), {S("GM", "NHK", "GEN", 0)}, ""},
      {"a row of another university is not offered", "GEN", A("GM"), {S("GM", "NHK", "GEN", -1, "U2")}, ""},
      {"SS: a GEN seat before an SS seat", "SS", A("GM", "No", "GEN, SS"), {S("GM", "NHK", "SS"), S("GM")},
       "GM|NHK|GEN"},
      {"SS: the SS seat when GEN is used up", "SS", A("GM", "No", "GEN, SS"),
       {S("GM", "NHK", "SS"), S("GM", "NHK", "GEN", 0)}, "GM|NHK|SS"},
      {"other quota: a row whose category is among the special categories", "NSS",
       A("SC", "No", "NSS", "NSS, SP, "), {S("NSS", "NHK", "NSS")}, "NSS|NHK|NSS"},
      {"other quota: empty special categories get nothing", "NSS", A("SC", "No", "NSS", ""),
       {S("NSS", "NHK", "NSS")}, ""},
      {"other quota: the applicant's category alone does not qualify", "NSS", A("SC", "No", "NSS", "SP, "),
       {S("SC", "NHK", "NSS")}, ""},
      {"a course with two 1s uses the seat rows of the code without them", "GEN", A("GM"), {S("GM")},
       "GM|NHK|GEN", "M1A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // clearTables also empties the category master, so categories() has to reseed it before each
    // case.
    clearTables();
    categories();
    course(c.course, 1);
    applicant(c.who);
    rank("A1", c.course, 1);
    option("A1", c.course, "C1", 1);
    for (const Seat& s : c.seats) seat(s);
    // ASSERT stops the case at once if the run does not complete, so no table is read after a
    // failed run.
    ASSERT_EQ(allot(c.quota), IterativeAllotment::Outcome::Completed);
    const std::string got = rowsText("select fcatcode, freserve, fquota from entseatallot");
    EXPECT_EQ(got, c.want);
    // An empty want means no allotment was expected, and there is nothing further to check.
    if (*c.want) {
      // For M1A1 the allotment keeps the applicant's own course code, even though the seat row
      // used was the one coded MA.
      EXPECT_EQ(rowsText("select fdegree, fcollcode, fallotround, fpriority, frank, funiv from entseatallot"),
                std::string(c.course) + "|C1|1|1|1|U1");
      // The seat taken moved one seat from pending to allotted.
      const QStringList w = QString(c.want).split('|');
      // The where clause is built from the three parts of want, so it checks exactly the row that
      // was taken: it started with one pending seat and ends with 1 allotted and 0 pending.
      EXPECT_EQ(rowsText("select fallotseats, fpendseats from entseatmatrix where fcatcode = '" + w[0] +
                         "' and freserve = '" + w[1] + "' and fquota = '" + w[2] + "'"),
                "1|0");
      // Each allotment writes one history row whose status is left null.
      EXPECT_EQ(rowsText("select count(*) from entseatrecord where fseatstatus is null"), "1");
    }
  }
}

TEST_F(IterativeAllotTest, ApplicantsAskingOneCollegeDifferentlyEachFindTheirOwnSeat) {
  // One run, one college: who finds nothing must not keep an applicant of
  // another category or reserve class from the seat that fits them.
  categories();
  course("MA", 1);
  // Two seat rows: SC/NHK, and GM with the HK reserve. A1 (GM, NHK) fits neither, A2 (SC) finds no
  // GM/NHK row and so takes SC, A3 (GM, HK) takes the HK row, and A4 again fits neither.
  Seat s;
  s.catcode = "SC";
  seat(s);
  s.catcode = "GM";
  s.reserve = "HK";
  seat(s);
  const struct {
    const char* appno;
    const char* category;
    const char* hk;
  } people[]{{"A1", "GM", "No"}, {"A2", "SC", "No"}, {"A3", "GM", "Yes"}, {"A4", "GM", "No"}};
  // Ranks follow the array order, 1 to 4, so A1 is served first and its failure must not use up
  // anyone else's seat.
  int r = 1;
  for (const auto& p : people) {
    Applicant a;
    a.appno = p.appno;
    a.category = p.category;
    a.hk = p.hk;
    applicant(a);
    rank(p.appno, "MA", r++);
    option(p.appno, "MA", "C1", 1);
  }
  ASSERT_EQ(allot(), IterativeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno, fcatcode, freserve from entseatallot order by fappno"), "A2|SC|NHK; A3|GM|HK");
}

TEST_F(IterativeAllotTest, ApplicantsAreServedByRankThenSpecialMarksThenApplicationNumber) {
  struct Case {
    const char* name;
    int rank1, rank2;
    int marks1, marks2;
    const char* winner;
  };
  // Each case gives A0001's value before A0002's. Seat{} gives a single seat, so only the
  // applicant served first is allotted.
  const std::vector<Case> cases{
      {"the better rank wins", 2, 1, 0, 0, "A0002"},
      {"equal ranks: higher special-category marks win", 1, 1, 0, 5, "A0002"},
      {"equal ranks and marks: the smaller application number wins", 1, 1, 3, 3, "A0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearTables();
    categories();
    course("MA", 1);
    seat(Seat{});
    // Inserted in reverse so the table's own order decides nothing.
    Applicant a2;
    a2.appno = "A0002";
    a2.splmarks = c.marks2;
    applicant(a2);
    Applicant a1;
    a1.appno = "A0001";
    a1.splmarks = c.marks1;
    applicant(a1);
    rank("A0002", "MA", c.rank2);
    rank("A0001", "MA", c.rank1);
    option("A0002", "MA", "C1", 1);
    option("A0001", "MA", "C1", 1);
    // The outcome is not checked here; the name of the single allotted applicant is the whole
    // result.
    allot();
    EXPECT_EQ(rowsText("select fappno from entseatallot"), c.winner);
  }
}

TEST_F(IterativeAllotTest, TheSmallestPreferenceWithAPendingSeatIsAllottedAndCopiedBack) {
  categories();
  course("MA", 1);
  Applicant a;
  a.appno = "A1";
  a.category = "SC";
  applicant(a);
  // Rank 7 and preferences 2 and 3 are distinct numbers, so the expected strings show which value
  // landed in which column.
  rank("A1", "MA", 7);
  option("A1", "MA", "C1", 1);  // no seat there
  option("A1", "MA", "C2", 2);
  option("A1", "MA", "C3", 3);
  Seat s;
  s.college = "C2";
  s.catcode = "SC";
  seat(s);
  s.college = "C3";
  seat(s);
  ASSERT_EQ(allot("GEN", "M"), IterativeAllotment::Outcome::Completed);
  // Round M is stored as 0.
  EXPECT_EQ(allotments(), "A1|MA|C2|SC|NHK|GEN|0|2|7");
  // Only C2 lost its pending seat; C3 still has its one seat, because the search stops at the
  // smallest preference that has a seat.
  EXPECT_EQ(counters(), "MA|C2|SC|NHK|GEN|1|0; MA|C3|SC|NHK|GEN|0|1");
  // The allotment is copied back to the applicant row: preference 2, course, college, round 0,
  // rank 7, seat category and reserve.
  EXPECT_EQ(rowsText("select fpriority, fdegree, fcollcode, fround, frank, fseatcat, freserve from entstudadm"),
            "2|MA|C2|0|7|SC|NHK");
  // The chosen option row gets the seat category, reserve, round and preference written into it as
  // well.
  EXPECT_EQ(rowsText("select fcollcode, fseatcat, freserve, fround, fpriority from entoptdeg"), "C2|SC|NHK|0|2");
  // The round "0" behaves as M: the applicant holds preference 2, so a second
  // run offers nothing new and keeps the allotment.
  ASSERT_EQ(allot("GEN", "0"), IterativeAllotment::Outcome::Completed);
  EXPECT_EQ(allotments(), "A1|MA|C2|SC|NHK|GEN|0|2|7");
}

TEST_F(IterativeAllotTest, OnlyEligibleApplicantsAreAllotted) {
  categories();
  course("MA", 1);
  Seat s;
  // Ten seats, so the number of seats never decides who is allotted; only eligibility does.
  s.total = 10;
  seat(s);
  struct Case {
    const char* appno;
    const char* what;
  };
  const std::vector<Case> cases{
      {"E01", "eligible"},
      {"E02", "paid allotment in another round"},
      {"E03", "suspended allotment in another round"},
      {"E04", "application not accepted"},
      {"E05", "preference number empty, no reset"},
      {"E06", "rank 0"},
      {"E07", "quota codes without the quota"},
      {"E08", "another university"},
  };
  for (const Case& c : cases) {
    Applicant a;
    a.appno = c.appno;
    const QString what = c.what;
    // An empty approval status marks the application as not accepted.
    if (what.startsWith("application not")) a.apprstatus = "";
    // A null int QVariant leaves the held preference empty.
    if (what.startsWith("preference number empty")) a.priority = QVariant(QMetaType(QMetaType::Int));
    // The quota codes hold only SS, so a GEN run does not match them.
    if (what.startsWith("quota codes")) a.quota = "SS";
    if (what.startsWith("another university")) a.univ = "U2";
    applicant(a);
    rank(c.appno, "MA", what == "rank 0" ? 0 : 1);
    option(c.appno, "MA", "C1", 1);
  }
  // E02 holds a paid allotment of MB in round 5; E03 holds a suspended one, with university U2.
  insert("entseatallot", {{"fappno", "E02"}, {"fdegree", "MB"}, {"fallotround", 5}, {"funiv", "U1"},
                          {"fquota", "GEN"}, {"fpaymentstatus", "success"}});
  insert("entseatallot", {{"fappno", "E03"}, {"fdegree", "MB"}, {"fallotround", 5}, {"funiv", "U2"},
                          {"fquota", "GEN"}, {"fsuspend", "T"}});
  ASSERT_EQ(allot(), IterativeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno from entseatallot where fdegree = 'MA'"), "E01");
  // E05 still reaches the eligibility table, but, as the line above shows, it gets no MA
  // allotment; the other six are left out of the table.
  EXPECT_EQ(rowsText("select fappno from tmpentelig order by fappno"), "E01; E05");
}

// An applicant whose category is empty or null takes only 'GM' seats, in
// every quota form that reads the category.
TEST_F(IterativeAllotTest, AnEmptyOrNullCategoryTakesGeneralSeats) {
  categories();
  course("MA", 1);
  // GM and SC seat rows, five seats each, in both GEN and SS, so the category alone decides which
  // row is taken.
  for (const char* quota : {"GEN", "SS"}) {
    Seat s;
    s.quota = quota;
    s.total = 5;
    seat(s);
    s.catcode = "SC";
    seat(s);
  }
  for (const char* appno : {"N1", "N2", "N3", "N4"}) {
    Applicant a;
    a.appno = appno;
    // The applicant's quota codes hold both GEN and SS, separated by a space.
    a.quota = "GEN SS";
    applicant(a);
    // The rank is the number after N, so N1 has rank 1 and N4 has rank 4.
    rank(appno, "MA", QString(appno).mid(1).toInt());
    option(appno, "MA", "C1", 1);
  }
  // N1 and N3 get a null category and N2 and N4 an empty one, so both forms are checked in each
  // quota.
  db_->exec("update entstudadm set fcategory_ver = null where fappno in ('N1', 'N3')");
  db_->exec("update entstudadm set fcategory_ver = '' where fappno in ('N2', 'N4')");
  ASSERT_EQ(allot("GEN"), IterativeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno, fcatcode, fquota from entseatallot order by fappno"),
            "N1|GM|GEN; N2|GM|GEN; N3|GM|GEN; N4|GM|GEN");
  // Using up every GEN seat and setting the held preference to 99 lets round 2 treat preference 1
  // as better, with only SS seats left to give.
  db_->exec("update entseatmatrix set fpendseats = 0 where fquota = 'GEN'; update entstudadm set fpriority = 99");
  ASSERT_EQ(allot("SS", "2"), IterativeAllotment::Outcome::Completed);
  EXPECT_EQ(rowsText("select fappno, fcatcode, fquota from entseatallot where fallotround = 2 order by fappno"),
            "N1|GM|SS; N2|GM|SS; N3|GM|SS; N4|GM|SS");
}

// A, 1 seat: X (rank 1, preference 3) and Y (rank 2, preference 1).
// B, 1 seat: X (rank 1, preference 1). X first takes A, then B; A's seat goes
// back, X's A history row reads "Shifted to B", and the next pass undoes every
// A allotment from X's rank on, so Y ends with A.
TEST_F(IterativeAllotTest, AMoveToABetterOptionFreesTheSeatAndDisplacedAllotmentsAreRedone) {
  categories();
  course("A", 1);
  course("B", 2);
  Seat s;
  s.course = "A";
  seat(s);
  s.course = "B";
  seat(s);
  Applicant x;
  x.appno = "X";
  applicant(x);
  Applicant y;
  y.appno = "Y";
  applicant(y);
  rank("X", "A", 1);
  rank("Y", "A", 2);
  rank("X", "B", 1);
  // X holds A at preference 3 but B at preference 1; Y's only option is A, at preference 1.
  option("X", "A", "C1", 3);
  option("Y", "A", "C1", 1);
  option("X", "B", "C1", 1);
  // An earlier history row with an empty status is neither marked nor read.
  insert("entseatrecord", {{"fappno", "Z"}, {"fdegree", "A"}, {"frank", 9}, {"fallotround", 1},
                           {"funiv", "U1"}, {"fquota", "GEN"}, {"fseatstatus", ""}});
  // Worked through: X (rank 1) takes A, then the better B; A's seat is freed, and the undo of A
  // from rank 1 on lets Y take it.
  ASSERT_EQ(allot(), IterativeAllotment::Outcome::Completed);
  EXPECT_EQ(allotments(), "X|B|C1|GM|NHK|GEN|1|1|1; Y|A|C1|GM|NHK|GEN|1|1|2");
  // Each course ends with one seat allotted and none pending, so the seat X gave back in A was
  // used once, by Y.
  EXPECT_EQ(counters(), "A|C1|GM|NHK|GEN|1|0; B|C1|GM|NHK|GEN|1|0");
  // The status rows are gone after the undo; the empty-status row stays.
  EXPECT_EQ(rowsText("select fappno, fdegree, ifnull(fseatstatus, 'null') from entseatrecord order by fappno"),
            "X|B|null; Y|A|null; Z|A|");
  // The caption reports the redo of A for Y; on failure every caption is printed, one per line.
  EXPECT_TRUE(captions_.contains("Reconfiguring Seats...A, 1, Y")) << captions_.join("\n").toStdString();
  // The copy-back shows the final state of each applicant: X holds preference 1 in B, and Y
  // preference 1 in A.
  EXPECT_EQ(rowsText("select fappno, fpriority, fdegree from entstudadm order by fappno"), "X|1|B; Y|1|A");
}

TEST_F(IterativeAllotTest, TheMoveMarksTheHistoryRowShiftedToTheNewCourse) {
  // Only X: A at preference 2 in pass 1, then B at preference 1 in the same pass.
  categories();
  course("A", 1);
  course("B", 2);
  Seat s;
  s.course = "A";
  seat(s);
  s.course = "B";
  seat(s);
  Applicant x;
  x.appno = "X";
  applicant(x);
  // Rank 4 in both courses matters: the undo starts from X's rank in A, and no other allotment of
  // A is there to redo.
  rank("X", "A", 4);
  rank("X", "B", 4);
  option("X", "A", "C1", 2);
  option("X", "B", "C1", 1);
  ASSERT_EQ(allot(), IterativeAllotment::Outcome::Completed);
  EXPECT_EQ(allotments(), "X|B|C1|GM|NHK|GEN|1|1|4");
  // A's seat went back: 0 allotted and 1 pending, the counts it started with.
  EXPECT_EQ(counters(), "A|C1|GM|NHK|GEN|0|1; B|C1|GM|NHK|GEN|1|0");
  // The caption of the second allotment, to course B for X, is among the progress texts.
  EXPECT_TRUE(captions_.contains("Processing...1, B, X, 1, 4")) << captions_.join("\n").toStdString();
  // No allotment of A ranked from 4 on was left to undo, so the history keeps
  // the mark of the move.
  EXPECT_EQ(rowsText("select fappno, fdegree, ifnull(fseatstatus, 'null') from entseatrecord order by fdegree"),
            "X|A|Shifted to B; X|B|null");
}

TEST_F(IterativeAllotTest, ResetAllClearsTheRoundsUnpaidAllotmentsAndCountersAndKeepsPaidOnes) {
  categories();
  course("MA", 1);
  Seat s;
  // Total 3 with 0 pending puts the counters out of step with the total, so the reset shows up in
  // them.
  s.total = 3;
  s.pending = 0;
  seat(s);
  Seat other = s;
  // The SS copy stays at 0 pending, which shows that the reset only touches the quota being run.
  other.quota = "SS";  // another quota keeps its counters
  seat(other);
  Applicant a;
  a.appno = "A1";
  a.priority = 1;  // holds preference 1 from an earlier run
  applicant(a);
  rank("A1", "MA", 1);
  option("A1", "MA", "C1", 1);
  Applicant p;
  p.appno = "P1";
  applicant(p);
  rank("P1", "MA", 2);
  option("P1", "MA", "C1", 1);
  // Each table gets an unpaid round-1 row for A1 and a paid one for P1.
  for (const char* table : {"entseatallot", "entseatrecord"}) {
    insert(table, {{"fappno", "A1"}, {"fdegree", "MA"}, {"fcollcode", "C1"}, {"fallotround", 1},
                   {"funiv", "U1"}, {"fquota", "GEN"}, {"fcatcode", "GM"}, {"freserve", "NHK"}});
    insert(table, {{"fappno", "P1"}, {"fdegree", "MA"}, {"fcollcode", "C1"}, {"fallotround", 1},
                   {"funiv", "U1"}, {"fquota", "GEN"}, {"fcatcode", "GM"}, {"freserve", "NHK"},
                   {"fpaymentstatus", "success"}});
  }
  ASSERT_EQ(allot("GEN", "1", true), IterativeAllotment::Outcome::Completed);
  // A1's row is the one newly made by the run, with no payment status; P1's paid row is kept.
  EXPECT_EQ(rowsText("select fappno, ifnull(fpaymentstatus, '') from entseatallot order by fappno"),
            "A1|; P1|success");
  // Two history rows remain once the reset and the new allotment are done.
  EXPECT_EQ(rowsText("select count(*) from entseatrecord"), "2");
  // GEN counters back to the totals, then A1's new allotment.
  EXPECT_EQ(counters(), "MA|C1|GM|NHK|GEN|1|2; MA|C1|GM|NHK|SS|0|0");
  // The course lock is null again after the run.
  EXPECT_EQ(rowsText("select flock from entdeg"), "<null>");
}

TEST_F(IterativeAllotTest, HeldBackCoursesJoinInTheSecondPhaseAgainstTheSeatsWithoutOne) {
  categories();
  course("MA", 1);
  // The case names call such courses held back: MAKN1 is allotted against the seat row coded MAKN.
  course("MAKN1", 2);
  Seat s;
  s.course = "MA";
  seat(s);
  s.course = "MAKN";
  seat(s);
  Applicant x;
  x.appno = "X";
  applicant(x);
  rank("X", "MA", 1);
  rank("X", "MAKN1", 1);
  // X prefers MAKN1 (preference 1) to MA (preference 2), so phase 2 has a better option to move
  // to.
  option("X", "MA", "C1", 2);
  option("X", "MAKN1", "C1", 1);
  ASSERT_EQ(allot("GEN", "1", true), IterativeAllotment::Outcome::Completed);
  // Phase 1 gave MA; phase 2 the better MAKN1, against the MAKN seat row.
  EXPECT_EQ(allotments(), "X|MAKN1|C1|GM|NHK|GEN|1|1|1");
  // MA's seat went back (0 allotted, 1 pending), and the MAKN row lost its one seat to the move.
  EXPECT_EQ(counters(), "MA|C1|GM|NHK|GEN|0|1; MAKN|C1|GM|NHK|GEN|1|0");
  // Both courses are unlocked at the end, including the held-back one.
  EXPECT_EQ(rowsText("select fdegree, ifnull(flock, 'null') from entdeg order by fdegree"),
            "MA|null; MAKN1|null");
}

TEST_F(IterativeAllotTest, PaidAllotmentsStayWhenTheUndoMeetsTheirCourse) {
  categories();
  course("MA", 1);
  Seat s;
  // Two seats with one pending: the paid and the suspended rows below account for the other.
  s.total = 2;
  s.pending = 1;
  seat(s);
  insert("entseatallot", {{"fappno", "P1"}, {"fdegree", "MA"}, {"fcollcode", "C1"}, {"frank", 5},
                          {"fallotround", 1}, {"funiv", "U1"}, {"fquota", "GEN"}, {"fcatcode", "GM"},
                          {"freserve", "NHK"}, {"fpaymentstatus", "success"}});
  insert("entseatallot", {{"fappno", "S1"}, {"fdegree", "MA"}, {"fcollcode", "C1"}, {"frank", 6},
                          {"fallotround", 1}, {"funiv", "U1"}, {"fquota", "GEN"}, {"fcatcode", "GM"},
                          {"freserve", "NHK"}, {"fsuspend", "T"}});
  // Written outside the allotment: every allotment of MA in the round is redone.
  insert("entseatrecord", {{"fappno", "Q1"}, {"fdegree", "MA"}, {"frank", 3}, {"fallotround", 1},
                           {"funiv", "U1"}, {"fquota", "GEN"}, {"fseatstatus", "Choice 2 to Higher"}});
  Applicant a;
  a.appno = "A1";
  applicant(a);
  rank("A1", "MA", 8);
  option("A1", "MA", "C1", 1);
  // A1, at rank 8, is the applicant being allotted in this run.
  ASSERT_EQ(allot(), IterativeAllotment::Outcome::Completed);
  // The undo of MA, set off by Q1's history row, keeps P1's paid allotment and S1's suspended one;
  // A1 gets the pending seat.
  EXPECT_EQ(rowsText("select fappno from entseatallot order by fappno"), "A1; P1; S1");
  EXPECT_EQ(counters(), "MA|C1|GM|NHK|GEN|1|0");
}

// ---- the window ----

class IterativeWindowTest : public IterativeAllotTest {
 protected:
  // Returns early when the base setup has skipped the test, so no window is shown.
  void SetUp() override {
    IterativeAllotTest::SetUp();
    if (IsSkipped()) return;
    showMain();
  }
  // Clicks the Allot button, which is named cmdupdate.
  static void click(QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton); }
  // Types the boxes in the window's Enter order: Type, Round, Quota, course range.
  static void fill(QWidget* w, const QString& univ, const QString& round, const QString& quota,
                   const QString& first) {
    type(w, 3, univ);
    type(w, 2, round);
    type(w, 4, quota);
    type(w, 0, first);
    // Focus is left on the last-course box, next after the first course.
    box(w, 1)->setFocus();
  }
};

TEST_F(IterativeWindowTest, TheMenuOpensTheWindowOfInstallation026) {
  QWidget* w = openAllotment("026");
  ASSERT_NE(w, nullptr);
  EXPECT_NE(dynamic_cast<pg_admission::AllotIterativeWindow*>(w), nullptr);
  EXPECT_EQ(w->windowTitle(), "Seat Allotment . . .");
  EXPECT_EQ(child<QCheckBox>(w, "chk(0)")->text(), "&Reset All");
  EXPECT_EQ(child<QPushButton>(w, "cmdupdate")->text(), "&Allot");
  // Maximum lengths of boxes 0 to 4: the two courses take 5 characters, the round 2, and the type
  // and quota 3 each.
  const int widths[] = {5, 5, 2, 3, 3};
  for (int i = 0; i < 5; ++i) {
    // Eight letters are typed into each box, so the text kept equals the box's limit.
    type(w, i, "ABCDEFGH");
    EXPECT_EQ(box(w, i)->text().size(), widths[i]) << i;
  }
}

TEST_F(IterativeWindowTest, BoxesTypeUpperCaseWithoutSpacesAndTheFirstCourseFillsTheLast) {
  QWidget* w = openAllotment("026");
  ASSERT_NE(w, nullptr);
  // The space is dropped and the letters are raised to upper case.
  type(w, 0, "ma kn");
  EXPECT_EQ(box(w, 0)->text(), "MAKN");
  // Return on the first course moves focus to the last course and copies the first into it.
  QTest::keyClick(box(w, 0), Qt::Key_Return);
  EXPECT_TRUE(box(w, 1)->hasFocus());
  EXPECT_EQ(box(w, 1)->text(), "MAKN");
  // A first course of 0 puts ZZZZZ in the last course. Up then walks back along the Enter order:
  // Quota, Round, Type, and Return on Type goes forward to Round.
  type(w, 0, "0");
  QTest::keyClick(box(w, 0), Qt::Key_Up);
  EXPECT_TRUE(box(w, 4)->hasFocus());
  EXPECT_EQ(box(w, 1)->text(), "ZZZZZ");
  QTest::keyClick(box(w, 4), Qt::Key_Up);
  EXPECT_TRUE(box(w, 2)->hasFocus());
  QTest::keyClick(box(w, 2), Qt::Key_Up);
  EXPECT_TRUE(box(w, 3)->hasFocus());
  QTest::keyClick(box(w, 3), Qt::Key_Return);
  EXPECT_TRUE(box(w, 2)->hasFocus());
}

TEST_F(IterativeWindowTest, RoundsOutsideTheListAreRefusedBeforeAnythingIsWritten) {
  categories();
  course("MA", 1);
  seat(Seat{});
  Applicant a;
  a.appno = "A1";
  applicant(a);
  rank("A1", "MA", 1);
  option("A1", "MA", "C1", 1);
  QWidget* w = openAllotment("026");
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* round;
    bool accepted;
  };
  // 11, X and lower-case m are refused; M, 0, 10 and an empty round are accepted.
  for (const Case& c : {Case{"11", false}, Case{"X", false}, Case{"m", false}, Case{"M", true},
                        Case{"0", true}, Case{"10", true}, Case{"", true}}) {
    SCOPED_TRACE(c.round);
    // Each case starts from no allotment, a held preference of 99 and full counters, so an
    // accepted round can allot A1 again.
    db_->exec(
        "delete from entseatallot; delete from entseatrecord; update entstudadm set fpriority = 99; "
        "update entseatmatrix set fpendseats = ftotseats, fallotseats = 0");
    // Clears the dialogs recorded by the case before, so shownTexts holds only this case's
    // messages.
    Dialogs::reset();
    fill(w, "U1", c.round, "GEN", "MA");
    box(w, 2)->setText(c.round);  // "m" would be typed upper case
    click(w);
    if (c.accepted) {
      EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
      EXPECT_EQ(rowsText("select count(*) from entseatallot"), "1");
    } else {
      EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Invalid Round!!"});
      EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
      // After the refusal, focus goes back to the Round box.
      EXPECT_TRUE(box(w, 2)->hasFocus());
      EXPECT_EQ(rowsText("select count(*) from entseatallot"), "0");
    }
  }
}

TEST_F(IterativeWindowTest, AllotThroughTheWindowCompletesAndClearsTheCaption) {
  categories();
  course("MA", 1);
  seat(Seat{});
  Applicant a;
  a.appno = "A1";
  a.priority = QVariant(QMetaType(QMetaType::Int));  // only Reset All lets it in
  applicant(a);
  rank("A1", "MA", 1);
  option("A1", "MA", "C1", 1);
  QWidget* w = openAllotment("026");
  ASSERT_NE(w, nullptr);
  fill(w, "U1", "1", "GEN", "MA");
  // Reset All is what lets A1 in, since A1's held preference is null.
  child<QCheckBox>(w, "chk(0)")->setChecked(true);
  click(w);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_EQ(allotments(), "A1|MA|C1|GM|NHK|GEN|1|1|1");
  // The progress caption on the frame is empty once the run is over.
  EXPECT_EQ(child<QGroupBox>(w, "Frame(0)")->title(), "");
  // Focus goes back to the first box, ready for another run.
  EXPECT_TRUE(box(w, 0)->hasFocus());
}

TEST_F(IterativeWindowTest, ASecondPressWhileTheRunYieldsIsIgnored) {
  categories();
  course("MA", 1);
  seat(Seat{.total = 5});
  Applicant a;
  a.appno = "A1";
  applicant(a);
  rank("A1", "MA", 1);
  option("A1", "MA", "C1", 1);
  QWidget* w = openAllotment("026");
  ASSERT_NE(w, nullptr);
  fill(w, "U1", "1", "GEN", "MA");
  auto* button = child<QPushButton>(w, "cmdupdate");
  int pressesDuringRun = 0;
  // Pressed again as soon as the run first lets the window loop in.
  QTimer::singleShot(0, button, [&] {
    ++pressesDuringRun;
    button->click();
  });
  button->click();
  // The press made during the run started nothing: there is one message and a single allotment.
  EXPECT_EQ(pressesDuringRun, 1);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(rowsText("select count(*) from entseatallot"), "1");
}

TEST_F(IterativeWindowTest, OnlyHeldBackCoursesWithResetAllFindNoCourseAndStayLocked) {
  categories();
  // MAKN1 is the only course, and it is held back.
  course("MAKN1", 1);
  seat(Seat{.course = "MAKN"});
  Applicant a;
  a.appno = "A1";
  applicant(a);
  rank("A1", "MAKN1", 1);
  option("A1", "MAKN1", "C1", 1);
  QWidget* w = openAllotment("026");
  ASSERT_NE(w, nullptr);
  fill(w, "U1", "1", "GEN", "MAKN1");
  child<QCheckBox>(w, "chk(0)")->setChecked(true);
  click(w);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No records found!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(box(w, 0)->hasFocus());
  // The course stays locked, and nothing is allotted.
  EXPECT_EQ(rowsText("select flock from entdeg"), "T");
  EXPECT_EQ(rowsText("select count(*) from entseatallot"), "0");
}

// An option without a preference number cannot be weighed against the one
// held: the run stops with the error box before it changes anything.
TEST_F(IterativeWindowTest, AnOptionWithoutAPreferenceNumberStopsTheRunBeforeAnyChange) {
  categories();
  course("MA", 1);
  seat(Seat{.total = 5});
  for (const char* appno : {"A1", "A2"}) {
    Applicant a;
    a.appno = appno;
    a.priority = 5;
    applicant(a);
    rank(appno, "MA", 1);
  }
  option("A1", "MA", "C1", 1);
  // A2's option has a null preference number.
  option("A2", "MA", "C1", QVariant(QMetaType(QMetaType::Int)));
  QWidget* w = openAllotment("026");
  ASSERT_NE(w, nullptr);
  fill(w, "U1", "1", "GEN", "MA");
  child<QCheckBox>(w, "chk(0)")->setChecked(true);
  click(w);
  // Exactly one dialog is shown: the error, and no completion message.
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shownTexts()[0],
            "Option without a preference number: application A2, course MA, college C1 94");
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(rowsText("select count(*) from entseatallot"), "0");
  // Reset All was checked, yet the held preferences are still 5, so nothing was reset before the
  // stop.
  EXPECT_EQ(rowsText("select fappno, fpriority from entstudadm order by fappno"), "A1|5; A2|5");
  // Pending seats are still 5 and the course lock is empty, so neither counters nor lock were
  // touched.
  EXPECT_EQ(rowsText("select fpendseats, ifnull(flock, '') from entseatmatrix, entdeg"), "5|");
  // The busy cursor is removed even when the run stops with an error.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Only the options the run reads count: an option without a preference
// number in a course the run never allots (deleted, or locked and not held
// back) leaves the run to complete; in a held-back course, which the second
// phase allots, it stops the run before anything changes.
TEST_F(IterativeWindowTest, AnOptionWithoutAPreferenceNumberCountsOnlyInACourseTheRunAllots) {
  struct Case {
    const char* name;
    const char* course;
    const char* lock;
    const char* deleted;
    QStringList shown;
    const char* allotted;
  };
  // Each case puts A2's option, with no preference number, in a different course; A1's sound
  // option in MA is what completes.
  const std::vector<Case> cases{
      {"a deleted course", "MB", "", "T", {"Seat Allotment Completed!!"}, "A1|MA"},
      {"a locked course", "MB", "T", "", {"Seat Allotment Completed!!"}, "A1|MA"},
      {"a held-back course",
       "MAKN1",
       "T",
       "",
       {"Option without a preference number: application A2, course MAKN1, college C1 94"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearTables();
    // Closes the windows left by the previous case, so openAllotment gives a fresh window.
    shell::WindowRegistry::instance().closeAll();
    Dialogs::reset();
    categories();
    course("MA", 1);
    // The second course carries the lock and deleted flags of the case.
    course(c.course, 2, c.lock, c.deleted);
    seat(Seat{});
    // Seat rows exist for MB and MAKN too, so no case ends for lack of seats.
    seat(Seat{.course = "MB"});
    seat(Seat{.course = "MAKN"});
    for (const char* appno : {"A1", "A2"}) {
      Applicant a;
      a.appno = appno;
      applicant(a);
    }
    rank("A1", "MA", 1);
    option("A1", "MA", "C1", 1);
    rank("A2", c.course, 1);
    option("A2", c.course, "C1", QVariant(QMetaType(QMetaType::Int)));
    QWidget* w = openAllotment("026");
    ASSERT_NE(w, nullptr);
    // A first course of 0 gives a course range that takes in MA, MB and MAKN1 alike.
    fill(w, "U1", "1", "GEN", "0");
    child<QCheckBox>(w, "chk(0)")->setChecked(true);
    click(w);
    EXPECT_EQ(Dialogs::shownTexts(), c.shown);
    EXPECT_EQ(rowsText("select fappno, fdegree from entseatallot"), c.allotted);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(IterativeWindowTest, AFailingStatementShowsTheErrorWithItsNumber) {
  categories();
  course("MA", 1);
  Applicant a;
  a.appno = "A1";
  applicant(a);
  rank("A1", "MA", 1);
  option("A1", "MA", "C1", 1);
  // Dropping the category master makes the run's first statement that reads it fail.
  db_->exec("drop table entmascat");
  QWidget* w = openAllotment("026");
  ASSERT_NE(w, nullptr);
  fill(w, "U1", "1", "GEN", "MA");
  click(w);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  // The message names the missing table and ends with the error number the statement returned.
  EXPECT_TRUE(Dialogs::shownTexts()[0].contains("entmascat")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_TRUE(Dialogs::shownTexts()[0].endsWith(" 1146")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  // The busy cursor is gone after the failure too.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
