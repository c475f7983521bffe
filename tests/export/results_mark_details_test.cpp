// The mark details of a results export and their tabulation codes: the staged
// lines, the rows loaded and coded, lines already held, the Alt Degree, RV
// Only, and the replacement of earlier mark details kept whole on a failure.
#include <QFile>
#include <gtest/gtest.h>

#include "shell/pipe_file.h"

#include "export/results/results_steps.h"
#include "export/results/subject_results.h"
#include "platform/dbase/error.h"
#include "support/dbf_fixture.h"
#include "support/result_marks_office.h"

using namespace zemra;
using exporting::results::exportMarkDetails;
using exporting::results::exportSubjectResults;

namespace {

// Fixture for the mark-details export: three candidates (R3 under another degree), subject 101
// split into sub-subjects 1 and 2, five mark lines, five tabulation rows, one revaluation entry
// and one 2023 row already held.
class MarkDetailsTest : public test::ResultMarksTest {
 protected:
  // Returns early when the base fixture skipped, so nothing is written. Subject 101 with
  // sub-subjects "1" and "2" yields the tabulation codes 1011 and 1012. Its question paper codes
  // Q1011 and Q1012 are what the restab lines and coded rows carry.
  void SetUp() override {
    ResultMarksTest::SetUp();
    if (IsSkipped()) return;
    test::writeResultStudents(dbfs(), {{"R1", "BA1", "A", "C01"},
                                       {"R2", "BA1", "A", "C01"},
                                       {"R3", "BSC1", "A", "C01"}});  // another degree
    test::writeResultSubjects(dbfs(), {{"BA1", "A", "101", "P", "P", "I", "1", "Theory", 80, "Q1011", true, false, false},
                                       {"BA1", "A", "101", "P", "P", "I", "2", "Lab", 20, "Q1012", true, false, false}});
    writeDetails(45);
    test::writeTabulation(dbfs(), {{"BA1", "A", "R1", "1011", "REG1", "P1", "B1"},
                                   {"BA1", "A", "R1", "1012", "REG2", "P2", "B2"},
                                   {"BA1", "A", "R2", "1011", "REG3", "P3", "B3"},
                                   {"BA1", "A", "R2", "1099", "REG9", "P9", "B9"},  // no such subject
                                   {"BSC1", "A", "R3", "1011", "REG8", "P8", "B8"}});
    // Only R2 has a revaluation entry, so the RV Only case expects R2 alone.
    test::writeRevaluationEntries(dbfs(), {{"R2", "BA1", "A", "101", "RV"}});
    // Another examination of R1: the codes of this one do not reach it.
    db_->exec(
        "insert into resmarksdet (fregno, fdegree, fexamno, fsubcode, fssubname, fyear, fexamtype, fmarks, fdeleted) "
        "values ('R1', 'BA1', 'A', '1011', 'Theory', '2023', 'M', '30', 'F')");
  }
  // Only the first R1 Theory mark is a parameter, so a rerun with another value shows whether a
  // held row is overwritten. R3 is of BSC1 and is expected to stay out of resdet.csv.
  void writeDetails(int firstMark) {
    test::writeMarkDetails(dbfs(), {{"R1", "BA1", "S1", "A", "1011", "Theory", firstMark},
                                    {"R1", "BA1", "S1", "A", "1011", "Viva", 10},
                                    {"R1", "BA1", "S1", "A", "1012", "Lab", 20},
                                    {"R2", "BA1", "S1", "A", "1011", "Theory", 50},
                                    {"R3", "BSC1", "S1", "A", "1011", "Theory", 60}});
  }
  // ifnull turns missing codes into "-", so rows the coding never reached compare as dashes. The
  // ordering puts R1's 2023 Theory row before its 2024 one.
  std::vector<QStringList> details() const {
    return db_->rows(
        "select fregno, fdegree, fsubcode, fssubname, fmarks, fyear, ifnull(fqpcode, '-'), ifnull(fpacket, '-'), "
        "ifnull(fregcode, '-'), ifnull(fbundleno, '-') from resmarksdet order by fregno, fsubcode, fssubname, fyear");
  }
};

TEST_F(MarkDetailsTest, LoadsTheDetailsOfTheExamCandidatesAndCodesThem) {
  exportMarkDetails(newExam());
  // Each line gains year 2024, exam type M and flag F. R3's BSC1 line is absent because only the
  // exam's degree is loaded.
  EXPECT_EQ(test::stagingText("resdet.csv").toStdString(),
            "R1|BA1|S1|A|1011|Theory|45|2024|M|F\r\n"
            "R1|BA1|S1|A|1011|Viva|10|2024|M|F\r\n"
            "R1|BA1|S1|A|1012|Lab|20|2024|M|F\r\n"
            "R2|BA1|S1|A|1011|Theory|50|2024|M|F\r\n");
  // Only tabulation rows whose code matches a subject are kept, so 1099 and the BSC1 row drop out.
  // The Q code comes from the subject, not the tabulation row.
  EXPECT_EQ(test::stagingText("restab.csv").toStdString(),
            "BA1|A|R1|1011|REG1|Q1011|P1|B1|F\r\n"
            "BA1|A|R1|1012|REG2|Q1012|P2|B2|F\r\n"
            "BA1|A|R2|1011|REG3|Q1011|P3|B3|F\r\n");
  // The Viva row of R1 1011 receives the same codes as Theory (Q1011, P1, REG1, B1), since both
  // share registration and subject code. The 2023 row keeps dashes.
  const std::vector<QStringList> expected = {
      {"R1", "BA1", "1011", "Theory", "30", "2023", "-", "-", "-", "-"},
      {"R1", "BA1", "1011", "Theory", "45", "2024", "Q1011", "P1", "REG1", "B1"},
      {"R1", "BA1", "1011", "Viva", "10", "2024", "Q1011", "P1", "REG1", "B1"},
      {"R1", "BA1", "1012", "Lab", "20", "2024", "Q1012", "P2", "REG2", "B2"},
      {"R2", "BA1", "1011", "Theory", "50", "2024", "Q1011", "P3", "REG3", "B3"},
  };
  EXPECT_EQ(details(), expected);
  // The last caption belongs to the tmprestab step, so the coding runs after the details are
  // loaded.
  EXPECT_EQ(progress_.captions.last().toStdString(), "Exporting to Web A - tmprestab");
  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Processing resmarksdet...A - BA1, R2"));
  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Processing ressubject...A - BA1, A, R2, 1011"));

  // A line whose row is held already is skipped: the row keeps its marks.
  writeDetails(99);
  // Rerun with 99 as the Theory mark; the expected rows are unchanged, so 45 stays.
  exportMarkDetails(newExam());
  EXPECT_EQ(details(), expected);
}

// A subject without a sub-subject code (a blank field) is tabulated under its
// subject code alone: "201" followed by "" is "201".
TEST_F(MarkDetailsTest, SubjectsWithoutASubSubjectCodeAreCodedToo) {
  test::writeResultSubjects(dbfs(), {{"BA1", "A", "201", "P", "P", "I", "", "Essay", 100, "Q201", true, false, false}});
  test::writeMarkDetails(dbfs(), {{"R2", "BA1", "S1", "A", "201", "Essay", 70}});
  test::writeTabulation(dbfs(), {{"BA1", "A", "R2", "201", "REG5", "P5", "B5"}});
  // The row is coded with Q201 from the subject and REG5, P5, B5 from the tabulation row.
  exportMarkDetails(newExam());
  EXPECT_EQ(test::stagingText("restab.csv").toStdString(), "BA1|A|R2|201|REG5|Q201|P5|B5|F\r\n");
  EXPECT_EQ(db_->rows("select fregno, fsubcode, ifnull(fqpcode, '-'), ifnull(fpacket, '-'), ifnull(fregcode, '-'), "
                      "ifnull(fbundleno, '-') from resmarksdet where fsubcode = '201'"),
            (std::vector<QStringList>{{"R2", "201", "Q201", "P5", "REG5", "B5"}}));
}

TEST_F(MarkDetailsTest, AltDegreeDetailsAreNotReachedByTheExamDegreeCodes) {
  auto in = inputs();
  // The padding shows the typed degree is trimmed: resdet lines carry ALT1, while restab lines
  // keep the exam degree BA1.
  in.altDegreeTyped = " ALT1 ";
  exportMarkDetails(newExam(in));
  EXPECT_EQ(test::stagingLines("resdet.csv").value(0).toStdString(), "R1|ALT1|S1|A|1011|Theory|45|2024|M|F");
  EXPECT_EQ(test::stagingLines("restab.csv").value(0).toStdString(), "BA1|A|R1|1011|REG1|Q1011|P1|B1|F");
  // Codes match rows by the exam degree, so every row stored under ALT1 stays uncoded.
  EXPECT_EQ(db_->rows("select distinct ifnull(fqpcode, '-') from resmarksdet where fdegree = 'ALT1'"),
            (std::vector<QStringList>{{"-"}}));
}

TEST_F(MarkDetailsTest, RangesAndRvOnlyNarrowTheCandidates) {
  struct Case {
    const char* name;
    bool rvOnly;
    const char* regFrom;
    const char* regTo;
    const char* candidates;  // registration numbers of the resdet and restab lines
  } cases[] = {{"RV Only: candidates of MRESULT", true, "0", "ZZZZZZZZ", "R2"},
               {"registration numbers", false, "R1", "R1", "R1"},
               {"RV Only outside the range", true, "R1", "R1", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no rows and no staging files, so its checks see only its own output.
    db_->exec("delete from resmarksdet");
    QFile::remove(shell::stagingFilePath("resdet.csv"));
    QFile::remove(shell::stagingFilePath("restab.csv"));
    auto in = inputs();
    in.rvOnly = c.rvOnly;
    in.regFrom = c.regFrom;
    in.regTo = c.regTo;
    exportMarkDetails(newExam(in));
    QStringList detailed, tabulated;
    // Registration number is field 0 of a resdet line and field 2 of a restab line.
    for (const QString& l : test::stagingLines("resdet.csv")) detailed << l.section('|', 0, 0);
    for (const QString& l : test::stagingLines("restab.csv")) tabulated << l.section('|', 2, 2);
    // R1 has three detail lines and two restab lines; duplicates would make "R1" compare as
    // "R1,R1,R1".
    detailed.removeDuplicates();
    tabulated.removeDuplicates();
    EXPECT_EQ(detailed.join(",").toStdString(), c.candidates);
    EXPECT_EQ(tabulated.join(",").toStdString(), c.candidates);
  }
}

TEST_F(MarkDetailsTest, WithoutNewDetailsTheCodesStillReachTheRowsOfEarlierRuns) {
  // An empty mark-details table: resdet.csv is never written, yet R2's 2024 row from an earlier
  // run gets Q1011, P3, REG3 and B3. R1's 2023 row still gets nothing.
  test::writeMarkDetails(dbfs(), {});
  db_->exec(
      "insert into resmarksdet (fregno, fdegree, fexamno, fsubcode, fssubname, fyear, fexamtype, fmarks, fdeleted) "
      "values ('R2', 'BA1', 'A', '1011', 'Theory', '2024', 'M', '33', 'F')");
  exportMarkDetails(newExam());
  EXPECT_TRUE(test::stagingText("resdet.csv").isNull());
  EXPECT_EQ(details(), (std::vector<QStringList>{{"R1", "BA1", "1011", "Theory", "30", "2023", "-", "-", "-", "-"},
                                                 {"R2", "BA1", "1011", "Theory", "33", "2024", "Q1011", "P3", "REG3",
                                                  "B3"}}));
}

TEST_F(MarkDetailsTest, ReplacementOfEarlierRowsIsCommittedOnlyWithTheNewDetails) {
  // Subject results give R1 a total of 75 against the 70 already held, so the resmarks total shows
  // whether the replacement was committed.
  test::writeSubjectResults(dbfs(), {{.regno = "R1", .subcode = "101", .totmarks = 75}});
  db_->exec("insert into student (fregno, fdegree, fexamno, fcollcode) values ('R1', 'BA1', 'A', 'C01')");
  db_->exec(
      "insert into res_fee (fdegree, fexamno, fregno, fyear, fexamtype, fcollcode) "
      "values ('BA1', 'A', 'R1', '2024', 'M', 'C01')");
  db_->exec(
      "insert into resmarksdet (fregno, fdegree, fexamno, fsubcode, fssubname, fyear, fexamtype, fmarks, fdeleted) "
      "values ('R1', 'BA1', 'A', '1011', 'Theory', '2024', 'M', '12', 'F')");
  db_->exec(
      "insert into resmarks (fregno, fdegree, fexamno, fsubcode, fyear, fexamtype, ftotmarks, fdeleted) "
      "values ('R1', 'BA1', 'A', '101', '2024', 'M', '70', 'F')");
  const auto before = details();

  // Mark details that cannot be read: the run stops, the earlier rows stay.
  test::writeDbf(dbfs(), "rvdet.dbf", {{"FREGNO", 'C', 10}, {"FDEGREE", 'C', 5}}, {{"R1", "BA1"}});
  auto& failing = newExam();
  exportSubjectResults(failing);
  EXPECT_THROW(exportMarkDetails(failing), dbase::Error);
  // Discards whatever exportSubjectResults left open, so the 12-mark detail row and total 70 must
  // survive.
  rollBackOpenReplacement();
  EXPECT_EQ(details(), before);
  EXPECT_EQ(db_->scalar("select ftotmarks from resmarks where fregno = 'R1'").toString().toStdString(), "70");

  // Readable ones: the earlier row is replaced and the change is committed.
  writeDetails(46);
  auto& exam = newExam();
  exportSubjectResults(exam);
  exportMarkDetails(exam);
  // The transaction is closed once the mark details finish, and the 75 total and 46 mark are then
  // visible through the same connection.
  EXPECT_FALSE(exam.webTransactionOpen);
  EXPECT_EQ(db_->scalar("select ftotmarks from resmarks where fregno = 'R1'").toString().toStdString(), "75");
  EXPECT_EQ(db_->scalar("select fmarks from resmarksdet where fregno = 'R1' and fyear = '2024' and "
                        "fssubname = 'Theory'")
                .toString()
                .toStdString(),
            "46");
}

}  // namespace
