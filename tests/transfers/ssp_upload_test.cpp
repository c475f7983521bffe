// The scholarship-portal marks upload of the window SSPUPLOAD: the previous
// year's marks from a small office folder, the staging file, the rows of the
// common table with their portal codes, and the window's checks and boxes.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cluster_fixture.h"
#include "shell/pipe_file.h"
#include "shell/session.h"
#include "support/dbf_fixture.h"
#include "support/other_server.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;
using test::DbfField;
using test::writeDbf;

namespace {

// Fixture for the SSPUPLOAD window. Each test gets its own institution code, a temporary office
// folder of dBASE tables and helpers that fill the boxes, press Generate and read back the staging
// file.
class SspUploadTest : public test::TransfersMainTest {
 protected:
  // Runs the base setup first and stops if the base skipped the test. Only then does it touch the
  // database or write the office folder.
  void SetUp() override {
    TransfersMainTest::SetUp();
    if (IsSkipped()) return;
    // The common table is shared by every test of the server: each test
    // uploads under an institution code of its own.
    code_ = db_->stem();
    // The window uploads under the profile's institution code, so each test's portal rows carry
    // this funivcode.
    shell::session().profile.instCode = code_;
    // Also clears the code with an X suffix, which the first test uses for another university's
    // row that must survive the upload.
    db_->exec(QString("delete from tarnova3_comexam.ssp_univ_marks where funivcode in('%1','%1X')").arg(code_));
    writeOfficeFolder();
  }
  void TearDown() override {
    // The database may be absent when the base setup skipped, hence the check before cleaning the
    // same two codes.
    if (db_) db_->exec(QString("delete from tarnova3_comexam.ssp_univ_marks where funivcode in('%1','%1X')").arg(code_));
    TransfersMainTest::TearDown();
  }

  // Writes one student per case to the office folder. S2 lacks FLEXAMB, S3 and S4 are withheld, S5
  // has result W, S6 is absent from RESULTD, S7 has another degree and S8 sits past the register
  // range. RESULTA and RESULTB give per-exam marks that the first test expects in place of
  // STUDENT's.
  void writeOfficeFolder() {
    const QString d = office_.path();
    const QList<DbfField> student = {{"FREGNO", 'C', 8},     {"FDEGREE", 'C', 5},    {"FNAME", 'C', 30},
                                     {"FCOLLCODE", 'C', 4},  {"FLEXAMA", 'C', 5},    {"FLEXAMB", 'C', 5},
                                     {"FMAXMARKSA", 'N', 5}, {"FMARKSA", 'N', 5},    {"FRESULTA", 'C', 1},
                                     {"FMAXMARKSB", 'N', 5}, {"FMARKSB", 'N', 5},    {"FRESULTB", 'C', 1}};
    // S1's name carries a dot and a comma; the staged name "A B CDE" shows the punctuation is
    // dropped.
    writeDbf(d, "STUDENT.DBF", student,
             {{"S1", "BA1", "A. B, CDE", "K2", "MAR22", "MAR23", 10, 5, "Y", 10, 5, "Y"},
              {"S2", "BA1", "Ravi Kumar", "K1", "MAR22", QVariant(), 500, 200, "Y", 500, 150, "N"},
              {"S3", "BA1", "Withheld A", "K2", "MAR22", "MAR23", 400, 100, "Y", 400, 300, "Y"},
              {"S4", "BA1", "Withheld B", "K2", "MAR22", "MAR23", 400, 100, "Y", 400, 300, "Y"},
              {"S5", "BA1", "Not Passed", "K2", "MAR22", "MAR23", 400, 100, "W", 400, 300, "Y"},
              {"S6", "BA1", "No Current", "K2", "MAR22", "MAR23", 400, 100, "Y", 400, 300, "Y"},
              {"S7", "BSC1", "Other Degree", "K2", "MAR22", "MAR23", 400, 100, "Y", 400, 300, "Y"},
              {"S8", "BA1", "Out Of Range", "K2", "MAR22", "MAR23", 400, 100, "Y", 400, 300, "Y"}});
    const QList<DbfField> result = {{"FDEGREE", 'C', 5}, {"FREGNO", 'C', 8}, {"FEXAMNO", 'C', 1},
                                    {"FMAXMARKS", 'N', 5}, {"FTOTMARKS", 'N', 5}};
    // RESULTD rows carry zero marks. In the first test, students with a RESULTD row are staged
    // (S1, S2, S3) and S6, which has none, is not.
    writeDbf(d, "RESULTD.DBF", result,
             {{"BA1", "S1", "D", 0, 0}, {"BA1", "S2", "D", 0, 0}, {"BA1", "S3", "D", 0, 0}, {"BA1", "S4", "D", 0, 0},
              {"BA1", "S5", "D", 0, 0}, {"BSC1", "S7", "D", 0, 0}, {"BA1", "S8", "D", 0, 0}});
    // These marks replace STUDENT's for S1 (both exams) and S3 (exam A only); see the traced
    // totals in the first test.
    writeDbf(d, "RESULTA.DBF", result, {{"BA1", "S1", "A", 500, 350}, {"BA1", "S3", "A", 400, 220}});
    writeDbf(d, "RESULTB.DBF", result, {{"BA1", "S1", "B", 500, 300}});
    // S2's withheld row has null remarks, and S2 is still staged with its own marks.
    writeDbf(d, "WITHHELD.DBF", {{"FDEGREE", 'C', 5}, {"FREGNO", 'C', 8}, {"FEXAMNO", 'C', 1}, {"FREMARKS", 'C', 20}},
             {{"BA1", "S3", "A", "MALPRACTICE"}, {"BA1", "S4", "B", "COPYING"}, {"BA1", "S2", "A", QVariant()}});
  }

