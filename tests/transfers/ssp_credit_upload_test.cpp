// The credit-based scholarship rows of the window SSPUPLOAD
// (Gen_SSP_Data_Credit): SGPA and CGPA from the credits table for a degree
// graded by credits, recomputed marks for failed candidates of a marks-based
// degree, the 27-field staging rows, the load and the code updates.
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "cluster_fixture.h"
#include "shell/pipe_file.h"
#include "shell/session.h"
#include "support/dbf_fixture.h"
#include "transfers/ssp_upload_window.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;
using test::DbfField;
using test::writeDbf;

namespace {

// Tests the credit-based scholarship data built by SspUploadWindow::Gen_SSP_Data_Credit. SetUp
// takes the database stem as the institution code, clears earlier ssp_univ_marks rows for that
// code, writes the dBase tables DEGREE, STUDENT, SUBJECT, MARKSA, MARKSB, WITHHELD and CREDITS
// into a temporary office folder, then opens SSPUPLOAD with command N36. run fills the boxes,
// types the path box and calls the generator directly. Results are read back from the staging file
// SSPPREVMARKS.csv, from the rows in tarnova3_comexam.ssp_univ_marks and from the messages shown.
class SspCreditUploadTest : public test::TransfersMainTest {
 protected:
  void SetUp() override {
    TransfersMainTest::SetUp();
    if (IsSkipped()) return;
    // The stem is used as funivcode, so clearRows and every query touch only this fixture's rows
    // in the shared schema.
    code_ = db_->stem();
    shell::session().profile.instCode = code_;
    clearRows();
    writeOfficeFolder();
    main_->runCommand("N36");
    window_ = qobject_cast<transfers::SspUploadWindow*>(shell::WindowRegistry::instance().window("SSPUPLOAD"));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // db_ can be null when SetUp was skipped, so rows are cleared only when a database exists.
    if (db_) clearRows();
    TransfersMainTest::TearDown();
  }
  void clearRows() {
    db_->exec(QString("delete from tarnova3_comexam.ssp_univ_marks where funivcode = '%1'").arg(code_));
  }

  void writeOfficeFolder() {
    const QString d = office_.path();
    // Only BCOM1 semester A is flagged as credit-graded. BSC1 has no row at all, which the marks
    // test relies on.
    writeDbf(d, "DEGREE.DBF", {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FCREDIT", 'L', 1}},
             {{"BCOM1", "A", true}, {"BCOM1", "C", false}, {"BA1", "A", false}});
    writeDbf(d, "STUDENT.DBF",
             {{"FREGNO", 'C', 8}, {"FDEGREE", 'C', 5}, {"FNAME", 'C', 30}, {"FCOLLCODE", 'C', 4},
              {"FRESULTA", 'C', 1}, {"FRESULTB", 'C', 1}, {"FMAXMARKSA", 'N', 5}, {"FMARKSA", 'N', 5},
              {"FMAXMARKSB", 'N', 5}, {"FMARKSB", 'N', 5}},
             {{"C1", "BCOM1", "A. B, CDE", "K2", "Y", "Y", 100, 90, 100, 80},
              {"C2", "BCOM1", "One Semester", "K2", "Y", "Y", 100, 90, 100, 80},
              {"C3", "BCOM1", "Subsidiary Only", "K2", "Y", "Y", 100, 90, 100, 80},
              {"C4", "BCOM1", "Low Grades", "K1", "Y", "N", 100, 90, 100, 80},
              {"M1", "BSC1", "Passed Both", "K1", "Y", "Y", 100, 60, 100, 70},
              {"M2", "BSC1", "Failed B", "K1", "Y", "N", 100, 50, 300, 0},
              {"M3", "BSC1", "Withheld B", "K1", "Y", "Y", 100, 60, 100, 70},
              {"M4", "BSC1", "No Maximum", "K1", "Y", "Y", 0, 0, 100, 70},
              {"M5", "BSC1", "Empty Remarks", "K1", "Y", "Y", 100, 60, 100, 70}});
    writeDbf(d, "SUBJECT.DBF",
             {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FSUBCODE", 'C', 6}, {"FSSUBCODE", 'C', 2},
              {"FSMAXMARKS", 'N', 4}, {"FSUBSIDARY", 'L', 1}, {"FCREDITS", 'N', 3}},
             {{"BCOM1", "A", "S1", "", 100, false, 4},
              {"BCOM1", "B", "S1", "", 100, false, 4},
              {"BCOM1", "B", "S9", "", 100, true, 2},
              {"BSC1", "B", "S1", "", 50, false, 0},
              {"BSC1", "B", "S2", "1", 50, false, 0},
              {"BSC1", "B", "S9", "", 100, true, 0}});
    const QList<DbfField> marks = {{"FDEGREE", 'C', 5},   {"FEXAMNO", 'C', 1},  {"FREGNO", 'C', 8},
                                   {"FSUBCODE", 'C', 8},  {"FREPEATER", 'L', 1}, {"FMARKS", 'N', 4},
                                   {"FPREVMARKS", 'N', 4}, {"FPRESENT", 'C', 1}, {"FGRACEMARK", 'N', 3}};
    writeDbf(d, "MARKSA.DBF", marks, {});
    // M2's semester B: not entered (previous 20); absent (previous 10) plus
    // grace 5; a subsidiary subject that does not count.
    writeDbf(d, "MARKSB.DBF", marks,
             {{"BSC1", "B", "M2", "S1", false, -1, 20, "P", -1},
              {"BSC1", "B", "M2", "S21", false, 30, 10, "A", 5},
              {"BSC1", "B", "M2", "S9", false, 99, 99, "P", -1},
              {"BSC1", "B", "M1", "S1", true, 5, 5, "P", -1}});
    // M3's semester B is withheld with a remark, M5's has a null remark that changes nothing, and
    // C1 has a row for its credit degree.
    writeDbf(d, "WITHHELD.DBF", {{"FDEGREE", 'C', 5}, {"FREGNO", 'C', 8}, {"FEXAMNO", 'C', 1}, {"FREMARKS", 'C', 20}},
             {{"BSC1", "M3", "B", "COPYING"}, {"BSC1", "M5", "B", QVariant()}, {"BCOM1", "C1", "A", "X"}});
    writeDbf(d, "CREDITS.DBF",
             {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 8}, {"FSUBCODE", 'C', 8},
              {"FCREDITS", 'N', 3}, {"FCGP", 'N', 6, 1}},
             {{"BCOM1", "A", "C1", "S1", 4, 26.0}, {"BCOM1", "B", "C1", "S1", 4, 28.0},
              {"BCOM1", "A", "C2", "S1", 4, 26.0},
              {"BCOM1", "A", "C3", "S1", 4, 26.0}, {"BCOM1", "B", "C3", "S9", 2, 16.0},
              {"BCOM1", "A", "C4", "S1", 4, 2.0}, {"BCOM1", "B", "C4", "S1", 4, 2.0}});
  }

