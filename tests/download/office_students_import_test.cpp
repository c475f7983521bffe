// The first-semester import run: which web students it takes, the rows it adds
// to the office student master, result, options and identifier tables, what a
// repeated or partial run adds, the checks that stop it before anything is
// written, and errors that end it with the rows written so far kept.
#include <QDate>
#include <gtest/gtest.h>

#include "download/office_students_import.h"
#include "download/office_students_values.h"
#include "office_students_fixture.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;
using download::OfficeStudentEnd;
using download::OfficeStudentImport;
using download::OfficeStudentInputs;

namespace {

class RecordingProgress : public download::OfficeStudentProgress {
 public:
  void setBusy(bool busy) override { depth += busy ? 1 : -1; }
  void setStatus(const QString& text) override { statuses << text; }
  int depth = 0;
  QStringList statuses;
};

QString successText(int students, int results, int options) {
  return QString("Import Successful\r\n\r\nStudent Data : %1\r\n\r\nResult Data : %2\r\n\r\nOptions Data : %3")
      .arg(students)
      .arg(results)
      .arg(options);
}

class OfficeStudentsImportTest : public test::OfficeStudentsFixture {
 protected:
  OfficeStudentInputs inputs() const {
    OfficeStudentInputs in;
    in.downloadPath = office_.path();
    in.degree = "BCA";
    in.exam = "A";
    in.collegeFrom = "0";
    in.collegeTo = "ZZZZ";
    in.regFrom = "0";
    in.regTo = "ZZZZZZZZ";
    in.academicYear = "2023";
    return in;
  }
  OfficeStudentEnd run(const OfficeStudentInputs& in) {
    Dialogs::reset();
    progress_ = {};
    OfficeStudentImport imp(in, progress_);
    const OfficeStudentEnd end = imp.run();
    focus_ = imp.focusBox();
    EXPECT_EQ(progress_.depth, 0) << "the hourglass stays after the run";
    return end;
  }
  QStringList students() const {
    return officeRows(office_.path(), "select * from student order by fregno");
  }
  QStringList results() const { return officeRows(office_.path(), "select * from resulta order by fregno"); }
  QStringList options() const {
    return officeRows(office_.path(), "select * from options order by fregno, fsubcode");
  }
  QStringList studids() const { return officeRows(ids_.path(), "select * from studid order by fregno"); }

  RecordingProgress progress_;
  int focus_ = -1;
};

TEST_F(OfficeStudentsImportTest, NewStudentsGetTheirRowsInAllFourTables) {
  addStudent("r1002", "c02");
  addStudent("r1001", "c01");
  db_->exec("update student set fcurradd2 = 'o''neil''s corner, near the old market road',"
            " fpermadd4 = 'abcdefghijklmnopqrstuvwxyz0123456789', fname = 'a very long name that stays whole as typed'"
            " where fregno = 'r1001'");
  addSubject("r1001", "A", "a101");
  addSubject("r1001", "A", "a102");
  addSubject("r1001", "B", "b201");  // another exam letter: not written
  addSubject("r1002", "A", "a101");

  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Imported);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, successText(4, 2, 3));
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Information);
  EXPECT_EQ(focus_, 5);

  // Values upper-cased; the addresses with backquotes and cut to 30, other
  // texts whole; the caste twice; the date of birth as a date.
  EXPECT_EQ(students(),
            (QStringList{"R1001|IDR1001|A VERY LONG NAME THAT STAYS WHOLE AS TYPED|FATHER|2005-06-01|M|OBC|OBC|INDIAN|C01|BCA|"
                         "A|HOUSE 1|O`NEIL`S CORNER, NEAR THE OLD|||PERM 1|||ABCDEFGHIJKLMNOPQRSTUVWXYZ0123|MOTHER",
                         "R1002|IDR1002|NAME R1002|FATHER|2005-06-01|M|OBC|OBC|INDIAN|C02|BCA|A|HOUSE 1||||PERM 1||||MOTHER"}));
  // First examination 2023 type 1, six terms: the last is 2026 type 1.
  EXPECT_EQ(results(), (QStringList{"BCA|A|R1001|C01|True|10101010|False||False|2023|1|2026|1",
                                    "BCA|A|R1002|C02|True|10101010|False||False|2023|1|2026|1"}));
  EXPECT_EQ(options(), (QStringList{"BCA|A|R1001|A101|False||False||False||0|0|0|0|0|False",
                                    "BCA|A|R1001|A102|False||False||False||0|0|0|0|0|False",
                                    "BCA|A|R1002|A101|False||False||False||0|0|0|0|0|False"}));
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  EXPECT_EQ(studids(), (QStringList{"IDR1001|BCA|BCA|R1001|" + today, "IDR1002|BCA|BCA|R1002|" + today}));

  // The status panel names each student with the counts before it.
  EXPECT_EQ(progress_.statuses,
            (QStringList{"Updating Student Details ...r1001, 0, 0, 0", "Updating Student Details ...r1002, 2, 1, 2"}));

  // A second run finds everything present: nothing added, nothing changed.
  const QStringList before = students() + results() + options() + studids();
  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Imported);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{successText(0, 0, 0)});
  EXPECT_EQ(students() + results() + options() + studids(), before);
}

