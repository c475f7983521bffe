// The option-round allotment variants of the seat-allotment window: the CR
// allotments that cancel a lower choice under another quota, the DI
// allotment, the allotment without quotas, the one fixed to 'ZJP' and the one
// for applicants without a paid admission fee; the applicants each takes, the
// seats each searches, what each does with an earlier allotment, and the
// rounds each accepts.
#include <QCheckBox>

#include "allot_fixture.h"
#include "pg_admission/allot_iterative_window.h"

using namespace zemra;
using dialogs::Dialogs;
using pg_admission::AllotIterativeWindow;

namespace {

class VariantTest : public test::AllotProcedureTest {
 protected:
  void run(Procedure p, const QString& round, const QString& quota = "GEN", const QString& type = "U1",
           bool resetAll = false, const QString& first = "A", const QString& last = "ZZZZZ") {
    runProcedure(p, round, quota, type, resetAll, first, last);
  }
  Applicant person(const QString& appno, const QString& quotas = "GEN", int priority = 99,
                   const QString& univ = "U1") {
    Applicant a;
    a.appno = appno;
    a.quota = quotas;
    a.splcat = "GM, ";
    a.priority = priority;
    a.univ = univ;
    a.apprstatus = "Pending";  // no variant asks for the approval
    return a;
  }
  void optionOf(const QString& appno, const QString& course, const QString& college, int pref,
                const QString& optRound) {
    option(appno, course, college, pref, optRound);
  }
  // A seat row; `allotted` of its seats already taken.
  void seatRow(const QString& course, const QString& college, const QString& quota, int total = 1,
               int allotted = 0, const QString& univ = "U1") {
    insert("entseatmatrix", {{"fdegree", course},
                             {"fcollcode", college},
                             {"fcatcode", "GM"},
                             {"freserve", "NHK"},
                             {"fquota", quota},
                             {"funiv", univ},
                             {"ftotseats", total},
                             {"fallotseats", allotted},
                             {"fpendseats", total - allotted},
                             {"fcanseats", 0}});
  }
  // An allotment with its history row.
  void held(const QString& appno, const QString& course, const QString& college, int round,
            const QString& quota = "GEN", int pref = 2, const QVariantMap& more = {},
            const QString& univ = "U1") {
    QVariantMap v{{"fappno", appno},     {"fdegree", course}, {"fcollcode", college}, {"fcatcode", "GM"},
                  {"freserve", "NHK"},   {"fallotround", round}, {"frank", 1},         {"fpriority", pref},
                  {"funiv", univ},       {"fquota", quota}};
    for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
    insert("entseatallot", v);
    insert("entseatrecord", {{"fappno", appno}, {"fdegree", course}, {"fcollcode", college},
                             {"fcatcode", "GM"}, {"freserve", "NHK"}, {"fallotround", round},
                             {"frank", 1}, {"fpriority", pref}, {"funiv", univ}, {"fquota", quota}});
  }
  std::string allotments() {
    return rowsText(
        "select fappno, fdegree, fcollcode, ifnull(fquota, '-'), fallotround, fpriority, funiv, "
        "ifnull(fcancel, '-'), ifnull(fcanremarks, '-') from entseatallot order by fappno, fallotround, fdegree");
  }
  std::string counters(const QString& course, const QString& quota) {
    return rowsText("select fallotseats, fpendseats, fcanseats from entseatmatrix where fdegree = '" + course +
                    "' and fquota = '" + quota + "'");
  }
  std::string history(const QString& appno) {
    return rowsText("select fdegree, ifnull(fquota, '-'), fallotround, ifnull(fseatstatus, '-') from entseatrecord "
                    "where fappno = '" + appno + "' order by fallotround, fdegree");
  }

};

// A1 holds a seat of MA (college C1, quota GEN) on its preference 2 and asks,
// in option round 'CR', for MB at college C2 (preference 1), where a seat of
// the quota SS is free.
class CancelLowerChoiceTest : public VariantTest {
 protected:
  void build(int heldRound, const QString& heldCourse = "MA", const QString& heldCollege = "C1") {
    course("MA", 1);
    course("MB", 2);
    seatRow("MA", "C1", "GEN", 1, heldCourse == "MA" ? 1 : 0);
    seatRow("MB", "C2", "GEN", 1, heldCourse == "MB" ? 1 : 0);
    seatRow("MB", "C2", "SS", 1);
    applicant(person("A1", "GEN, SS", 2));
    rank("A1", "MA", 1);
    rank("A1", "MB", 1);
    optionOf("A1", "MA", "C1", 2, "CR");
    optionOf("A1", "MB", "C2", 1, "CR");
    held("A1", heldCourse, heldCollege, heldRound);
    held("A1", "MX", "C9", 1, "SS", 5);  // a history row of another quota
    db_->exec("update entseatallot set fpaymentstatus = 'success' where fdegree = '" + heldCourse + "'");
  }
};

TEST_F(CancelLowerChoiceTest, InRoundThreeTheHeldSeatIsCancelledGivenBackAndTheHigherChoiceCommitted) {
  build(3);
  run(&AllotIterativeWindow::allotSeatsCrExclR4, "3", "SS");
  ASSERT_EQ(Dialogs::shownTexts(), (QStringList{"check", "Seat Allotment Completed!!"}));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::None);
  EXPECT_EQ(Dialogs::shown()[0].buttons, dialogs::Buttons::Ok);
  EXPECT_EQ(counters("MA", "GEN"), "1|1|1");
  EXPECT_EQ(counters("MB", "SS"), "1|0|0");
  EXPECT_EQ(history("A1"), "MX|SS|1|-; MA|GEN|3|Choice 2 to HigherMB 2; MB|SS|3|-");
  EXPECT_EQ(allotments(),
            "A1|MX|C9|SS|1|5|U1|-|-; A1|MA|C1|GEN|3|2|U1|T|Choice 2 to Higher; A1|MB|C2|SS|3|1|U1|-|-");
  EXPECT_EQ(rowsText("select fpriority, fdegree, fcollcode, fround from entstudadm"), "1|MB|C2|3");
}

