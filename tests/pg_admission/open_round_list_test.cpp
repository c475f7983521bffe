// The open-round college-wise list: the menu entry per institution, the
// selection of interested applicants without a seat in the college, the sheet
// with its seat columns and college blocks, the 371J list, courses without
// candidates, and a run that ends on a null mark.
#include <QStandardPaths>

#include "optionwise_fixture.h"
#include "pg_admission/optionwise_table.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class OpenRoundListTest : public test::PgListTest {
 protected:
  // The option-wise rows of MA1 and MB2, the interest rows and one seat:
  // A1 and A4 share an interested number, A2 is not interested, A1 holds a
  // seat in MA1's college C2; B2 of MB2 has a row without a college.
  void seedOpenRound() {
    seedLists();
    pg_admission::rebuildOptionwiseCourse("MA1");
    pg_admission::rebuildOptionwiseCourse("MB2");
    db_->exec(
        "insert into entstudint(fmobile, finterested, fvacant, fenhanced, fmanagment) values"
        " ('9000000001','F','3','1',null), ('9000000002','N','1','1','1'), ('9000000005','F',null,null,'2');\n"
        "insert into entseatallot(fappno, fdegree, fcollcode, fpaymentstatus, fcancel) values ('A1','MA1','C2','',''),"
        " ('B1','MA1','C1','success','T');\n"
        "insert into entcandlist_coll(fdegree, fappno, fname, fhk, ftotsec, ftotmax, fper, fototsec, fototmax, foper,"
        " fentmarks, frank, fcollcode, fcollname, forder, fmobileno) values"
        " ('MB2','B2','Gita',null,1,2,50,1,2,50,10,2,'',null,0,'9000000005')");
  }
};

const QStringList kHeadings = {"Sl. No.", "App. No.", "Name of the Candidate", "Reg. No.", "Cat.", "Sp. Cat.", "HK",
                               "Qual. Degree", "Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Overall Sec.",
                               "Overall Max.", "Overall Per.", "Ent. Marks", "Degree Per. (50%)", "Ent. Marks (50%)",
                               "Tot. Marks (for 100)", "Vacant", "Enhanced", "Mnmgt.", "Rank"};

TEST_F(OpenRoundListTest, TheMenuEntryOpensTheWindowFor042And048) {
  const struct {
    const char* code;
    bool opens;
  } cases[] = {{"048", true}, {"042", true}, {"023", false}, {"999", false}};
  for (const auto& c : cases) {
    shell::WindowRegistry::instance().closeAll();
    shell::session().profile.instCode = c.code;
    QWidget* w = open("N67", "PGCANDLISTOR");
    EXPECT_EQ(w != nullptr, c.opens) << c.code;
    if (w) EXPECT_EQ(w->windowTitle(), "Candidate List (Open Round). . .");
  }
}

TEST_F(OpenRoundListTest, InterestedApplicantsWithoutASeatInTheCollegeAreListed) {
  seedOpenRound();
  const auto before = db_->rows("select * from entcandlist_coll order by fdegree, fappno, fcollcode");
  QWidget* w = open("N67", "PGCANDLISTOR");
  typeInto(w, 2, "JXV");
  generate(w, "0", "ZZZZZ");
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(caption(w), "");
  ASSERT_EQ(viewed().size(), 1);
  EXPECT_EQ(viewed()[0], db_->programFolder() + "/PGCANDLISTOR001.xlsx");
  test::XlsxFile x(viewed()[0]);
  EXPECT_EQ(x.sheetNames(), QStringList({"MB2", "MA1", "Sheet1"}));
  EXPECT_EQ(x.shownRow(1, 1), kHeadings);
  EXPECT_EQ(x.shownRow(1, 2), kHeadings);
  // MA1: A1's seat in C2 leaves C2 empty, A1 is still listed under C1 with
  // A4, who shares the number; A2 is not interested.
  EXPECT_EQ(x.row(1, 3), QStringList{"College : C1-First College"});
  EXPECT_EQ(x.row(1, 4), QStringList({"1", "A4", "Dev", "R4", "GM", "KM", "371(J)", "BA", "21", "60", "35", "21",
                                      "60", "35", "20", "17.5", "10", "27.5", "3", "1"}));
  EXPECT_EQ(x.row(1, 5), QStringList({"2", "A1", "Asha", "R1", "GM", "NSS, SP", "371(J)", "BA", "375", "600", "62.5",
                                      "1500", "2400", "62.5", "40.01", "30.01", "20.01", "50.01", "3", "1", "", "1"}));
  EXPECT_EQ(x.lastRow(1), 5);
  const QString ma1 = x.part("xl/worksheets/sheet2.xml");
  EXPECT_FALSE(ma1.contains("rowBreaks"));
  EXPECT_TRUE(ma1.contains("<mergeCell ref=\"A3:F3\"/>"));
  EXPECT_TRUE(ma1.contains("<mergeCell ref=\"V1:V2\"/>"));
  EXPECT_TRUE(ma1.contains("Campus Road&amp;\"Arial,Bold\"&amp;12\nCollegewise Provisional Merit List for the "
                           "Admission to M.A. English Literature and Language for the Academic year 2021-22 "
                           "(Open Round)</oddHeader>"))
      << ma1.toStdString();
  // MB2: the row without a college forms the "XX" block; C2's block starts a
  // new page and counts from 1; B1's seat of another course does not count.
  EXPECT_EQ(x.row(0, 3), QStringList{"College : XX-"});
  EXPECT_EQ(x.row(0, 4).mid(0, 3), QStringList({"1", "B2", "Gita"}));
  EXPECT_EQ(x.row(0, 5), QStringList{"College : C2-Second College"});
  EXPECT_EQ(x.row(0, 6).mid(0, 3), QStringList({"1", "B1", "Esha"}));
  EXPECT_EQ(x.row(0, 6).value(20), "2");
  const QString mb2 = x.part("xl/worksheets/sheet1.xml");
  EXPECT_TRUE(mb2.contains("<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"4\""));
  // The run only reads.
  EXPECT_EQ(db_->rows("select * from entcandlist_coll order by fdegree, fappno, fcollcode"), before);
}