TEST_F(OfficeStudentsImportTest, PartlyPresentStudentGetsOnlyTheMissingRows) {
  addStudent("r1001", "c01");
  addSubject("r1001", "A", "a101");
  addSubject("r1001", "A", "a102");
  // The office already holds the student (under other values) and one subject.
  test::writeDbf(office_.path(), "OPTIONS.DBF",
                 {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12}, {"FSUBCODE", 'C', 8},
                  {"FPASS", 'L', 1}, {"FPASSMTH", 'C', 6}, {"FPASSTH", 'L', 1}, {"FPASSTHMTH", 'C', 6},
                  {"FPASSPR", 'L', 1}, {"FPASSPRMTH", 'C', 6}, {"FMARKS", 'N', 5}, {"FTHMARKS", 'N', 5},
                  {"FPRMARKS", 'N', 5}, {"FGRACE2", 'N', 3}, {"FPERCENT", 'N', 6, 2}, {"FDELETED", 'L', 1}},
                 {{"BCA", "A", "R1001", "A101", true, "NOV24", false, QVariant(), false, QVariant(), 55, 40, 15, 0,
                   55.0, false}});
  dbase::Folder f;
  QString error;
  ASSERT_TRUE(f.open(office_.path(), &error));
  f.exec("insert into student (fregno, fname, fcollcode) values ('R1001', 'OLD NAME', 'C09')");

  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Imported);
  // studid and the result row are new (1 + 1), the student row is not.
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{successText(1, 1, 1)});
  ASSERT_EQ(students().size(), 1);
  EXPECT_TRUE(students()[0].startsWith("R1001||OLD NAME|")) << students()[0].toStdString();
  EXPECT_EQ(studids().size(), 1);
  EXPECT_EQ(results().size(), 1);
  EXPECT_EQ(options(), (QStringList{"BCA|A|R1001|A101|True|NOV24|False||False||55|40|15|0|55|False",
                                    "BCA|A|R1001|A102|False||False||False||0|0|0|0|0|False"}));
}

TEST_F(OfficeStudentsImportTest, OnlyAdmittedStudentsOfTheRangesWithIdentifiersAreTaken) {
  addStudent("r1001", "c01");
  addStudent("r1002", "c02");
  addStudent("r1003", "c03");
  addStudent("r1004", "c02");
  addStudent("r1005", "c02");
  addStudent("r1006", "c02");
  addStudent("r1007", "c02");
  addStudent("r1008", "c02", "bsc");
  db_->exec("update student set fdeleted = 'T' where fregno = 'r1004'");
  db_->exec("update student set fappno = '' where fregno = 'r1005'");
  db_->exec("update student set fstudid = null where fregno = 'r1006'");
  db_->exec("update studadm set fdegree = 'bsc' where faregno = 'r1007'");  // admitted to another degree
  // A student without an admission row, and one whose admission carries no number.
  db_->exec("insert into student (fregno, fdegree, fexamno, fcollcode, fstudid, fappno) "
            "values ('r1009', 'bca', 'A', 'c02', 'ID9', 'APP9')");

  OfficeStudentInputs in = inputs();
  in.collegeFrom = "C02";
  in.collegeTo = "C03";
  in.regFrom = "R1002";
  in.regTo = "R1009";
  EXPECT_EQ(run(in), OfficeStudentEnd::Imported);
  EXPECT_EQ(officeRows(office_.path(), "select fregno from student order by fregno"), (QStringList{"R1002", "R1003"}));

  // "%" takes every degree; the year and terms come from the first degree row
  // and serve every student of the run.
  in.degree = "%";
  EXPECT_EQ(run(in), OfficeStudentEnd::Imported);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{successText(2, 1, 0)});
  EXPECT_EQ(officeRows(office_.path(), "select fregno, fyear, fexamtype, flyear, flexamtype from resulta order by fregno"),
            (QStringList{"R1002|2023|1|2026|1", "R1003|2023|1|2026|1", "R1008|2023|1|2026|1"}));
}

