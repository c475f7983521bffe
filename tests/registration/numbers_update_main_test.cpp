// Update to Main System: admissions become students with their examination
// registration, colleges and exams are listed, students are published to the
// student portal with their logins; the box checks and institution switches.
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <unistd.h>

#include "platform/dialogs/dialogs.h"
#include "registration/register_windows.h"
#include "support/registration_numbers.h"

using namespace zemra;
using dialogs::Dialogs;
using test::Admission;

namespace {

// Fixture for Update to Main System. Tests seed admissions with admit and registerMobile, run
// update with six box values and the lateral tick, then read student, candsum, canddet and the
// portal tables pushed and logins back as rows.
class UpdateMainTest : public test::RegistrationNumbersTest {
 protected:
  void SetUp() override {
    RegistrationNumbersTest::SetUp();
    if (IsSkipped()) return;
    registration::registerWindows();
    // The common portal database is shared by every test program running at
    // once: register numbers and mobile numbers carry this process's token.
    token_ = QString::number(getpid() % 100000);
    // Cleaning before and after each test keeps portal rows from earlier runs of the same token
    // out of what pushed and logins read.
    cleanPortal();
  }
  void TearDown() override {
    // db_ is checked because TearDown runs even when SetUp was skipped.
    if (db_) cleanPortal();
    RegistrationNumbersTest::TearDown();
  }
  void cleanPortal() {
    db_->exec("delete from tarnova3_comexam.pushstud where fregno like '" + token_ + "%'");
    db_->exec("delete from tarnova3_comexam.masuser where FMOBILENO like '" + token_ + "%'");
  }
  QString u(const QString& s) const { return token_ + s; }
  QWidget* window() { return open("N54", "FRMUPDMAINSYS"); }
  // Box 4 is the year and box 5 the exam type; the checks in BoxChecksComeBeforeAnythingIsRead
  // focus those boxes on their errors. Each box is focused before its text is set, and the dialogs
  // are reset just before the click, so the returned texts belong to this run alone.
  QStringList update(const QStringList& boxes = {"A", "Z", "C000", "C999", "2024", "1"},
                     bool lateral = false) {
    QWidget* w = window();
    for (int i = 0; i < 6; ++i) {
      box(w, i)->setFocus();
      box(w, i)->setText(boxes[i]);
    }
    child<QCheckBox>(w, "chk")->setChecked(lateral);
    Dialogs::reset();
    QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
    return Dialogs::shownTexts();
  }
  // A numbered, identified admission with one subject option per code.
  void admit(const QString& appno, const QString& regno, const QStringList& subjects,
             const QString& degree = "BA", const QString& college = "C001", bool lateral = false) {
    Admission a;
    a.appno = appno;
    a.slno = appno;
    a.aregno = u(regno);
    a.studid = "7" + regno;
    a.degree = degree;
    a.college = college;
    a.name = "NAME " + appno;
    a.contactNo = u("M" + appno);
    if (lateral) {
      a.examno = "C";
      a.lateral = "T";
    }
    addAdmission(a);
    for (const QString& s : subjects)
      insert("options", {{"fdegree", degree}, {"fexamno", a.examno}, {"fcollcode", college},
                         {"fslno", appno}, {"fappno", appno}, {"fsubcode", s}});
  }
  // The active flag decides the portal login: "T" gives a masuser row, while "F" gives none, as
  // the first test shows for P2.
  void registerMobile(const QString& appno, const QString& active) {
    insert("collstud", {{"fmobileno", u("M" + appno)}, {"fpasswd", "stored-" + appno},
                        {"funivcode", "001"}, {"factive", active}, {"femail", appno + "@mail"}});
  }
  std::vector<QStringList> students() {
    return db_->rows("select fregno, faregno, fdegree, fexamno, fcollcode, fname, fstudid, "
                     "ifnull(fcaste,'<null>') from student order by fregno");
  }
  std::vector<QStringList> candsum() {
    return db_->rows("select fregno, fexamno, ifnull(fappeara,'-'), ifnull(fappearc,'-'), fyear, "
                     "fexamtype, ffreshexam from candsum order by fregno");
  }
  std::vector<QStringList> canddet() {
    return db_->rows("select fregno, fexamno, fsubcode, fyear, fexamtype from canddet "
                     "order by fregno, fsubcode");
  }
  std::vector<QStringList> pushed() {
    return db_->rows("select funivcode, fregno, fdegree, fname, ifnull(fcaste,'<null>'), fusertype, "
                     "ifnull(fphotopath,'<null>') from tarnova3_comexam.pushstud where fregno like '" +
                     token_ + "%' order by fregno");
  }
  std::vector<QStringList> logins() {
    return db_->rows("select FMOBILENO, FREGNO, FPASSWD, FUNIVCODE, FACTIVE, FEMAIL from "
                     "tarnova3_comexam.masuser where FMOBILENO like '" + token_ + "%' order by FREGNO");
  }
  QString token_;
};

TEST_F(UpdateMainTest, AdmissionsBecomeRegisteredStudentsAndArePublished) {
  admit("P1", "R1", {"S1", "S2"});
  admit("P2", "R2", {"S3"}, "BA", "C002");
  registerMobile("P1", "T");
  registerMobile("P2", "F");  // inactive: no portal login
  admit("L1", "R8", {"S9"}, "BA", "C001", true);  // lateral: not without the tick
  Admission noId;
  noId.appno = "N1";
  noId.aregno = u("R9");
  addAdmission(noId);  // no student identifier: never moved

  // Two students move: L1 is lateral without the tick, and N1 has no student identifier.
  EXPECT_EQ(update(), QStringList{"Update to Main System Completed!!. \nNo. of students updated is : 2"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  const std::vector<QStringList> wantStudents{
      {u("R1"), u("R1"), "BA", "A", "C001", "NAME P1", "7R1", "<null>"},
      {u("R2"), u("R2"), "BA", "A", "C002", "NAME P2", "7R2", "<null>"},
  };
  EXPECT_EQ(students(), wantStudents);
  // For exam letter A, fappeara holds A and fappearc holds '-'. The lateral test shows the reverse
  // for letter C.
  const std::vector<QStringList> wantSum{{u("R1"), "A", "A", "-", "2024", "1", "A"},
                                         {u("R2"), "A", "A", "-", "2024", "1", "A"}};
  EXPECT_EQ(candsum(), wantSum);
  const std::vector<QStringList> wantDet{{u("R1"), "A", "S1", "2024", "1"},
                                         {u("R1"), "A", "S2", "2024", "1"},
                                         {u("R2"), "A", "S3", "2024", "1"}};
  EXPECT_EQ(canddet(), wantDet);
  EXPECT_EQ(db_->rows("select fcollcode, fdegree from colldeg order by fcollcode"),
            (std::vector<QStringList>{{"C001", "BA"}, {"C002", "BA"}}));
  // Listed for every numbered, identified admission of the ranges, with its own exam letter.
  EXPECT_EQ(db_->rows("select fcollcode, fdegree, fexamno, fsuspend, fdeleted from collexam "
                      "order by fcollcode, fexamno"),
            (std::vector<QStringList>{{"C001", "BA", "A", "F", "F"}, {"C001", "BA", "C", "F", "F"},
                                      {"C002", "BA", "A", "F", "F"}}));
  EXPECT_EQ(pushed(), (std::vector<QStringList>{{"001", u("R1"), "BA", "NAME P1", "<null>", "900", "<null>"},
                                                {"001", u("R2"), "BA", "NAME P2", "<null>", "900", "<null>"}}));
  EXPECT_EQ(logins(), (std::vector<QStringList>{{u("MP1"), u("R1"), "stored-P1", "001", "T", "P1@mail"}}));
  QWidget* w = window();
  EXPECT_EQ(child<QGroupBox>(w, "Frame(0)")->title(), "");
  EXPECT_TRUE(box(w, 0)->hasFocus());

  // A second run over the same ranges: every admission is a student already.
  EXPECT_EQ(update(), QStringList{"No records found!!"});
  // The failed second run added no student.
  EXPECT_EQ(students().size(), 2u);
}

// With the tick, only L1 moves: it has letter C and the lateral flag. X1 has letter C without the
// flag and stays behind, and P1 of letter A stays behind too. Exam type 2 is stored in both
// candidate tables.
TEST_F(UpdateMainTest, LateralEntryTakesOnlyLateralAdmissionsOfLetterC) {
  admit("P1", "R1", {"S1"});
  admit("L1", "R2", {"C1"}, "BA", "C001", true);
  Admission flagOnly;  // exam letter C without the lateral flag
  flagOnly.appno = "X1";
  flagOnly.examno = "C";
  flagOnly.aregno = u("R3");
  flagOnly.studid = "99";
  addAdmission(flagOnly);
  EXPECT_EQ(update({"A", "Z", "C000", "C999", "2024", "2"}, true),
            QStringList{"Update to Main System Completed!!. \nNo. of students updated is : 1"});
  EXPECT_EQ(candsum(), (std::vector<QStringList>{{u("R2"), "C", "-", "A", "2024", "2", "C"}}));
  EXPECT_EQ(canddet(), (std::vector<QStringList>{{u("R2"), "C", "C1", "2024", "2"}}));
  EXPECT_EQ(students()[0][3], "C");
}

TEST_F(UpdateMainTest, BoxChecksComeBeforeAnythingIsRead) {
  // Next year is accepted and the year after is refused, so these cases move with the current
  // date; 2018 is refused as well.
  const QString next = QString::number(QDate::currentDate().year() + 1);
  const QString tooLate = QString::number(QDate::currentDate().year() + 2);
  struct Case {
    QStringList boxes;
    QString message;
    int focus;
  };
  // Type 0, type 6 and the non-number X are refused. The last case passes every check with next
  // year and 1.5, and finds no admission, so the message is "No records found!!" with focus back
  // on box 0.
  const Case cases[] = {
      {{"", "Z", "C000", "C999", "2024", "1"}, "Information should be entered!!", 0},
      {{"A", "Z", " ", "C999", "2024", "1"}, "Information should be entered!!", 2},
      {{"A", "Z", "C000", "C999", "2024", ""}, "Information should be entered!!", 5},
      {{"A", "Z", "C000", "C999", "2018", "1"}, "Invalid Year!!", 4},
      {{"A", "Z", "C000", "C999", tooLate, "1"}, "Invalid Year!!", 4},
      {{"A", "Z", "C000", "C999", "2024", "0"}, "Invalid Exam Type!!", 5},
      {{"A", "Z", "C000", "C999", "2024", "6"}, "Invalid Exam Type!!", 5},
      {{"A", "Z", "C000", "C999", "2024", "X"}, "Invalid Exam Type!!", 5},
      {{"A", "Z", "C000", "C999", next, "1.5"}, "No records found!!", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(update(c.boxes), QStringList{c.message}) << c.boxes.join(",").toStdString();
    EXPECT_TRUE(box(window(), c.focus)->hasFocus()) << c.boxes.join(",").toStdString();
  }
  // A type of 1.5 passes and is stored as typed.
  admit("P1", "R1", {"S1"});
  update({"A", "Z", "C000", "C999", "2024", "1.5"});
  EXPECT_EQ(candsum()[0][5], "1.5");
}

TEST_F(UpdateMainTest, StatusFilterPerInstitution) {
  struct Case {
    const char* inst;
    bool unapprovedMoved;
  };
  // Institutions 003 and 050 move only the admission whose status is APPROVED; 001 also moves the
  // one marked pending. Every table, the portal rows included, is emptied at the start of each
  // pass because the admissions are seeded again.
  for (const Case c : {Case{"003", false}, Case{"050", false}, Case{"001", true}}) {
    SCOPED_TRACE(c.inst);
    db_->exec("delete from studadm; delete from options; delete from student; delete from candsum; "
              "delete from canddet; delete from colldeg; delete from collexam; delete from collstud");
    cleanPortal();
    signIn(c.inst);
    admit("P1", "R1", {"S1"});
    admit("P2", "R2", {"S2"}, "BA", "C002");
    db_->exec("update studadm set fapprstatus = 'APPROVED' where fappno = 'P1'");
    db_->exec("update studadm set fapprstatus = 'pending' where fappno = 'P2'");
    registerMobile("P1", "T");
    registerMobile("P2", "T");
    update();
    const size_t moved = c.unapprovedMoved ? 2 : 1;
    EXPECT_EQ(students().size(), moved);
    EXPECT_EQ(candsum().size(), moved);
    EXPECT_EQ(canddet().size(), moved);
    EXPECT_EQ(logins().size(), moved);
    EXPECT_EQ(pushed().size(), moved);  // only students are published
    // Colleges and exams are listed whatever the status.
    EXPECT_EQ(db_->scalar("select count(*) from colldeg").toInt(), 2);
    EXPECT_EQ(db_->scalar("select count(*) from collexam").toInt(), 2);
  }
}

TEST_F(UpdateMainTest, OptionsLinkCasteAndPortalLoginsPerInstitution) {
  // 008: options of the same degree, college and serial number.
  signIn("008");
  // At 008 the options are matched on degree, college and serial number, not on application
  // number. S8 (application OTHER, college C001) is taken, while S9 (application P1, college C002)
  // is not.
  admit("P1", "R1", {});
  insert("options", {{"fdegree", "BA"}, {"fcollcode", "C001"}, {"fslno", "P1"}, {"fappno", "OTHER"},
                     {"fsubcode", "S8"}});
  insert("options", {{"fdegree", "BA"}, {"fcollcode", "C002"}, {"fslno", "P1"}, {"fappno", "P1"},
                     {"fsubcode", "S9"}});
  update();
  EXPECT_EQ(canddet(), (std::vector<QStringList>{{u("R1"), "A", "S8", "2024", "1"}}));

  // 026: the student's caste is the caste category; the portal keeps the caste.
  signIn("026");
  admit("P2", "R2", {"S1"});
  // At 026 the student's fcaste comes from fcatbirth (CAT2), while the portal row keeps fcaste
  // (GEN).
  db_->exec("update studadm set fcaste = 'GEN', fcatbirth = 'CAT2' where fappno = 'P2'");
  // An existing login of the same mobile number stays as it is.
  insert("collstud", {{"fmobileno", u("MP2")}, {"fpasswd", "new"}, {"funivcode", "026"}, {"factive", "T"}});
  insert("tarnova3_comexam.masuser", {{"FMOBILENO", u("MP2")}, {"FREGNO", "OLD"}, {"FPASSWD", "old"},
                                      {"FUNIVCODE", "026"}});
  update();
  EXPECT_EQ(students()[1][7], "CAT2");
  // Published under the institution's code (the earlier student again under 026 too).
  const std::vector<QStringList> portal = pushed();
  ASSERT_EQ(portal.size(), 3u);
  EXPECT_EQ(portal[2], (QStringList{"026", u("R2"), "BA", "NAME P2", "GEN", "900", "<null>"}));
  // The masuser row already present for MP2 keeps its register number OLD and password old,
  // although collstud holds "new".
  EXPECT_EQ(logins(), (std::vector<QStringList>{{u("MP2"), "OLD", "old", "026", "<null>", "<null>"}}));
}

// At 041, a BA option G1 that names a subject group adds every subject of that group: G1 keeps
// itself and gains M1 and M2. E1, which has no subject row, stays as it is. The same group under
// BCOM is not expanded.
TEST_F(UpdateMainTest, SubjectGroupsExpandForBaAndBscAt041) {
  signIn("041");
  for (const char* degree : {"BA", "BCOM"}) {
    insert("subject", {{"fdegree", degree}, {"fexamno", "A"}, {"fsubcode", "G1"}, {"fsubgrp", "G1"}});
    insert("subject", {{"fdegree", degree}, {"fexamno", "A"}, {"fsubcode", "M1"}, {"fsubgrp", "G1"}});
    insert("subject", {{"fdegree", degree}, {"fexamno", "A"}, {"fsubcode", "M2"}, {"fsubgrp", "G1"}});
  }
  admit("P1", "R1", {"G1", "E1"}, "BA");
  admit("P2", "R2", {"G1"}, "BCOM");
  update();
  const std::vector<QStringList> want{
      {u("R1"), "A", "E1", "2024", "1"}, {u("R1"), "A", "G1", "2024", "1"},
      {u("R1"), "A", "M1", "2024", "1"}, {u("R1"), "A", "M2", "2024", "1"},
      {u("R2"), "A", "G1", "2024", "1"},
  };
  EXPECT_EQ(canddet(), want);
}

// Two admissions sharing R1 make the second student insert fail with error 1062. The dialog shows
// the error text followed by its number, and the frame title stays on the step that failed.
TEST_F(UpdateMainTest, DatabaseErrorStopsTheRunWhereItIs) {
  // Two admissions with one registration number cannot both be students.
  admit("P1", "R1", {"S1"});
  admit("P2", "R1", {"S2"}, "BA", "C002");
  const QStringList shown = update();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Duplicate entry")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(" 1062")) << shown[0].toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(child<QGroupBox>(window(), "Frame(0)")->title(), "Pushing data to Main System...");
  // Neither student nor candsum keeps a row from the failed run.
  EXPECT_TRUE(students().empty());
  EXPECT_TRUE(candsum().empty());
}

TEST_F(UpdateMainTest, RunFailingAfterTheStudentsAreAddedLeavesNothingHalfDone) {
  // At 041 the candidates expanded by subject group are collected by register
  // number: two pending admissions of one number (the number already a
  // student) stop the run after the new admission R2 was added to student.
  signIn("041");
  insert("student", {{"fregno", u("R1")}, {"fdegree", "BA"}, {"fexamno", "A"}, {"fcollcode", "C001"}});
  admit("P1", "R1", {"S1"});
  admit("P2", "R1", {"S1"}, "BA", "C002");
  admit("P3", "R2", {"S2"});
  const QStringList shown = update();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Duplicate entry")) << shown[0].toStdString();
  EXPECT_EQ(db_->rows("select fregno from student order by fregno"), (std::vector<QStringList>{{u("R1")}}));
  EXPECT_TRUE(candsum().empty());
  EXPECT_TRUE(canddet().empty());
  EXPECT_TRUE(pushed().empty());

  // Once the duplicate is mended the next run registers the new student.
  db_->exec("update studadm set fdeleted = 'T' where fappno = 'P2'");
  EXPECT_EQ(update(), QStringList{"Update to Main System Completed!!. \nNo. of students updated is : 1"});
  EXPECT_EQ(db_->rows("select fregno from student order by fregno"),
            (std::vector<QStringList>{{u("R1")}, {u("R2")}}));
  EXPECT_EQ(db_->rows("select fregno, fsubcode from canddet order by fregno"),
            (std::vector<QStringList>{{u("R1"), "S1"}, {u("R2"), "S2"}}));
}

TEST_F(UpdateMainTest, OpeningWithoutControlRowWarns) {
  // Without a control row, opening the window itself shows the warning.
  db_->exec("delete from control");
  window();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Control Data!!"});
}

}  // namespace