TEST_F(OpenRoundListTest, The371JBoxListsOnlyThoseApplicantsAndNamesTheListSo) {
  seedOpenRound();
  QWidget* w = open("N67", "PGCANDLISTOR");
  generate(w, "MA1", "MB2", true);
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  ASSERT_EQ(viewed().size(), 1);
  test::XlsxFile x(viewed()[0]);
  EXPECT_EQ(x.sheetNames(), QStringList({"MA1", "Sheet1"}));
  EXPECT_EQ(x.lastRow(0), 5);
  EXPECT_TRUE(x.part("xl/worksheets/sheet1.xml").contains("Collegewise Provisional Merit List (371J) for the Admission"));
}

// The 371J list takes the applicants its "HK" cell names, those whose fhk
// is exactly "Yes": A2's "yes" (interested here, no seat), equal to it for
// the tables' collation, is neither listed nor shown as 371(J). Read as
// LibreOffice shows the workbook.
TEST_F(OpenRoundListTest, The371JListHoldsExactlyTheApplicantsItShowsAs371J) {
  if (QStandardPaths::findExecutable("libreoffice").isEmpty())
    GTEST_SKIP() << "LibreOffice is not installed (scripts/deps installs it)";
  seedOpenRound();
  db_->exec("update entstudint set finterested = 'F' where fmobile = '9000000002'");
  QWidget* w = open("N67", "PGCANDLISTOR");
  generate(w, "MA1", "MA1", true);
  ASSERT_EQ(messages(), QStringList{"Generated!!"});
  ASSERT_EQ(viewed().size(), 1);
  // C1: A4 (no rank) and A1; A1's seat in C2 leaves C2 out.
  EXPECT_EQ(shown371JApplicants(viewed()[0], "MA1"), QStringList({"A4", "A1"}));
}

TEST_F(OpenRoundListTest, CoursesWithoutCandidatesGiveNoSheetAndAnEmptyRangeNoWorkbook) {
  seedOpenRound();
  QWidget* w = open("N67", "PGCANDLISTOR");
  generate(w, "MB2", "MA1");
  EXPECT_EQ(messages(), QStringList{"No records found!!"});
  EXPECT_EQ(caption(w), "Checking for selected degree range...");
  EXPECT_TRUE(viewed().isEmpty());
  // Nobody interested: the workbook holds only its own sheet.
  db_->exec("update entstudint set finterested = ''");
  Dialogs::reset();
  generate(w, "MA1", "MB2");
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  ASSERT_EQ(viewed().size(), 1);
  EXPECT_EQ(test::XlsxFile(viewed()[0]).sheetNames(), QStringList{"Sheet1"});
}

TEST_F(OpenRoundListTest, AnEmptyOverallTotalGivesAnEmptyCellAndTheListGoesOn) {
  seedOpenRound();
  db_->exec("update entcandlist_coll set fototsec = null, foper = null where fappno = 'B2'");
  QWidget* w = open("N67", "PGCANDLISTOR");
  generate(w, "MA1", "MB2");
  EXPECT_EQ(messages(), QStringList{"Generated!!"});
  ASSERT_EQ(viewed().size(), 1);
  test::XlsxFile x(viewed()[0]);
  EXPECT_EQ(x.sheetNames(), QStringList({"MB2", "MA1", "Sheet1"}));
  // B2: "Overall Sec." and "Overall Per." empty; the next college's block
  // and the other course follow.
  const QStringList b2 = x.shownRow(0, 4);
  EXPECT_EQ(b2.mid(0, 3), QStringList({"1", "B2", "Gita"}));
  EXPECT_EQ(b2.mid(8, 7), QStringList({"1", "2", "50", "", "2", "", "10"}));
  EXPECT_EQ(x.row(0, 6).mid(0, 3), QStringList({"1", "B1", "Esha"}));
  EXPECT_EQ(x.lastRow(1), 5);
}

}  // namespace
