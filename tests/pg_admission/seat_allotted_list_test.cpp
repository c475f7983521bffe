// The seat-allotted list window: opened from its menu entry for every
// institution, its boxes, a run that writes one statement sheet per college
// and course of the paid, uncancelled allotments with the rows numbered by the
// database into tmpseatallotlist (the only table it writes), a group without
// applicant details, and ranges without allotments.
#include <QCheckBox>
#include <QLabel>

#include "optionwise_fixture.h"

static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class SeatAllottedListTest : public test::PgListTest {
 protected:
  // Courses AB (order 1) and XY (order 2), ZZ outside the usual range;
  // colleges C01 and C02. In C01 the allotments under X1Y1, X1Y and XY all
  // count for XY; A4 has not paid, A5's seat is cancelled (a null or other
  // flag is not). A2 has two detail rows. The details are stored in reverse
  // order, so the numbering must follow the application numbers.
  void seedAllotments() {
    db_->exec(
        "insert into entdeg(fdegree, fdescpn, forder, fdeleted) values ('AB','M.A. English',1,null),"
        " ('XY','M.Sc. Physics',2,null), ('ZZ','M.Com.',3,null);\n"
        "insert into entcoll(fcollcode, fcollname, fshortname, forder) values ('C01','First College','FC',1),"
        " ('C02','Second College','SC',2);\n"
        "insert into entseatallot(fappno, fdegree, fcollcode, fpaymentstatus, fcancel, fadmfee) values"
        " ('A3','X1Y1','C01','success',null,1500), ('A1','X1Y','C01','success','',1500.5),"
        " ('A2','XY','C01','success','F',1500), ('A4','XY','C01','pending',null,1500),"
        " ('A5','XY','C01','success','T',1500), ('A6','AB','C01','success',null,2000),"
        " ('A7','AB','C02','success',null,2500), ('A8','ZZ','C02','success',null,100);\n"
        "insert into entstudadm_all_rounds(fappno, fname, fgender, fcategory_ver, faadharno, fmobileno) values"
        " ('A8','Hari','M','GM','888800008888','9000000008'), ('A7','Gita','F','ST','777700007777','9000000007'),"
        " ('A6','Farah','F','GM','666600006666','9000000006'), ('A5','Esha','F','GM','555500005555','9000000005'),"
        " ('A4','Dev','M','GM','444400004444','9000000004'), ('A3','Chitra','F','SC','333300003333','9000000003'),"
        " ('A2','Binu','M','2A','222200002222','9000000002'), ('A2','Binu','M','2A','222200002222','9000000012'),"
        " ('A1','Asha','F','GM','111100001111','9000000001')");
  }
  // Types both ranges and presses Generate.
  void generateList(QWidget* w, const QString& from, const QString& to, const QString& collFrom,
                    const QString& collTo) {
    typeInto(w, 0, from);
    typeInto(w, 1, to);
    typeInto(w, 3, collFrom);
    typeInto(w, 4, collTo);
    QTest::mouseClick(get<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
  }
  QStringList tables() const {
    QStringList out;
    for (const QStringList& r : db_->rows("show tables")) out << r[0];
    return out;
  }
};

TEST_F(SeatAllottedListTest, TheMenuOpensTheWindowWithItsBoxesForEveryInstitution) {
  for (const char* code : {"001", "023", "026", "042", "048", "999"}) {
    shell::WindowRegistry::instance().closeAll();
    shell::session().profile.instCode = code;
    QWidget* w = open("N65", "PGSEATALLOTLIST");
    ASSERT_NE(w, nullptr) << code;
    EXPECT_EQ(w->windowTitle(), "Candidate List . . .");
    for (int i : {0, 1, 2, 3, 4}) EXPECT_TRUE(box(w, i)->isVisible()) << i;
    EXPECT_EQ(box(w, 2)->toolTip(), "Enter OU / JXV");
    EXPECT_EQ(get<QCheckBox>(w, "chk(0)")->text(), "&Separate Sheets");
    EXPECT_EQ(get<QPushButton>(w, "cmdupdate")->text(), "&Generate");
    EXPECT_EQ(get<QLabel>(w, "Label1(4)")->text(), "College Range");
  }
}

TEST_F(SeatAllottedListTest, TheCourseRangeFillsOnLeavingAndEnterMovesAlong) {
  QWidget* w = open("N65", "PGSEATALLOTLIST");
  ASSERT_NE(w, nullptr);
  typeInto(w, 2, "j x");
  EXPECT_EQ(box(w, 2)->text(), "JX");
  QTest::keyClick(box(w, 2), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
  QTest::keyClicks(box(w, 0), "0");
  QTest::keyClick(box(w, 0), Qt::Key_Return);
  EXPECT_EQ(box(w, 1)->text(), "ZZZZZ");
  QTest::keyClick(box(w, 1), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), get<QPushButton>(w, "cmdupdate"));
  // The college range is typed, never filled.
  typeInto(w, 0, "x");
  typeInto(w, 3, "0");
  box(w, 4)->setFocus();
  EXPECT_EQ(box(w, 1)->text(), "X");
  EXPECT_EQ(box(w, 4)->text(), "");
}

TEST_F(SeatAllottedListTest, ARunWritesOneStatementPerCollegeAndCourse) {
  seedAllotments();
  const QStringList before = tables();
  const auto allotments = db_->rows("select * from entseatallot order by fappno");
  QWidget* w = open("N65", "PGSEATALLOTLIST");
  generateList(w, "AB", "XY", "C01", "C02");
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(get<QGroupBox>(w, "Frame(0)")->title(), "");
  EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
  ASSERT_EQ(viewed().size(), 1);
  test::XlsxFile x(viewed()[0]);
  ASSERT_TRUE(x.ok());
  // Ascending college, then course order, whatever order the run took them.
  EXPECT_EQ(x.sheetNames(), QStringList({"C01_AB", "C01_XY", "C02_AB", "Sheet1"}));
  const QStringList headings = {"Sl. No.", "App. No.", "Name of the Candidate", "Gender", "Category",
                                "Aadhar No.", "Fee Paid", "Phone No."};
  // C01_XY: the college and course over the eight columns, the headings,
  // then the paid, uncancelled allotments of X1Y1, X1Y and XY numbered in
  // application order; A2's two detail rows give two lines.
  EXPECT_EQ(x.shownRow(1, 1), QStringList(8, "First College"));
  EXPECT_EQ(x.shownRow(1, 2), QStringList(8, "M.Sc. Physics"));
  EXPECT_EQ(x.shownRow(1, 3), headings);
  const std::vector<QStringList> xy = {
      {"1", "A1", "Asha", "F", "GM", "111100001111", "1500.5", "9000000001"},
      {"2", "A2", "Binu", "M", "2A", "222200002222", "1500", "9000000002"},
      {"3", "A2", "Binu", "M", "2A", "222200002222", "1500", "9000000012"},
      {"4", "A3", "Chitra", "F", "SC", "333300003333", "1500", "9000000003"},
  };
  for (int i = 0; i < int(xy.size()); ++i) {
    QStringList shown = x.shownRow(1, 4 + i);
    // A2's two lines differ only in the phone number, in either order.
    if (i == 1 || i == 2) shown[7] = xy[i][7];
    EXPECT_EQ(shown, xy[i]) << i;
  }
  EXPECT_EQ(QSet<QString>({x.row(1, 5)[7], x.row(1, 6)[7]}), QSet<QString>({"9000000002", "9000000012"}));
  EXPECT_EQ(x.lastRow(1), 7);
  EXPECT_EQ(x.shownRow(0, 1), QStringList(8, "First College"));
  EXPECT_EQ(x.shownRow(0, 2), QStringList(8, "M.A. English"));
  EXPECT_EQ(x.shownRow(0, 4), QStringList({"1", "A6", "Farah", "F", "GM", "666600006666", "2000", "9000000006"}));
  EXPECT_EQ(x.lastRow(0), 4);
  EXPECT_EQ(x.shownRow(2, 1), QStringList(8, "Second College"));
  EXPECT_EQ(x.shownRow(2, 4).mid(0, 3), QStringList({"1", "A7", "Gita"}));
  EXPECT_EQ(x.lastRow(2), 4);
  // Portrait A4 at 80 %, the three title rows repeated, the list title
  // under the institution's header.
  const QString sheet = x.part("xl/worksheets/sheet2.xml");
  EXPECT_TRUE(sheet.contains("orientation=\"portrait\"")) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains("scale=\"80\""));
  EXPECT_TRUE(sheet.contains("paperSize=\"9\""));
  EXPECT_TRUE(sheet.contains("Test University&amp;\"Arial,Regular\"&amp;10\nCampus Road&amp;\"Arial,Bold\"&amp;12\n"
                             "Statement of Students Admitted for the Academic Year 2020 - 21</oddHeader>"));
  EXPECT_TRUE(sheet.contains("&amp;P of &amp;N"));
  EXPECT_TRUE(x.part("xl/workbook.xml").contains("C01_XY!$1:$3"));
  EXPECT_TRUE(sheet.contains(QRegularExpression("<col min=\"3\" max=\"3\" width=\"25[.\"]")));
  EXPECT_TRUE(sheet.contains(QRegularExpression("<col min=\"6\" max=\"6\" width=\"15[.\"]")));
  // Only the work table is written; it keeps the last group the run took.
  QStringList after = tables();
  after.removeOne("tmpseatallotlist");
  EXPECT_EQ(after, before);
  EXPECT_EQ(db_->rows("select * from entseatallot order by fappno"), allotments);
  const auto work = db_->rows("select * from tmpseatallotlist");
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work[0].join("|").toStdString(), "1|A6|Farah|F|GM|666600006666|2000|9000000006");
}

