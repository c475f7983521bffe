// The subject results of a results export: the staged line, the earlier rows
// removed and kept, pass months, withheld remarks and revaluation types, the
// class group of institution "027", the credits, and RV Only.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/run_error.h"

#include "export/export_window.h"
#include "shell/folder_lists.h"

#include "export/results/results_steps.h"
#include "export/results/subject_results.h"
#include "platform/dialogs/dialogs.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "support/other_server.h"
#include "support/result_marks_office.h"
#include "support/results_office.h"

using namespace zemra;
using exporting::results::exportRevaluationCases;
using exporting::results::exportSubjectResults;
using test::SubjectResultRow;

namespace {

// The students file holds R1–R4 with R3 in college C09, while the web student table also has R9,
// beyond R8; the subject table gives ENG two sub-subjects of 4 credits and has no HIS row, so HIS
// rows keep null credits.
class SubjectResultsTest : public test::ResultMarksTest {
 protected:
  void SetUp() override {
    ResultMarksTest::SetUp();
    if (IsSkipped()) return;
    test::writeResultStudents(dbfs(), {{"R1", "BA1", "A", "C01"},
                                       {"R2", "BA1", "A", "C01"},
                                       {"R3", "BA1", "A", "C09"},
                                       {"R4", "BA1", "A", "C01"}});
    // Every test has a withheld file, empty unless the test writes its own.
    test::writeWithheld(dbfs(), {});
    db_->exec(
        "insert into student (fregno, fdegree, fexamno, fcollcode) values ('R1', 'BA1', 'A', 'C01'), "
        "('R2', 'BA1', 'A', 'C01'), ('R3', 'BA1', 'A', 'C09'), ('R4', 'BA1', 'A', 'C01'), "
        "('R9', 'BA1', 'A', 'C01')");
    db_->exec(
        "insert into subject (fdegree, fexamno, fsubcode, fssubcode, fcredits) values "
        "('BA1', 'A', 'ENG', '1', 4), ('BA1', 'A', 'ENG', '2', 4)");
  }
  // Colleges C01–C05 and registers R1–R8 as text leave out R3 (C09) and R9.
  exporting::results::ResultsInputs rangedInputs() const {
    auto in = inputs();
    in.collegeFrom = "C01";
    in.collegeTo = "C05";
    in.regFrom = "R1";
    in.regTo = "R8";
    return in;
  }
  // Earlier rows carry the total "old", so survivors are easy to tell apart from new ones; year
  // 2024 and type M match the new data's examination, and another year marks another examination.
  void earlierResult(const QString& regno, const QString& subcode, const QString& year = "2024",
                     const QString& deleted = "F") {
    db_->exec(QString("insert into resmarks (fregno, fdegree, fexamno, fsubcode, fyear, fexamtype, ftotmarks, "
                      "fdeleted) values ('%1', 'BA1', 'A', '%2', '%3', 'M', 'old', '%4')")
                  .arg(regno, subcode, year, deleted));
  }
  // Earlier mark details carry the marks "9"; they are removed or kept by the step depending on
  // the candidate.
  void earlierDetail(const QString& regno, const QString& subcode) {
    db_->exec(QString("insert into resmarksdet (fregno, fdegree, fexamno, fsubcode, fssubname, fyear, fexamtype, "
                      "fmarks, fdeleted) values ('%1', 'BA1', 'A', '%2', 'Paper', '2024', 'M', '9', 'F')")
                  .arg(regno, subcode));
  }
  // The fee row's fcorrtype is what the withheld case clears; in these tests R1's fee row is what
  // gets its details removed.
  void feeRow(const QString& regno, const QString& college, const QString& corrtype) {
    db_->exec(QString("insert into res_fee (fdegree, fexamno, fregno, fyear, fexamtype, fcollcode, fcorrtype) "
                      "values ('BA1', 'A', '%1', '2024', 'M', '%2', '%3')")
                  .arg(regno, college, corrtype));
  }
  // The ifnull calls show null as "-", which sets earlier rows (null class group) apart from new
  // rows (empty class group).
  std::vector<QStringList> results() const {
    return db_->rows(
        "select fregno, fsubcode, fyear, ftotmarks, ifnull(cast(fcredits as char), '-'), ifnull(fclgr, '-'), "
        "fdeleted from resmarks order by fregno, fsubcode, fyear");
  }
  std::vector<QStringList> details() const {
    return db_->rows("select fregno, fsubcode, fmarks from resmarksdet order by fregno, fsubcode");
  }
};

TEST_F(SubjectResultsTest, ReplacesTheResultsOfTheCandidatesInRange) {
  // R1's ENG row fills every field; the others set only totals.
  test::writeSubjectResults(
      dbfs(),
      {{.regno = "R1", .subcode = "ENG", .thue = 45, .thia = 20, .thtot = 65, .prue = 30, .prvv = 10,
        .pria = 10, .prtot = 50, .thpassmth = "pass", .prpassmth = "MAR-2024", .maxmarks = 150,
        .totmarks = 115, .percent = 76.67, .klass = "First", .mcnumber = "MC1", .gp = 6.5, .cgp = 7.25,
        .grade = "A", .sgpa = 7.1},
       {.regno = "R1", .subcode = "HIS", .totmarks = 40},
       {.regno = "R2", .subcode = "ENG", .totmarks = 55},
       {.regno = "R3", .subcode = "ENG", .totmarks = 70}});  // college outside the range
  earlierResult("R1", "OLD");          // in range, not in the new data: goes
  earlierResult("R1", "ENG", "2023");  // another examination: stays
  earlierResult("R9", "ENG");          // outside the registration-number range: stays
  earlierDetail("R1", "ENG1");         // has a fee row: goes
  earlierDetail("R2", "ENG1");         // no fee row: stays
  feeRow("R1", "C01", "RV");

  exportSubjectResults(newExam(rangedInputs()));
  // "pass" is staged as "Pass" while "MAR-2024" is kept; unset values give empty fields; R3 has no
  // line because C09 lies outside the college range.
  EXPECT_EQ(test::stagingText("resmarks.csv").toStdString(),
            std::string("R1|BA1|S1|A|ENG|45||20|65|30|10|10|50|Pass|MAR-2024|150|115|||76.67|First|MC1|2024|M||6.5|7.25|"
                    "A|7.1|F\r\n"
                    "R1|BA1|S1|A|HIS||||||||||||40||||||2024|M||||||F\r\n"
                    "R2|BA1|S1|A|ENG||||||||||||55||||||2024|M||||||F\r\n"));
  // The first caption belongs to the removal of previous records, before any line is written.
  EXPECT_EQ(progress_.captions.first(),
            QString("Export Utility . . . Processing resmarks (checking prev. records)...A - resmarks and resmarksdet"));
  // The second-last caption names the degree and register number of the last line staged.
  EXPECT_EQ(progress_.captions.value(progress_.captions.size() - 2),
            QString("Export Utility . . . Processing resmarks...A - BA1, R2"));
  EXPECT_EQ(progress_.captions.last(), QString("Exporting to Web A - resmarks"));

  // The removal waits for the mark details step to commit it: until then
  // other sessions still see the earlier rows.
  ASSERT_TRUE(exam_->webTransactionOpen);
  EXPECT_EQ(details().size(), 2u);
  // The commit closes the transaction the step left open, which makes the removals and the credit
  // update visible.
  exporting::results::commitResultReplacement(*exam_);
  EXPECT_FALSE(exam_->webTransactionOpen);
  // R1's OLD row is gone, the 2023 and R9 rows stay with total "old", and HIS has "-" credits
  // because the subject table has no HIS row.
  const std::vector<QStringList> expected = {
      {"R1", "ENG", "2023", "old", "4.00", "-", "F"},  // credits reach every examination of the exam
      {"R1", "ENG", "2024", "115", "4.00", "", "F"},
      {"R1", "HIS", "2024", "40", "-", "", "F"},
      {"R2", "ENG", "2024", "55", "4.00", "", "F"},
      {"R9", "ENG", "2024", "old", "4.00", "-", "F"},
  };
  EXPECT_EQ(results(), expected);
  // Only R2's detail remains, since R1 has a fee row and R2 has none.
  EXPECT_EQ(details(), (std::vector<QStringList>{{"R2", "ENG1", "9"}}));

  // A second identical run replaces the same rows and ends with the same table, with no
  // duplicates.
  exportSubjectResults(newExam(rangedInputs()));
  exporting::results::commitResultReplacement(*exam_);
  EXPECT_EQ(results(), expected);
}

// A candidate whose web student row carries another degree (he moved on) still
// has his results of this examination replaced, not kept stale.
TEST_F(SubjectResultsTest, ReplacesTheResultsOfACandidateNowInAnotherDegree) {
  // R2's web row moves to BSC1, while the results file still lists him under BA1.
  db_->exec("update student set fdegree = 'BSC1' where fregno = 'R2'");
  test::writeSubjectResults(dbfs(), {{.regno = "R2", .subcode = "ENG", .totmarks = 55}});
  earlierResult("R2", "ENG");
  earlierResult("R2", "OLD");
  // Both R2 rows of the examination are removed, and only the new ENG row is loaded.
  exportSubjectResults(newExam(rangedInputs()));
  exporting::results::commitResultReplacement(*exam_);
  EXPECT_EQ(results(), (std::vector<QStringList>{{"R2", "ENG", "2024", "55", "4.00", "", "F"}}));
}

TEST_F(SubjectResultsTest, PassMonthsAreNormalisedToPassOrFail) {
  struct Case {
    const char* read;
    const char* written;
  } cases[] = {{"PASS", "Pass"},   {"pass Jan", "Pass"}, {"Failed", "Fail"}, {"PassFail", "Pass"},
               {"", ""},           {"MAR-2024", "MAR-2024"}, {"fAiL", "Fail"}};
  QList<SubjectResultRow> rows;
  int n = 0;
  // Each case gets its own subject code, S0 to S6, with the same text in both the theory and
  // practical pass-month fields.
  for (const Case& c : cases)
    rows << SubjectResultRow{.regno = "R1", .subcode = QString("S%1").arg(n++), .thpassmth = c.read,
                             .prpassmth = c.read};
  test::writeSubjectResults(dbfs(), rows);
  exportSubjectResults(newExam());
  const QStringList lines = test::stagingLines("resmarks.csv");
  ASSERT_EQ(lines.size(), int(std::size(cases)));
  for (int i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(cases[i].read);
    // The zero-based fields 13 and 14 of a line are the two pass months.
    EXPECT_EQ(lines[i].section('|', 13, 13), QString(cases[i].written));
    EXPECT_EQ(lines[i].section('|', 14, 14), QString(cases[i].written));
  }
}

TEST_F(SubjectResultsTest, WithheldRowsTakeTheirRemarksAndEndTheRevaluationRequest) {
  // Only the XWH rows are candidates for withheld remarks; R4's ENG row is matched against a
  // withheld row but must not take its remarks.
  test::writeSubjectResults(dbfs(), {{.regno = "R1", .subcode = "XWH", .mcnumber = "MC1"},
                                     {.regno = "R2", .subcode = "XWH", .mcnumber = "MC2"},
                                     {.regno = "R3", .subcode = "XWH", .mcnumber = "MC3"},
                                     {.regno = "R4", .subcode = "ENG", .mcnumber = "MC4"}});
  test::writeWithheld(dbfs(), {{"BA1", "A", "R1", "GR", "Result withheld: fees", 2024, "M"},
                               {"BA1", "A", "R2", "GR", QVariant(), 2024, "M"},      // no remarks
                               {"BA1", "A", "R3", "MP", "Malpractice", 2024, "M"},   // another reason
                               {"BA1", "A", "R4", "GR", "Not a withheld row", 2024, "M"}});
  for (const char* r : {"R1", "R2", "R4"}) feeRow(r, "C01", "RV");
  exportSubjectResults(newExam());
  exporting::results::commitResultReplacement(*exam_);
  // R1, with reason GR and remarks, takes the remarks as its mcnumber; R2 has null remarks, R3 has
  // reason MP and R4 is not an XWH row, so each keeps its own number.
  EXPECT_EQ(db_->rows("select fregno, fmcnumber from resmarks order by fregno"),
            (std::vector<QStringList>{
                {"R1", "Result withheld: fees"}, {"R2", "MC2"}, {"R3", "MC3"}, {"R4", "MC4"}}));
  // fcorrtype is cleared for both XWH rows with reason GR, R2 included despite its missing
  // remarks, while R4 keeps RV.
  EXPECT_EQ(db_->rows("select fregno, ifnull(fcorrtype, '-') from res_fee order by fregno"),
            (std::vector<QStringList>{{"R1", "-"}, {"R2", "-"}, {"R4", "RV"}}));
}

TEST_F(SubjectResultsTest, ClassGroupOfInstitution027IsSpreadOverTheCandidatesRows) {
  struct Case {
    const char* code;
    const char* staged;  // field 25 of the ENG line
    const char* spread;  // fclgr of both rows after the step
  } cases[] = {{"027", "CDE", "CDE"}, {"999", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The institution code is set on the session directly; each case also clears resmarks, so the
    // rows of the earlier case cannot mix in.
    shell::session().profile.instCode = c.code;
    db_->exec("delete from resmarks");
    test::writeSubjectResults(dbfs(), {{.regno = "R1", .subcode = "ENG", .clgr = "  ABCDE"},
                                       {.regno = "R1", .subcode = "HIS"}});
    exportSubjectResults(newExam());
    exporting::results::commitResultReplacement(*exam_);
    // "  ABCDE" is staged as "CDE" for 027 and as nothing otherwise.
    EXPECT_EQ(test::stagingLines("resmarks.csv").value(0).section('|', 24, 24), QString(c.staged));
    // The class group found on the ENG row is also written to R1's HIS row, which had none.
    EXPECT_EQ(db_->rows("select fsubcode, fclgr from resmarks order by fsubcode"),
              (std::vector<QStringList>{{"ENG", c.spread}, {"HIS", c.spread}}));
  }
}

TEST_F(SubjectResultsTest, FailureAfterTheRemovalLeavesTheEarlierRowsAsTheyWere) {
  // Two class groups for one candidate break the one-per-candidate list: the
  // step stops after the load naming the candidate and both groups, and the
  // run rolls back the open replacement.
  shell::session().profile.instCode = "027";
  test::writeSubjectResults(dbfs(), {{.regno = "R1", .subcode = "ENG", .clgr = "ABC"},
                                     {.regno = "R1", .subcode = "HIS", .clgr = "XYZ"}});
  earlierResult("R1", "ENG");
  earlierResult("R1", "OLD");
  earlierDetail("R1", "ENG1");
  feeRow("R1", "C01", "RV");
  // The snapshot is taken before the step removes R1's earlier rows, so the roll-back can be
  // compared against it.
  const auto before = results();
  try {
    exportSubjectResults(newExam());
    // Reached only if the step returned without throwing.
    ADD_FAILURE() << "two class groups of one candidate were exported";
  } catch (const shell::RunError& e) {
    EXPECT_TRUE(e.message().startsWith("Candidate R1 (BA1-A) has more than one class group in the results: ABC, XYZ."))
        << e.message().toStdString();
  }
  // The open replacement is rolled back here, as the run would do after an error.
  rollBackOpenReplacement();
  EXPECT_EQ(results(), before);
  EXPECT_EQ(details(), (std::vector<QStringList>{{"R1", "ENG1", "9"}}));
}

// The server refuses the load of the new results after the earlier ones were
// removed: the run's roll-back brings them back as they were.
class SubjectResultsRefusedLoadTest : public test::OnRefusingServer<SubjectResultsTest> {};

// The refusing server makes the load throw SqlFailure after the removal; the roll-back restores
// both the earlier results and the detail.
TEST_F(SubjectResultsRefusedLoadTest, LoadRefusedAfterTheRemovalLeavesTheEarlierRowsAsTheyWere) {
  test::writeSubjectResults(dbfs(), {{.regno = "R1", .subcode = "ENG"}});
  earlierResult("R1", "ENG");
  earlierResult("R1", "OLD");
  earlierDetail("R1", "ENG1");
  feeRow("R1", "C01", "RV");
  const auto before = results();
  EXPECT_THROW(exportSubjectResults(newExam()), shell::SqlFailure);
  rollBackOpenReplacement();
  EXPECT_EQ(results(), before);
  EXPECT_EQ(details(), (std::vector<QStringList>{{"R1", "ENG1", "9"}}));
}

// Under RV Only, only R1 is listed, through his HIS entry, so all of R1's rows are replaced.
TEST_F(SubjectResultsTest, RvOnlyReplacesEveryRowOfTheListedCandidatesOnly) {
  test::writeRevaluationEntries(dbfs(), {{"R1", "BA1", "A", "HIS", "RV"}});
  test::writeSubjectResults(dbfs(), {{.regno = "R1", .subcode = "ENG", .totmarks = 61},
                                     {.regno = "R1", .subcode = "HIS", .totmarks = 62},
                                     {.regno = "R2", .subcode = "ENG", .totmarks = 63}});  // not listed
  // R1's ENG row is replaced, and his KAN row, absent from the new data, is removed.
  earlierResult("R1", "ENG");
  earlierResult("R1", "KAN");          // not under revaluation, still replaced
  earlierResult("R2", "ENG");          // not listed: stays
  // R5 appears in neither the list nor the data, yet his row marked T is removed.
  earlierResult("R5", "ENG", "2024", "T");  // marked before: removed too
  earlierDetail("R1", "ENG1");
  earlierDetail("R2", "ENG1");
  auto in = inputs();
  in.rvOnly = true;
  auto& exam = newExam(in);
  // The revaluation list must be built on the same exam before the subject step, which reads it.
  exportRevaluationCases(exam);
  exportSubjectResults(exam);
  exporting::results::commitResultReplacement(exam);
  EXPECT_EQ(results(), (std::vector<QStringList>{{"R1", "ENG", "2024", "61", "4.00", "", "F"},
                                                 {"R1", "HIS", "2024", "62", "-", "", "F"},
                                                 {"R2", "ENG", "2024", "old", "4.00", "-", "F"}}));
  // R1's detail is removed with no fee row present, while R2, who is not listed, keeps his.
  EXPECT_EQ(details(), (std::vector<QStringList>{{"R2", "ENG1", "9"}}));
}

TEST_F(SubjectResultsTest, NoResultInRangeTouchesNothing) {
  // Only R3 has a result, and his college is out of range, so the step opens no transaction and
  // leaves results, details and fcorrtype unchanged.
  test::writeSubjectResults(dbfs(), {{.regno = "R3", .subcode = "ENG"}});
  earlierResult("R1", "ENG");
  earlierDetail("R1", "ENG1");
  feeRow("R1", "C01", "RV");
  const auto before = results();
  exportSubjectResults(newExam(rangedInputs()));
  EXPECT_FALSE(exam_->webTransactionOpen);
  EXPECT_EQ(results(), before);
  EXPECT_EQ(details(), (std::vector<QStringList>{{"R1", "ENG1", "9"}}));
  EXPECT_EQ(db_->scalar("select fcorrtype from res_fee").toString(), QString("RV"));
}

// From the export window: "Results / RV", a folder, Results Only, "&Update";
// then again with RV Only for the candidate under revaluation; then a run
// whose mark details cannot be read, which leaves the published rows.
class ResultMarksWindowTest : public test::ResultsTest {
 protected:
  // One theory paper, 101 with sub-subject 1011, carries the code Q1011; MRESULT lists R2 only, so
  // RV Only picks R2; the tabulate rows give bundles B1 and B2, which appear in the published
  // details.
  void SetUp() override {
    ResultsTest::SetUp();
    if (IsSkipped()) return;
    set_.rvdeg = {test::rvdegRow("BA1")};
    set_.rvstud = {{"R1", "BA1", "A", "C01", "Ann", "", "", QDate(2024, 1, 25), QVariant()},
                   {"R2", "BA1", "A", "C01", "Ben", "", "", QDate(2024, 1, 25), QVariant()}};
    set_.rvcoll = {{"C01", "First College", "Town"}};
    set_.rvsub = {{"BA1", "A", "101", "Poetry", "Poetry", "I", "1", "Theory", 80, "Q1011", true, false, false, 4}};
    writeMarks("61", "62", "45", "50");
    tables_.mresult = {{"BA1", "A", "R2", "101", "RV"}};
    tables_.tabulate = {{"BA1", "A", "R1", "1011", "REG1", "P1", "B1"}, {"BA1", "A", "R2", "1011", "REG2", "P2", "B2"}};
    test::writeFolderTables(officeDir(), tables_);
  }
  // Each rvmark row has 27 fields, the five keys and then 22 nulls, with the total at index 16;
  // the file set is rewritten so that a second run reads the new marks.
  void writeMarks(const char* tot1, const char* tot2, const char* det1, const char* det2) {
    set_.rvmark.clear();
    for (const auto& [regno, total] : {std::pair{"R1", tot1}, std::pair{"R2", tot2}}) {
      QVariantList row{regno, "BA1", "S1", "A", "101"};
      for (int i = 0; i < 22; ++i) row << QVariant();
      row[16] = total;  // FTOTMARKS
      set_.rvmark << row;
    }
    set_.rvdet = {{"R1", "BA1", "S1", "A", "1011", "Theory", det1}, {"R2", "BA1", "S1", "A", "1011", "Theory", det2}};
    test::writeExamFileSet(officeDir(), set_);
  }
  // chk(13) is Results Only and chk(25) is RV Only; the window is activated and events are
  // processed before the type is chosen.
  void runFromWindow(bool rvOnly) {
    exporting::ExportWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    auto* type = window.findChild<QComboBox*>("CMB(0)");
    ASSERT_TRUE(type);
    type->setCurrentIndex(type->findText("Results / RV"));
    emit type->textActivated(type->currentText());
    window.findChild<shell::FolderList*>("Dir1")->setPath(officeDir());
    window.findChild<QCheckBox*>("chk(13)")->setChecked(true);
    window.findChild<QCheckBox*>("chk(25)")->setChecked(rvOnly);
    QTest::mouseClick(window.findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
  }
  // Totals and details are joined into one string, with null credits, codes and bundles shown as
  // "-".
  std::string published() const {
    QStringList out;
    for (const QStringList& r : db_->rows("select concat_ws('/', fregno, fsubcode, ftotmarks, ifnull(fcredits, '-')) "
                                          "from resmarks order by fregno"))
      out << r[0];
    for (const QStringList& r :
         db_->rows("select concat_ws('/', fregno, fsubcode, fmarks, ifnull(fqpcode, '-'), ifnull(fbundleno, '-')) "
                   "from resmarksdet order by fregno"))
      out << r[0];
    return out.join(" ").toStdString();
  }
  test::ExamFileSet set_;
  test::FolderTables tables_;
};

TEST_F(ResultMarksWindowTest, PublishesAndReplacesResultsFromTheExportWindow) {
  runFromWindow(false);
  EXPECT_EQ(dialogs::Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  // Credits are "-" because this fixture's web subject table is empty.
  EXPECT_EQ(published(), "R1/101/61/- R2/101/62/- R1/1011/45/Q1011/B1 R2/1011/50/Q1011/B2");

  // Again with new marks and RV Only: only R2, listed in MRESULT, is replaced.
  writeMarks("71", "72", "55", "60");
  dialogs::Dialogs::reset();
  runFromWindow(true);
  EXPECT_EQ(dialogs::Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  // R1 keeps 61 and 45, while R2's total and detail become 72 and 60.
  EXPECT_EQ(published(), "R1/101/61/- R2/101/72/- R1/1011/45/Q1011/B1 R2/1011/60/Q1011/B2");

  // Mark details without their marks: the error is shown, and R2's results
  // and details, removed for replacement, are back as they were.
  test::writeDbf(officeDir(), test::examFileName(set_, "NE"),
                 {{"FREGNO", 'C', 12}, {"FDEGREE", 'C', 15}, {"FSCHEME", 'C', 10}, {"FEXAMNO", 'C', 1},
                  {"FSUBCODE", 'C', 10}, {"FSSUBNAME", 'C', 30}},
                 {{"R2", "BA1", "S1", "A", "1011", "Theory"}});
  dialogs::Dialogs::reset();
  runFromWindow(true);
  ASSERT_EQ(dialogs::Dialogs::shown().size(), 1u);
  EXPECT_EQ(dialogs::Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(dialogs::Dialogs::shown()[0].text.contains("fmarks", Qt::CaseInsensitive))
      << dialogs::Dialogs::shown()[0].text.toStdString();
  // After the failed run, R2's 72 and 60, removed for replacement, are back unchanged.
  EXPECT_EQ(published(), "R1/101/61/- R2/101/72/- R1/1011/45/Q1011/B1 R2/1011/60/Q1011/B2");
}

}  // namespace
