// The studentwise I.A. marks list run from the main window's menu: one sheet
// per matching degree with a column per I.A. subject, its page set-up, and
// the ends of a run (no degree, a degree without I.A. subjects, a column the
// database refuses).
#include <gtest/gtest.h>

#include "freeze_fixture.h"
#include "support/xlsx_reader.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class IaListTest : public test::MainWindowDbTest {
 protected:
  void SetUp() override {
    MainWindowDbTest::SetUp();
    if (IsSkipped()) return;
    record_ = useRecordingViewer();
    shell::session().profile.instTitle = "Test Institute";
    shell::session().user.instAddress = "Main Road";
    // BA1, BA2 and BA3 with exam A; BA1's I.A. subjects 10 ("Eng-1 A") and
    // 20 ("Hist"), BA2's 10 and BA3's 30; subject 40 of BA1 is not I.A.
    db_->exec(
        "insert into degree(fdegree, fexamno, fdescpn, fexamname) values ('BA1','A','Arts One','I SEM'),"
        " ('BA2','A','Arts Two','I SEM'), ('BA3','A','Arts Three',null), ('BA1','B','Arts One','II SEM');\n"
        "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fcsubcode, fsubshort, fintass) values"
        " ('BA1','A','S10','','10','Eng-1 A','T'), ('BA1','A','S20','','20','Hist','T'),"
        " ('BA1','A','S40','','40','Lab',null), ('BA2','A','S10','','10','Eng','T'), ('BA3','A','S30','','30','Kan','T');\n"
        "insert into student(fregno, fdegree, fname) values ('R1','BA1','Asha'), ('R2','BA1','Binu'),"
        " ('R3','BA2','Chitra'), ('R4','BA3','Dev');\n"
        "insert into marks(fdegree, fexamno, fregno, fsubcode, fmarks) values"
        " ('BA1','A','R2','10',12.5), ('BA1','A','R2','20',-1), ('BA1','A','R1','10',18),"
        " ('BA1','A','R1','40',7), ('BA2','A','R3','10',9), ('BA3','A','R4','30',0)");
  }
  void run(const QString& pattern, const QString& exam) {
    Dialogs::queueInput(pattern);
    Dialogs::queueInput(exam);
    main_->runCommand("N3B");
  }
  QString record_;
};

TEST_F(IaListTest, APatternGivesOneSheetPerDegreeInAscendingOrder) {
  run("BA%", "A");
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  EXPECT_EQ(Dialogs::shown()[0].text, "Enter Degree");
  EXPECT_EQ(Dialogs::shown()[1].text, "Enter Exam No.");
  const QStringList files = viewed(record_);
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0], db_->programFolder() + "/IALIST001.xlsx");
  test::XlsxFile x(files[0]);
  ASSERT_TRUE(x.ok());
  EXPECT_EQ(x.sheetNames(), QStringList({"BA1", "BA2", "BA3", "Sheet1"}));
  // R1 has no marks row of subject 20 (empty), R2's is not entered (-1).
  EXPECT_EQ(x.row(0, 1), QStringList({"Degree", "Exam", "USN", "StudName", "Eng_1A", "Hist"}));
  EXPECT_EQ(x.row(0, 2), QStringList({"BA1", "A", "R1", "Asha", "18"}));
  EXPECT_EQ(x.row(0, 3), QStringList({"BA1", "A", "R2", "Binu", "12.5", "-1"}));
  EXPECT_EQ(x.lastRow(0), 3);
  EXPECT_EQ(x.row(1, 2), QStringList({"BA2", "A", "R3", "Chitra", "9"}));
  EXPECT_EQ(x.row(2, 2), QStringList({"BA3", "A", "R4", "Dev", "0"}));
  const QString ba1 = x.part("xl/worksheets/sheet1.xml");
  EXPECT_TRUE(ba1.contains("orientation=\"landscape\"")) << ba1.toStdString();
  EXPECT_TRUE(ba1.contains("scale=\"90\""));
  EXPECT_TRUE(ba1.contains("top=\"0.9\""));
  EXPECT_TRUE(ba1.contains("Test Institute&amp;\"Arial,Regular\"&amp;10\nMain Road&amp;\"Arial,Bold\"&amp;12\n"
                           "CIE List - I SEM, Arts One</oddHeader>"))
      << ba1.toStdString();
  // A null exam name gives empty text in the title line.
  EXPECT_TRUE(x.part("xl/worksheets/sheet3.xml").contains("CIE List - , Arts Three</oddHeader>"));
  EXPECT_TRUE(x.part("xl/workbook.xml").contains("BA1!$1:$1"));
}

