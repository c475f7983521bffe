// The internal-assessment and practical marks downloads: the freeze check and
// its list of open entries, the marks lines, "(Fresh Only)", and the blanks.
#include "import_fixture.h"

using namespace zemra;

namespace {

// Seeds two colleges, three subject rows, the freeze entries and eight marks rows; unless a test
// changes the inputs, it takes the whole range of every box with year 2024 and type 1.
class ImportMarksTest : public test::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // The base setup may skip the test when no database is reachable, and the seeding below must
    // not run then.
    if (IsSkipped()) return;
    // College 020 has no town, so its entries in the open-entry list show its code alone.
    db_->exec("insert into college (fcollcode, fcollname, ftown) values ('015', 'Sri College', 'Mysore'),"
              " ('020', 'Rural College', null)");
    // BC101 has two sub-subject rows, so one open BC101 entry is listed twice, once per part;
    // BC102 has no sub-subject name.
    db_->exec("insert into subject (fdegree, fexamno, fsubcode, fssubcode, fcsubcode, fsubname, fssubname)"
              " values ('BCOM', 'A', 'A01', '1', 'BC101', 'Accounts', 'Part 1'),"
              " ('BCOM', 'A', 'A01', '2', 'BC101', 'Accounts', 'Part 2'),"
              " ('BCOM', 'A', 'A02', '', 'BC102', 'Economics', null)");
    // Entries marked T or L pass the freeze check, as the first test finds no open-entry list; the
    // tests open an entry by setting the mark to '' or null.
    db_->exec("insert into collia (fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype, ffreezed) values"
              " ('015', 'BCOM', 'A', 'BC101', '2024', '1', 'T'),"
              " ('015', 'BCOM', 'A', 'BC102', '2024', '1', 'L'),"
              " ('020', 'BCOM', 'A', 'BC101', '2024', '1', 'T')");
    // Only four of these rows are written: the -1 mark, the null mark, the null log stamp and the
    // 2023 year are left out, while 0 is kept and the empty registration number is written X.
    db_->exec("insert into marks (fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks, fyear, fexamtype, flogdate)"
              " values ('BCOM', 'A', '015', 'U15BC001', 'BC101', 18, '2024', '1', now()),"
              " ('BCOM', 'A', '015', 'U15BC002', 'BC101', 0, '2024', '1', now()),"
              " ('BCOM', 'A', '015', 'U15BC003', 'BC101', -1, '2024', '1', now()),"
              " ('BCOM', 'A', '015', 'U15BC004', 'BC101', null, '2024', '1', now()),"
              " ('BCOM', 'A', '015', 'U15BC005', 'BC101', 12.5, '2024', '1', null),"
              " ('BCOM', 'B', '015', 'U15BC001', 'BC201', 20, '2024', '1', now()),"
              " ('BCOM', 'A', '015', '', 'BC102', 7, '2024', '1', now()),"
              " ('BCOM', 'A', '015', 'U15BC001', 'BC102', 9, '2023', '1', now())");
  }
};

TEST_F(ImportMarksTest, WritesEnteredAndStampedMarksInCollegeOrder) {
  // Only box 0, the internal-assessment marks, is ticked.
  run(inputs({0}));
  EXPECT_EQ(lines(file("IMP_IA_MKS_")),
            QStringList({"IA,BCOM,A,015,U15BC001,BC101,18,2024,1", "IA,BCOM,A,015,U15BC002,BC101,0,2024,1",
                         "IA,BCOM,A,015,X,BC102,7,2024,1", "IA,BCOM,B,015,U15BC001,BC201,20,2024,1"}));
  // No entry is open in the seeded data, so no dated open-entry list is written.
  EXPECT_FALSE(QFile::exists(file("IMP_IA_NOT_FREEZED")));
  // The continue question (answered Yes by default here) ends the run at once.
  EXPECT_EQ(shown(), QStringList({"Do you want to continue with other course"}));
  EXPECT_TRUE(state_.continueImport);
  // The caption counts the rows written. The progress values in these tests fit (row - 1) * 100 /
  // total, truncated, so the fourth of four rows gives 3 * 100 / 4 = 75.
  EXPECT_EQ(sink_.captions.last(), "Import Utility . . . , &I.A. Marks 4/4");
  EXPECT_EQ(sink_.progress.last(), 75);
}

TEST_F(ImportMarksTest, FreshOnlyGivesTheMarksOfEachCandidatesFreshLetter) {
  // U15BC001's fresh letter is B and U15BC002's is A, so each keeps only the marks of that letter;
  // the other candidates have no candsum row and drop out.
  db_->exec("insert into candsum (fdegree, fregno, ffreshexam) values ('BCOM', 'U15BC001', 'B'),"
            " ('BCOM', 'U15BC002', 'A')");
  // Answering No to the continue question lets the run finish with its success message and clears
  // continueImport.
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  run(inputs({0, 9}));
  EXPECT_EQ(lines(file("IMP_IA_MKS_")),
            QStringList({"IA,BCOM,A,015,U15BC002,BC101,0,2024,1", "IA,BCOM,B,015,U15BC001,BC201,20,2024,1"}));
  EXPECT_EQ(shown(), QStringList({"Do you want to continue with other course", "Exported Successfully"}));
  EXPECT_FALSE(state_.continueImport);
}

