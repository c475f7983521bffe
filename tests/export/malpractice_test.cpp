// The malpractice phase: withheld candidates' subject rows of the withheld
// letters barred, their summary letters marked, their student rows flagged,
// earlier marks of the listed candidates cleared, and candidates matched by
// their whole register number.
#include <gtest/gtest.h>

#include "export/phases/malpractice.h"
#include "support/registrations_office.h"

using namespace zemra;

namespace {

class MalpracticePhaseTest : public test::RegistrationsTest {
 protected:
  void SetUp() override {
    RegistrationsTest::SetUp();
    if (IsSkipped()) return;
    db_->exec("insert into student (fregno, fdegree, fmp) values"
              " ('10', 'BA1', null), ('R1', 'BA1', null), ('R10', 'BA1', null), ('R2', 'BA1', null), ('R5', 'BA1', 'T')");
    db_->exec("insert into candsum (fdegree, fregno, fappeara, fappearb, fappearc, fremarks) values"
              " ('BA1', '10', 'A', 'A', 'A', 'Manual'),"
              " ('BA1', 'R1', 'A', 'A', 'A', 'Manual'),"
              " ('BA1', 'R10', 'A', 'A', 'A', 'Manual'),"
              " ('MA1', 'R10', 'A', 'A', 'A', 'DIRECT ACTIVE'),"
              " ('BA1', 'R2', 'A', 'A', 'A', 'Manual')");
    db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode, fpresent) values"
              " ('BA1', 'C', 'R10', 'S1', 'P'),"   // withheld letter, active: barred
              " ('BA1', 'C', 'R10', 'S2', null),"  // not active: stays
              " ('BA1', 'A', 'R10', 'S3', 'P'),"   // another letter: stays
              " ('BA1', 'B', 'R10', 'S4', 'X'),"   // barred earlier, no longer withheld: lifted
              " ('BA1', 'C', 'R1', 'S1', 'P'),"    // R1 is not R10
              " ('BA1', 'C', '10', 'S1', 'P'),"    // nor is 10
              " ('BA1', 'B', 'R1', 'S4', 'X'),"
              " ('BA1', 'A', 'R2', 'S1', 'P')");
  }
  exporting::AppExportInputs inputs() const { return test::wholeRangeInputs(officeDir(), "ABC"); }
  QStringList detail() const {
    return lines("select fregno, fexamno, fsubcode, ifnull(fpresent,'-') from canddet order by fregno, fsubcode");
  }
  QStringList summary() const {
    return lines("select fdegree, fregno, fappeara, fappearb, fappearc, ifnull(fremarks,'-') from candsum"
                 " order by fregno, fdegree");
  }
  QStringList students() const { return lines("select fregno, ifnull(fmp,'-') from student order by fregno"); }
};

TEST_F(MalpracticePhaseTest, BarsTheWithheldLetterAndFlagsOnlyTheListedCandidates) {
  test::writeWithheld(officeDir(), {{"BA1", "C", "R10"},
                                    {"BA1", "A", "R2", "MP", ""},       // blank remarks: not read
                                    {"BA1", "A", "R2", "FE", "FEES"}});  // another reason: not read
  const QStringList expectedDetail = {"10 C S1 P",  "R1 C S1 P",  "R1 B S4 X",  "R10 C S1 X", "R10 C S2 -",
                                      "R10 A S3 P", "R10 B S4 -", "R2 A S1 P"};
  const QStringList expectedSummary = {
      "BA1 10 A A A Manual", "BA1 R1 A A A Manual", "BA1 R10 A A M -",
      // The summary is joined on the register number alone: every degree.
      "MA1 R10 A A M -", "BA1 R2 A A A Manual"};
  const QStringList expectedStudents = {"10 -", "R1 -", "R10 T", "R2 -", "R5 T"};
  run(exporting::exportMalpractice, inputs());
  EXPECT_EQ(detail(), expectedDetail);
  EXPECT_EQ(summary(), expectedSummary);
  EXPECT_EQ(students(), expectedStudents);

  // A repeated export keeps the bar of an examination still withheld.
  run(exporting::exportMalpractice, inputs());
  EXPECT_EQ(detail(), expectedDetail);
  EXPECT_EQ(summary(), expectedSummary);
  EXPECT_EQ(students(), expectedStudents);
}

TEST_F(MalpracticePhaseTest, ACandidateWithoutActiveRowsOfTheLetterIsFlaggedButNotBarred) {
  test::writeWithheld(officeDir(), {{"BA1", "B", "R2"}});
  run(exporting::exportMalpractice, inputs());
  EXPECT_EQ(lines("select fexamno, fsubcode, ifnull(fpresent,'-') from canddet where fregno = 'R2'"),
            QStringList({"A S1 P"}));
  EXPECT_EQ(lines("select fappeara, fappearb, fappearc, ifnull(fremarks,'-') from candsum where fregno = 'R2'"),
            QStringList({"A A A -"}));
  EXPECT_EQ(db_->scalar("select fmp from student where fregno = 'R2'").toString(), QString("T"));
}

TEST_F(MalpracticePhaseTest, NothingWithheldInTheRangesChangesNothing) {
  const QStringList detailBefore = detail(), summaryBefore = summary(), studentsBefore = students();
  test::writeWithheld(officeDir(), {{"BA1", "C", "R10", "MP", ""}, {"BA1", "D", "R10"}, {"MA1", "C", "R10"}});
  auto in = inputs();
  in.degreeTo = "LZZZZ";
  run(exporting::exportMalpractice, in);
  EXPECT_EQ(detail(), detailBefore);
  EXPECT_EQ(summary(), summaryBefore);
  EXPECT_EQ(students(), studentsBefore);
}

}  // namespace