  // Boxes 0 to 4 and 6 are set directly. The path box is cleared and typed key by key so its
  // upper-casing applies, and the generator is called directly rather than through a button.
  void run(const QStringList& boxes) {
    for (int i = 0; i < boxes.size(); ++i)
      window_->findChild<QLineEdit*>(QString("text(%1)").arg(i))->setText(boxes[i]);
    // The path is typed as the operator types it: the box upper-cases it.
    if (boxes.size() > 5) {
      QLineEdit* path = window_->findChild<QLineEdit*>("text(5)");
      path->setFocus();
      path->selectAll();
      QTest::keyClick(path, Qt::Key_Backspace);
      QTest::keyClicks(path, boxes[5]);
    }
    window_->Gen_SSP_Data_Credit();
  }
  QString staging() const {
    QFile f(shell::stagingFilePath("SSPPREVMARKS.csv"));
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    return QString::fromLatin1(f.readAll());
  }

  QString code_;
  QTemporaryDir office_;
  transfers::SspUploadWindow* window_ = nullptr;
};

TEST_F(SspCreditUploadTest, CreditDegreeRowsCarrySgpaCgpaAndTheirPercentages) {
  db_->exec(
      "insert into control(fsspname, funivsspcode) values ('STATE UNIV','U78');\n"
      "insert into degree(fdegree, fexamno, fsspdegcode) values ('BCOM1','A','C30');\n"
      "insert into college(fcollcode, fsspcollcode) values ('K1','P1'), ('K2','P2');\n"
      "insert ignore into tarnova3_comexam.ssp_course_master values ('C30','COMMERCE');\n"
      "insert ignore into tarnova3_comexam.ssp_college values ('U78','P2','SECOND COLLEGE')");
  // A row for C9 exists before the run, inside the range C1 to C9, to show that existing rows are
  // updated, not duplicated.
  db_->exec(QString("insert into tarnova3_comexam.ssp_univ_marks(funivcode, fdegree, University_Registration_Number,"
                    " Student_Name, Previous_Year_Course_Year) values ('%1','BCOM1','C9','EARLIER','1')")
                .arg(code_));
  run({"BCOM1", "C", "C1", "C9", "2025", office_.path(), "UG"});
  EXPECT_EQ(messages(), QStringList{"Updation Successful"});
  // C2 has credits in one semester only, C3 only subsidiary credits in B.
  EXPECT_EQ(staging(),
            "C4|Low Grades|1|2025|S|C|0|0|0.5|0.75|0|0|0|0.5|0.75|0|0|0|0.5|0.75|0|Y|N|" + code_ + "|BCOM1|K1|X\r\n"
            "C1|A B CDE|1|2025|S|C|0|0|6.75|0.75|60|0|0|6.5|0.75|57.5|0|0|7|0.75|62.5|Y|Y|" + code_ +
            "|BCOM1|K2|X\r\n");
  // C9 keeps null marks but receives the course and university codes. K1 maps to P1, which has no
  // ssp_college row, so its college name stays null.
  EXPECT_EQ(db_->rows(QString("select University_Registration_Number, Student_Name, Is_CGPA_Marks,"
                              " Annual_Total_CGPA_Obtained, Previous_Year_Percentage_Obtained, Sem_2_Percentage,"
                              " Pass_in_all_Subjects, University_SSP_Code, ssp_course_code, course_name,"
                              " ifnull(college_ssp_code,'-'), ifnull(college_name,'-')"
                              " from tarnova3_comexam.ssp_univ_marks where funivcode = '%1'"
                              " order by University_Registration_Number")
                          .arg(code_)),
            (std::vector<QStringList>{
                {"C1", "A B CDE", "C", "6.75", "60", "62.5", "Y", "U78", "C30", "COMMERCE", "P2", "SECOND COLLEGE"},
                {"C4", "Low Grades", "C", "0.5", "0", "0", "N", "U78", "C30", "COMMERCE", "P1", "-"},
                {"C9", "EARLIER", "<null>", "<null>", "<null>", "<null>", "<null>", "U78", "C30", "COMMERCE", "-",
                 "-"}}));
  // A second run keeps the earlier rows and adds none.
  Dialogs::reset();
  // Semester D on the same range still reports success and leaves the row count at 3.
  run({"BCOM1", "D", "C1", "C9", "2025", office_.path(), "UG"});
  EXPECT_EQ(messages(), QStringList{"Updation Successful"});
  EXPECT_EQ(db_->scalar(QString("select count(*) from tarnova3_comexam.ssp_univ_marks where funivcode = '%1'").arg(code_))
                .toInt(),
            3);
}

TEST_F(SspCreditUploadTest, MarksDegreeRowsRecomputeFailedSemesters) {
  // BSC1 has no DEGREE.DBF row: a marks-based degree.
  run({"BSC1", "D", "M1", "M9", "2025", office_.path(), "PG"});
  EXPECT_EQ(messages(), QStringList{"Updation Successful"});
  // M2 failed B: 50 + 50 maximum (the subsidiary left out), 20 + 10 + 5
  // marks; M1 passed and keeps the student table's marks; M3's withheld B
  // marks are 0 (maximum kept), M5's empty remarks change nothing; M4 has no
  // maximum for A.
  EXPECT_EQ(staging(),
            "M1|Passed Both|1|2025|S|M|200|130|0|0|65|100|60|0|0|60|100|70|0|0|70|Y|Y|" + code_ + "|BSC1|K1|X\r\n"
            "M2|Failed B|1|2025|S|M|200|85|0|0|42.5|100|50|0|0|50|100|35|0|0|35|Y|N|" + code_ + "|BSC1|K1|X\r\n"
            "M3|Withheld B|1|2025|S|M|200|60|0|0|30|100|60|0|0|60|100|0|0|0|0|Y|Y|" + code_ + "|BSC1|K1|X\r\n"
            "M5|Empty Remarks|1|2025|S|M|200|130|0|0|65|100|60|0|0|60|100|70|0|0|70|Y|Y|" + code_ +
            "|BSC1|K1|X\r\n");
}

// Each case leaves a warning, with focus on the box it names. "G*P" with semester B still gives
// "Invalid Semester", so the semester is checked before the UG/PG box. Lower-case "ug" is refused,
// and an unmatched range ends with "No Records Found!!".
TEST_F(SspCreditUploadTest, ChecksOfTheBoxes) {
  const QString ok = office_.path();
  struct Case {
    QStringList boxes;
    const char* message;
    int focus;
  } cases[] = {
      {{"BCOM1", "C", "C1", "C9", "2025", ok + "/missing", "UG"}, "Invalid Path!!", 5},
      {{"BCOM1", "C", "C1", "C9", "2025", ok, ""}, "UG / PG should be entered", 6},
      {{"BCOM1", "C", "C1", "C9", "2025", ok, "XY"}, "Enter UG or PG", 6},
      {{"BCOM1", "C", "C1", "C9", "2025", ok, "ug"}, "Enter UG or PG", 6},
      {{"BCOM1", "B", "C1", "C9", "2025", ok, "G*P"}, "Invalid Semester", 0},
      {{"BCOM1", "A", "C1", "C9", "2025", ok, "PG"}, "Invalid Semester", 0},
      {{"BCOM1", "C", "X1", "X9", "2025", ok, "PG"}, "No Records Found!!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Dialogs::reset();
    run(c.boxes);
    EXPECT_EQ(messages(), QStringList{c.message});
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), window_->findChild<QLineEdit*>(QString("text(%1)").arg(c.focus)));
  }
  // None of the refused runs wrote a staging file.
  EXPECT_EQ(staging(), "<none>");
}

}  // namespace
