// The option-wise list window: the menu entry per institution, the keys of
// its boxes, a run that rebuilds the option-wise rows and writes one sheet per
// course college by college, the 371J list from the last rebuild, a range
// without courses, and a run that ends on a null mark.
#include <QStandardPaths>
#include <QTimer>

#include "optionwise_fixture.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class OptionwiseListTest : public test::PgListTest {};

// The heading rows as a spreadsheet shows them: every heading over both rows,
// the group heading over its six columns in row 1 and its sub-headings below.
QStringList headingRow(int row) {
  const QString group = "Marks in Cognate Subject";
  const QStringList semesters = row == 1 ? QStringList(6, group) : QStringList{"I", "II", "III", "IV", "V", "VI"};
  return QStringList{"Sl. No.", "App. No.", "Name of the Candidate", "Reg. No.", "Cat.", "Sp. Cat.", "HK",
                     "Qual. Degree"} +
         semesters +
         QStringList{"Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Overall Sec.", "Overall Max.", "Overall Per.",
                     "Ent. Marks", "Degree Per. (50%)", "Ent. Marks (50%)", "Tot. Marks (for 100)", "Rank"};
}

TEST_F(OptionwiseListTest, TheMenuEntryOpensTheWindowForInstitution048Only) {
  const struct {
    const char* code;
    bool opens;
  } cases[] = {{"048", true}, {"042", false}, {"023", false}, {"999", false}};
  for (const auto& c : cases) {
    shell::WindowRegistry::instance().closeAll();
    shell::session().profile.instCode = c.code;
    QWidget* w = open("N66", "PGCANDLISTCOLL");
    EXPECT_EQ(w != nullptr, c.opens) << c.code;
    if (w) EXPECT_EQ(w->windowTitle(), "Candidate List (Optionswise). . .");
  }
}

TEST_F(OptionwiseListTest, BoxesTakeUpperCaseWithoutSpacesAndFillTheRangeOnLeaving) {
  QWidget* w = open("N66", "PGCANDLISTCOLL");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(box(w, 2)->toolTip(), "Enter OU / JXV");
  typeInto(w, 2, "o u");
  EXPECT_EQ(box(w, 2)->text(), "OU");
  // Enter moves on in the window's order; Up in the University box stays.
  QTest::keyClick(box(w, 2), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 2));
  QTest::keyClick(box(w, 2), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
  QTest::keyClicks(box(w, 0), "0");
  QTest::keyClick(box(w, 0), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 1));
  EXPECT_EQ(box(w, 1)->text(), "ZZZZZ");
  QTest::keyClick(box(w, 1), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
  box(w, 0)->setText("ma1");
  QTest::keyClick(box(w, 0), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), box(w, 2));
  EXPECT_EQ(box(w, 1)->text(), "ma1");
  box(w, 1)->setFocus();
  QTest::keyClick(box(w, 1), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), get<QPushButton>(w, "cmdupdate"));
}