TEST_F(CancelLowerChoiceTest, InRoundTwoTheHeldSeatIsCancelledButStaysCounted) {
  build(2);
  run(&AllotIterativeWindow::allotSeatsCrExclR4, "2", "SS");
  ASSERT_EQ(Dialogs::shownTexts(), (QStringList{"check", "Seat Allotment Completed!!"}));
  EXPECT_EQ(counters("MA", "GEN"), "1|0|0");
  EXPECT_EQ(history("A1"), "MX|SS|1|-; MA|GEN|2|-; MB|SS|2|-");
  EXPECT_EQ(allotments(),
            "A1|MX|C9|SS|1|5|U1|-|-; A1|MA|C1|GEN|2|2|U1|T|Choice 2 to Higher; A1|MB|C2|SS|2|1|U1|-|-");
}

TEST_F(CancelLowerChoiceTest, TheSameCourseAndCollegeChangesNothing) {
  build(3, "MB", "C2");
  const std::string before = allotments() + history("A1").c_str();
  run(&AllotIterativeWindow::allotSeatsCrExclR4, "3", "SS");
  // Asked in the first pass of each phase, as the applicant is offered the seat again.
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"check", "check", "Seat Allotment Completed!!"}));
  EXPECT_EQ(allotments() + history("A1").c_str(), before);
  EXPECT_EQ(counters("MB", "GEN"), "1|0|0");
  EXPECT_EQ(counters("MB", "SS"), "0|1|0");
}

TEST_F(CancelLowerChoiceTest, ACancelledSeatOfTheFoundCourseAndCollegeKeepsTheApplicantOut) {
  build(3);
  held("A1", "MB", "C2", 2, "SS", 1, {{"fcancel", "T"}});
  run(&AllotIterativeWindow::allotSeatsCrRound, "3", "SS");
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"check", "check", "Seat Allotment Completed!!"}));
  EXPECT_EQ(rowsText("select count(*) from entseatallot where fallotround = 3"), "1");
  EXPECT_EQ(counters("MA", "GEN"), "1|0|0");
}

TEST_F(VariantTest, OnlyTheCrRoundWithoutARoundFourSeatLeavesTheHolderOut) {
  course("MA", 1);
  seatRow("MA", "C1", "GEN", 3);
  applicant(person("A1"));
  applicant(person("A2"));
  applicant(person("A3", "SS"));
  for (const char* a : {"A1", "A2", "A3"}) rank(a, "MA", 1);
  optionOf("A1", "MA", "C1", 1, "CR");
  optionOf("A2", "MA", "C1", 1, "DI");
  optionOf("A3", "MA", "C1", 1, "CR");
  held("A1", "MX", "C9", 4);
  run(&AllotIterativeWindow::allotSeatsCrExclR4, "1");
  EXPECT_EQ(rowsText("select count(*) from entseatallot where fallotround = 1"), "0");
  run(&AllotIterativeWindow::allotSeatsCrRound, "1");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(allotments(), "A1|MA|C1|GEN|1|1|U1|-|-; A1|MX|C9|GEN|4|2|U1|-|-");
}