TEST_F(IaListTest, AnExactDegreeGivesOneSheetAndNoMatchGivesNoWorkbook) {
  run("BA2", "A");
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  ASSERT_EQ(viewed(record_).size(), 1);
  EXPECT_EQ(test::XlsxFile(viewed(record_)[0]).sheetNames(), QStringList({"BA2", "Sheet1"}));
  for (const char* pattern : {"", "BA9"}) {
    Dialogs::reset();
    run(pattern, "A");
    EXPECT_EQ(messages(), QStringList{"No Data!!"}) << pattern;
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  }
  EXPECT_EQ(viewed(record_).size(), 1);
}

TEST_F(IaListTest, ADegreeWithoutIaSubjectsEndsTheRunAtItsEmptySheet) {
  db_->exec("update subject set fintass = null where fdegree = 'BA2'");
  run("BA%", "A");
  EXPECT_EQ(messages(), QStringList{"No Records found to import!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  // Degrees run in descending order: BA3 is complete, BA2 set up but empty,
  // BA1 never listed.
  ASSERT_EQ(viewed(record_).size(), 1);
  test::XlsxFile x(viewed(record_)[0]);
  EXPECT_EQ(x.sheetNames(), QStringList({"BA2", "BA3", "Sheet1"}));
  EXPECT_EQ(x.lastRow(0), 0);
  EXPECT_EQ(x.row(1, 2), QStringList({"BA3", "A", "R4", "Dev", "0"}));
}

TEST_F(IaListTest, ColumnsTheDatabaseCannotTakeStopTheRunWithTheError) {
  struct Case {
    const char* update;
    const char* ending;
  };
  const Case cases[] = {
      {"update subject set fsubshort = 'Eng_1 A' where fdegree = 'BA1' and fcsubcode = '20'", " 1060"},
      {"update subject set fsubshort = 'Eng.1' where fdegree = 'BA1' and fcsubcode = '20'", " 1166"},
      {"update subject set fsubshort = 'USN' where fdegree = 'BA1' and fcsubcode = '20'", " 1060"},
  };
  for (const Case& c : cases) {
    Dialogs::reset();
    db_->exec(c.update);
    run("BA1", "A");
    ASSERT_EQ(messages().size(), 1) << c.update;
    EXPECT_TRUE(messages()[0].endsWith(c.ending)) << messages()[0].toStdString();
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  }
  // The sheet made before the error is still shown.
  EXPECT_EQ(test::XlsxFile(viewed(record_).last()).sheetNames(), QStringList({"BA1", "Sheet1"}));
}

// Subject rows without a short name do not stop the list: a subject's
// unnamed twin row (another sub-subject row of the same code) is served by
// its named row's column; a subject with no short name at all takes its code
// (here all digits) as the column's name.
TEST_F(IaListTest, SubjectsWithoutAShortNameStillGetTheirColumn) {
  db_->exec("update subject set fsubshort = null where fdegree = 'BA1' and fcsubcode = '20';\n"
            "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fcsubcode, fsubshort, fintass) values"
            " ('BA1','A','S10','1','10',null,'T')");
  run("BA1", "A");
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  ASSERT_EQ(viewed(record_).size(), 1);
  test::XlsxFile x(viewed(record_)[0]);
  EXPECT_EQ(x.row(0, 1), QStringList({"Degree", "Exam", "USN", "StudName", "Eng_1A", "20"}));
  EXPECT_EQ(x.row(0, 3), QStringList({"BA1", "A", "R2", "Binu", "12.5", "-1"}));
}

}  // namespace