TEST_F(OfficeStudentsImportTest, ExamBoxNamesTheTablesAndSubjectsNotTheStudents) {
  addStudent("r2001", "c01", "bca", "B");  // its own exam letter is B
  addSubject("r2001", "A", "a101");
  addSubject("r2001", "B", "b201");
  addStudent("r2002", "c01");
  // Two admission rows with the same number: the student comes twice.
  db_->exec("insert into studadm (fdegree, fcollcode, fslno, faregno) values ('bca', 'c01', '2', 'r2002')");

  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Imported);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{successText(4, 2, 1)});
  EXPECT_EQ(officeRows(office_.path(), "select fregno, fexamno from resulta order by fregno"),
            (QStringList{"R2001|B", "R2002|A"}));
  EXPECT_EQ(officeRows(office_.path(), "select fregno, fexamno, fsubcode from options"),
            (QStringList{"R2001|B|A101"}));
}

TEST_F(OfficeStudentsImportTest, DatesOfBirthBefore1960OrInvalidAreWrittenEmpty) {
  struct Case {
    const char* regno;
    const char* dob;  // web value; empty for Null
    const char* office;
  } cases[] = {
      {"r3001", "", ""},
      {"r3002", "1959-12-31", ""},
      {"r3003", "1960-01-01", "1960-01-01"},
      {"r3004", "0000-00-00", ""},
      {"r3005", "2004-02-29", "2004-02-29"},
  };
  for (const Case& c : cases) addStudent(c.regno, "c01", "bca", "A", c.dob);
  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Imported);
  QStringList expected;
  for (const Case& c : cases) expected << QString(c.regno).toUpper() + "|" + c.office;
  EXPECT_EQ(officeRows(office_.path(), "select fregno, fdob from student order by fregno"), expected);

  // Texts the web may hold in a text column, read the same way.
  struct TextCase {
    const char* text;
    QVariant date;
  } texts[] = {{"not a date", QVariant()},          {"31/02/2001", QVariant()},
               {"01/01/1960", QDate(1960, 1, 1)},    {"31/12/1959", QVariant()},
               {"2001-03-04T00:00:00.000", QDate(2001, 3, 4)}};
  for (const TextCase& t : texts) {
    const QVariant v = download::officeBirthDate(t.text);
    EXPECT_EQ(v.isNull(), t.date.isNull()) << t.text;
    if (!t.date.isNull()) EXPECT_EQ(v.toDate(), t.date.toDate()) << t.text;
  }
}

TEST(OfficeStudentsTerms, TermAdvanceMovesTypeAndYear) {
  struct Case {
    const char* year;
    const char* type;
    int terms;
    const char* lastYear;
    const char* lastType;
  } cases[] = {
      {"2023", "1", 6, "2026", "1"}, {"2023", "1", 1, "2023", "2"}, {"2023", "2", 1, "2024", "1"},
      {"2023", "1", 0, "2023", "1"}, {"", "", 0, "", ""},           {"2024", "2", 3, "2026", "1"},
      {"2023", "1", -2, "2023", "1"},
  };
  for (const Case& c : cases) {
    const download::ExamTerm t = download::advanceTerms(c.year, c.type, c.terms);
    EXPECT_EQ(t.year, c.lastYear) << c.year << "/" << c.type << " + " << c.terms;
    EXPECT_EQ(t.type, c.lastType) << c.year << "/" << c.type << " + " << c.terms;
  }
  EXPECT_EQ(download::officeAddressLine("it's"), "it`s");
  EXPECT_EQ(download::officeAddressLine(QString(29, 'x') + "''"), QString(29, 'x') + "`");
}

