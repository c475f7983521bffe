// The degree phase: its staging file, the update of the run's exam letters,
// the rows it adds, the "D" marks, the degree list it hands on, and a second
// run that changes nothing.
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

#include "export/phases/degrees.h"
#include "shell/pipe_file.h"
#include "support/master_data_office.h"

using namespace zemra;
using test::MasterDataTest;

namespace {

class DegreePhaseTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    test::writeOfficeDegrees(officeDir(),
                             {{"BA1", "Bachelor of Arts", "A", "First Year", 5, "ART", 2024, "R", QDate(2024, 3, 15)},
                              {"BA1", "Bachelor of Arts", "B", "Second Year", 6, "ART", 2024, "R", QVariant()},
                              {"BSC1", "Bachelor's Science", "A", "First", QVariant(), "SCI", 2024, "S", QVariant()}});
    db_->exec(
        "insert into degree (fdegree, fexamno, fdescpn, fexamname, ftotsub, fdbtype) values "
        "('BA1', 'A', 'Old', 'Old exam', 1, null), ('BA1', 'B', 'Old', 'Old exam', 1, null), "
        "('MA1', 'A', 'Other', 'Other', 2, null)");
  }
  std::vector<QStringList> degrees() const {
    return db_->rows(
        "select fdegree, fexamno, fdescpn, fexamname, ftotsub, ffaculty, fadyear, fadexamtyp, fmeyear, "
        "fmeexamtyp, fexamdate, ifnull(fdbtype, '-') from degree order by fdegree, fexamno");
  }
};

TEST_F(DegreePhaseTest, UpdatesTheRunsExamLettersAddsNewRowsAndListsTheDegrees) {
  const QString list = runPhase(exporting::exportDegrees, test::officeRunInputs(officeDir()));
  EXPECT_EQ(list, QString("'BA1', 'BSC1'"));
  // Apostrophes stay in this file; blank numbers and dates give empty fields.
  EXPECT_EQ(test::stagingText("DEGREEEXP.csv"),
            QString("BA1|Bachelor of Arts|A|First Year|5|ART|2024|R|2024|R|2024-03-15\r\n"
                    "BA1|Bachelor of Arts|B|Second Year|6|ART|2024|R|2024|R|\r\n"
                    "BSC1|Bachelor's Science|A|First||SCI|2024|S|2024|S|\r\n"));
  const std::vector<QStringList> expected = {
      // exam A is in the box: refreshed
      {"BA1", "A", "Bachelor of Arts", "First Year", "5", "ART", "2024", "R", "2024", "R", "2024-03-15", "D"},
      // exam B is not: kept, but marked with its degree
      {"BA1", "B", "Old", "Old exam", "1", "", "", "", "", "", "", "D"},
      // not in the list: untouched
      {"MA1", "A", "Other", "Other", "2", "", "", "", "", "", "", "-"},
      // new: added with every column, the blank number as 0
      {"BSC1", "A", "Bachelor's Science", "First", "0", "SCI", "2024", "S", "2024", "S", "", "D"},
  };
  auto normal = [](std::vector<QStringList> rows) {
    for (QStringList& r : rows)
      for (QString& v : r)
        if (v == "<null>") v = "";
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  const auto first = normal(degrees());
  EXPECT_EQ(first, normal(expected));
  EXPECT_EQ(progress_.captions.value(progress_.captions.size() - 2),
            QString("Export Utility . . . Proceesing Degree File BSC1 - A"));
  EXPECT_EQ(progress_.captions.last(), QString("Exporting to Web degree"));
  EXPECT_TRUE(progress_.visible());
  EXPECT_EQ(progress_.percent(), 100);

  // A second run adds nothing and changes nothing.
  EXPECT_EQ(runPhase(exporting::exportDegrees, test::officeRunInputs(officeDir())), list);
  EXPECT_EQ(normal(degrees()), first);
}

TEST_F(DegreePhaseTest, NewRowOfALetterOutsideTheExamBoxIsAddedWhole) {
  // The web holds BA1/A only: BA1/B is new although B is not in the Exam box.
  db_->exec("delete from degree where fdegree = 'BA1' and fexamno = 'B'");
  runPhase(exporting::exportDegrees, test::officeRunInputs(officeDir()));
  EXPECT_EQ(db_->rows("select fdegree, fexamno, fdescpn, fexamname, ftotsub, ffaculty, fadyear, fadexamtyp, "
                      "fmeyear, fmeexamtyp, fexamdate, fdbtype from degree where fdegree = 'BA1' order by fexamno"),
            (std::vector<QStringList>{
                {"BA1", "A", "Bachelor of Arts", "First Year", "5", "ART", "2024", "R", "2024", "R", "2024-03-15", "D"},
                {"BA1", "B", "Bachelor of Arts", "Second Year", "6", "ART", "2024", "R", "2024", "R", "", "D"}}));
}

TEST_F(DegreePhaseTest, AltDegreeReplacesEveryCodeAndIsTheWholeList) {
  auto in = test::officeRunInputs(officeDir());
  in.altDegree = "XYZ";
  EXPECT_EQ(runPhase(exporting::exportDegrees, in), QString("'XYZ'"));
  const QString staged = test::stagingText("DEGREEEXP.csv");
  EXPECT_EQ(staged.count("\r\nXYZ|") + (staged.startsWith("XYZ|") ? 1 : 0), 3);
  // XYZ/A is staged twice (from BA1 and BSC1): the first line wins.
  EXPECT_EQ(db_->rows("select fdegree, fexamno, fdescpn, fdbtype from degree where fdegree = 'XYZ' "
                      "order by fexamno"),
            (std::vector<QStringList>{{"XYZ", "A", "Bachelor of Arts", "D"}, {"XYZ", "B", "Bachelor of Arts", "D"}}));
  // The office codes' rows are left alone; the captions still name them.
  EXPECT_EQ(db_->scalar("select count(*) from degree where fdegree = 'BA1' and fdbtype is null").toInt(), 2);
  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Proceesing Degree File BSC1 - A"));
}

TEST_F(DegreePhaseTest, NoDegreeInTheRangeChangesNothingAndKeepsTheOldFile) {
  QFile old(shell::stagingFilePath("DEGREEEXP.csv"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("earlier run\r\n");
  old.close();
  const auto before = degrees();
  auto in = test::officeRunInputs(officeDir());
  in.degreeFrom = "X";
  in.degreeTo = "XZ";
  EXPECT_EQ(runPhase(exporting::exportDegrees, in), QString());
  EXPECT_EQ(test::stagingText("DEGREEEXP.csv"), QString("earlier run\r\n"));
  EXPECT_EQ(degrees(), before);
}

TEST_F(DegreePhaseTest, DegreeRangeIsTakenAsTypedInUpperCase) {
  auto in = test::officeRunInputs(officeDir());
  in.degreeFrom = "ba1";  // the office statement is upper-cased, values included
  in.degreeTo = "ba1";
  EXPECT_EQ(runPhase(exporting::exportDegrees, in), QString("'BA1'"));
  EXPECT_EQ(db_->scalar("select count(*) from degree where fdegree = 'BSC1'").toInt(), 0);
}

}  // namespace
