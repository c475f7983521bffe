// The registration-detail phase: the staged lines and part-pass codes, the
// removal that spares online, active and passed rows, the refresh of kept
// rows and subject options, the summary alignment per letter, the branches of
// institutions "001" and "003", and a failure after the removal that leaves
// the registrations as they were.
#include <gtest/gtest.h>


#include "export/phases/canddet.h"
#include "platform/dbase/error.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"
#include "support/dbf_fixture.h"
#include "support/other_server.h"
#include "support/registrations_office.h"

using namespace zemra;
using test::OfficeOption;

namespace {

TEST(PartPassCode, PassMonthFirstThenTheoryThenPractical) {
  struct Case {
    const char *month, *theory, *practical, *code;
  };
  const Case cases[] = {{"2023-05", "True", "True", ""}, {"  ", "True", "True", "F"},
                        {"", "True", "False", "T"},      {"", "False", "True", "F"},
                        {"", "False", "False", ""},      {"", "", "", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(exporting::partPassCode(c.month, c.theory, c.practical), QString(c.code))
        << c.month << "/" << c.theory << "/" << c.practical;
}

class CanddetPhaseTest : public test::RegistrationsTest {
 protected:
  void SetUp() override {
    RegistrationsTest::SetUp();
    if (IsSkipped()) return;
    test::writeDegrees(officeDir(), {{"BA1", "A"}, {"BA1", "B"}, {"BA1", "C"}, {"MA1", "A"}});
    test::writeStudents(officeDir(), {{"BA1", "R01", "C01"}, {"BA1", "R02", "C02"}, {"MA1", "R01", "C09"}});
  }
  exporting::AppExportInputs inputs(const QString& exams = "AC") const {
    return test::wholeRangeInputs(officeDir(), exams);
  }
  // degree exam regno subject college passmonth present thpr year type inserted deleted
  QStringList detail(const QString& table = "canddet") const {
    const QString present = table == "coptions" ? "'-'" : "ifnull(fpresent,'-')";
    const QString deleted = table == "coptions" ? "'-'" : "ifnull(fdeleted,'-')";
    return lines("select fdegree, fexamno, fregno, fsubcode, ifnull(fcollcode,'-'), ifnull(fpassmth,'-'), " +
                 present + ", ifnull(fthpr,'-'), ifnull(fyear,'-'), ifnull(fexamtype,'-'), ifnull(finserted,'-'), " +
                 deleted + " from " + table + " order by fdegree, fexamno, fregno, fsubcode");
  }
};

TEST_F(CanddetPhaseTest, StagesOneLinePerOptionOfTheRangesWithItsPartPassCode) {
  test::writeOptions(officeDir(),
                     {{"BA1", "A", "R01", "S1", " 2023-05", true, true},
                      {"BA1", "A", "R01", "S2", "", true, true},
                      {"BA1", "A", "R01", "S3", "", true, false},
                      {"BA1", "C", "R02", "S4", "", false, true},
                      {"BA1", "C", "R02", "S5"},
                      {"BA1", "B", "R01", "S6"},    // letter not in the Exam box
                      {"BA1", "D", "R01", "S7"},    // no degree row of letter D
                      {"BA1", "A", "R77", "S8"},    // no such student
                      {"MA1", "A", "R01", "S9"}});  // not in the degree range
  auto in = inputs();
  in.degreeTo = "LZZZZ";
  run(exporting::exportCanddet, in);
  EXPECT_EQ(test::stagingText("CANDDETEXP.csv"),
            QString("BA1|A|C01|R01|S1|2023-05|2024|R||F\r\n"
                    "BA1|A|C01|R01|S2||2024|R|F|F\r\n"
                    "BA1|A|C01|R01|S3||2024|R|T|F\r\n"
                    "BA1|C|C02|R02|S4||2024|R|F|F\r\n"
                    "BA1|C|C02|R02|S5||2024|R||F\r\n"));
  EXPECT_EQ(detail(), QStringList({"BA1 A R01 S1 C01 2023-05 - . 2024 R - F", "BA1 A R01 S2 C01  - F 2024 R - F",
                                   "BA1 A R01 S3 C01  - T 2024 R - F", "BA1 C R02 S4 C02  - F 2024 R - F",
                                   "BA1 C R02 S5 C02  -  2024 R - F"})
                .replaceInStrings(" . ", "  "));
  EXPECT_EQ(progress_.captions.value(progress_.captions.size() - 2),
            QString("Export Utility . . . Processing Canddet...R02"));
  EXPECT_EQ(progress_.caption(), QString("Exporting to Web canddet"));
}

// Registrations on the web before the export, for candidate R01 of BA1 and
// around it.
class CanddetMergeTest : public CanddetPhaseTest {
 protected:
  void SetUp() override {
    CanddetPhaseTest::SetUp();
    if (IsSkipped()) return;
    test::writeOptions(officeDir(), {{"BA1", "A", "R01", "S1", "2023-05"},
                                     {"BA1", "A", "R01", "S2", "", true, true},
                                     {"BA1", "A", "R01", "S6", "2023-11"},
                                     {"BA1", "C", "R01", "S7", "2023-05"}});
    db_->exec(
        "insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth, fpresent, fthpr, fyear,"
        " fexamtype, finserted, fdeleted) values "
        "('BA1','A','R01','OLD1','OLD',null,null,null,'2020','X',null,'F'),"       // removed
        "('BA1','A','R01','ONL','OLD',null,null,null,'2020','X','T','F'),"         // online: kept
        "('BA1','A','R01','ACT','OLD',null,'P',null,'2020','X',null,'F'),"         // active: kept
        "('BA1','A','R01','PAS','OLD','2022-11',null,null,'2020','X',null,'F'),"   // passed: kept
        "('BA1','A','R01','S1','OLD','2021-01','P','T','2020','X',null,'F'),"      // kept, listed
        "('BA1','A','R01','S2','OLD','','P','','2020','X',null,'F'),"              // kept, listed
        "('BA1','A','R01','S6','OLD',null,'P',null,'2020','X',null,'F'),"          // kept, listed
        "('BA1','B','R01','OLDB','OLD',null,null,null,'2020','X',null,'F'),"      // letter not in Exams
        "('MA1','A','R01','OLDM','OLD',null,null,null,'2020','X',null,'F')");     // degree not in the list
    db_->exec(
        "insert into coptions (fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth, fthpr, fyear, fexamtype,"
        " finserted) values "
        "('BA1','A','R01','OLD1','OLD',null,null,'2020','X',null),"
        "('BA1','A','R01','ACT','OLD',null,null,'2020','X',null),"
        "('BA1','A','R01','ONL','OLD',null,null,'2020','X','T'),"
        "('BA1','A','R01','S1','OLD','2021-01','T','2019','X','T'),"
        "('BA1','B','R01','OLDB','OLD',null,null,'2020','X',null)");
  }
  const QStringList kDetailAfter = {
      "BA1 A R01 ACT OLD - P - 2020 X - F",
      "BA1 A R01 ONL OLD - - - 2020 X T F",
      "BA1 A R01 PAS OLD 2022-11 - - 2020 X - F",
      // Kept and listed: college and part-pass code from the office, the web's
      // pass month, active mark, year and type stay.
      "BA1 A R01 S1 C01 2021-01 P  2020 X - F",
      // A kept row without pass month gets none from an unpassed subject...
      "BA1 A R01 S2 C01  P F 2020 X - F",
      // ...and the office's one when the subject is passed.
      "BA1 A R01 S6 C01 2023-11 P  2020 X - F",
      "BA1 B R01 OLDB OLD - - - 2020 X - F",
      "BA1 C R01 S7 C01 2023-05 -  2024 R - F",
      "MA1 A R01 OLDM OLD - - - 2020 X - F",
  };
};

TEST_F(CanddetMergeTest, TheRangesUnprotectedRowsAreReplacedAndKeptRowsRefreshed) {
  run(exporting::exportCanddet, inputs());
  EXPECT_EQ(detail(), kDetailAfter);
  // Subject options: only rows inserted online survive the removal; the
  // office's rows are refreshed (an online row keeps its year) or added.
  EXPECT_EQ(detail("coptions"), QStringList({
                                    "BA1 A R01 ONL OLD - - - 2020 X T -",
                                    "BA1 A R01 S1 C01 2023-05 -  2019 X T -",
                                    "BA1 A R01 S2 C01  - F 2024 R - -",
                                    "BA1 A R01 S6 C01 2023-11 -  2024 R - -",
                                    "BA1 B R01 OLDB OLD - - - 2020 X - -",
                                    "BA1 C R01 S7 C01 2023-05 -  2024 R - -",
                                }));
  // A second export changes nothing more.
  run(exporting::exportCanddet, inputs());
  EXPECT_EQ(detail(), kDetailAfter);
}

TEST_F(CanddetMergeTest, AltDegreeTouchesOnlyItsOwnRows) {
  db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode) values ('XYZ','A','R01','OLDX')");
  auto in = inputs();
  in.altDegree = "XYZ";
  run(exporting::exportCanddet, in, "'XYZ'");
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fsubcode = 'OLDX'").toInt(), 0);
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fdegree = 'BA1' and fsubcode = 'OLD1'").toInt(), 1);
  EXPECT_EQ(lines("select fsubcode from canddet where fdegree = 'XYZ' order by fsubcode"),
            QStringList({"S1", "S2", "S6", "S7"}));
}

// With an Alt Degree the options of two office degrees meet on one key: the
// first in query order (degree BA1 before MA1) is the row of canddet and of
// coptions, and the refresh from the work table keeps it.
TEST_F(CanddetPhaseTest, TheFirstOfTwoLinesWithOneKeyWins) {
  test::writeOptions(officeDir(), {{"MA1", "A", "R01", "S1", "2024-05"}, {"BA1", "A", "R01", "S1"}});
  auto in = inputs();
  in.altDegree = "XYZ";
  run(exporting::exportCanddet, in, "'XYZ'");
  EXPECT_EQ(test::stagingText("CANDDETEXP.csv"),
            QString("XYZ|A|C01|R01|S1||2024|R||F\r\nXYZ|A|C09|R01|S1|2024-05|2024|R||F\r\n"));
  EXPECT_EQ(detail(), QStringList({"XYZ A R01 S1 C01  -  2024 R - F"}));
  EXPECT_EQ(detail("coptions"), QStringList({"XYZ A R01 S1 C01  -  2024 R - -"}));
}

TEST_F(CanddetMergeTest, NoOptionInTheRangesChangesNothing) {
  run(exporting::exportCanddet, inputs());
  const QString earlier = test::stagingText("CANDDETEXP.csv");
  db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode) values ('BA1','A','R01','NEW')");
  auto in = inputs();
  in.regFrom = "S";
  run(exporting::exportCanddet, in);
  EXPECT_EQ(test::stagingText("CANDDETEXP.csv"), earlier);
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fsubcode = 'NEW'").toInt(), 1);
}

TEST_F(CanddetMergeTest, WithoutADegreeListNothingIsRemoved) {
  const QStringList before = detail();
  EXPECT_THROW(run(exporting::exportCanddet, inputs(), QString()), shell::RunError);
  EXPECT_EQ(detail(), before);
}

// Institution "001" works through its permanent staging table: a row left
// there by a failed run never reaches the subject options, and the table is
// empty afterwards. Other codes use a temporary copy and leave it alone.
TEST_F(CanddetMergeTest, StagingTableOf001IsEmptiedBeforeAndAfter) {
  for (const QString code : {"001", "999"}) {
    SCOPED_TRACE(code.toStdString());
    db_->exec("delete from coptions where fsubcode = 'STALE'");
    db_->exec("delete from tmpcanddet");
    db_->exec("insert into tmpcanddet (fdegree, fexamno, fregno, fsubcode) values ('BA1','A','R01','STALE')");
    runAs(exporting::exportCanddet, inputs(), code);
    EXPECT_EQ(db_->scalar("select count(*) from coptions where fsubcode = 'STALE'").toInt(), 0);
    EXPECT_EQ(db_->scalar("select count(*) from tmpcanddet").toInt(), code == "001" ? 0 : 1);
    EXPECT_EQ(detail(), kDetailAfter);
  }
}

// A failure after the removal takes nothing away: the range's rows, the
// options and the staging table of "001" are as they were.
TEST_F(CanddetMergeTest, AFailureAfterTheRemovalLeavesTheRegistrationsAsTheyWere) {
  struct Case {
    const char* name;
    const char* inject;
    const char* cleanUp;
  };
  const Case cases[] = {
      // The removal from canddet is done when the options table fails.
      {"options table missing", "rename table coptions to coptions_away", "rename table coptions_away to coptions"},
      // Removal, loads and merges are done when the summary alignment fails.
      {"summary refuses", "create trigger candsum_refuses before update on candsum for each row"
                          " signal sqlstate '45000' set message_text = 'refused'",
       "drop trigger candsum_refuses"},
  };
  db_->exec("insert into candsum (fdegree, fregno, fappeara) values ('BA1', 'R01', 'N')");
  db_->exec("insert into tmpcanddet (fdegree, fexamno, fregno, fsubcode) values ('BA1','A','R01','STALE')");
  for (const Case& c : cases) {
    for (const QString code : {"001", "999"}) {
      SCOPED_TRACE(QString("%1, institution %2").arg(c.name, code).toStdString());
      const QStringList detailBefore = detail();
      const QStringList optionsBefore = detail("coptions");
      const QStringList summaryBefore = lines("select fregno, fappeara from candsum");
      db_->exec(c.inject);
      EXPECT_THROW(runAs(exporting::exportCanddet, inputs(), code), shell::SqlFailure);
      db_->exec(c.cleanUp);
      EXPECT_EQ(detail(), detailBefore);
      EXPECT_EQ(detail("coptions"), optionsBefore);
      EXPECT_EQ(lines("select fregno, fappeara from candsum"), summaryBefore);
      EXPECT_EQ(lines("select fsubcode from tmpcanddet"), QStringList({"STALE"}));
    }
  }
  // The same export without the fault goes through.
  run(exporting::exportCanddet, inputs());
  EXPECT_EQ(detail(), kDetailAfter);
}

// The office query runs while the server removes the range's rows: when it
// fails (a damaged options table), the removal is taken back.
TEST_F(CanddetMergeTest, ADamagedOptionsTableLeavesTheRegistrationsAsTheyWere) {
  test::storeDeletionFlag(officeDir() + "/OPTIONS.DBF", 0, 'X');  // neither blank nor "*"
  const QStringList detailBefore = detail();
  const QStringList optionsBefore = detail("coptions");
  for (const QString code : {"001", "999"}) {
    SCOPED_TRACE(code.toStdString());
    EXPECT_THROW(runAs(exporting::exportCanddet, inputs(), code), dbase::Error);
    EXPECT_EQ(detail(), detailBefore);
    EXPECT_EQ(detail("coptions"), optionsBefore);
  }
}

// A server that refuses the bulk load after the removal: the registrations,
// the options and the summary are as they were, and the run says why.
class CanddetMergeRefusedLoadTest : public test::OnRefusingServer<CanddetMergeTest> {};

TEST_F(CanddetMergeRefusedLoadTest, LoadRefusedAfterTheRemovalLeavesTheRegistrationsAsTheyWere) {
  db_->exec("insert into candsum (fdegree, fregno, fappeara) values ('BA1', 'R01', 'N')");
  const QStringList detailBefore = detail();
  const QStringList optionsBefore = detail("coptions");
  const QStringList summaryBefore = lines("select fregno, fappeara from candsum");
  EXPECT_THROW(run(exporting::exportCanddet, inputs()), shell::SqlFailure);
  EXPECT_EQ(detail(), detailBefore);
  EXPECT_EQ(detail("coptions"), optionsBefore);
  EXPECT_EQ(lines("select fregno, fappeara from candsum"), summaryBefore);
}

// ---- summary alignment ---------------------------------------------------------

class CanddetSummaryTest : public CanddetPhaseTest {
 protected:
  void SetUp() override {
    CanddetPhaseTest::SetUp();
    if (IsSkipped()) return;
    test::writeOptions(officeDir(), {{"BA1", "A", "R01", "S1"},
                                     {"BA1", "C", "R01", "S7", "2023-05"},
                                     {"BA1", "A", "R02", "S1"},
                                     {"BA1", "C", "R02", "S7"}});
    db_->exec(
        "insert into canddet (fdegree, fexamno, fregno, fsubcode, fpassmth, fpresent, finserted) values "
        "('BA1','B','R01','SB',null,null,null),"      // letter B is not in the Exam box
        "('BA1','A','R01','ONL','2022-01','P','T')")  // passed, active, online
    ;
    // R01 is directly active for A; R02 was refreshed by the summary phase ("W").
    db_->exec(
        "insert into candsum (fdegree, fregno, fappeara, fappearb, fappearc, frecptnoa, fexamfeea, frecptnoc,"
        " fexamfeec, fdeleted) values "
        "('BA1','R01','N','N','N','D',1,'D',1,null),"
        "('BA1','R02','N','N','N','D',1,null,0,'W')");
  }
};

TEST_F(CanddetSummaryTest, OpenSubjectsRegisterTheirLetterAndActiveMakesThemPresent) {
  auto in = inputs();
  in.active = true;
  run(exporting::exportCanddet, in);
  // R01: A has an open subject, C only a passed one, B is outside the Exam box.
  // R02 is left alone ("W").
  EXPECT_EQ(lines("select fregno, " + test::appearWord() + " from candsum order by fregno"),
            QStringList({"R01 ANN-------", "R02 NNN-------"}));
  EXPECT_EQ(lines("select fregno, fexamno, fsubcode, ifnull(fpresent,'-') from canddet order by fregno, fexamno, "
                  "fsubcode"),
            QStringList({"R01 A ONL P", "R01 A S1 P", "R01 B SB -", "R01 C S7 -", "R02 A S1 -", "R02 C S7 -"}));

  // Without "&Active" nothing is made present.
  db_->exec("update canddet set fpresent = null where fsubcode = 'S1'");
  run(exporting::exportCanddet, inputs());
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fpresent = 'P'").toInt(), 1);
}

// Institution "003" with "&Update for Fee Paid": the subject rows of a letter
// that the summary marks "P" go, passed, active and online ones included;
// the subject options stay.
TEST_F(CanddetSummaryTest, FeePaidOf003RemovesTheRowsOfPassedLetters) {
  struct Case {
    const char* code;
    bool feePaid;
    QStringList left;
  };
  const QList<Case> cases = {
      {"003", true, {"R01 B SB", "R01 C S7", "R02 A S1", "R02 C S7"}},
      {"003", false, {"R01 A ONL", "R01 A S1", "R01 B SB", "R01 C S7", "R02 A S1", "R02 C S7"}},
      {"999", true, {"R01 A ONL", "R01 A S1", "R01 B SB", "R01 C S7", "R02 A S1", "R02 C S7"}},
  };
  db_->exec("update candsum set fappeara = 'P' where fregno = 'R01'");
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 fee paid %2").arg(c.code).arg(c.feePaid).toStdString());
    auto in = inputs();
    in.feePaid = c.feePaid;
    runAs(exporting::exportCanddet, in, c.code);
    EXPECT_EQ(lines("select fregno, fexamno, fsubcode from canddet order by fregno, fexamno, fsubcode"), c.left);
    EXPECT_EQ(db_->scalar("select count(*) from coptions where fregno = 'R01' and fexamno = 'A'").toInt(), 1);
    db_->exec("insert ignore into canddet (fdegree, fexamno, fregno, fsubcode, fpassmth, fpresent, finserted)"
              " values ('BA1','A','R01','ONL','2022-01','P','T')");
  }
}

}  // namespace
