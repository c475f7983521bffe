// The odd/even stage: the confirmed general reset of the letters outside the
// Exam box, and the semester reset of institution "003" by the odd/even
// letter and each row's fresh-exam letter.
#include <gtest/gtest.h>

#include "export/phases/odd_even_resets.h"
#include "platform/dialogs/dialogs.h"
#include "support/registrations_office.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;

namespace {

const QString kQuestion = "Are you sure about updating odd / even information?";

class OddEvenResetTest : public test::RegistrationsTest {
 protected:
  exporting::AppExportInputs inputs(const QString& exams = "ACE") const {
    return test::wholeRangeInputs(officeDir(), exams);
  }
  QStringList summary() const {
    return lines("select fdegree, fregno, " + test::appearWord() +
                 ", ifnull(ffreshexam,'-') from candsum order by fdegree, fregno");
  }
};

TEST_F(OddEvenResetTest, ConfirmedGeneralResetUnregistersTheLettersOutsideTheExamBox) {
  db_->exec("insert into candsum (fdegree, fregno, fappeara, fappearb, fappearc, fappeard, fappeare, fappearf,"
            " fappearg, fappearh, fappeari, fappearj, ffreshexam) values"
            " ('BA1', 'R1', 'A','A','A','A','A','A','A','A','A','A', 'B'),"
            " ('BA1', 'R2', 'P','P','M','N','A','M','P','N','A','A', null),"
            // Outside the degree list, the degree range, the register range.
            " ('BA2', 'R1', 'A','A','A','A','A','A','A','A','A','A', null),"
            " ('ZZ1', 'R1', 'A','A','A','A','A','A','A','A','A','A', null),"
            " ('BA1', 'S1', 'A','A','A','A','A','A','A','A','A','A', null)");
  auto in = inputs();
  in.oddEven = true;
  in.degreeTo = "ZZ0";
  in.regTo = "RZZ";
  const QStringList untouched = {"BA2 R1 AAAAAAAAAA -", "ZZ1 R1 AAAAAAAAAA -"};

  // Answered No: nothing changes.
  Dialogs::queueAnswer(Answer::No);
  runAs(exporting::oddEvenResets, in, "999", "'BA1', 'ZZ1'");
  EXPECT_EQ(summary(), QStringList({"BA1 R1 AAAAAAAAAA B", "BA1 R2 PPMNAMPNAA -", "BA1 S1 AAAAAAAAAA -"}) + untouched);

  Dialogs::reset();
  Dialogs::queueAnswer(Answer::Yes);
  runAs(exporting::oddEvenResets, in, "999", "'BA1', 'ZZ1'");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, kQuestion);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Question);
  EXPECT_EQ(Dialogs::shown()[0].buttons, dialogs::Buttons::YesNo);
  // Only "A" of letters B, D, F..J becomes "N"; the fresh letter stays.
  EXPECT_EQ(summary(), QStringList({"BA1 R1 ANANANNNNN B", "BA1 R2 PPMNAMPNNN -", "BA1 S1 AAAAAAAAAA -"}) + untouched);
}

// Semester letter x fresh-exam letter: the letters and fresh-exam letter a
// row of institution "003" ends with (letters start registered; R-P holds a
// pass and a malpractice bar, which no reset turns into "not registered").
TEST_F(OddEvenResetTest, SemesterResetOf003ByTheOddEvenLetterAndTheFreshLetter) {
  struct Case {
    const char* semester;
    QStringList rows;  // fresh letter A, B, C, D, none
  };
  const QList<Case> cases = {
      {"O", {"R-A AAA A", "R-B ANA -", "R-C ANA C", "R-D AAA D", "R-N AAA -", "R-P PPM C"}},
      {"o", {"R-A AAA A", "R-B ANA -", "R-C ANA C", "R-D AAA D", "R-N AAA -", "R-P PPM C"}},
      {"E", {"R-A NAA A", "R-B NAA B", "R-C NAN -", "R-D AAA D", "R-N AAA -", "R-P PPM -"}},
      {"e", {"R-A NAA A", "R-B NAA B", "R-C NAN -", "R-D AAA D", "R-N AAA -", "R-P PPM -"}},
      {"", {"R-A AAA A", "R-B AAA B", "R-C AAA C", "R-D AAA D", "R-N AAA -", "R-P PPM C"}},
      {"X", {"R-A AAA A", "R-B AAA B", "R-C AAA C", "R-D AAA D", "R-N AAA -", "R-P PPM C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.semester);
    db_->exec("delete from candsum");
    db_->exec("insert into candsum (fdegree, fregno, fappeara, fappearb, fappearc, ffreshexam) values"
              " ('BA1','R-A','A','A','A','A'), ('BA1','R-B','A','A','A','B'), ('BA1','R-C','A','A','A','C'),"
              " ('BA1','R-D','A','A','A','D'), ('BA1','R-N','A','A','A',null), ('BA1','R-P','P','P','M','C'),"
              " ('BA2','R-B','A','A','A','B')");  // not in the degree list
    auto in = inputs("ABC");
    in.oddEvenLetter = c.semester;
    Dialogs::reset();
    runAs(exporting::oddEvenResets, in, "003");
    EXPECT_TRUE(Dialogs::shown().empty());  // no question without the box
    EXPECT_EQ(lines("select fregno, concat(fappeara, fappearb, fappearc), ifnull(ffreshexam,'-') from candsum"
                    " where fdegree = 'BA1' order by fregno"),
              c.rows);
    EXPECT_EQ(lines("select concat(fappeara, fappearb, fappearc, ffreshexam) from candsum where fdegree = 'BA2'"),
              QStringList({"AAAB"}));
  }
}

TEST_F(OddEvenResetTest, SemesterResetOf003RunsAfterANoAndNeverForOtherInstitutions) {
  db_->exec("insert into candsum (fdegree, fregno, fappeara, fappearb, fappearc, fappeard, ffreshexam) values"
            " ('BA1','R1','A','A','A','A','B')");
  auto in = inputs("ABC");
  in.oddEven = true;
  in.oddEvenLetter = "O";
  Dialogs::queueAnswer(Answer::Yes);
  runAs(exporting::oddEvenResets, in, "999");
  EXPECT_EQ(summary(), QStringList({"BA1 R1 AAAN------ B"}));

  Dialogs::queueAnswer(Answer::No);
  runAs(exporting::oddEvenResets, in, "003");
  EXPECT_EQ(summary(), QStringList({"BA1 R1 ANAN------ -"}));
}

}  // namespace
