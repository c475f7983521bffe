// The subjects of a results export: the staged line of each subject row, new
// subject rows and renamed existing ones, the degree code of the lines, the
// credits of institution "027", and an exam without subjects.
#include <QFile>
#include <gtest/gtest.h>

#include "export/results/results_steps.h"
#include "platform/dbase/error.h"
#include "shell/pipe_file.h"
#include "shell/session.h"
#include "support/dbf_fixture.h"
#include "support/result_marks_office.h"

using namespace zemra;
using exporting::results::exportResultSubjects;

namespace {

class ResultSubjectsTest : public test::ResultMarksTest {
 protected:
  void SetUp() override {
    ResultMarksTest::SetUp();
    if (IsSkipped()) return;
    test::writeResultSubjects(
        dbfs(),
        {// a "'" in a description becomes "`", in the sub-subject name it stays; a Null second line
         {"BA1", "A", "101", "Poetry", "Poet's", QVariant(), "1", "Lab's", 80, "Q1", true, false, QVariant()},
         {"BA1", "A", "101", "Poetry", "Poetry", "Part II", "2", "Prose", 20, "Q2", false, true, true},
         // blank degree: no line, caption unchanged
         {"  ", "A", "102", "Drama", "Drama", "", "1", "Drama", 100, "Q3", true, true, true},
         // blank name: caption, no line
         {"BA1", "A", "103", " ", "Skip", "me", "1", "Skip", 100, "Q4", true, true, true},
         // another degree and letter: under the exam degree all the same
         {"BSC1", "B", "201", "Physics", "Physics", "I", "1", "Theory", 75, "Q5", true, false, false}});
    // An existing sub-subject of 101: keeps its set-up, takes the new name.
    db_->exec(
        "insert into subject (fdegree, fexamno, fsubcode, fssubcode, fsubname, fssubname, fsmaxmarks, fqpcode, "
        "fcredits, fdeleted) values ('BA1', 'A', '101', '1', 'Old', 'Old sub', 50, 'OLDQ', 4, 'F')");
  }
  std::vector<QStringList> subjects() const {
    return db_->rows(
        "select fdegree, fexamno, fsubcode, fssubcode, fsubname, fssubname, fsmaxmarks, fvalmax, fqpcode, "
        "ftheory, fintass, fretain, fcsubcode, fdeleted, ifnull(fcredits, '-') from subject "
        "order by fdegree, fexamno, fsubcode, fssubcode");
  }
};

TEST_F(ResultSubjectsTest, StagesSubjectLinesAddsNewSubjectsAndRenamesListedOnes) {
  exportResultSubjects(newExam());
  EXPECT_EQ(test::stagingText("ressub.csv"),
            QString("BA1|A|101|Poet`s |1|Lab's|80|80|Q1|T|F||1011|F\r\n"
                    "BA1|A|101|Poetry Part II|2|Prose|20|20|Q2|F|T|T|1012|F\r\n"
                    "BA1|B|201|Physics I|1|Theory|75|75|Q5|T|F|F|2011|F\r\n"));
  // Every row of subject 101 ends with one of the subject's names.
  const auto rows = subjects();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].mid(2), (QStringList{"101", "1", rows[0][4], "Old sub", "50", "<null>", "OLDQ", "<null>",
                                         "<null>", "<null>", "<null>", "F", "4.00"}));
  EXPECT_EQ(rows[1].mid(2), (QStringList{"101", "2", rows[1][4], "Prose", "20", "20", "Q2", "F", "T", "T",
                                         "1012", "F", "-"}));
  for (const QStringList& r : {rows[0], rows[1]})
    EXPECT_TRUE(r[4] == "Poet`s " || r[4] == "Poetry Part II") << r[4].toStdString();
  EXPECT_EQ(rows[2], (QStringList{"BA1", "B", "201", "1", "Physics I", "Theory", "75", "75", "Q5", "T", "F", "F",
                                  "2011", "F", "-"}));
  EXPECT_EQ(progress_.captions.value(progress_.captions.size() - 2),
            QString("Export Utility . . . Processing ressubject...A - BSC1, 201"));
  EXPECT_EQ(progress_.captions.last(), QString("Exporting to Web A - tmpressubject"));
  EXPECT_EQ(progress_.percent(), 100);

  exportResultSubjects(newExam());
  EXPECT_EQ(subjects(), rows);
}