  // Command N36 opens the window, which is then fetched from the registry by its form name;
  // callers check for null.
  QWidget* openWindow() {
    main_->runCommand("N36");
    return shell::WindowRegistry::instance().window("SSPUPLOAD");
  }
  // The boxes are named like a control array, "text(0)" to "text(6)": degree, exam, from and to
  // register numbers, academic year, path, UG/PG.
  QLineEdit* box(QWidget* w, int i) { return w->findChild<QLineEdit*>(QString("text(%1)").arg(i)); }
  // Clears and types through key events, so that the box's own key handling (upper-casing,
  // dropping spaces) runs, unlike setText.
  void type(QWidget* w, int i, const QString& text) {
    QLineEdit* b = box(w, i);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, text);
  }
  // Fills the boxes and presses "&Generate".
  void generate(QWidget* w, const QStringList& boxes, bool annual = false) {
    // The focus leaves the boxes first, so that leaving the first register
    // number does not fill the last one.
    w->findChild<QPushButton*>("cmdupdate")->setFocus();
    // setText bypasses the key handling, so degree, exam, register numbers, year and UG/PG arrive
    // exactly as given; the checks test relies on this to send a lower-case "d".
    for (int i = 0; i < boxes.size(); ++i) box(w, i)->setText(boxes[i]);
    // The path is typed as the operator types it: the box upper-cases it.
    if (boxes.size() > 5) type(w, 5, boxes[5]);
    // The check box selects the annual scheme; it is set on every call so that a previous case's
    // value does not carry over.
    w->findChild<QCheckBox*>("chk(0)")->setChecked(annual);
    QTest::mouseClick(w->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
  }
  QString staging() const {
    QFile f(shell::stagingFilePath("SSPPREVMARKS.csv"));
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    return QString::fromLatin1(f.readAll());
  }

  QString code_;
  // Removed with its tables when the fixture is destroyed, so the work tables left by a run do not
  // leak between tests.
  QTemporaryDir office_;
};

// Sets up the portal codes the upload looks up: university U77 from control, course and discipline
// codes per degree and exam, a student-level discipline override for S1 and the portal college
// codes.
TEST_F(SspUploadTest, PreviousYearMarksReachThePortalTableWithItsCodes) {
  db_->exec(
      "insert into control(fsspname, funivsspcode) values ('STATE UNIV','U77');\n"
      "insert into degree(fdegree, fexamno, fsspdegcode, fsspcombcode) values ('BA1','A','C10','D1'),"
      " ('BA1','B','C10','D1'), ('BSC1','A','C20','D5');\n"
      "insert into student(fregno, fdegree, fsspcombcode) values ('S1','BA1','D2'), ('S2','BA1',null);\n"
      "insert into college(fcollcode, fsspcollcode) values ('K1','P1'), ('K2','P2');\n"
      "insert ignore into tarnova3_comexam.ssp_course_master values ('C10','ARTS'), ('C20','SCIENCE');\n"
      "insert ignore into tarnova3_comexam.ssp_course_comb values ('C10','D1','HISTORY'), ('C10','D2','ECONOMICS');\n"
      "insert ignore into tarnova3_comexam.ssp_college values ('U77','P1','FIRST COLLEGE'), ('U77','P2','SECOND COLLEGE')");
  // Earlier portal rows: S1 to be replaced, S3 flagged finserted 'T', S9 of another degree, and a
  // row of another university.
  db_->exec(QString("insert into tarnova3_comexam.ssp_univ_marks(funivcode, fdegree, fcollcode,"
                    " University_Registration_Number, Student_Name, Previous_Year_Course_Year, finserted) values"
                    " ('%1','BA1','K2','S1','EARLIER','1',null), ('%1','BA1','K2','S3','TAKEN OVER','1','T'),"
                    " ('%1','BSC1','K1','S9','OTHER DEGREE','1',null), ('%1X','BA1','K2','S1','OTHER UNIV','1',null)")
               .arg(code_));
  const QString csvDir = db_->programFolder() + "/CSV";
  ASSERT_FALSE(QFileInfo::exists(csvDir));
  QWidget* w = openWindow();
  ASSERT_NE(w, nullptr);
  // The expected title doubles as a check that N36 opened this form and not another.
  EXPECT_EQ(w->windowTitle(), "SSP Marks Upload . . .");
  // Selection: degree BA1, exam D, students S1 to S7, academic year 2025, the office folder, and
  // "ug" in lower case, which is staged as "UG".
  generate(w, {"BA1", "D", "S1", "S7", "2025", office_.path(), "ug"});
  EXPECT_EQ(messages(), QStringList{"Updation Successful"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  // After success, focus returns to the path box.
  EXPECT_EQ(QApplication::focusWidget(), box(w, 5));
  // The panel is left showing the last record processed, college K2 and register number S3.
  EXPECT_EQ(w->findChild<QLabel*>("Panel1")->text(), "Processing, Degree File K2 - S3");
  // S2 failed B and has no FLEXAMB (2025 - 1); S1 and S3 take the result
  // tables' marks (S3 despite its withheld entry); S4's withheld B marks are
  // 0, S5 has no result, S6 is not in RESULTD, S7 is of another degree and S8
  // out of the range.
  EXPECT_EQ(staging(),
            "Ravi Kumar|S2|UG|2024|1|1000|350|35|F|Y|" + code_ + "|BA1|K1|F\r\n"
            "A B CDE|S1|UG|2023|1|1000|650|65|P|Y|" + code_ + "|BA1|K2|F\r\n"
            "Withheld A|S3|UG|2023|1|800|520|65|P|Y|" + code_ + "|BA1|K2|F\r\n");
  // Trace of the staged rows. S1: 350+300 of 500+500 gives 650/1000, 65%, year 2023 from MAR23.
  // S2: 200+150 of 1000 gives 35%, F, year 2024. S3: 220 from RESULTA plus STUDENT's 300 gives 520
  // of 800, 65%. S1's discipline D2 comes from student.fsspcombcode; S2 has none and takes the
  // degree's D1. S3, flagged 'T', keeps its name and null marks. S9 gets only the codes, and its
  // discipline name stays null since no C20/D5 combination exists.
  EXPECT_EQ(db_->rows(QString("select University_Registration_Number, Student_Name, UG_PG, Previous_Course_Passed_Year,"
                              " Previous_Year_Max_Marks, Previous_Year_Percentage_Obtained, PASS_or_FAIL, fdeleted,"
                              " University_Name, University_SSP_Code, Previous_Year_SSP_University_Code,"
                              " Previous_Year_SSP_University_Name, Previous_Year_SSP_Discipline_Code,"
                              " Previous_Year_SSP_Course_Code, Previous_Year_SSP_Course_Name,"
                              " ifnull(Previous_Year_SSP_Discipline_Name,'-'), Previous_Year_SSP_College_Code,"
                              " ifnull(Previous_Year_SSP_College_Name,'-') from tarnova3_comexam.ssp_univ_marks"
                              " where funivcode = '%1' order by University_Registration_Number")
                          .arg(code_)),
            (std::vector<QStringList>{
                {"S1", "A B CDE", "UG", "2023", "1000", "65", "P", "F", "STATE UNIV", "U77", "U77",
                 "STATE UNIV", "D2", "C10", "ARTS", "ECONOMICS", "P2", "SECOND COLLEGE"},
                {"S2", "Ravi Kumar", "UG", "2024", "1000", "35", "F", "F", "STATE UNIV", "U77", "U77",
                 "STATE UNIV", "D1", "C10", "ARTS", "HISTORY", "P1", "FIRST COLLEGE"},
                {"S3", "TAKEN OVER", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "STATE UNIV", "U77",
                 "U77", "STATE UNIV", "D1", "C10", "ARTS", "HISTORY", "P2", "SECOND COLLEGE"},
                {"S9", "OTHER DEGREE", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "STATE UNIV", "U77",
                 "U77", "STATE UNIV", "D5", "C20", "SCIENCE", "-", "P1", "FIRST COLLEGE"}}));
  // The other university's row keeps its name untouched.
  EXPECT_EQ(db_->scalar(QString("select Student_Name from tarnova3_comexam.ssp_univ_marks where funivcode = '%1X'")
                            .arg(code_))
                .toString(),
            "OTHER UNIV");
  // The work tables stay in the folder.
  for (const char* file : {"TMPSTSSP.DBF", "TMPRPA.DBF", "TMPRPB.DBF"})
    EXPECT_TRUE(QFileInfo::exists(office_.path() + "/" + file)) << file;

  // A second run leaves one set of rows.
  Dialogs::reset();
  // Same selection with "UG" typed in capitals; the row count afterwards shows no duplicates.
  generate(w, {"BA1", "D", "S1", "S7", "2025", office_.path(), "UG"});
  EXPECT_EQ(messages(), QStringList{"Updation Successful"});
  // Four rows: S1, S2, S3 and S9, as after the first run.
  EXPECT_EQ(db_->scalar(QString("select count(*) from tarnova3_comexam.ssp_univ_marks where funivcode = '%1'").arg(code_))
                .toInt(),
            4);
}

// Exam B under the annual scheme: the previous year is the A exam alone, so S1's RESULTA marks
// 350/500 give 70% and the year comes from MAR22 as 2022. S5, whose A result is W, is not staged.
TEST_F(SspUploadTest, AnnualSchemeTakesTheOnePreviousYear) {
  QWidget* w = openWindow();
  // Exam B of an annual degree: year 1 is letter A only, passed in FLEXAMA.
  writeDbf(office_.path(), "RESULTB.DBF",
           {{"FDEGREE", 'C', 5}, {"FREGNO", 'C', 8}, {"FEXAMNO", 'C', 1}, {"FMAXMARKS", 'N', 5}, {"FTOTMARKS", 'N', 5}},
           {{"BA1", "S1", "B", 0, 0}, {"BA1", "S5", "B", 0, 0}});
  // "0" to "ZZZZZZZZ" spans every register number, and an empty UG/PG box gives an empty field in
  // the staging row.
  generate(w, {"BA1", "B", "0", "ZZZZZZZZ", "2025", office_.path(), ""}, true);
  EXPECT_EQ(messages(), QStringList{"Updation Successful"});
  EXPECT_EQ(staging(), "A B CDE|S1||2022|1|500|350|70|P|Y|" + code_ + "|BA1|K2|F\r\n");
}

TEST_F(SspUploadTest, ChecksStopTheRunBeforeAnythingIsWritten) {
  QWidget* w = openWindow();
  const QString ok = office_.path();
  // One refused selection: the boxes, the scheme, the warning expected and the index of the box
  // that should get focus back.
  struct Case {
    QStringList boxes;
    bool annual;
    const char* message;
    int focus;
  } cases[] = {
      {{" ", "D", "S1", "S7", "2025", ok}, false, "Degree should be entered", 0},
      {{"BA1", "", "S1", "S7", "2025", ok}, false, "Exam No. should be entered", 1},
      {{"BA1", "D", "", "S7", "2025", ok}, false, "From Reg. No. should be entered", 2},
      {{"BA1", "D", "S1", "", "2025", ok}, false, "To Reg. No. should be entered", 3},
      {{"BA1", "D", "S1", "S7", "", ok}, false, "Academic year should be entered", 4},
      {{"BA1", "D", "S1", "S7", "2025", ok + "/missing"}, false, "Invalid Path!!", 5},
      {{"BA1", "A", "S1", "S7", "2025", ok}, true, "Invalid Semester", 0},
      {{"BA1", "B", "S1", "S7", "2025", ok}, false, "Invalid Semester", 0},
      {{"BA1", "d", "S1", "S7", "2025", ok}, false, "Invalid Semester", 0},
      {{"BA1", "G", "S1", "S7", "2025", ok}, true, "Invalid Semester", 0},
      {{"BA1", "D", "X1", "X9", "2025", ok}, false, "No Records Found!!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // No case before the last may get as far as the student work table.
    EXPECT_FALSE(QFileInfo::exists(office_.path() + "/TMPSTSSP.DBF"));
    Dialogs::reset();
    generate(w, c.boxes, c.annual);
    EXPECT_EQ(messages(), QStringList{c.message});
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), box(w, c.focus));
    // Each early exit must also restore the cursor; a wait cursor left behind would show as an
    // override.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  // Only the empty selection got as far as the work tables; no staging file.
  EXPECT_EQ(staging(), "<none>");
  // TMPRPA.DBF comes from the "No Records Found!!" case alone.
  EXPECT_TRUE(QFileInfo::exists(office_.path() + "/TMPRPA.DBF"));
}

TEST_F(SspUploadTest, AMissingOfficeTableEndsTheRunWithItsError) {
  // Without WITHHELD.DBF, the run should end with an error naming that table and write no portal
  // row.
  QFile::remove(office_.path() + "/WITHHELD.DBF");
  QWidget* w = openWindow();
  generate(w, {"BA1", "D", "S1", "S7", "2025", office_.path(), "UG"});
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains("WITHHELD", Qt::CaseInsensitive)) << messages()[0].toStdString();
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(db_->scalar(QString("select count(*) from tarnova3_comexam.ssp_univ_marks where funivcode = '%1'").arg(code_))
                .toInt(),
            0);
}

TEST_F(SspUploadTest, BoxesTakeUpperCaseWithoutSpacesAndWalkWithEnter) {
  QWidget* w = openWindow();
  // Spaces are dropped and letters upper-cased as typed: "/tmp/a b" becomes "/TMP/AB".
  type(w, 5, "/tmp/a b");
  EXPECT_EQ(box(w, 5)->text(), "/TMP/AB");
  // Enter on the path box wraps to the degree box.
  QTest::keyClick(box(w, 5), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
  for (int i : {0, 1})
    QTest::keyClick(box(w, i), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 2));
  // Leaving the from-box with "0" fills the to-box with "ZZZZZZZZ", the top of the range.
  QTest::keyClicks(box(w, 2), "0");
  QTest::keyClick(box(w, 2), Qt::Key_Return);
  EXPECT_EQ(box(w, 3)->text(), "ZZZZZZZZ");
  QTest::keyClick(box(w, 3), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 2));
  // Clears the to-box first, then leaves the from-box with "ab12". The to-box takes the
  // upper-cased "AB12".
  type(w, 3, "");
  type(w, 2, "ab12");
  QTest::keyClick(box(w, 2), Qt::Key_Return);
  EXPECT_EQ(box(w, 3)->text(), "AB12");
  QTest::keyClick(box(w, 3), Qt::Key_Return);
  QTest::keyClick(box(w, 4), Qt::Key_Return);
  // Enter on the year box moves to Generate rather than to the path box.
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>("cmdupdate"));
  EXPECT_EQ(box(w, 6)->maxLength(), 4);
  EXPECT_EQ(box(w, 6)->toolTip(), "Type UG or PG");
}

