// The student phase: the staged line of each office student, the refresh of
// the students of the run's degrees and register range, the students it adds,
// and with "&Update Photo" the admission serials from studimp and the links to
// the portal admissions, each written only into an empty target.
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

#include "export/phases/students.h"
#include "export/phases/students_serials.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "support/master_data_office.h"

using namespace zemra;
using test::MasterDataTest;

namespace {

class StudentPhaseTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    // Ordered by degree, college and register number in the file.
    test::writeOfficeStudents(
        officeDir(),
        {{"R01", "S01", "BA1", "A", "C001", "D'Souza Ann", "Peter D'Souza", "Mary O'Neil", "O'BC", "F",
          QDate(2001, 2, 3), false},
         // on the web already: refreshed
         {"R02", "S02", "BA1", "A", "C002", "New Name", "New Father", "New Mother", "SC", "M", QVariant(), true},
         // no register number: left out, counted
         {QVariant(), "S99", "BA1", "A", "C001", "Nobody", "", "", "", "M", QVariant(), false},
         // on the web under another degree: neither refreshed nor duplicated
         {"R03", "S03", "BA1", "B", "C001", "Moved", "", "", "", "M", QDate(2000, 1, 1), false},
         // twice in the selection: the first line in the file's order wins
         {"R04", "S04", "BSC1", "A", "C001", "First Copy", "", "", "", "F", QDate(2002, 5, 6), false},
         // (an apostrophe in the sex, staged as a backquote in fsex and fgender)
         {"R04", "S05", "BSC1", "A", "C002", "Second Copy", "", "", "", "'", QDate(2002, 5, 6), false}});
    test::writeOfficeStudimp(officeDir(), {{"R01", 7}, {"r02", 12345}, {"R04", 3}, {"R04", 9}});
    db_->exec(
        "insert into student (fregno, fdegree, fexamno, fcollcode, fname, fstudid, fslno, fphotopath, "
        "fexamappblk, fmp, fappno, fdeleted) values "
        "('R02', 'BA1', 'C', 'C009', 'Old Name', 'OLD', null, null, 'T', 'T', 'APP2', 'F'), "
        "('R03', 'MA1', 'A', 'C009', 'Stays', 'OLD3', null, null, null, null, null, 'F')");
  }
  std::vector<QStringList> students() const {
    return db_->rows(
        "select fregno, fstudid, fdegree, fexamno, fcollcode, fname, ffatname, fmotname, fcaste, fsex, "
        "fgender, ifnull(cast(fdob as char), '-'), ifnull(fslno, '-'), fdeleted, ifnull(fphotopath, '-'), "
        "ifnull(fexamappblk, '-'), ifnull(fmp, '-'), ifnull(fappno, '-') from student order by fregno");
  }
};

TEST_F(StudentPhaseTest, StagesRefreshesAndAddsStudentsOnceWithoutPhotoLinks) {
  runPhase(exporting::exportStudents, test::officeRunInputs(officeDir()), "'BA1', 'BSC1'");

  EXPECT_EQ(test::stagingLines("STUDENTEXP.csv"),
            (QStringList{
                "R01|S01|BA1|A|C001|D`Souza Ann|Peter D`Souza|Mary O`Neil|O`BC|F|F|2001-02-03||F",
                "R03|S03|BA1|B|C001|Moved||||M|M|2000-01-01||F",
                "R02|S02|BA1|A|C002|New Name|New Father|New Mother|SC|M|M|||T",
                "R04|S04|BSC1|A|C001|First Copy||||F|F|2002-05-06||F",
                "R04|S05|BSC1|A|C002|Second Copy||||`|`|2002-05-06||F",
            }));
  const std::vector<QStringList> expected = {
      {"R01", "S01", "BA1", "A", "C001", "D`Souza Ann", "Peter D`Souza", "Mary O`Neil", "O`BC", "F", "F",
       "2001-02-03", "", "F", "-", "-", "-", "-"},
      // personal data, college, identifier and flag refreshed; exam letter,
      // serial, photo, blocks and admission columns kept; the blank date is the zero date
      {"R02", "S02", "BA1", "C", "C002", "New Name", "New Father", "New Mother", "SC", "M", "M",
       "0000-00-00", "-", "T", "-", "T", "T", "APP2"},
      {"R03", "OLD3", "MA1", "A", "C009", "Stays", "<null>", "<null>", "<null>", "<null>", "<null>", "-", "-",
       "F", "-", "-", "-", "-"},
      {"R04", "S04", "BSC1", "A", "C001", "First Copy", "", "", "", "F", "F", "2002-05-06", "", "F", "-", "-",
       "-", "-"},
  };
  const auto first = students();
  EXPECT_EQ(first, expected);
  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Processing Student...C002, R04"));
  EXPECT_EQ(progress_.captions.last(), QString("Exporting to Web student"));
  EXPECT_EQ(progress_.percent(), 100);

  runPhase(exporting::exportStudents, test::officeRunInputs(officeDir()), "'BA1', 'BSC1'");
  EXPECT_EQ(students(), first);
}