TEST_F(SeatAllottedListTest, AGroupWithoutApplicantDetailsEndsTheRunWithTheSheetsSoFar) {
  seedAllotments();
  db_->exec("delete from entstudadm_all_rounds where fappno = 'A6'");
  QWidget* w = open("N65", "PGSEATALLOTLIST");
  generateList(w, "AB", "XY", "C01", "C02");
  // The groups come C02/AB, C01/XY, then C01/AB, which has no details.
  EXPECT_EQ(messages(), QStringList{"No Records Found for AB, C01"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(viewed().size(), 1);
  EXPECT_EQ(test::XlsxFile(viewed()[0]).sheetNames(), QStringList({"C01_XY", "C02_AB", "Sheet1"}));
}

TEST_F(SeatAllottedListTest, RangesWithoutPaidAllotmentsShowNoRecordsAndNoWorkbook) {
  seedAllotments();
  QWidget* w = open("N65", "PGSEATALLOTLIST");
  // Empty college boxes, a course outside, only unpaid or cancelled seats,
  // and quotes (values of the statement, matching nothing).
  db_->exec("insert into entdeg(fdegree, fdescpn, forder) values ('QQ','Q',9);\n"
            "insert into entseatallot(fappno, fdegree, fcollcode, fpaymentstatus, fcancel) values"
            " ('A9','QQ','C01','failed',null), ('A9','QQ','C02','success','T')");
  const char* cases[][4] = {{"AB", "XY", "", ""}, {"ZZ", "ZZ", "C01", "C01"}, {"QQ", "QQ", "C01", "C02"},
                            {"A'OR'", "A'OR'", "C'", "C'"}};
  for (const auto& c : cases) {
    Dialogs::reset();
    generateList(w, c[0], c[1], c[2], c[3]);
    EXPECT_EQ(messages(), QStringList{"No Records Found!!"}) << c[0] << c[2];
    EXPECT_EQ(get<QGroupBox>(w, "Frame(0)")->title(), "Checking for selected degree range...");
    EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
  }
  EXPECT_TRUE(viewed().isEmpty());
  EXPECT_FALSE(tables().contains("tmpseatallotlist"));
}

}  // namespace
