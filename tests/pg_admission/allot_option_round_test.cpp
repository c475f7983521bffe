// The option-round allotment of the seat-allotment window and its forms for
// rounds M to 6 and for the SS option round: who is eligible and with which
// option round, a move to a better option with the undo of the course left
// behind, the seat search of the Quota "SS", the round-2 restores, the rounds
// each accepts and a failing statement.
#include <QCheckBox>
#include <QGroupBox>

#include "allot_fixture.h"
#include "pg_admission/allot_engine.h"
#include "pg_admission/allot_iterative_window.h"

using namespace zemra;
using dialogs::Dialogs;
using pg_admission::AllotIterativeWindow;

namespace {

class OptionRoundTest : public test::AllotProcedureTest {
 protected:
  void run(Procedure p, const QString& round, const QString& quota = "GEN", const QString& type = "U1",
           bool resetAll = true) {
    runProcedure(p, round, quota, type, resetAll, "A", "ZZZZZ");
  }
  // An accepted applicant ranked in the courses given, with one option per
  // course at college C1 of the option round given (preferences 1, 2, ...).
  void person(const QString& appno, const QList<std::pair<QString, int>>& ranks, const QString& optRound = "DI",
              const QString& univ = "U1", const QString& quotas = "GEN") {
    Applicant a;
    a.appno = appno;
    a.univ = univ;
    a.quota = quotas;
    applicant(a);
    for (const auto& [course, r] : ranks) rank(appno, course, r);
    int pref = 1;
    for (const auto& [course, r] : ranks) opt(appno, course, "C1", pref++, optRound);
  }
  void opt(const QString& appno, const QString& course, const QString& college, int pref, const QString& optRound) {
    option(appno, course, college, pref, optRound);
  }
  std::string allotments() {
    return rowsText(
        "select fappno, fdegree, fcollcode, frank, fquota, fallotround, fpriority from entseatallot "
        "order by fappno, fallotround, fdegree");
  }
};

TEST_F(OptionRoundTest, TheEligibleSetGivesEachApplicantItsOptionRound) {
  course("MA", 1);
  seat(Seat{.total = 5});
  person("S1", {{"MA", 1}}, "SS");
  person("D1", {{"MA", 2}}, "DI");
  person("H1", {{"MA", 3}}, "SS");  // holds an unpaid allotment of round 1
  insert("entseatallot", {{"fappno", "H1"}, {"fdegree", "MB"}, {"fcollcode", "C9"}, {"fallotround", 1},
                          {"funiv", "U1"}, {"fquota", "GEN"}});
  struct Case {
    Procedure p;
    const char* round;
    const char* eligible;
  };
  const std::vector<Case> cases{
      {&AllotIterativeWindow::allotSeatsSsDi, "3", "D1|DI; S1|SS"},
      {&AllotIterativeWindow::allotSeatsSsDi, "1", "D1|DI; H1|SS; S1|SS"},
      {&AllotIterativeWindow::allotSeatsSsDiR6, "3", "D1|DI; H1|SS; S1|SS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    db_->exec("delete from entseatallot where fappno <> 'H1'; delete from entseatrecord");
    run(c.p, c.round);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
    EXPECT_EQ(rowsText("select fappno, fquota from tmpentelig order by fappno"), c.eligible);
  }
}

// A: two GEN seats, B: one. X (rank 1 in A and B) prefers B; Y and Z (ranks
// 2 and 3 in A) want A. Pass 1: X and Y take A, Z finds A full; in B, X moves
// from A to B, A's seat goes back and X's A history row reads "Shifted to B".
// Pass 2: the undo sweep gives back every A allotment from X's A rank on
// (Y's), and A is allotted again: Y, then Z. The history row with the status
// goes with the sweep.
TEST_F(OptionRoundTest, AMoveToABetterOptionShiftsTheOldRowAndTheNextPassRedoesTheCourseLeft) {
  course("A", 1);
  course("B", 2);
  seat(Seat{.course = "A", .total = 2});
  seat(Seat{.course = "B", .total = 1});
  Applicant x;
  x.appno = "X";
  applicant(x);
  rank("X", "A", 1);
  rank("X", "B", 1);
  opt("X", "A", "C1", 2, "DI");
  opt("X", "B", "C1", 1, "DI");
  person("Y", {{"A", 2}});
  person("Z", {{"A", 3}});
  bool sawShifted = false;
  QStringList captions;
  pg_admission::AllotmentRun* current = nullptr;
  pg_admission::AllotmentRun run(shell::mainConnection(), pg_admission::optionRoundVariant(),
                                 {"U1", "1", "GEN", "A", "ZZZZZ", true}, [&](const QString& t) {
                                   captions << t;
                                   // The sweep's first row: X's A history row still there.
                                   if (t.startsWith("Reconfiguring Seats...") && current)
                                     if (auto* rows = current->records().rowsOf("X"))
                                       for (const auto& r : *rows)
                                         if (current->records().text(r, "fdegree") == "A")
                                           sawShifted = current->records().text(r, "fseatstatus") == "Shifted to B";
                                 });
  current = &run;
  ASSERT_EQ(run.run(), pg_admission::AllotmentRun::Outcome::Completed);
  EXPECT_TRUE(sawShifted);
  EXPECT_TRUE(captions.contains("Reconfiguring Seats...A, 1, Y")) << captions.join("\n").toStdString();
  EXPECT_EQ(allotments(), "X|B|C1|1|GEN|1|1; Y|A|C1|2|GEN|1|1; Z|A|C1|3|GEN|1|1");
  EXPECT_EQ(rowsText("select fappno, fdegree, ifnull(fseatstatus, '-') from entseatrecord order by fappno"),
            "X|B|-; Y|A|-; Z|A|-");
  EXPECT_EQ(rowsText("select fdegree, fallotseats, fpendseats from entseatmatrix order by fdegree"), "A|2|0; B|1|0");
  EXPECT_EQ(rowsText("select fappno, fpriority, ifnull(fdegree, '-'), ifnull(fcollcode, '-'), ifnull(fround, '-'), "
                     "ifnull(frank, '-') from entstudadm order by fappno"),
            "X|1|B|C1|1|1; Y|1|A|C1|1|2; Z|1|A|C1|1|3");
  EXPECT_EQ(rowsText("select fappno, fdegree, ifnull(fcollcode, '-'), ifnull(fpriority, '-') from entoptdeg "
                     "order by fappno, fdegree"),
            "X|A|-|-; X|B|C1|1; Y|A|C1|1; Z|A|C1|1");
}

TEST_F(OptionRoundTest, WithQuotaSsAGeneralSeatIsTakenBeforeAnSsSeat) {
  course("MA", 1);
  seat(Seat{.quota = "SS", .total = 1});
  seat(Seat{.quota = "GEN", .total = 1});
  for (const char* appno : {"P1", "P2", "P3"})
    person(appno, {{"MA", QString(appno).mid(1).toInt()}}, "SS", "U1", appno == QString("P3") ? "GEN" : "GEN SS");
  run(&AllotIterativeWindow::allotSeatsSsDi, "1", "SS");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  // P3's quota list has no "SS": no SS seat for P3.
  EXPECT_EQ(allotments(), "P1|MA|C1|1|GEN|1|1; P2|MA|C1|2|SS|1|1");
}

// Round 2 of ZJP: P held A (rank 2) when a move out of A was recorded; the
// undo gives P back the preference number of before the round. R paid before
// round 2 and chose '2': R's unpaid round-2 allotment takes that payment.
TEST_F(OptionRoundTest, RoundTwoOfZjpRestoresPreferencesAndPayments) {
  course("A", 1);
  course("B", 2);
  seat(Seat{.course = "A", .total = 1, .pending = 0, .univ = "ZJP"});
  seat(Seat{.course = "B", .total = 2, .pending = 1, .univ = "ZJP"});
  seat(Seat{.course = "C", .total = 1, .univ = "ZJP"});
  course("C", 3);
  person("P", {{"A", 2}}, "DI", "ZJP", "GEN");
  db_->exec("update entoptions set fpriority = 8 where fappno = 'P'; update entstudadm set fpriority = 2");
  person("Q", {{"C", 1}}, "DI", "ZJP", "GEN");
  person("R", {{"B", 1}}, "DI", "ZJP", "GEN");
  db_->exec("update entstudadm set fpriority = 1 where fappno = 'R'");
  for (const char* a : {"P|A|2", "R|B|1"}) {
    const QStringList f = QString(a).split('|');
    insert("entseatallot", {{"fappno", f[0]}, {"fdegree", f[1]}, {"fcollcode", "C1"}, {"frank", f[2]},
                            {"fcatcode", "GM"}, {"freserve", "NHK"}, {"fallotround", 2}, {"fpriority", 1},
                            {"funiv", "ZJP"}, {"fquota", "GEN"}});
    insert("entseatrecord", {{"fappno", f[0]}, {"fdegree", f[1]}, {"fcollcode", "C1"}, {"frank", f[2]},
                             {"fcatcode", "GM"}, {"freserve", "NHK"}, {"fallotround", 2}, {"fpriority", 1},
                             {"funiv", "ZJP"}, {"fquota", "GEN"}});
  }
  insert("entseatrecord", {{"fappno", "O"}, {"fdegree", "A"}, {"frank", 1}, {"fallotround", 2}, {"funiv", "ZJP"},
                           {"fquota", "GEN"}, {"fseatstatus", "Shifted to B"}});
  insert("entstudadm_bf2ndrnd", {{"fappno", "P"}, {"funiv", "ZJP"}, {"fpriority", 7}});
  insert("entseatallot_bf2ndrnd", {{"fappno", "R"}, {"funiv", "ZJP"}, {"fpaymentstatus", "success"},
                                   {"fpaymentid", "PID9"}, {"forderid", "ORD9"}, {"fpaytype", "NET"},
                                   {"fadmfee", 1500}, {"fchoice", "2"}});
  // Quota SS: P's quota list "GEN" is the allotment's quota and holds no "SS".
  run(&AllotIterativeWindow::allotSeatsSsDi, "2", "SS", "ZJP", false);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(rowsText("select fappno, fpriority from entstudadm order by fappno"), "P|7; Q|1; R|1");
  EXPECT_EQ(rowsText("select fappno, fdegree, ifnull(fpaymentstatus, '-'), ifnull(fpaymentid, '-'), "
                     "ifnull(forderid, '-'), ifnull(fpaytype, '-'), ifnull(fadmfee, '-'), ifnull(fseatstatus, '-'), "
                     "ifnull(fchoice, '-'), fchoicedate is not null from entseatallot order by fappno"),
            "Q|C|-|-|-|-|-|-|-|0; R|B|success|PID9|ORD9|NET|1500.00|Confirmed. 2nd Round|1|1");
}

TEST_F(OptionRoundTest, EachFormRefusesTheRoundsItDoesNotTake) {
  struct Case {
    Procedure p;
    const char* round;
    bool accepted;
  };
  const std::vector<Case> cases{
      {&AllotIterativeWindow::allotSeatsSsDi, "", false},   {&AllotIterativeWindow::allotSeatsSsDi, "0", false},
      {&AllotIterativeWindow::allotSeatsSsDi, "10", false}, {&AllotIterativeWindow::allotSeatsSsDi, "m", false},
      {&AllotIterativeWindow::allotSeatsSsDi, "*1", false}, {&AllotIterativeWindow::allotSeatsSsDi, "9", true},
      {&AllotIterativeWindow::allotSeatsSsDi, "M", true},   {&AllotIterativeWindow::allotSeatsSsDiR6, "7", false},
      {&AllotIterativeWindow::allotSeatsSsDiR6, "6", true}, {&AllotIterativeWindow::allotSeatsSsRound, "7", false},
      {&AllotIterativeWindow::allotSeatsSsRound, "6", true},
  };
  course("MA", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    db_->exec("drop table if exists tmpentelig");
    run(c.p, c.round);
    ASSERT_EQ(Dialogs::shownTexts().size(), 1);
    EXPECT_EQ(Dialogs::shownTexts()[0] == "Invalid Round!!", !c.accepted) << Dialogs::shownTexts()[0].toStdString();
    if (!c.accepted) {
      EXPECT_TRUE(box(window_, 2)->hasFocus());
      // Nothing ran: no eligible set was made.
      EXPECT_EQ(rowsText("select count(*) from information_schema.tables where table_name = 'tmpentelig' "
                         "and table_schema = database()"),
                "0");
    }
  }
}

// The SS option round alone: 'DI' options are never offered, the approval
// plays no part, and a null quota list never matches.
TEST_F(OptionRoundTest, TheSsRoundFormOffersOnlySsOptionsToApplicantsWithTheQuota) {
  course("MA", 1);
  seat(Seat{.total = 5});
  person("S1", {{"MA", 1}}, "SS");
  person("D1", {{"MA", 2}}, "DI");
  person("N1", {{"MA", 3}}, "SS");
  person("U1", {{"MA", 4}}, "SS");
  db_->exec("update entstudadm set fapprstatus = 'Pending' where fappno = 'S1'; "
            "update entstudadm set fquota = null where fappno = 'N1'");
  db_->exec("drop table if exists tmpentelig");
  run(&AllotIterativeWindow::allotSeatsSsRound, "2");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Seat Allotment Completed!!"});
  EXPECT_EQ(allotments(), "S1|MA|C1|1|GEN|2|1; U1|MA|C1|4|GEN|2|1");
  EXPECT_EQ(rowsText("select count(*) from information_schema.tables where table_name = 'tmpentelig' "
                     "and table_schema = database()"),
            "0");
}

TEST_F(OptionRoundTest, AFailingStatementEndsTheRunWithTheErrorAndKeepsWhatRanBefore) {
  course("MA", 1);
  seat(Seat{.total = 5});
  person("S1", {{"MA", 1}}, "SS");
  db_->exec("drop table entseatallot_bf2ndrnd");
  run(&AllotIterativeWindow::allotSeatsSsDi, "2");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shownTexts()[0].contains("entseatallot_bf2ndrnd")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_TRUE(Dialogs::shownTexts()[0].endsWith(" 1146")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The allotment and its copy-back ran before the payment restore.
  EXPECT_EQ(allotments(), "S1|MA|C1|1|GEN|2|1");
  EXPECT_EQ(rowsText("select fdegree, fround from entstudadm"), "MA|2");
}

}  // namespace
