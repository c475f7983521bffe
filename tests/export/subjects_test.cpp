// The subject phase: the staged line of each office row, the refresh that
// keeps the web's dates, the rows it adds, and the stop without a degree list.
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

#include "export/phases/subjects.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "support/master_data_office.h"

using namespace zemra;
using test::MasterDataTest;

namespace {

class SubjectPhaseTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    test::writeOfficeSubjects(
        officeDir(),
        {{"BA1", "A", "ENG1", "English", "Paper I", "1", "Theory", 80, "ENG", true, false, false, true,
          QDate(2015, 3, 15), "10:00", "Q101", "ENGL", false},
         // apostrophes: replaced in the subject name only; blank flags, number, date and time
         {"BA1", "A", "HIS1", "King's", "History", "2", "Lab's work", QVariant(), "HIS", QVariant(), false,
          false, QVariant(), QVariant(), "  ", "Q102", "HIST", QVariant()},
         // exam letter not in the box: neither staged nor updated
         {"BA1", "B", "ENG2", "English", "Paper II", "1", "Theory", 80, "ENG", true, false, false, true,
          QDate(2015, 4, 1), "14:00", "Q201", "ENGL", false}});
    // An existing row of ENG1/1 with another date and older names.
    db_->exec(
        "insert into subject (fdegree, fexamno, fsubcode, fssubcode, fsubname, fdoe, fsession) values "
        "('BA1', 'A', 'ENG1', '1', 'Old name', '2014-01-01', '09:00'), "
        "('BA1', 'B', 'ENG2', '1', 'Old name', null, null)");
  }
  std::vector<QStringList> subjects() const {
    return db_->rows(
        "select fdegree, fexamno, fsubcode, fsubname, fssubcode, fssubname, fsmaxmarks, fvalmax, fshortname, "
        "ftheory, fintass, fretain, fmandatory, fcsubcode, ifnull(fdoe, '-'), ifnull(fsession, '-'), "
        "fqpcode, fsubshort, fsuspend from subject order by fdegree, fexamno, fsubcode, fssubcode");
  }
};

TEST_F(SubjectPhaseTest, StagesEachRowAndRefreshesWithoutTouchingDates) {
  runPhase(exporting::exportSubjects, test::officeRunInputs(officeDir()), "'BA1'");
  EXPECT_EQ(test::stagingText("SUBJECTEXP.csv"),
            QString("BA1|A|ENG1|English Paper I|1|Theory|80|80|ENG|T|F|F|T|ENG11|2015-03-15|10:00|Q101|ENGL|F\r\n"
                    "BA1|A|HIS1|King`s History|2|Lab's work|||HIS||F|F||HIS12|||Q102|HIST|\r\n"));
  const std::vector<QStringList> expected = {
      // refreshed, but the date and time stay those of the web
      {"BA1", "A", "ENG1", "English Paper I", "1", "Theory", "80", "80", "ENG", "T", "F", "F", "T", "ENG11",
       "2014-01-01", "09:00", "Q101", "ENGL", "F"},
      // added with its (blank) date: the zero date, the blank number as 0
      {"BA1", "A", "HIS1", "King`s History", "2", "Lab's work", "0", "0", "HIS", "", "F", "F", "", "HIS12",
       "0000-00-00", "", "Q102", "HIST", ""},
      // exam B untouched
      {"BA1", "B", "ENG2", "Old name", "1", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>",
       "<null>", "<null>", "-", "-", "<null>", "<null>", "<null>"},
  };
  const auto first = subjects();
  EXPECT_EQ(first, expected);
  EXPECT_EQ(progress_.captions.value(progress_.captions.size() - 2),
            QString("Export Utility . . . Proceesing Subject File BA1 - A - HIS1"));
  EXPECT_EQ(progress_.captions.last(), QString("Exporting to Web subject"));

  runPhase(exporting::exportSubjects, test::officeRunInputs(officeDir()), "'BA1'");
  EXPECT_EQ(subjects(), first);
}

TEST_F(SubjectPhaseTest, NewRowGetsItsDateAndAltDegreeCarriesEveryRow) {
  auto in = test::officeRunInputs(officeDir());
  in.altDegree = "XYZ";
  runPhase(exporting::exportSubjects, in, "'XYZ'");
  // A blank date is staged empty and loaded as the zero date (read as text:
  // Qt turns the zero date into an empty value).
  EXPECT_EQ(db_->rows("select fsubcode, cast(fdoe as char), fsession from subject where fdegree = 'XYZ' "
                      "order by fsubcode"),
            (std::vector<QStringList>{{"ENG1", "2015-03-15", "10:00"}, {"HIS1", "0000-00-00", ""}}));
  EXPECT_EQ(db_->scalar("select fsubname from subject where fdegree = 'BA1' and fsubcode = 'ENG1'").toString(),
            QString("Old name"));
}

TEST_F(SubjectPhaseTest, WithoutADegreeListStopsBeforeChangingAnything) {
  const auto before = subjects();
  try {
    runPhase(exporting::exportSubjects, test::officeRunInputs(officeDir()), "");
    FAIL() << "the phase went on without a degree list";
  } catch (const shell::RunError& e) {
    EXPECT_TRUE(e.message().contains("degree list is empty")) << e.message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("SUBJECTEXP.csv")));
  EXPECT_EQ(subjects(), before);
}

}  // namespace