// A1 holds an unpaid round-2 seat in MA; A2 a paid, A3 a suspended seat; A4
// none; A5 only an option of round 'CR'. All ask for MB at C2 in round 'DI'.
TEST_F(VariantTest, DiCancelsAnotherRoundsSeatWithoutAskingAndLeavesPaidAndSuspendedHoldersOut) {
  course("MA", 1);
  course("MB", 2);
  seatRow("MA", "C1", "GEN", 1, 1);
  seatRow("MB", "C2", "GEN", 5);
  for (const char* a : {"A1", "A2", "A3", "A4", "A5"}) {
    applicant(person(a, "GEN", 2));
    rank(a, "MB", 1);
    optionOf(a, "MB", "C2", 1, QString(a) == "A5" ? "CR" : "DI");
  }
  held("A1", "MA", "C1", 2);
  held("A2", "MX", "C9", 1, "SS", 2, {{"fpaymentstatus", "success"}});
  held("A3", "MX", "C9", 1, "SS", 2, {{"fsuspend", "T"}});
  run(&AllotIterativeWindow::allotSeatsDiRound, "3");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(allotments(),
            "A1|MA|C1|GEN|2|2|U1|T|Choice 2 to Higher; A1|MB|C2|GEN|3|1|U1|-|-; "
            "A2|MX|C9|SS|1|2|U1|-|-; A3|MX|C9|SS|1|2|U1|-|-; A4|MB|C2|GEN|3|1|U1|-|-");
  EXPECT_EQ(counters("MA", "GEN"), "1|0|0");
  EXPECT_EQ(counters("MB", "GEN"), "2|3|0");
  EXPECT_EQ(history("A1"), "MA|GEN|2|-; MB|GEN|3|-");
}

// Without quotas: A1 holds a round-1 seat of MA and is found a seat of the
// quota SS in MB in round 2, whatever the Quota box says.
TEST_F(VariantTest, WithoutQuotasAnotherRoundsSeatIsCancelledBeforeTheNewSeat) {
  course("MA", 1);
  course("MB", 2);
  seatRow("MA", "C1", "GEN", 1, 1);
  seatRow("MA", "C1", "SS", 2, 0);
  seatRow("MB", "C2", "SS", 1);
  seatRow("MB", "C2", "GEN", 1, 1);
  applicant(person("A1", "NONE", 2));
  rank("A1", "MB", 1);
  optionOf("A1", "MB", "C2", 1, "XX");
  held("A1", "MA", "C1", 1);
  run(&AllotIterativeWindow::allotSeatsNoQuota, "2", "GEN");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(allotments(), "A1|MA|C1|GEN|1|2|U1|T|Choice 2 to Higher; A1|MB|C2|-|2|1|U1|-|-");
  // One seat given back and one taken, each on one seat row.
  EXPECT_EQ(counters("MA", "GEN"), "1|1|1");
  EXPECT_EQ(counters("MA", "SS"), "0|2|0");
  EXPECT_EQ(counters("MB", "SS"), "1|0|0");
  EXPECT_EQ(counters("MB", "GEN"), "1|0|0");
  EXPECT_EQ(history("A1"), "MA|GEN|1|Choice 2 to HigherMB 2; MB|-|2|-");
}

// Without quotas, A1 moves within round 2 from MA, whose allotment carries no
// quota, to MB: the seat goes back to the MA row that holds it alone.
TEST_F(VariantTest, WithoutQuotasAMoveInTheRoundGivesTheSeatBackToTheRowHoldingIt) {
  course("MA", 1);
  course("MB", 2);
  seatRow("MA", "C1", "GEN", 1, 1);
  seatRow("MA", "C1", "SS", 1, 0);
  seatRow("MB", "C2", "SS", 1);
  applicant(person("A1", "NONE", 2));
  rank("A1", "MA", 1);
  rank("A1", "MB", 1);
  optionOf("A1", "MA", "C1", 2, "XX");
  optionOf("A1", "MB", "C2", 1, "XX");
  held("A1", "MA", "C1", 2, "");
  run(&AllotIterativeWindow::allotSeatsNoQuota, "2");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(allotments(), "A1|MB|C2|-|2|1|U1|-|-");
  EXPECT_EQ(counters("MA", "GEN"), "0|1|0");
  EXPECT_EQ(counters("MA", "SS"), "0|1|0");
  EXPECT_EQ(counters("MB", "SS"), "1|0|0");
  EXPECT_EQ(history("A1"), "MA||2|Shifted to MB; MB|-|2|-");
}

TEST_F(VariantTest, TheFixedUniversityVariantAllotsZjpWhateverTheTypeBoxSays) {
  course("MA", 1);
  seatRow("MA", "C1", "SS", 3, 0, "ZJP");
  seatRow("MA", "C1", "GEN", 3, 0, "U1");
  applicant(person("A1", "GEN", 99, "ZJP"));
  applicant(person("A2", "GEN", 99, "U1"));
  for (const char* a : {"A1", "A2"}) {
    rank(a, "MA", 1);
    optionOf(a, "MA", "C1", 1, "SS");
  }
  run(&AllotIterativeWindow::allotSeatsFixedUniv, "1", "GEN", "U1");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(allotments(), "A1|MA|C1|-|1|1|ZJP|-|-");
  EXPECT_EQ(counters("MA", "SS"), "1|2|0");
}