TEST_F(OptionwiseListTest, ARunListsEveryCourseCollegeByCollege) {
  seedLists();
  QWidget* w = open("N66", "PGCANDLISTCOLL");
  generate(w, "0", "ZZZZZ");
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(caption(w), "");
  EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
  // The deleted course and the course without merit rows are left out.
  EXPECT_EQ(db_->scalar("select count(*) from entcandlist_coll where fdegree = 'MC3'").toInt(), 0);
  ASSERT_EQ(viewed().size(), 1);
  EXPECT_EQ(viewed()[0], db_->programFolder() + "/PGCANDLISTCOLL001.xlsx");
  test::XlsxFile x(viewed()[0]);
  ASSERT_TRUE(x.ok());
  EXPECT_EQ(x.sheetNames(), QStringList({"MB2", "MA1", "Sheet1"}));
  EXPECT_EQ(x.shownRow(1, 1), headingRow(1));
  EXPECT_EQ(x.shownRow(1, 2), headingRow(2));
  const QMap<QString, QString> cells = x.cells(1);
  EXPECT_EQ(cells.value("I2"), "I");
  EXPECT_EQ(cells.value("N2"), "VI");
  // C2 comes first by its display order; within C1 the unranked applicant
  // comes first; A2's own-university marks fall back per semester.
  EXPECT_EQ(x.row(1, 3), QStringList{"College : C2-Second College"});
  EXPECT_EQ(x.row(1, 4), QStringList({"1", "A1", "Asha", "R1", "GM", "NSS, SP", "371(J)", "BA", "60/100", "61/100",
                                      "62/100", "63/100", "64/100", "65/100", "375", "600", "62.5", "1500", "2400",
                                      "62.5", "40.01", "30.01", "20.01", "50.01", "1"}));
  EXPECT_EQ(x.row(1, 5), QStringList{"College : C1-First College"});
  EXPECT_EQ(x.row(1, 6), QStringList({"1", "A4", "Dev", "R4", "GM", "KM", "371(J)", "BA", "1/10", "2/10", "3/10",
                                      "4/10", "5/10", "6/10", "21", "60", "35", "21", "60", "35", "20", "17.5", "10",
                                      "27.5"}));
  EXPECT_EQ(x.row(1, 7).value(0), "2");
  EXPECT_EQ(x.row(1, 7).value(1), "A1");
  EXPECT_EQ(x.row(1, 8), QStringList({"3", "A2", "Binu", "R2", "SC", "", "", "BA", "70/100", "71/100", "430/600",
                                      "53/600", "320/0", "75.5/100", "400", "600", "66.67", "1400", "2400", "58.33",
                                      "71", "0", "35.5", "35.5", "2"}));
  EXPECT_EQ(x.lastRow(1), 8);
  const QString ma1 = x.part("xl/worksheets/sheet2.xml");
  EXPECT_TRUE(ma1.contains("<mergeCell ref=\"A3:F3\"/>")) << ma1.toStdString();
  EXPECT_TRUE(ma1.contains("<mergeCell ref=\"A5:F5\"/>"));
  EXPECT_TRUE(ma1.contains("<mergeCell ref=\"I1:N1\"/>"));
  EXPECT_TRUE(ma1.contains("<mergeCell ref=\"A1:A2\"/>"));
  // One manual break: above the second college's heading row.
  EXPECT_TRUE(ma1.contains("<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"4\""));
  EXPECT_TRUE(ma1.contains("orientation=\"landscape\""));
  EXPECT_TRUE(ma1.contains("scale=\"73\""));
  EXPECT_TRUE(ma1.contains("top=\"0.8\""));
  EXPECT_TRUE(ma1.contains("Test University&amp;\"Arial,Regular\"&amp;10\nCampus Road&amp;\"Arial,Bold\"&amp;12\n"
                           "Collegewise Provisional Merit List for the Admission to M.A. English Literature and "
                           "Language for the Academic year 2021-22</oddHeader>"));
  EXPECT_TRUE(ma1.contains("<oddFooter>&amp;C&amp;P of &amp;N</oddFooter>")) << ma1.toStdString();
  EXPECT_TRUE(x.part("xl/workbook.xml").contains("MA1!$1:$2"));
  // The serial number restarts in every block: MB2's only college.
  EXPECT_EQ(x.row(0, 3), QStringList{"College : C2-Second College"});
  EXPECT_EQ(x.row(0, 4).mid(0, 7), QStringList({"1", "B1", "Esha", "R5", "GM", "", ""}));

  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A second run adds a second workbook with the same rows; a click that
  // comes while it runs (at its yield between courses) is ignored.
  Dialogs::reset();
  QPushButton* button = get<QPushButton>(w, "cmdupdate");
  QTimer::singleShot(0, button, [button] { button->click(); });
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  ASSERT_EQ(viewed().size(), 2);
  EXPECT_EQ(test::XlsxFile(viewed()[1]).cells(1), cells);
}