TEST_F(ResultSubjectsTest, DegreeOfTheLinesComesFromTheExamThenTheAltDegreeBox) {
  struct Case {
    const char* examDegree;
    const char* box;
    const char* first;  // degree of the first line
  } cases[] = {
      {"BA1", "XYZ", "BA1"},    // the exam degree wins over the box
      {"", " XY ", " XY "},     // no exam degree: the box as typed
      {"", "   ", "BA1"},       // a blank box: the row's own degree
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.examDegree) + "/" + c.box);
    auto in = inputs();
    in.altDegreeTyped = c.box;
    auto& exam = newExam(in);
    exam.examDegree = c.examDegree;
    exportResultSubjects(exam);
    const QStringList lines = test::stagingLines("ressub.csv");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].section('|', 0, 0), QString(c.first));
  }
}

TEST_F(ResultSubjectsTest, InstitutionWithCreditsSetsThemOnMatchingSubjectsOnly) {
  shell::session().profile.instCode = "027";
  test::writeResultSubjects(
      dbfs(),
      {{"BA1", "A", "101", "Poetry", "Poetry", "", "1", "Lab", 80, "Q1", true, false, false, 3.5},
       // not on the web: no row is created
       {"BA1", "A", "999", "Ghost", "Ghost", "", "1", "Lab", 80, "Q9", true, false, false, 2}},
      true);
  exportResultSubjects(newExam());
  // The credits pass's file replaces the subject pass's.
  EXPECT_EQ(test::stagingText("ressub.csv"),
            QString("BA1|A|101|Poetry |1|Lab|80|80|Q1|T|F|F|1011|3.5|F\r\n"
                    "BA1|A|999|Ghost |1|Lab|80|80|Q9|T|F|F|9991|2|F\r\n"));
  EXPECT_EQ(db_->rows("select fsubcode, fssubcode, cast(fcredits as char) from subject where fdegree = 'BA1' "
                      "and fexamno = 'A' order by 1, 2"),
            (std::vector<QStringList>{{"101", "1", "3.50"}, {"101", "2", "3.50"}}));
}

TEST_F(ResultSubjectsTest, EmptySubjectFileSendsNothingAndKeepsTheEarlierFile) {
  test::writeResultSubjects(dbfs(), {});
  QFile old(shell::stagingFilePath("ressub.csv"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("earlier\r\n");
  old.close();
  const auto before = subjects();
  exportResultSubjects(newExam());
  EXPECT_EQ(test::stagingText("ressub.csv"), QString("earlier\r\n"));
  EXPECT_EQ(subjects(), before);

  // Institution "027" still runs its credits pass.
  shell::session().profile.instCode = "027";
  test::writeResultSubjects(dbfs(), {{"BA1", "A", "101", "P", "P", "", "1", "L", 80, "Q1", true, false, false, 6}},
                            true);
  exportResultSubjects(newExam());
  EXPECT_EQ(db_->scalar("select cast(fcredits as char) from subject where fsubcode = '101' and fssubcode = '1'").toString(), QString("6.00"));
}

TEST_F(ResultSubjectsTest, SubjectFileWithoutAFieldReadStopsBeforeTheWeb) {
  test::writeDbf(dbfs(), "rvsub.dbf", {{"FDEGREE", 'C', 5}, {"FSUBCODE", 'C', 5}, {"FSUBNAME", 'C', 10}},
                 {{"BA1", "101", "Poetry"}});
  const auto before = subjects();
  EXPECT_THROW(exportResultSubjects(newExam()), dbase::Error);
  EXPECT_EQ(subjects(), before);
}

}  // namespace