TEST_F(OfficeStudentsImportTest, ZeroTermsKeepTheFirstExamination) {
  addStudent("r4001", "c01", "bsc");
  OfficeStudentInputs in = inputs();
  in.degree = "BSC";
  EXPECT_EQ(run(in), OfficeStudentEnd::Imported);
  EXPECT_EQ(officeRows(office_.path(), "select fyear, fexamtype, flyear, flexamtype from resulta"),
            QStringList{"2024|2|2024|2"});
}

TEST_F(OfficeStudentsImportTest, ChecksStopBeforeAnythingIsWritten) {
  addStudent("r1001", "c01");
  struct Case {
    const char* what;
    std::function<void(OfficeStudentInputs&)> change;
    const char* message;
    int focus;
  };
  const Case cases[] = {
      {"degree", [](auto& in) { in.degree = " "; }, "Degree should be entered", 0},
      {"exam", [](auto& in) { in.exam = ""; }, "Exam No. should be entered", 1},
      {"from college", [](auto& in) { in.collegeFrom = ""; }, "From College Code should be entered", 6},
      {"to college", [](auto& in) { in.collegeTo = ""; }, "To College Code should be entered", 7},
      {"from reg", [](auto& in) { in.regFrom = ""; }, "From Reg. No. should be entered", 2},
      {"to reg", [](auto& in) { in.regTo = ""; }, "To Reg. No. should be entered", 3},
      {"academic year, though no statement uses it", [](auto& in) { in.academicYear = ""; },
       "Academic year should be entered", 4},
      {"first empty box wins", [](auto& in) { in.exam = ""; in.academicYear = ""; }, "Exam No. should be entered", 1},
      {"path", [this](auto& in) { in.downloadPath = office_.path() + "/NOWHERE"; }, "Invalid Path!!", 5},
      {"empty path", [](auto& in) { in.downloadPath = ""; }, "Invalid Path!!", 5},
      {"no students", [](auto& in) { in.regFrom = "S"; }, "No Records found!!", 5},
      {"no degree row", [](auto& in) { in.exam = "C"; }, "No Degree Details found!!", 5},
      {"a quote is a value, not SQL", [](auto& in) { in.degree = "X' or '1'='1"; }, "No Records found!!", 5},
  };
  for (const Case& c : cases) {
    OfficeStudentInputs in = inputs();
    c.change(in);
    EXPECT_EQ(run(in), OfficeStudentEnd::Refused) << c.what;
    ASSERT_EQ(Dialogs::shown().size(), 1u) << c.what;
    EXPECT_EQ(Dialogs::shown()[0].text, c.message) << c.what;
    EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning) << c.what;
    EXPECT_EQ(focus_, c.focus) << c.what;
  }
  EXPECT_TRUE(students().isEmpty());
  EXPECT_TRUE(studids().isEmpty());

  // The path is found whatever the letter case the box turned it into.
  OfficeStudentInputs in = inputs();
  in.downloadPath = office_.path().toUpper();
  if (in.downloadPath != office_.path()) {
    EXPECT_EQ(run(in), OfficeStudentEnd::Imported);
    EXPECT_EQ(students().size(), 1);
  }
}

