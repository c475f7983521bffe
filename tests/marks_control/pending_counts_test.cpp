// The Pending List window: its boxes and their activation defaults, the range
// fill of the Theory "from" boxes, and the pending I.A. / practical counts
// written to the CSV folder.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "freeze_fixture.h"
#include "marks_control/pending_window.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// Fixture for the Pending List window: each test opens a fresh window on the test database, with a
// CSV folder already made under the program folder.
class PendingListTest : public test::MainWindowDbTest {
 protected:
  void SetUp() override {
    MainWindowDbTest::SetUp();
    if (IsSkipped()) return;
    // Generate writes its files to programFolder()/CSV, so the folder must exist before any run;
    // the error test removes it on purpose.
    QDir(db_->programFolder()).mkpath("CSV");
    win_ = dynamic_cast<marks_control::PendingListWindow*>(open("N33", "FRMPENDLIST"));
    ASSERT_NE(win_, nullptr);
  }
  QString csv(const char* name) const {
    QFile f(db_->programFolder() + "/CSV/" + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString("<none>");
  }
  void clickGen() { QTest::mouseClick(get<QPushButton>(win_, "cmdgen"), Qt::LeftButton); }
  // The click lands at x = 6, mid-height, on the radio mark itself, since elsewhere in the widget
  // a click does not select the option.
  void chooseOption(int i) {
    auto* o = get<QRadioButton>(win_, QString("opt(%1)").arg(i));
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
  }

  // Degree BA1 exam A: I.A. subject 1 (retained) and practical P1; candidates
  // R1 and R2 paid and present, R3 unpaid, R4 absent, R5 passed.
  void seed() {
    db_->exec(
        "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubname, fssubname, fcsubcode, fintass, fretain,"
        " ftheory) values ('BA1','A','S1','','Kannada','Paper I','1','T','T','T'),"
        " ('BA1','A','S2','','History',null,'2','T','T','T'),"
        " ('BA1','A','P1','','Physics, Lab','Practical','P1',null,null,null),"
        " ('BA1','A','ZA','','Zoology','I','ZA','T','T','T');\n"
        "insert into candsum(fdegree, fregno, frecptdate, ftotalfee) values ('BA1','R1','2024-01-02',100),"
        " ('BA1','R2','2024-01-02',100), ('BA1','R3','',100), ('BA1','R4','2024-01-02',100),"
        " ('BA1','R5','2024-01-02',100);\n"
        "insert into canddet(fdegree, fexamno, fregno, fsubcode, fpresent, fpassmth) values"
        " ('BA1','A','R1','S1','P',''), ('BA1','A','R2','S1','P',null), ('BA1','A','R3','S1','P',''),"
        " ('BA1','A','R4','S1','',''), ('BA1','A','R5','S1','P','MAY24'), ('BA1','A','R1','S2','P',''),"
        " ('BA1','A','R1','P1','P',''), ('BA1','A','R2','P1','P',''), ('BA1','A','R1','ZA','P','');\n"
        "insert into marks(fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks) values"
        " ('BA1','A','C01','R1','1',-2), ('BA1','A','C01','R2','1',null), ('BA1','A','C01','R3','1',-1),"
        " ('BA1','A','C01','R4','1',-1), ('BA1','A','C01','R5','1',-1), ('BA1','A','C02','R1','2',-1),"
        " ('BA1','A','C01','R1','ZA',-1);\n"
        "insert into marks_pr(fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks11) values"
        " ('BA1','A','C05','R1','P1',-1), ('BA1','A','C05','R2','P1',40)");
  }

  marks_control::PendingListWindow* win_ = nullptr;
};

TEST_F(PendingListTest, BoxesTakeTheirDefaultsAndTheTheoryFromBoxesFillForward) {
  EXPECT_EQ(win_->windowTitle(), "Pending List . . .");
  EXPECT_EQ(get<QCheckBox>(win_, "chk(0)")->text(), "&Q P Codewise");
  EXPECT_EQ(get<QPushButton>(win_, "cmdgen")->text(), "&Generate");
  // Box index paired with its starting text: range pairs start at "0" and "Z", except box 6, which
  // starts at "9999".
  const std::pair<int, const char*> defaults[] = {{0, "0"},  {1, "Z"},  {2, "0"},  {3, "Z"},  {5, "0"},
                                                  {6, "9999"}, {15, "0"}, {16, "Z"}, {13, "0"}, {14, "Z"},
                                                  {11, "0"}, {12, "Z"}, {9, "0"},  {10, "Z"}};
  for (auto [i, v] : defaults) EXPECT_EQ(box(win_, i)->text(), v) << i;
  EXPECT_FALSE(get<QRadioButton>(win_, "opt(0)")->isChecked());
  EXPECT_FALSE(get<QRadioButton>(win_, "opt(1)")->isChecked());

  // "0" left forward gives "ZZZZZ", anything else a copy; backwards nothing.
  box(win_, 0)->setFocus();
  QTest::keyClick(box(win_, 0), Qt::Key_Tab);
  EXPECT_EQ(box(win_, 1)->text(), "ZZZZZ");
  typeInto(win_, 2, "q1");
  QTest::keyClick(box(win_, 2), Qt::Key_Tab);
  EXPECT_EQ(box(win_, 3)->text(), "Q1");
  typeInto(win_, 5, "7");
  // Leaving box 5 backwards with Backtab fills nothing, so box 6 keeps "9999" despite the typed
  // "7".
  QTest::keyClick(box(win_, 5), Qt::Key_Backtab);
  EXPECT_EQ(box(win_, 6)->text(), "9999");
  box(win_, 5)->setText("0");
  box(win_, 5)->setFocus();
  QTest::keyClick(box(win_, 5), Qt::Key_Tab);
  EXPECT_EQ(box(win_, 6)->text(), "ZZZZZ");
  // Faculty, Val. No. and Tot. Val. keep what was typed when the window is
  // activated again; the ranges return to their defaults.
  typeInto(win_, 4, "sci");
  // Deactivating and then reactivating the MDI sub-window re-runs the window's activation step,
  // which resets the range boxes but keeps box 4.
  auto* sub = qobject_cast<QMdiSubWindow*>(win_->parentWidget());
  main_->mdiArea()->setActiveSubWindow(nullptr);
  main_->mdiArea()->setActiveSubWindow(sub);
  EXPECT_EQ(box(win_, 4)->text(), "SCI");
  EXPECT_EQ(box(win_, 6)->text(), "9999");
}

TEST_F(PendingListTest, IaCountsOfPaidPresentNotPassedCandidatesGoToIamiss) {
  seed();
  chooseOption(0);
  // Worked count for C01 subject 1: R3, R4 and R5 drop out, leaving R1 (-2) and R2 (null), so the
  // total is 2 and pending is 1; C02 subject 2 has only R1 at -1, giving 1 and 1.
  clickGen();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Generated Successfully"});
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Information);
  // R3 (unpaid), R4 (absent) and R5 (passed) are left out; -2 counts in the
  // total only; a null sub-subject name empties the name; "ZA" lies above "Z".
  EXPECT_EQ(csv("IAMISS.csv"),
            "College,Degree,Exam,Sub Code,Subject name,Total Count, Pending\r\n"
            "C01,BA1,A,1,Kannada - Paper I,2,1\r\n"
            "C02,BA1,A,2,,1,1\r\n");
  EXPECT_EQ(win_->lastReportPath(), db_->programFolder() + "/CSV/IAMISS.csv");
}

