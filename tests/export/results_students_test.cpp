// Students and colleges of the results export: the candidates inside the
// college and register-number ranges (with "RV Only", those with a revaluation
// row) reach `student`, new ones whole, existing ones with new names and
// college; the exam's colleges are added once and never changed.
#include <QFile>
#include <gtest/gtest.h>

#include "export/results/results_steps.h"
#include "shell/pipe_file.h"
#include "support/results_office.h"

using namespace zemra;
using exporting::results::exportResultColleges;
using exporting::results::exportResultStudents;

namespace {

class ResultStudentsTest : public test::ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    if (IsSkipped()) return;
    set_.rvdeg = {test::rvdegRow("BA1")};
    set_.rvstud = {
        {"10", "BA1", "A", "C01", "Ann O'Neil", "Fat'her", "Mo'ther", QDate(2024, 1, 25), QVariant()},
        {"150", "BA1", "A", "C02", "Bob", QVariant(), "", QDate(2024, 1, 25), QVariant()},
        {"3", "BA1", "A", "C01", "Cid", "", "", QDate(2024, 1, 25), QVariant()},
        {"20", "BSC1", "A", "C03", "Dee", "", "", QDate(2024, 1, 25), QVariant()},
        // blank register number: no line
        {"  ", "BA1", "A", "C01", "Nobody", "", "", QVariant(), QVariant()},
    };
    set_.rvcoll = {
        {"C01", "St. Mary's College", "O'Town"},
        {"C02", "Second College", "Town"},
        {"C02", "Second College Again", "Town"},  // same code twice: the load keeps the first
        {"C03", "   ", "No name"},                // a code without a name: caption, no line
        {"", "Codeless", ""},                     // no code: nothing
    };
    test::writeExamFileSet(officeDir(), set_);
    test::writeFolderTables(officeDir(), {.mresult = {{"BA1", "A", "150", "101", "RV"}, {"BA1", "A", "999", "101", "RV"}}});
    copyToDbfs(set_);
  }
  std::vector<QStringList> students() const {
    return db_->rows(
        "select fregno, ifnull(fdegree,'-'), ifnull(fexamno,'-'), ifnull(fcollcode,'-'), ifnull(fname,'-'), "
        "ifnull(ffatname,'-'), ifnull(fmotname,'-'), ifnull(fdeleted,'-') from student order by fregno");
  }
  QStringList regnos() const {
    QStringList out;
    for (const QStringList& r : students()) out << r[0];
    return out;
  }
  test::ExamFileSet set_;
};

TEST_F(ResultStudentsTest, NewStudentsWholeAndExistingOnesWithTheNamesAndCollegeOfTheFile) {
  db_->exec(
      "insert into student (fregno, fdegree, fexamno, fcollcode, fname, ffatname, fmotname, fdeleted) values "
      "('150', 'OLD', 'B', 'C09', 'Old', 'Old', 'Old', 'T')");
  auto in = inputs();
  in.altDegreeTyped = " ALT ";
  exportResultStudents(*examFor(in));

  // The fee step rewrote rvstud.csv; the student lines are checked on the web.
  const std::vector<QStringList> expected = {
      {"10", "ALT", "A", "C01", "Ann O`Neil", "Fat`her", "Mo`ther", "F"},
      {"150", "OLD", "B", "C02", "Bob", "", "", "T"},
      {"20", "ALT", "A", "C03", "Dee", "", "", "F"},
      {"3", "ALT", "A", "C01", "Cid", "", "", "F"},
  };
  EXPECT_EQ(students(), expected);
  EXPECT_TRUE(progress_.captions.contains("Exporting to Web A - student"));
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_name = 'tmpstudent'").toInt(), 0);
}

// Which candidates are taken, by ranges and "RV Only"; the ranges compare text.
TEST_F(ResultStudentsTest, RangesAndRvOnlyChooseTheCandidates) {
  struct Case {
    const char* name;
    QString collFrom, collTo, regFrom, regTo;
    bool rvOnly;
    QStringList taken;
  };
  const Case cases[] = {
      {"window defaults", "0", "ZZZZ", "0", "ZZZZZZZZ", false, {"10", "150", "20", "3"}},
      {"register numbers 10 to 20 as text", "0", "ZZZZ", "10", "20", false, {"10", "150", "20"}},
      {"one college", "C01", "C01", "0", "ZZZZZZZZ", false, {"10", "3"}},
      {"RV Only: those in MRESULT", "0", "ZZZZ", "0", "ZZZZZZZZ", true, {"150"}},
      {"RV Only outside the register range", "0", "ZZZZ", "2", "9", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("delete from student; delete from res_fee");
    QFile::remove(shell::stagingFilePath("rvstud.csv"));
    auto in = inputs();
    in.collegeFrom = c.collFrom;
    in.collegeTo = c.collTo;
    in.regFrom = c.regFrom;
    in.regTo = c.regTo;
    in.rvOnly = c.rvOnly;
    exportResultStudents(*examFor(in));
    EXPECT_EQ(regnos(), c.taken);
    // No candidate: no file and no fee rows either.
    EXPECT_EQ(QFile::exists(shell::stagingFilePath("rvstud.csv")), !c.taken.isEmpty());
    EXPECT_EQ(db_->scalar("select count(*) from res_fee").toInt(), c.taken.size());
  }
}

TEST_F(ResultStudentsTest, CollegesAreAddedOnceAndNeverChanged) {
  db_->exec("insert into college (fcollcode, fcollname, ftown, fdeleted) values ('C02', 'Web name', 'Web town', 'X')");
  exportResultColleges(*examFor(inputs()));
  EXPECT_EQ(test::stagingText("rescol.csv"),
            "C01|St. Mary`s College|O`Town|F\r\nC02|Second College|Town|F\r\nC02|Second College Again|Town|F\r\n");
  const std::vector<QStringList> expected = {
      {"C01", "St. Mary`s College", "O`Town", "F"},
      {"C02", "Web name", "Web town", "X"},
  };
  EXPECT_EQ(db_->rows("select fcollcode, fcollname, ftown, fdeleted from college order by fcollcode"), expected);
  // The last row with a code set the caption, though it wrote no line.
  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Processing rescollege...A - C03"));
  EXPECT_TRUE(progress_.captions.contains("Exporting to Web A - college"));

  // A second run adds nothing; the college range plays no part.
  auto in = inputs();
  in.collegeFrom = in.collegeTo = "C09";
  exportResultColleges(*examFor(in));
  EXPECT_EQ(db_->rows("select fcollcode, fcollname, ftown, fdeleted from college order by fcollcode"), expected);
}

}  // namespace
