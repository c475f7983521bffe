// The regular registration-number generation from the blocks of serials:
// the checks before numbering, the numbers and their order, the blocks'
// last serials and locks, and the institution switches.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "platform/dialogs/dialogs.h"
#include "registration/register_windows.h"
#include "support/registration_numbers.h"

using namespace zemra;
using dialogs::Dialogs;
using test::Admission;

namespace {

class GenerationTest : public test::RegistrationNumbersTest {
 protected:
  void SetUp() override {
    RegistrationNumbersTest::SetUp();
    if (IsSkipped()) return;
    registration::registerWindows();
  }
  QWidget* window() { return open("N52", "FRMREGGEN"); }
  // Fills the ranges and presses "&Generate"; returns the messages shown.
  QStringList generate(const QString& degFrom = "A", const QString& degTo = "Z",
                       const QString& collFrom = "C000", const QString& collTo = "C999") {
    QWidget* w = window();
    // In box order, as leaving a "from" box fills its "to" box.
    const QString values[] = {degFrom, degTo, collFrom, collTo};
    for (int i = 0; i < 4; ++i) {
      box(w, i)->setFocus();
      box(w, i)->setText(values[i]);
    }
    Dialogs::reset();
    QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
    return Dialogs::shownTexts();
  }
  void admit(const QString& appno, const QString& name, const QString& college = "C001",
             const QString& degree = "BA", const QString& comb = "") {
    Admission a;
    a.appno = appno;
    a.name = name;
    a.college = college;
    a.degree = degree;
    a.combcode = comb;
    addAdmission(a);
  }
  std::vector<QStringList> block(const QString& college) {
    return db_->rows("select ifnull(fregno,'<null>'), ifnull(fupdated,'<null>') from mapcoll where "
                     "fcollcode = '" + college + "' order by fadmtype");
  }
};

TEST_F(GenerationTest, FreshBlockNumbersByCombinationThenNameAndLocks) {
  addBlock("BA", "C001", "AB12", 1, 100);
  admit("P1", "ZED", "C001", "BA", "K1");
  admit("P2", "AMY", "C001", "BA", "K2");
  admit("P3", "BOB", "C001", "BA", "K1");
  EXPECT_EQ(generate(), QStringList{"Completed!!\n\nC001 - 3"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_EQ(aregno("P3"), "AB120001");
  EXPECT_EQ(aregno("P1"), "AB120002");
  EXPECT_EQ(aregno("P2"), "AB120003");
  EXPECT_EQ(block("C001"), (std::vector<QStringList>{{"3", "T"}}));
  QWidget* w = window();
  EXPECT_EQ(child<QGroupBox>(w, "Frame(0)")->title(), "");
  EXPECT_TRUE(box(w, 0)->hasFocus());

  // Locked: a later admission of the pair is refused until the block is released.
  admit("P4", "CAT");
  EXPECT_EQ(generate(), QStringList{"Resetting of Reg. No. range not done for the below given degree "
                                    "and college range!!\nBA,C001,1"});
  db_->exec("update mapcoll set fupdated = null");
  EXPECT_EQ(generate(), QStringList{"Completed!!\n\nC001 - 1"});
  EXPECT_EQ(aregno("P4"), "AB120004");
  // Everything numbered: nothing waits any more.
  db_->exec("update mapcoll set fupdated = null");
  EXPECT_EQ(generate(), QStringList{"No records found!!"});
}

TEST_F(GenerationTest, NumberLengthPerInstitution) {
  struct Case {
    const char* inst;
    const char* prefix;
    const char* first;  // number of the first admission, or the message
  };
  const Case cases[] = {
      {"001", "AB12", "AB120001"},        {"049", "AB12", "AB12000001"},
      {"050", "AB12", "AB120000001"},     {"052", "AB12", "AB12000000001"},
      {"001", "ABCDEFG", "ABCDEFG1"},     {"001", "ABCDEFGH", "Error in regno format"},
  };
  for (const Case& c : cases) {
    db_->exec("delete from mapcoll; delete from studadm");
    signIn(c.inst);
    // At "052" blocks match admissions by type as well.
    addBlock("BA", "C001", c.prefix, 1, 9, -1, "R");
    Admission a;
    a.appno = "P1";
    a.admtype = "R";
    addAdmission(a);
    const QStringList shown = generate();
    if (QString(c.first).startsWith("Error")) {
      EXPECT_EQ(shown, QStringList{c.first}) << c.inst;
      EXPECT_EQ(aregno("P1"), "<null>") << c.inst;
    } else {
      EXPECT_EQ(aregno("P1"), c.first) << c.inst << " " << c.prefix;
    }
  }
}

TEST_F(GenerationTest, BlockTooSmallStopsThatPairAfterEarlierPairsAreDone) {
  addBlock("BA", "C001", "BA01", 1, 50);
  addBlock("BA", "C002", "BA02", 11, 20);
  admit("P1", "ANN", "C001");
  for (int i = 0; i < 11; ++i) admit(QString("Q%1").arg(i), QString("N%1").arg(i), "C002");
  EXPECT_EQ(generate(), QStringList{"Register number exceeding the range (10) given.\n Degree : BA, "
                                    "College : C002, Admission count : 11"});
  EXPECT_EQ(aregno("P1"), "BA010001");
  EXPECT_EQ(block("C001"), (std::vector<QStringList>{{"1", "T"}}));
  EXPECT_EQ(db_->scalar("select count(*) from studadm where fcollcode = 'C002' and faregno is not null")
                .toInt(),
            0);
  EXPECT_EQ(block("C002"), (std::vector<QStringList>{{"0", "<null>"}}));
}

TEST_F(GenerationTest, ChecksBeforeNumbering) {
  admit("P1", "ANN", "C001");
  // No block at all in the ranges.
  EXPECT_EQ(generate(), QStringList{"Reg. No. range not defined for the given criteria!!"});
  // A pair with waiting admissions and no block is listed with its count.
  addBlock("BA", "C002", "BA02", 1, 50);
  admit("P2", "BEN", "C001");
  admit("P3", "CAL", "C003", "BCOM");
  EXPECT_EQ(generate(), QStringList{"Reg. No. range not defined for the below given degree and college "
                                    "range!!\nBA,C001,2\nBCOM,C003,1"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(aregno("P1"), "<null>");
  // Ranges that leave the pairs out see only the block's pair, which waits for nothing.
  EXPECT_EQ(generate("BA", "BA", "C002", "C002"), QStringList{"No records found!!"});
}

TEST_F(GenerationTest, DuplicateNumbersStopThePairUntouched) {
  addBlock("BA", "C001", "AB12", 1, 100);
  Admission old;
  old.degree = "BCOM";
  old.appno = "X1";
  old.aregno = "AB120002";
  addAdmission(old);
  admit("P1", "ANN");
  admit("P2", "BEN");
  EXPECT_EQ(generate(), QStringList{"Duplicate Register numbers generated.\nThe details are:-\n"
                                    "BA,C001,AB120002"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Critical);
  EXPECT_EQ(aregno("P1"), "<null>");
  EXPECT_EQ(block("C001"), (std::vector<QStringList>{{"0", "<null>"}}));
  EXPECT_EQ(db_->scalar("select count(*) from tmpreggen").toInt(), 2);
}

TEST_F(GenerationTest, AdmissionsWithoutOrSharingAnApplicationNumberStopTheirPairUntouched) {
  addBlock("BA", "C001", "AB11", 1, 100);
  addBlock("BA", "C002", "AB12", 1, 100);
  addBlock("BA", "C003", "AB13", 1, 100);
  admit("P1", "ANN", "C001");  // an earlier pair is numbered and stays so
  admit("P2", "BEN", "C002");
  admit("P2", "CAL", "C002");  // the same application number twice
  admit("", "DAN", "C003");    // no application number
  admit("", "EVE", "C003");
  const QStringList shown = generate();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], "Reg. No. generation stopped: only 1 of 2 admissions of Degree : BA, College : C002 could be "
                      "given a number of their own (check the application numbers: missing or repeated).\n"
                      "Nothing of this degree and college was changed.\nC001 - 1");
  EXPECT_EQ(aregno("P1"), "AB110001");
  EXPECT_EQ(block("C001"), (std::vector<QStringList>{{"1", "T"}}));
  EXPECT_EQ(db_->rows("select ifnull(faregno,'<null>') from studadm where fcollcode = 'C002'"),
            (std::vector<QStringList>{{"<null>"}, {"<null>"}}));
  EXPECT_EQ(block("C002"), (std::vector<QStringList>{{"0", "<null>"}}));

  // With the repeated number mended, the pair without numbers stops in turn.
  db_->exec("update studadm set fappno = 'P3' where fname = 'CAL'");
  const QStringList next = generate();
  ASSERT_EQ(next.size(), 1);
  EXPECT_TRUE(next[0].startsWith("Reg. No. generation stopped: only 0 of 2 admissions of Degree : BA, College : C003"))
      << next[0].toStdString();
  EXPECT_EQ(aregno("P3"), "AB120002");
  EXPECT_EQ(db_->scalar("select count(*) from studadm where fcollcode = 'C003' and ifnull(faregno,'') <> ''").toInt(), 0);
  EXPECT_EQ(block("C003"), (std::vector<QStringList>{{"0", "<null>"}}));
}

TEST_F(GenerationTest, WhichAdmissionsWaitPerInstitution) {
  struct Case {
    const char* inst;
    bool unverifiedNumbered;
    int serialWidth;
  };
  for (const Case c : {Case{"001", true, 4}, Case{"003", false, 4}, Case{"052", false, 9},
                       Case{"026", true, 4}}) {
    db_->exec("delete from mapcoll; delete from studadm");
    signIn(c.inst);
    addBlock("BA", "C001", "AB12", 1, 100, -1, "R");
    Admission a;
    a.admtype = "R";
    a.appno = "U1";
    a.name = "ANN";
    a.appstatus = "";
    addAdmission(a);
    a.appno = "V1";
    a.name = "BEN";
    a.appstatus = "VERIFIED";
    addAdmission(a);
    a.appno = "L1";  // lateral entry: never numbered here
    a.lateral = "T";
    addAdmission(a);
    a.appno = "D1";  // deleted
    a.lateral = "";
    a.deleted = "T";
    addAdmission(a);
    generate();
    EXPECT_EQ(aregno("U1") != "<null>", c.unverifiedNumbered) << c.inst;
    const QString serial = c.unverifiedNumbered ? "2" : "1";
    EXPECT_EQ(aregno("V1"), "AB12" + serial.rightJustified(c.serialWidth, '0')) << c.inst;
    EXPECT_EQ(aregno("L1"), "<null>") << c.inst;
    EXPECT_EQ(aregno("D1"), "<null>") << c.inst;
  }
}

TEST_F(GenerationTest, InstitutionSwitchesOfOrderAndLink) {
  // 050: language before name within a combination.
  signIn("050");
  addBlock("BA", "C001", "AB", 1, 100);
  Admission a;
  a.combcode = "K1";
  a.appno = "P1", a.name = "AMY", a.lang = "TAMIL";
  addAdmission(a);
  a.appno = "P2", a.name = "ZED", a.lang = "HINDI";
  addAdmission(a);
  generate();
  EXPECT_EQ(aregno("P2"), "AB000000001");
  EXPECT_EQ(aregno("P1"), "AB000000002");

  // 008: admissions are linked back by serial number, not application number.
  db_->exec("delete from mapcoll; delete from studadm");
  signIn("008");
  addBlock("BA", "C001", "AB12", 1, 100);
  Admission s;
  s.slno = "1", s.name = "ANN";
  addAdmission(s);
  s.slno = "2", s.name = "BEN";
  addAdmission(s);
  generate();
  EXPECT_EQ(db_->rows("select fslno, faregno from studadm order by fslno"),
            (std::vector<QStringList>{{"1", "AB120001"}, {"2", "AB120002"}}));
}

TEST_F(GenerationTest, At052BlocksMatchAdmissionsByTheirTypeList) {
  signIn("052");
  addBlock("BA", "C001", "RL", 1, 100, -1, "RL");
  addBlock("BA", "C001", "XX", 500, 600, -1, "X");
  Admission a;
  for (const char* t : {"R", "L", "RL", "X"}) {
    a.appno = QString("P") + t;
    a.name = QString("N") + t;
    a.admtype = t;
    addAdmission(a);
  }
  const QStringList shown = generate();
  // The type list "RL*" of the RL block is searched as text: admissions of
  // type R and L are numbered from it too, in name order.
  EXPECT_EQ(shown, QStringList{"Completed!!\n\nC001 - RL* - 3\nC001 - X* - 1"});
  EXPECT_EQ(aregno("PL"), "RL00000000001");
  EXPECT_EQ(aregno("PR"), "RL00000000002");
  EXPECT_EQ(aregno("PRL"), "RL00000000003");
  EXPECT_EQ(aregno("PX"), "XX00000000500");
  EXPECT_EQ(block("C001"), (std::vector<QStringList>{{"3", "T"}, {"500", "T"}}));
}

TEST_F(GenerationTest, GroupWithNothingLeftKeepsItsBlock) {
  // Two blocks of one pair (one per admission type): the first group numbers
  // every waiting admission of the pair; the second finds nothing and keeps
  // its recorded last serial.
  addBlock("BA", "C001", "AB12", 1, 100, 0, "R");
  addBlock("BA", "C001", "AB13", 1, 100, 7, "S");
  Admission a;
  a.appno = "P1", a.name = "ANN", a.admtype = "R";
  addAdmission(a);
  EXPECT_EQ(generate(), QStringList{"Completed!!\n\nC001 - 1\nC001 - 0"});
  EXPECT_EQ(aregno("P1"), "AB120001");
  // Every block of the pair records the pair's last serial and is locked.
  EXPECT_EQ(block("C001"), (std::vector<QStringList>{{"1", "T"}, {"1", "T"}}));
}

TEST_F(GenerationTest, BlockWithoutLastSerialStartsAtItsFirstSerial) {
  addBlock("BA", "C001", "AB12", 31, 100);
  db_->exec("update mapcoll set fregno = null");
  admit("P1", "ANN");
  EXPECT_EQ(generate(), QStringList{"Completed!!\n\nC001 - 1"});
  EXPECT_EQ(aregno("P1"), "AB120031");
  EXPECT_EQ(block("C001"), (std::vector<QStringList>{{"31", "T"}}));
}

TEST_F(GenerationTest, BoxesFillTheirRangePartnersOnEveryLeave) {
  QWidget* w = window();
  box(w, 1)->setText("BCOM");
  type(w, 0, "0");
  QTest::keyClick(box(w, 0), Qt::Key_Return);
  EXPECT_EQ(box(w, 1)->text(), "ZZZZZ");
  EXPECT_TRUE(box(w, 1)->hasFocus());
  QTest::keyClick(box(w, 1), Qt::Key_Return);
  type(w, 2, "c01");
  QTest::keyClick(box(w, 2), Qt::Key_Up);  // backward leave fills too
  EXPECT_EQ(box(w, 3)->text(), "C01");
  EXPECT_TRUE(box(w, 1)->hasFocus());
}

}  // namespace