// Reset All in round 3 of 'ZJP' takes A1's paid first-choice allotment of the
// round, which kept A1 out, while A1's applicant row keeps its preference; A1
// is allotted again and takes the payment made before round 2.
TEST_F(VariantTest, TheFixedUniversityResetTakesThePaidAllotmentsOfTheRoundAndRoundThreeRestoresPayments) {
  course("MA", 1);
  seatRow("MA", "C1", "GEN", 2, 1, "ZJP");
  applicant(person("A1", "GEN", 5, "ZJP"));
  rank("A1", "MA", 1);
  optionOf("A1", "MA", "C1", 1, "DI");
  held("A1", "MA", "C1", 3, "GEN", 4, {{"fpaymentstatus", "success"}, {"fchoice", "1"}}, "ZJP");
  insert("entseatallot_bf2ndrnd", {{"fappno", "A1"}, {"funiv", "ZJP"}, {"fpaymentstatus", "success"},
                                   {"fpaymentid", "P1"}, {"fchoice", "2"}});
  run(&AllotIterativeWindow::allotSeatsFixedUniv, "3", "", "", true);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(rowsText("select fdegree, fallotround, fpriority, ifnull(fquota, '-'), fpaymentstatus, fpaymentid, "
                     "fseatstatus, fchoice from entseatallot"),
            "MA|3|1|-|success|P1|Confirmed. 2nd Round|1");
  EXPECT_EQ(rowsText("select fpriority, fdegree, fround from entstudadm"), "1|MA|3");
  EXPECT_EQ(counters("MA", "GEN"), "1|1|0");
}

TEST_F(VariantTest, TheUnpaidVariantAllotsOnlyUnpaidZjpApplicantsWithoutACourse) {
  course("MA", 1);
  seatRow("MA", "C1", "GEN", 9, 0, "ZJP");
  for (const char* a : {"A1", "A2", "A3", "A4"}) {
    applicant(person(a, "GEN", 99, QString(a) == "A4" ? "U1" : "ZJP"));
    rank(a, "MA", 1);
    optionOf(a, "MA", "C1", 1, "DI");
  }
  db_->exec("update entstudadm set fadmpaystatus = 'success' where fappno = 'A2'");
  db_->exec("update entstudadm set fdegree = 'MX' where fappno = 'A3'");
  db_->exec("update entstudadm set fadmpaystatus = 'failed', fdegree = '' where fappno = 'A1'");
  run(&AllotIterativeWindow::allotSeatsUnpaidOnly, "M", "SS", "U1");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(allotments(), "A1|MA|C1|-|0|1|ZJP|-|-");
  EXPECT_EQ(rowsText("select fappno, ifnull(fdegree, '-'), ifnull(fround, '-') from entstudadm order by fappno"),
            "A1|MA|0; A2|-|-; A3|MX|-; A4|-|-");
}

TEST_F(VariantTest, EachVariantRefusesTheRoundsItDoesNotTake) {
  course("MA", 1);
  seatRow("MA", "C1", "GEN", 9, 0, "U1");
  rank("Z9", "MA", 1);  // a ranked course, so that an accepted round runs to its end
  struct Case {
    const char* name;
    Procedure p;
    const char* lastAccepted;
    const char* firstRefused;
  };
  const std::vector<Case> cases{
      {"CR without round 4", &AllotIterativeWindow::allotSeatsCrExclR4, "5", "6"},
      {"CR", &AllotIterativeWindow::allotSeatsCrRound, "5", "6"},
      {"DI", &AllotIterativeWindow::allotSeatsDiRound, "3", "4"},
      {"no quota", &AllotIterativeWindow::allotSeatsNoQuota, "3", "4"},
      {"fixed university", &AllotIterativeWindow::allotSeatsFixedUniv, "3", "4"},
      {"unpaid", &AllotIterativeWindow::allotSeatsUnpaidOnly, "3", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* round : {c.firstRefused, "9", "10", "m", ""}) {
      SCOPED_TRACE(round);
      db_->exec("update entdeg set flock = null");
      run(c.p, round, "GEN", "U1", true);
      EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Invalid Round!!"});
      EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
      EXPECT_TRUE(box(window_, 2)->hasFocus());
      EXPECT_EQ(rowsText("select count(*) from entdeg where flock = 'T'"), "0");
    }
    for (const char* round : {"M", c.lastAccepted}) {
      SCOPED_TRACE(round);
      run(c.p, round);
      EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
    }
  }
}

}  // namespace