TEST_F(OptionwiseListTest, The371JListShowsTheLastRebuildsRowsOfThoseApplicants) {
  seedLists();
  QWidget* w = open("N66", "PGCANDLISTCOLL");
  generate(w, "MA1", "MB2");
  ASSERT_EQ(messages(), QStringList{"Generated!!"});
  // Changed merit data is not seen by a ticked run, which rebuilds nothing.
  db_->exec("update entcandlist set fname = 'Changed' where fappno = 'A1'");
  Dialogs::reset();
  generate(w, "MA1", "MB2", true);
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  ASSERT_EQ(viewed().size(), 2);
  test::XlsxFile x(viewed()[1]);
  // MB2 has no 371(J) applicant and gets no sheet.
  EXPECT_EQ(x.sheetNames(), QStringList({"MA1", "Sheet1"}));
  EXPECT_EQ(x.row(0, 4).value(2), "Asha");
  EXPECT_EQ(x.row(0, 6).value(1), "A4");
  EXPECT_EQ(x.row(0, 7).value(1), "A1");
  // A2's "yes" is not the exact "Yes": not listed.
  EXPECT_EQ(x.lastRow(0), 7);
  EXPECT_TRUE(x.part("xl/worksheets/sheet1.xml")
                  .contains("Collegewise Provisional Merit List (371J) for the Admission to M.A."));
  // A course whose applicants have no options gets no sheet.
  db_->exec("delete from entoptions where fdegree = 'MB2'");
  Dialogs::reset();
  generate(w, "MA1", "MB2");
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  EXPECT_EQ(test::XlsxFile(viewed()[2]).sheetNames(), QStringList({"MA1", "Sheet1"}));
}

// The 371J list takes the applicants its "HK" cell names, those whose fhk
// is exactly "Yes": A2's "yes", equal to it for the tables' collation, is
// neither listed nor shown as 371(J). Read as LibreOffice shows the workbook.
TEST_F(OptionwiseListTest, The371JListHoldsExactlyTheApplicantsItShowsAs371J) {
  if (QStandardPaths::findExecutable("libreoffice").isEmpty())
    GTEST_SKIP() << "LibreOffice is not installed (scripts/deps installs it)";
  seedLists();
  QWidget* w = open("N66", "PGCANDLISTCOLL");
  generate(w, "MA1", "MA1");
  Dialogs::reset();
  generate(w, "MA1", "MA1", true);
  ASSERT_EQ(messages(), QStringList{"Generated!!"});
  ASSERT_EQ(viewed().size(), 2);
  // C2: A1; C1: A4 (no rank) and A1.
  EXPECT_EQ(shown371JApplicants(viewed()[1], "MA1"), QStringList({"A1", "A4", "A1"}));
}

TEST_F(OptionwiseListTest, ARangeWithoutListedCoursesShowsNoRecordsAndNoWorkbook) {
  seedLists();
  QWidget* w = open("N66", "PGCANDLISTCOLL");
  // A reversed range, deleted and unlisted courses, and a quote in a code
  // (a value of the statement, which matches no course).
  const char* ranges[][2] = {{"MB2", "MA1"}, {"MC3", "MC3"}, {"MD4", "MD4"}, {"M'A", "M'Z"}, {"", ""}};
  for (const auto& r : ranges) {
    Dialogs::reset();
    generate(w, r[0], r[1]);
    EXPECT_EQ(messages(), QStringList{"No records found!!"}) << r[0];
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    EXPECT_EQ(caption(w), "Checking for selected degree range...");
    EXPECT_EQ(QApplication::focusWidget(), box(w, 0));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_TRUE(viewed().isEmpty());
  EXPECT_EQ(db_->scalar("select count(*) from entcandlist_coll").toInt(), 0);
}

TEST_F(OptionwiseListTest, AnEmptyMarkGivesAnEmptyCellAndTheListGoesOn) {
  // An overall total the merit computation could not make, and an empty
  // semester mark.
  seedLists();
  db_->exec("update entcandlist set fototsec = null, fcmm = null where fappno = 'A1'");
  QWidget* w = open("N66", "PGCANDLISTCOLL");
  generate(w, "MA1", "MB2");
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  ASSERT_EQ(viewed().size(), 1);
  test::XlsxFile x(viewed()[0]);
  EXPECT_EQ(x.sheetNames(), QStringList({"MB2", "MA1", "Sheet1"}));
  // A1 under C2: "III" and "Overall Sec." empty, every other cell written;
  // the later applicants and the next course are all there.
  EXPECT_EQ(x.shownRow(1, 4), QStringList({"1", "A1", "Asha", "R1", "GM", "NSS, SP", "371(J)", "BA", "60/100",
                                           "61/100", "", "63/100", "64/100", "65/100", "375", "600", "62.5", "",
                                           "2400", "62.5", "40.01", "30.01", "20.01", "50.01", "1"}));
  EXPECT_EQ(x.lastRow(1), 8);
  EXPECT_EQ(x.row(1, 8).value(1), "A2");
  EXPECT_EQ(x.row(0, 4).value(1), "B1");
}

}  // namespace
