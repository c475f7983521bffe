// The lateral-entry generation: one series across degrees and colleges from
// "Starting No.", the lateral prefix of the admission's block, the counter in
// control and the proposal of the next start.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "platform/dialogs/dialogs.h"
#include "registration/register_windows.h"
#include "shell/window_registry.h"
#include "support/registration_numbers.h"

using namespace zemra;
using dialogs::Dialogs;
using test::Admission;

namespace {

class LateralTest : public test::RegistrationNumbersTest {
 protected:
  void SetUp() override {
    RegistrationNumbersTest::SetUp();
    if (IsSkipped()) return;
    registration::registerWindows();
  }
  QWidget* window() { return open("N52", "FRMREGGEN"); }
  QStringList generate(const QString& start) {
    QWidget* w = window();
    const QString values[] = {"A", "Z", "C000", "C999"};
    for (int i = 0; i < 4; ++i) {
      box(w, i)->setFocus();
      box(w, i)->setText(values[i]);
    }
    box(w, 4)->setText(start);
    child<QCheckBox>(w, "chk")->setChecked(true);
    Dialogs::reset();
    QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
    return Dialogs::shownTexts();
  }
  void lateral(const QString& appno, const QString& name, const QString& college = "C001",
               const QString& degree = "BA") {
    Admission a;
    a.appno = appno;
    a.name = name;
    a.college = college;
    a.degree = degree;
    a.examno = "C";
    a.lateral = "T";
    addAdmission(a);
  }
  QString counter() { return db_->scalar("select ifnull(fregnolat,'<null>') from control").toString(); }
};

TEST_F(LateralTest, OneSeriesAcrossCollegesThenTheCounterAndTheNextStart) {
  addBlock("BA", "C001", "BA01", 1, 100, -1, "", "", "L1");
  addBlock("BA", "C002", "BA02", 1, 100, -1, "", "", "L2");
  lateral("P1", "ZED", "C001");
  lateral("P2", "AMY", "C002");
  lateral("P3", "BOB", "C001");
  EXPECT_EQ(generate("101"), QStringList{"Reg. No. Generation Completed!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_EQ(aregno("P3"), "L1101");
  EXPECT_EQ(aregno("P1"), "L1102");
  EXPECT_EQ(aregno("P2"), "L2103");
  EXPECT_EQ(counter(), "00103");
  QWidget* w = window();
  EXPECT_EQ(box(w, 4)->text(), "00000104");
  EXPECT_EQ(child<QGroupBox>(w, "Frame(0)")->title(), "");
  // The blocks are not touched.
  EXPECT_EQ(db_->scalar("select count(*) from mapcoll where fupdated is not null or fregno <> 0").toInt(), 0);

  // Opened again, the window proposes the counter plus one.
  shell::WindowRegistry::instance().closeAll();
  EXPECT_EQ(box(window(), 4)->text(), "104");
  EXPECT_EQ(generate("104"), QStringList{"No records found!!"});
}

TEST_F(LateralTest, OnlyVerifiedLateralEntriesAndEachTakesOneSerial) {
  // Two blocks of one pair (one per admission type): still one number each.
  addBlock("BA", "C001", "BA01", 1, 100, -1, "R", "", "L1");
  addBlock("BA", "C001", "BA01", 101, 200, -1, "S", "", "L1");
  addBlock("BA", "C002", "BA02", 1, 100);  // no lateral prefix
  lateral("P1", "ANN", "C001");
  lateral("P2", "BEN", "C002");             // block without lateral prefix
  lateral("P3", "CAL", "C003");             // no block at all
  lateral("P4", "DON", "C001");
  Admission notLateral;                     // exam letter C but not lateral
  notLateral.appno = "N1";
  notLateral.examno = "C";
  addAdmission(notLateral);
  Admission unverified;
  unverified.appno = "N2";
  unverified.examno = "C";
  unverified.lateral = "T";
  unverified.appstatus = "";
  addAdmission(unverified);

  EXPECT_EQ(generate("1"), QStringList{"Reg. No. Generation Completed!!"});
  EXPECT_EQ(aregno("P1"), "L11");
  EXPECT_EQ(aregno("P4"), "L12");
  EXPECT_EQ(aregno("P2"), "<null>");  // its serial 3 is used up
  EXPECT_EQ(aregno("P3"), "<null>");
  EXPECT_EQ(aregno("N1"), "<null>");
  EXPECT_EQ(aregno("N2"), "<null>");
  // Four admissions counted: the counter stays at or above every serial issued.
  EXPECT_EQ(counter(), "00004");
  EXPECT_EQ(box(window(), 4)->text(), "00000005");
}

TEST_F(LateralTest, StartThatIsNotANumberStopsAfterEmptyingTheWorkTable) {
  addBlock("BA", "C001", "BA01", 1, 100, -1, "", "", "L1");
  lateral("P1", "ANN");
  db_->exec("insert into tmpreggen(faregno) values ('OLD')");
  EXPECT_EQ(generate("1X"), QStringList{"Type mismatch 13"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(db_->scalar("select count(*) from tmpreggen").toInt(), 0);
  EXPECT_EQ(aregno("P1"), "<null>");
  EXPECT_EQ(counter(), "00000");
}

TEST_F(LateralTest, EmptyStartIsRefusedWithWhatIsMissing) {
  addBlock("BA", "C001", "BA01", 1, 100, -1, "", "", "L1");
  lateral("P1", "ANN");
  EXPECT_EQ(generate(""), QStringList{"Starting No. should be entered!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_TRUE(box(window(), 4)->hasFocus());
  EXPECT_EQ(aregno("P1"), "<null>");
  EXPECT_EQ(counter(), "00000");
}

TEST_F(LateralTest, CounterIsStoredWholeOrTheRunIsRefused) {
  addBlock("BA", "C001", "BA01", 1, 100, -1, "", "", "L1");
  lateral("P1", "ANN");
  lateral("P2", "BEN");
  // Six digits are kept as they are.
  EXPECT_EQ(generate("123456"), QStringList{"Reg. No. Generation Completed!!"});
  EXPECT_EQ(counter(), "123457");
  EXPECT_EQ(aregno("P2"), "L1123457");
  shell::WindowRegistry::instance().closeAll();
  EXPECT_EQ(box(window(), 4)->text(), "123458");

  // A database whose counter still holds five characters refuses a longer
  // one before any number is written.
  db_->exec("update control set fregnolat = '00007'; alter table control modify fregnolat varchar(5)");
  lateral("P3", "CAL");
  EXPECT_EQ(generate("100000"),
            QStringList{"The last Reg. No. serial 100000 cannot be stored in control (at most 5 digits)!!\n"
                        "Nothing was changed."});
  EXPECT_EQ(aregno("P3"), "<null>");
  EXPECT_EQ(counter(), "00007");
  EXPECT_EQ(generate("99999"), QStringList{"Reg. No. Generation Completed!!"});
  EXPECT_EQ(counter(), "99999");
  EXPECT_EQ(aregno("P3"), "L199999");
}

TEST_F(LateralTest, ANumberAnotherAdmissionHoldsStopsTheRunBeforeAnyIsNumbered) {
  addBlock("BA", "C001", "BA01", 1, 100, -1, "", "", "L1");
  // Numbered by an earlier run whose counter the window did not see.
  lateral("E1", "EVE");
  db_->exec("update studadm set faregno = 'L17' where fappno = 'E1'");
  lateral("P1", "ANN");
  lateral("P2", "BEN");
  EXPECT_EQ(generate("6"),
            QStringList{"Duplicate Register numbers generated.\nThe details are:-\nBA,C001,L17"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Critical);
  EXPECT_EQ(aregno("P1"), "<null>");
  EXPECT_EQ(aregno("P2"), "<null>");
  EXPECT_EQ(counter(), "00000");
  EXPECT_EQ(box(window(), 4)->text(), "6");

  EXPECT_EQ(generate("8"), QStringList{"Reg. No. Generation Completed!!"});
  EXPECT_EQ(aregno("P1"), "L18");
  EXPECT_EQ(aregno("P2"), "L19");
  EXPECT_EQ(aregno("E1"), "L17");
}

TEST_F(LateralTest, WindowWithoutControlRowWarnsOnOpening) {
  db_->exec("delete from control");
  window();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Control Data!!"});
}

}  // namespace