TEST_F(SspUploadTest, MarksThatAreNotNumbersAreNamedAtTheEnd) {
  // S3's total in RESULTA reads "1O" (a letter O): read as empty, and said so.
  QFile result(office_.path() + "/RESULTA.DBF");
  ASSERT_TRUE(result.open(QIODevice::ReadWrite));
  // dBASE layout: a 32-byte header, 32 bytes per descriptor for the five fields, then one
  // terminator, giving 193. Each record is a deletion flag plus 5+8+1+5+5, giving 25. The seek
  // skips record one (S1) and four fields to land on S3's FTOTMARKS at byte 238.
  const int header = 32 + 32 * 5 + 1, record = 1 + 5 + 8 + 1 + 5 + 5;
  ASSERT_TRUE(result.seek(header + record + 1 + 5 + 8 + 1 + 5));
  // Five bytes, right-aligned like a number, with a letter where a digit belongs.
  result.write("   1O");
  result.close();
  QWidget* w = openWindow();
  ASSERT_NE(w, nullptr);
  generate(w, {"BA1", "D", "S1", "S7", "2025", office_.path(), "ug"});
  const QStringList shown = messages();
  ASSERT_EQ(shown.size(), 2) << shown.join(" / ").toStdString();
  EXPECT_EQ(shown[0], "Updation Successful");
  // The table is named with "#" for the dot, and the count says how many records were read as
  // empty.
  EXPECT_TRUE(shown[1].contains("RESULTA#DBF, field FTOTMARKS: 1 record(s)")) << shown[1].toStdString();
}

