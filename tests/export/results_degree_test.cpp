// Degree result rows of the results export: the staged line of each degree
// row of the exam letter, new degrees created with every value, existing ones
// refreshed, and the result date and order stamp given only once.
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include "export/results/results_steps.h"
#include "shell/pipe_file.h"
#include "support/results_office.h"

using namespace zemra;
using exporting::results::exportDegreeResults;

namespace {

class ResultDegreeTest : public test::ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    if (IsSkipped()) return;
    set_.rvdeg = {
        // a "'" stays as it is in this file
        {"BA1", "Bachelor of Arts", "A", "O'Level", "2024", "R", "NOV 2024", "CBCS", "Rem 1's", QVariant()},
        {"BSC1", "Bachelor of Science", "A", "FIRST", "2024", "R", "NOV 2024", "CBCS", "", "Rem 2"},
        // blank degree: no line, the caption stays, the bar still moves
        {"   ", "Nothing", "A", "X", "2024", "R", "NOV 2024", "", "", ""},
        // another exam letter: not read
        {"MA1", "Master of Arts", "B", "X", "2024", "R", "NOV 2024", "", "", ""},
    };
    test::writeExamFileSet(officeDir(), set_);
    test::writeFolderTables(officeDir(), {});
    copyToDbfs(set_);
  }
  std::vector<QStringList> degrees() const {
    return db_->rows(
        "select fdegree, fexamno, ifnull(fdescpn,'-'), ifnull(fexamname,'-'), ifnull(fresyear,'-'), "
        "ifnull(fresexamtype,'-'), ifnull(fresexamdate,'-'), ifnull(fresultscheme,'-'), ifnull(feligrem01,'-'), "
        "ifnull(feligrem02,'-'), ifnull(fresultdate,'-'), ifnull(fresultorder,'-'), ifnull(fdbtype,'-') "
        "from degree order by fdegree, fexamno");
  }
  test::ExamFileSet set_;
};

TEST_F(ResultDegreeTest, NewAndExistingDegreesTakeTheResultValuesAndTheDateOnlyOnce) {
  db_->exec(
      "insert into degree (fdegree, fexamno, fdescpn, fexamname, fresultscheme, fresultdate, fresultorder, fdbtype) "
      "values ('BA1', 'A', 'Web name', 'Web exam', 'OLD', '2023-05-01', '202305011200', 'X'),"
      "       ('BSC1', 'A', 'Web science', 'Web exam', 'OLD', '', NULL, NULL)");
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  const QDateTime before = QDateTime::currentDateTime();
  exportDegreeResults(*examFor(inputs()));

  const QStringList lines = test::stagingLines("resdeg.csv");
  ASSERT_EQ(lines.size(), 2);
  const QStringList ba = lines[0].split('|');
  ASSERT_EQ(ba.size(), 12);
  EXPECT_EQ(ba.mid(0, 8), (QStringList{"BA1", "Bachelor of Arts", "A", "O'Level", "2024", "R", "NOV 2024", "CBCS"}));
  EXPECT_EQ(ba.mid(9), (QStringList{today, "Rem 1's", ""}));
  // The order stamp: the clock's date and time to the minute, twelve digits.
  EXPECT_EQ(ba[8].size(), 12);
  EXPECT_GE(ba[8], before.toString("yyyyMMddhhmm"));
  EXPECT_LE(ba[8], QDateTime::currentDateTime().toString("yyyyMMddhhmm"));
  EXPECT_EQ(lines[1].split('|').mid(0, 8),
            (QStringList{"BSC1", "Bachelor of Science", "A", "FIRST", "2024", "R", "NOV 2024", "CBCS"}));
  // The bytes of a line: CR LF at its end.
  EXPECT_TRUE(test::stagingText("resdeg.csv").endsWith("|Rem 2\r\n"));

  const auto rows = degrees();
  ASSERT_EQ(rows.size(), 2u);
  // BA1 already had a result date: names, date and stamp kept, the rest refreshed.
  EXPECT_EQ(rows[0], (QStringList{"BA1", "A", "Web name", "Web exam", "2024", "R", "NOV 2024", "CBCS", "Rem 1's", "",
                                  "2023-05-01", "202305011200", "D"}));
  // BSC1 had an empty result date: it takes the date and stamp of its line.
  EXPECT_EQ(rows[1].mid(0, 10), (QStringList{"BSC1", "A", "Web science", "Web exam", "2024", "R", "NOV 2024",
                                             "CBCS", "", "Rem 2"}));
  EXPECT_EQ(rows[1][10], today);
  EXPECT_EQ(rows[1][11], lines[1].split('|')[8]);
  EXPECT_EQ(rows[1][12], "D");

  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Processing resdegree...A - BSC1, A, 2024, R"));
  EXPECT_TRUE(progress_.captions.contains("Exporting to Web A - tmpresdegree"));
  EXPECT_EQ(progress_.percent(), 100);
  // The work table does not outlive the step.
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_name = 'tmpresdegree'").toInt(), 0);
}