TEST_F(PendingListTest, NoOptionGivesThePracticalFormAndAnEmptyRangeRemovesTheOldFile) {
  seed();
  // With neither option checked, Generate writes PRMISS.csv; for P1, R1 at -1 is pending and R2 at
  // 40 is entered, giving total 2 and pending 1.
  clickGen();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Generated Successfully"});
  // The comma of the name is not quoted.
  EXPECT_EQ(csv("PRMISS.csv"),
            "College,Degree,Exam,Sub Code,Subject name,Total Count, Pending\r\n"
            "C05,BA1,A,P1,Physics, Lab - Practical,2,1\r\n");
  Dialogs::reset();
  // With box 15 set to "BB", no row falls in range; the run warns, deletes the PRMISS.csv from the
  // first run and puts the focus on box 4.
  box(win_, 15)->setText("BB");
  clickGen();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No records found for the given range"});
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_EQ(csv("PRMISS.csv"), "<none>");
  EXPECT_TRUE(box(win_, 4)->hasFocus());
}

TEST_F(PendingListTest, AMissingCsvFolderOrAFailingQueryShowsTheErrorLayout) {
  seed();
  // Without the CSV folder the file cannot be created, and the failure is shown with no icon in
  // the "Error Message  : Err No. " layout.
  QDir(db_->programFolder() + "/CSV").removeRecursively();
  clickGen();
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("Error Message  : Err No. ")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::None);
  Dialogs::reset();
  // Dropping candsum makes the pending query fail with server error 1146, which appears in the
  // same layout.
  db_->exec("drop table candsum");
  clickGen();
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("Error Message  : Err No. 1146  Table ")) << Dialogs::shown()[0].text.toStdString();
  // The override cursor set for the run is removed on the error path as well, leaving none active.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
