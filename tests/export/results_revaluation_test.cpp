// The revaluation cases list of a results export (RV Only): which MRESULT
// entries are listed, the staged lines, and the temporary list left on the
// shared connection for the subject result step.
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "export/results/results_steps.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "support/result_marks_office.h"

using namespace zemra;
using exporting::results::exportRevaluationCases;

namespace {

class RevaluationCasesTest : public test::ResultMarksTest {
 protected:
  // Each case starts from a students file of four candidates and nine revaluation entries, chosen
  // so that the college range, the register range, the exam letter, the degree and a missing
  // student row each leave out a known entry.
  void SetUp() override {
    ResultMarksTest::SetUp();
    // A skipped base setup leaves no DBFS to write into, so nothing more is prepared.
    if (IsSkipped()) return;
    test::writeResultStudents(dbfs(), {{"R1", "BA1", "A", "C01"},
                                       {"R2", "BA1", "A", "C01"},
                                       {"R3", "BA1", "A", "C09"},  // outside the college range below
                                       {"R9", "BA1", "A", "C01"}});  // outside the reg. no. range below
    // R1's KAN entry has a null revaluation type yet is still listed in the expected output, so
    // the type plays no part in choosing entries.
    test::writeRevaluationEntries(dbfs(), {{"R1", "BA1", "A", "ENG", "RV"},
                                           {"R1", "BA1", "A", "HIS", "RT"},
                                           {"R1", "BA1", "A", "KAN", QVariant()},
                                           {"R2", "BA1", "A", "ENG", "RV"},
                                           {"R2", "BA1", "B", "ENG", "RV"},   // another exam letter
                                           {"R2", "BSC1", "A", "PHY", "RV"},  // another degree
                                           {"R3", "BA1", "A", "ENG", "RV"},
                                           {"R4", "BA1", "A", "ENG", "RV"},   // not in rvstud
                                           {"R9", "BA1", "A", "ENG", "RV"}});
  }
  // The ranges compare text, so R9 falls above "R8" while R1 and R2 fall inside; alt is empty by
  // default.
  exporting::results::ResultsInputs rvInputs(const QString& alt = {}) const {
    auto in = inputs();
    in.rvOnly = true;
    in.collegeFrom = "C01";
    in.collegeTo = "C05";
    in.regFrom = "R1";
    in.regTo = "R8";
    in.altDegreeTyped = alt;
    return in;
  }
};

// Of the nine entries only four survive: B and BSC1 differ in letter or degree, R3's college C09
// is above C05, R4 has no student row, and R9 is above R8.
TEST_F(RevaluationCasesTest, ListsEveryEntryOfTheExamCandidatesInRange) {
  exportRevaluationCases(newExam(rvInputs()));
  // Each staged line carries the exam year 2024, type M and the flag F, ended by CRLF.
  EXPECT_EQ(test::stagingText("resmres.csv"),
            QString("BA1|A|R1|ENG|2024|M|F\r\n"
                    "BA1|A|R1|HIS|2024|M|F\r\n"
                    "BA1|A|R1|KAN|2024|M|F\r\n"
                    "BA1|A|R2|ENG|2024|M|F\r\n"));
  // The temporary list on the shared connection holds exactly the staged rows.
  EXPECT_EQ(sharedRows("select fdegree, fexamno, fregno, fsubcode, fyear, fexamtype, fdeleted from tmpmres "
                       "order by fregno, fsubcode"),
            (std::vector<QStringList>{{"BA1", "A", "R1", "ENG", "2024", "M", "F"},
                                      {"BA1", "A", "R1", "HIS", "2024", "M", "F"},
                                      {"BA1", "A", "R1", "KAN", "2024", "M", "F"},
                                      {"BA1", "A", "R2", "ENG", "2024", "M", "F"}}));
  // The second-last caption names the last entry processed, letter A and candidate R2.
  EXPECT_EQ(progress_.captions.value(progress_.captions.size() - 2),
            QString("Export Utility . . . Processing mresult...A - R2"));
  EXPECT_EQ(progress_.captions.last(), QString("Exporting to Web mresult"));

  // A second set builds the list afresh.
  auto& second = newExam(rvInputs());
  second.examYear = "2025";
  exportRevaluationCases(second);
  // Four rows with a lowest year of 2025 show that the first set's rows were replaced rather than
  // added to.
  EXPECT_EQ(sharedRows("select count(*), min(fyear) from tmpmres"), (std::vector<QStringList>{{"4", "2025"}}));
}

TEST_F(RevaluationCasesTest, AltDegreeBoxGivesEveryLineItsTrimmedText) {
  // "  XY " is trimmed to "XY" and takes the place of BA1 on every line.
  exportRevaluationCases(newExam(rvInputs("  XY ")));
  const QStringList lines = test::stagingLines("resmres.csv");
  // The size is asserted first, so an empty file cannot pass the loop vacuously.
  ASSERT_EQ(lines.size(), 4);
  for (const QString& l : lines) EXPECT_TRUE(l.startsWith("XY|A|R")) << l.toStdString();
}

TEST_F(RevaluationCasesTest, WithoutRvOnlyOrWithoutEntriesNothingIsWrittenOrSent) {
  struct Case {
    const char* name;
    bool rvOnly;
    const char* degree;
  } cases[] = {{"RV Only unticked", false, "BA1"}, {"no entry of the exam degree", true, "MA1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto in = rvInputs();
    in.rvOnly = c.rvOnly;
    auto& exam = newExam(in);
    exam.examDegree = c.degree;
    exportRevaluationCases(exam);
    EXPECT_FALSE(QFile::exists(shell::stagingFilePath("resmres.csv")));
    // The exec fails because no tmpmres table exists on the main connection.
    EXPECT_FALSE(QSqlQuery(shell::mainConnection()).exec("select 1 from tmpmres"));
  }
}

}  // namespace