// A damaged office folder: a date that is no date is read as empty and named
// after the success; in the degree's year, type or number of terms, from which
// the examination of every result row is worked out, it ends the run before
// anything is written.
TEST_F(OfficeStudentsImportTest, ValuesThatAreNotNumbersOrDatesAreNamedOrStopTheRun) {
  addStudent("r1001", "c01");
  struct Case {
    const char* name;
    const char* file;
    const char* field;
    const char* stored;
    const char* after;  // the message after the success, or the error
  };
  const Case cases[] = {
      {"birth date of a stored student", "STUDENT.DBF", "FDOB", "20241399",
       "Some fields hold a value that cannot be read as a value of their type"
       " (a number, a date or a logical value); they were read as empty:\n"
       "STUDENT#DBF, field FDOB: 1 record(s)"},
      {"number of terms", "DEGREE.DBF", "FMAXTERMS", "6x",
       "'DEGREE#DBF', record 1: field FMAXTERMS holds \"6x\", which is not a number."},
      {"exam year", "DEGREE.DBF", "FYEAR", "2O23",
       "'DEGREE#DBF', record 1: field FYEAR holds \"2O23\", which is not a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeOfficeTables(office_.path());
    writeStudidTable(ids_.path());
    {
      dbase::Folder f;
      ASSERT_TRUE(f.open(office_.path(), nullptr));
      f.exec("insert into student(fregno, fname, fdob) values ('R0999', 'STORED', '2001-01-01')");
    }
    test::storeFieldText(office_.path() + "/" + c.file, 0, c.field, c.stored);
    const OfficeStudentEnd end = run(inputs());
    if (QString(c.file) == "DEGREE.DBF") {
      EXPECT_EQ(end, OfficeStudentEnd::Failed);
      ASSERT_EQ(Dialogs::shown().size(), 1u);
      EXPECT_TRUE(Dialogs::shown()[0].text.startsWith(c.after)) << Dialogs::shown()[0].text.toStdString();
      EXPECT_EQ(students().size(), 1);
      EXPECT_TRUE(results().isEmpty());
      EXPECT_TRUE(studids().isEmpty());
      continue;
    }
    EXPECT_EQ(end, OfficeStudentEnd::Imported);
    EXPECT_EQ(Dialogs::shownTexts(), (QStringList{successText(2, 1, 0), c.after}));
    EXPECT_EQ(Dialogs::shown()[1].icon, Icon::Warning);
    EXPECT_EQ(results(), QStringList{"BCA|A|R1001|C01|True|10101010|False||False|2023|1|2026|1"});
  }
}

TEST_F(OfficeStudentsImportTest, ErrorsEndTheRunAndKeepTheRowsWritten) {
  addStudent("r1001", "c01");
  addStudent("r1002", "c01");
  addSubject("r1001", "A", "a101");
  // The identifier folder cannot be opened: the first student's master row
  // stays, the run ends with the error's description and a number.
  useStudentIdFolder(office_.path() + "/MISSING");
  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Failed);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_TRUE(Dialogs::shown()[0].text.endsWith(" -1")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_EQ(officeRows(office_.path(), "select fregno from student"), QStringList{"R1001"});
  EXPECT_TRUE(results().isEmpty());

  // A table without a column the import writes: the rows before stay, and a
  // repeated run after the repair adds only what is missing.
  useStudentIdFolder(ids_.path());
  test::writeDbf(office_.path(), "OPTIONS.DBF", {{"FREGNO", 'C', 12}, {"FSUBCODE", 'C', 8}}, {});
  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Failed);
  EXPECT_EQ(studids().size(), 1);
  EXPECT_EQ(results().size(), 1);
  test::writeDbf(office_.path(), "OPTIONS.DBF",
                 {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 12}, {"FSUBCODE", 'C', 8},
                  {"FPASS", 'L', 1}, {"FPASSMTH", 'C', 6}, {"FPASSTH", 'L', 1}, {"FPASSTHMTH", 'C', 6},
                  {"FPASSPR", 'L', 1}, {"FPASSPRMTH", 'C', 6}, {"FMARKS", 'N', 5}, {"FTHMARKS", 'N', 5},
                  {"FPRMARKS", 'N', 5}, {"FGRACE2", 'N', 3}, {"FPERCENT", 'N', 6, 2}, {"FDELETED", 'L', 1}},
                 {});
  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Imported);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{successText(2, 1, 1)});

  // An exam letter that cannot name a result table ends the run before the
  // first student is written, even when the degree table has a row for it.
  test::writeDbf(office_.path(), "DEGREE.DBF",
                 {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FYEAR", 'N', 4}, {"FEXAMTYPE", 'N', 1},
                  {"FMAXTERMS", 'N', 2}},
                 {{"BCA", "-", 2023, 1, 6}});
  addStudent("r1004", "c01");
  OfficeStudentInputs dash = inputs();
  dash.exam = "-";
  EXPECT_EQ(run(dash), OfficeStudentEnd::Failed);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_EQ(officeRows(office_.path(), "select fregno from student where fregno = 'R1004'"), QStringList{});

  // The web connection gone: the database's own error and number.
  writeOfficeTables(office_.path());
  db_->exec("drop table canddet");
  addStudent("r1003", "c01");
  EXPECT_EQ(run(inputs()), OfficeStudentEnd::Failed);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains("canddet")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_TRUE(Dialogs::shown()[0].text.endsWith(" 1146")) << Dialogs::shown()[0].text.toStdString();
}

}  // namespace