TEST_F(StudentPhaseTest, RefreshIsLimitedToTheDegreeListAndRegisterRange) {
  struct Case {
    const char* name;
    QString degreeList, regFrom, regTo;
    QString r02Name;  // the web name of R02 afterwards
  };
  const Case cases[] = {
      {"in list and range", "'BA1'", "R01", "R02", "New Name"},
      {"degree not listed", "'BSC1'", "0", "ZZZZZZZZ", "Old Name"},
      {"outside the range", "'BA1'", "R03", "R09", "Old Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("update student set fname = 'Old Name' where fregno = 'R02'");
    auto in = test::officeRunInputs(officeDir());
    in.regFrom = c.regFrom;
    in.regTo = c.regTo;
    runPhase(exporting::exportStudents, in, c.degreeList);
    EXPECT_EQ(db_->scalar("select fname from student where fregno = 'R02'").toString(), c.r02Name);
  }
}

TEST_F(StudentPhaseTest, AltDegreeCarriesEveryLine) {
  auto in = test::officeRunInputs(officeDir());
  in.altDegree = "XYZ";
  runPhase(exporting::exportStudents, in, "'XYZ'");
  for (const QString& line : test::stagingLines("STUDENTEXP.csv"))
    EXPECT_EQ(line.section('|', 2, 2), QString("XYZ")) << line.toStdString();
  EXPECT_EQ(db_->rows("select fregno, fdegree from student where fregno in ('R01', 'R04') order by fregno"),
            (std::vector<QStringList>{{"R01", "XYZ"}, {"R04", "XYZ"}}));
  // R02 is on the web under BA1, not XYZ: kept as it was.
  EXPECT_EQ(db_->scalar("select fname from student where fregno = 'R02'").toString(), QString("Old Name"));
}

TEST_F(StudentPhaseTest, UpdatePhotoLinksAdmissionsSerialsAndPhotosOnlyWhereEmpty) {
  db_->exec(
      "insert into studadm (fdegree, fcollcode, fslno, fxregno, fphotopath) values "
      // R01's admission: gets the register number; its photo reaches the student
      "('BA1', 'C001', '0007', null, 'adm/bsc/7.jpg'), "
      // R02's admission has its register number already: kept, no photo link
      "('BA1', 'C002', '12345', 'X99', 'adm/12345.jpg'), "
      // R04's admission without a photo
      "('BSC1', 'C001', '0003', '', null), "
      // same serial in another college: not R01's
      "('BA1', 'C002', '0007', null, 'adm/other.jpg')");
  auto in = test::officeRunInputs(officeDir());
  in.updatePhoto = true;
  exporting::AppExportContext ctx(in, "999", progress_);
  ctx.degreeList = "'BA1', 'BSC1'";
  exporting::exportStudents(ctx);

  // The serials, formatted "0000" (a longer one keeps its digits); the first
  // studimp record of a register number wins, letter case aside.
  QStringList serials;
  for (const QString& line : test::stagingLines("STUDENTEXP.csv")) serials << line.section('|', 12, 12);
  EXPECT_EQ(serials, (QStringList{"0007", "", "12345", "0003", "0003"}));
  // studimp is read once for the whole table, not per student.
  EXPECT_EQ(ctx.lastOfficeStatement(), QString("SELECT FREGNO, FSLNO FROM STUDIMP"));

  const auto links = [this] {
    return db_->rows(
        "select fregno, ifnull(fslno, '-'), ifnull(fphotopath, '-') from student order by fregno");
  };
  const std::vector<QStringList> expectedStudents = {
      {"R01", "0007", "adm/bsc/7.jpg"},
      {"R02", "12345", "-"},  // serial set while empty; its admission names another register number
      {"R03", "-", "-"},
      {"R04", "0003", "-"},
  };
  EXPECT_EQ(links(), expectedStudents);
  const auto admissions = [this] {
    return db_->rows(
        "select fdegree, fcollcode, fslno, ifnull(fxregno, '-') from studadm order by fdegree, fcollcode, fslno");
  };
  const std::vector<QStringList> expectedAdmissions = {
      {"BA1", "C001", "0007", "R01"},
      {"BA1", "C002", "0007", "-"},
      {"BA1", "C002", "12345", "X99"},
      {"BSC1", "C001", "0003", "R04"},
  };
  EXPECT_EQ(admissions(), expectedAdmissions);

  // Values once set stay: a second run with other serials changes nothing.
  test::writeOfficeStudimp(officeDir(), {{"R01", 8}, {"R02", 1}, {"R04", 4}});
  db_->exec("update studadm set fphotopath = 'adm/new.jpg' where fslno = '0007' and fcollcode = 'C001'");
  runPhase(exporting::exportStudents, in, "'BA1', 'BSC1'");
  EXPECT_EQ(links(), expectedStudents);
  EXPECT_EQ(admissions(), expectedAdmissions);
}

TEST_F(StudentPhaseTest, UpdatePhotoGivesPhotosToEveryStudentOfTheListedDegrees) {
  // R05 and R06 are not in the office selection; their admissions name them.
  db_->exec(
      "insert into student (fregno, fdegree, fcollcode, fslno, fphotopath) values "
      "('R05', 'BA1', 'C001', '0042', null), ('R06', 'MA1', 'C001', '0043', null);"
      "insert into studadm (fdegree, fcollcode, fslno, fxregno, fphotopath) values "
      "('BA1', 'C001', '0042', 'R05', 'adm/42.jpg'), ('MA1', 'C001', '0043', 'R06', 'adm/43.jpg')");
  auto in = test::officeRunInputs(officeDir());
  in.updatePhoto = true;
  runPhase(exporting::exportStudents, in, "'BA1', 'BSC1'");
  EXPECT_EQ(db_->rows("select fregno, ifnull(fphotopath, '-') from student where fregno in ('R05', 'R06') "
                      "order by fregno"),
            (std::vector<QStringList>{{"R05", "adm/42.jpg"}, {"R06", "-"}}));
}

TEST_F(StudentPhaseTest, UpdatePhotoWithoutStudimpFailsBeforeAnythingIsWritten) {
  QFile::remove(officeDir() + "/STUDIMP.DBF");
  auto in = test::officeRunInputs(officeDir());
  in.updatePhoto = true;
  const auto before = students();
  EXPECT_ANY_THROW(runPhase(exporting::exportStudents, in, "'BA1', 'BSC1'"));
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("STUDENTEXP.csv")));
  EXPECT_EQ(students(), before);
}

TEST_F(StudentPhaseTest, WithoutADegreeListStopsBeforeChangingAnything) {
  const auto before = students();
  try {
    runPhase(exporting::exportStudents, test::officeRunInputs(officeDir()), "");
    FAIL() << "the phase went on without a degree list";
  } catch (const shell::RunError& e) {
    EXPECT_TRUE(e.message().contains("degree list is empty")) << e.message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("STUDENTEXP.csv")));
  EXPECT_EQ(students(), before);
}

TEST_F(StudentPhaseTest, NoStudentInTheRangesWritesAndLoadsNothing) {
  auto in = test::officeRunInputs(officeDir());
  in.regFrom = "X";
  in.regTo = "XZ";
  const auto before = students();
  runPhase(exporting::exportStudents, in, "'BA1'");
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("STUDENTEXP.csv")));
  EXPECT_EQ(students(), before);
}

TEST(StudimpSerialFormat, NumbersGetFourDigitsOtherTextsStayAsTheyAre) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"7", "0007"}, {"0007", "0007"}, {"123", "0123"}, {"12345", "12345"}, {"0012345", "12345"},
      {"12.6", "0013"}, {"A7", "A7"}, {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exporting::formatSerial(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

}  // namespace