TEST_F(ResultDegreeTest, ANewDegreeIsCreatedWithEveryValueAndASecondRunKeepsItsDate) {
  exportDegreeResults(*examFor(inputs()));
  auto rows = degrees();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].mid(0, 10), (QStringList{"BA1", "A", "Bachelor of Arts", "O'Level", "2024", "R", "NOV 2024",
                                             "CBCS", "Rem 1's", ""}));
  EXPECT_EQ(rows[0][12], "D");
  db_->exec("update degree set fresultdate = '2020-01-01', fresultorder = '202001010900'");

  // A second run with changed remarks: the remarks follow the file, the date stays.
  set_.rvdeg[0][8] = "New remark";
  test::writeExamFileSet(officeDir(), set_);
  copyToDbfs(set_);
  exportDegreeResults(*examFor(inputs()));
  rows = degrees();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][8], "New remark");
  EXPECT_EQ(rows[0][10], "2020-01-01");
  EXPECT_EQ(rows[0][11], "202001010900");
}

// The degree code of the lines by the Alt Degree box.
TEST_F(ResultDegreeTest, AltDegreeBoxReplacesTheDegreeCodeOfEveryLine) {
  struct Case {
    const char* name;
    QString box;
    QStringList codes;  // first field of each line
    QStringList web;    // degree rows created
  };
  const Case cases[] = {
      {"empty box", "", {"BA1", "BSC1"}, {"BA1", "BSC1"}},
      {"spaces only count as empty", "   ", {"BA1", "BSC1"}, {"BA1", "BSC1"}},
      {"code with spaces, trimmed; one row from the first line", "  ALT1 ", {"ALT1", "ALT1"}, {"ALT1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("delete from degree");
    auto in = inputs();
    in.altDegreeTyped = c.box;
    exportDegreeResults(*examFor(in));
    QStringList codes;
    for (const QString& l : test::stagingLines("resdeg.csv")) codes << l.section('|', 0, 0);
    EXPECT_EQ(codes, c.codes);
    QStringList web;
    for (const QStringList& r : degrees()) web << r[0];
    EXPECT_EQ(web, c.web);
    // The caption names the row's own code (the last row with a code, once the rows are done).
    EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Processing resdegree...A - BSC1, A, 2024, R"));
  }
  // The first line of the exam made the ALT1 row.
  EXPECT_EQ(degrees()[0][2], "Bachelor of Arts");
}

TEST_F(ResultDegreeTest, AnExamLetterWithoutDegreeRowsSendsNothing) {
  QFile::remove(shell::stagingFilePath("resdeg.csv"));
  auto exam = examFor(inputs());
  exam->examLetter = "C";
  exportDegreeResults(*exam);
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("resdeg.csv")));
  EXPECT_EQ(db_->scalar("select count(*) from degree").toInt(), 0);
}

}  // namespace