// Text the staging file cannot carry (a script without a code in the office
// code page) would reach the portal as "?": a UG/PG box typed in Cyrillic is
// refused naming the box, and a student name of an office table written in a
// Cyrillic code page ends the run before anything is sent.
TEST_F(SspUploadTest, TextThePortalCannotStoreIsRefused) {
  db_->exec(QString("insert into tarnova3_comexam.ssp_univ_marks(funivcode, fdegree, fcollcode,"
                    " University_Registration_Number, Student_Name, Previous_Year_Course_Year, finserted) values"
                    " ('%1','BA1','K2','S1','EARLIER','1',null)")
               .arg(code_));
  // Snapshot of the portal rows for this code, so that a refused run can be shown to change none
  // of them.
  const auto portal = [this] {
    return db_->rows(QString("select University_Registration_Number, Student_Name, ifnull(UG_PG, '-')"
                             " from tarnova3_comexam.ssp_univ_marks where funivcode = '%1' order by 1")
                         .arg(code_));
  };
  const auto before = portal();
  QWidget* w = openWindow();
  ASSERT_NE(w, nullptr);
  w->findChild<QPushButton*>("cmdupdate")->setFocus();
  const QStringList boxes{"BA1", "D", "S1", "S7", "2025", office_.path()};
  for (int i = 0; i < boxes.size(); ++i) box(w, i)->setText(boxes[i]);
  // Typed as keys, so that the box's own upper-casing runs.
  QLineEdit* ugPg = box(w, 6);
  ugPg->setFocus();
  // Sends each key with the upper-case key code but the lower-case text, as a keyboard does, so
  // the box's upper-casing is what turns "яю" into "ЯЮ".
  for (const QChar c : QString("яю"))
    QTest::sendKeyEvent(QTest::Click, ugPg, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  ASSERT_EQ(ugPg->text(), "ЯЮ");
  QTest::mouseClick(w->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
  // The refusal names the UG/PG box and leaves focus there, and neither a staging file nor a
  // portal row appears.
  EXPECT_EQ(messages(), QStringList{"UG/PG: the characters ЯЮ cannot be stored in the web database."});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(QApplication::focusWidget(), ugPg);
  EXPECT_EQ(staging(), "<none>");
  EXPECT_EQ(portal(), before);

  // A name read from a table marked with the Windows Cyrillic code page: the
  // work table in the office code page cannot hold it, and says so.
  QFile student(office_.path() + "/STUDENT.DBF");
  ASSERT_TRUE(student.open(QIODevice::ReadWrite));
  // Byte 29 of a dBASE header is the code-page mark; overwriting it changes how the names of the
  // table are decoded.
  student.seek(29);
  student.write("\xC9", 1);
  student.close();
  // Writes raw bytes into the FNAME field of record index 1, which are decoded under the new mark
  // when the table is read.
  test::storeFieldText(office_.path() + "/STUDENT.DBF", 1, "FNAME", QByteArray("\xC8\xE2\xE0\xED"));
  Dialogs::reset();
  generate(w, {"BA1", "D", "S1", "S7", "2025", office_.path(), "UG"});
  // The error names the work table and its code page, and like the other stopping errors it ends
  // in " -1".
  EXPECT_EQ(messages(), QStringList{"The text \"Иван\" cannot be written to the field FNAME of 'TMPSTSSP#DBF': the"
                                    " characters Иван cannot be stored in its code page 1252. -1"});
  EXPECT_EQ(staging(), "<none>");
  EXPECT_EQ(portal(), before);
}

// The same upload on a server that refuses client-side loads: the earlier
// rows stay as they were, and the run ends with the server's error.
class SspUploadRefusedLoadTest : public test::OnRefusingServer<SspUploadTest> {};

// Two earlier rows for this code; after the refused load both must remain exactly as inserted.
TEST_F(SspUploadRefusedLoadTest, ARefusedLoadLeavesTheEarlierRows) {
  db_->exec(QString("insert into tarnova3_comexam.ssp_univ_marks(funivcode, fdegree, fcollcode,"
                    " University_Registration_Number, Student_Name, Previous_Year_Course_Year, finserted) values"
                    " ('%1','BA1','K2','S1','EARLIER','1',null), ('%1','BA1','K1','S2','EARLIER TOO','1',null)")
               .arg(code_));
  QWidget* w = openWindow();
  ASSERT_NE(w, nullptr);
  generate(w, {"BA1", "D", "S1", "S7", "2025", office_.path(), "ug"});
  const QStringList shown = messages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_NE(shown[0], "Updation Successful");
  // The error text is the server's, containing "local infile", not a generic message.
  EXPECT_TRUE(shown[0].contains("local infile")) << shown[0].toStdString();  // the server's refusal, in its words
  const auto rows = db_->rows(QString("select University_Registration_Number, Student_Name"
                                      " from tarnova3_comexam.ssp_univ_marks where funivcode = '%1' order by 1")
                                  .arg(code_));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], QStringList({"S1", "EARLIER"}));
  EXPECT_EQ(rows[1], QStringList({"S2", "EARLIER TOO"}));
}

}  // namespace