TEST_F(ImportMarksTest, AnOpenEntryIsListedAndStopsTheRun) {
  // An empty mark counts as open, as null does below.
  db_->exec("update collia set ffreezed = '' where fcollcode = '020'");
  // An open entry of another examination is checked as well.
  db_->exec("update collia set ffreezed = null, fyear = '2023', fexamtype = '2'"
            " where fcollcode = '015' and fsubcode = 'BC102'");
  // The practical box is ticked too, to show that the stop also skips the later section.
  run(inputs({0, 1}));
  QStringList list = lines(file("IMP_IA_NOT_FREEZED"));
  // The row order of the list is not asserted, so it is sorted before comparing.
  list.sort();
  EXPECT_EQ(list, QStringList({"IA,BCOM,A,015 - Sri College, Mysore,BC102 -,2023,2",
                               "IA,BCOM,A,020 -,BC101 - Accounts, Part 1,2024,1",
                               "IA,BCOM,A,020 -,BC101 - Accounts, Part 2,2024,1"}));
  // The subject without a sub-subject name and the college without a town
  // show their codes alone.
  EXPECT_FALSE(QFile::exists(file("IMP_IA_MKS_")));
  EXPECT_FALSE(QFile::exists(file("IMP_PR_MKS_")));  // the practical section did not run
  EXPECT_EQ(shown(), QStringList({"Freezing Incomplete!!.\r\n Refer " +
                                  QDir::toNativeSeparators(file("IMP_IA_NOT_FREEZED"))}));
  EXPECT_EQ(dialogs::Dialogs::shown().front().icon, dialogs::Icon::Warning);
}

TEST_F(ImportMarksTest, PracticalMarksNeedNoStampAndTheSectionClosesTheConnection) {
  // The rows with -1 or a null mark are left out, and the row with an empty year matches only an
  // empty year box.
  db_->exec("insert into marks_pr (fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fmarks11, fyear,"
            " fexamtype) values ('BCOM', 'A', '015', '015', 'U15BC001', 'BC1P1', 40, '2024', '1'),"
            " ('BCOM', 'A', '015', '015', 'U15BC002', 'BC1P1', -1, '2024', '1'),"
            " ('BCOM', 'A', '015', '015', 'U15BC003', 'BC1P1', null, '2024', '1'),"
            " ('BCOM', 'A', '015', '015', 'U15BC004', 'BC1P1', 0, '', '1')");
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  run(inputs({1}));
  EXPECT_EQ(lines(file("IMP_PR_MKS_")), QStringList({"PR,BCOM,A,015,U15BC001,BC1P1,40,2024,1"}));
  // The main connection is closed once the practical section ends.
  EXPECT_FALSE(shell::mainConnection().isOpen());

  // An empty year box matches only rows with an empty year.
  dialogs::Dialogs::reset();
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  // The empty year is written X in the line.
  run(inputs({1}, ""));
  EXPECT_EQ(lines(file("IMP_PR_MKS_")), QStringList({"PR,BCOM,A,015,U15BC004,BC1P1,0,X,1"}));
}

TEST_F(ImportMarksTest, ProgressEveryFiveHundredRowsAndAtTheLast) {
  // The recursive query makes 1001 BSC rows, R00001 to R01001.
  db_->exec("insert into marks (fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks, fyear, fexamtype, flogdate)"
            " with recursive n(i) as (select 1 union all select i + 1 from n where i < 1001)"
            " select 'BSC', 'A', '015', concat('R', lpad(i, 5, '0')), 'S1', 5, '2024', '1', now() from n");
  download::ImportInputs in = inputs({0});
  // Narrowing the first two boxes to BSC leaves out the fixture's BCOM rows, so exactly 1001 lines
  // are written.
  in.text[0] = in.text[1] = "BSC";
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  run(in);
  EXPECT_EQ(lines(file("IMP_IA_MKS_")).size(), 1001);
  // The yields come at rows 500 and 1000 and at the last row, three in all.
  EXPECT_EQ(sink_.yields, 3);
  EXPECT_EQ(sink_.captions.filter("I.A.").mid(0, 3),
            QStringList({"Import Utility . . . , &I.A. Marks 500/1001", "Import Utility . . . , &I.A. Marks 1000/1001",
                         "Import Utility . . . , &I.A. Marks 1001/1001"}));
  // By the fit above, 499 * 100 / 1001 = 49, 999 * 100 / 1001 = 99 and 1000 * 100 / 1001 = 99.
  EXPECT_EQ(sink_.progress, QList<int>({49, 99, 99}));
  EXPECT_FALSE(sink_.progressVisible);  // hidden again at the end of the run
}

}  // namespace
