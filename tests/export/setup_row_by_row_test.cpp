// The row-by-row IA set-up export (Export_Data): each row is looked up and
// inserted or updated one statement at a time; the degree code comes from
// `altdeg` by the folder's name; new colleges get one login at once.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "export/export_window.h"
#include "export/setup/row_by_row_export.h"
#include "platform/dialogs/dialogs.h"
#include "shell/folder_lists.h"
#include "shell/session.h"
#include "support/setup_office.h"

using namespace zemra;
using dialogs::Dialogs;
using exporting::RowByRowEnd;
using exporting::RowByRowInputs;
using exporting::RowByRowSetupExport;

namespace {

// Fixture for the row-by-row export: each test works in a subfolder named "BA ONE" of the office
// folder, and the exporter reports its captions to captions_ rather than to a window.
class RowByRowTest : public test::SetupExportTest {
 protected:
  void SetUp() override {
    test::SetupExportTest::SetUp();
    if (IsSkipped()) return;
    // The subfolder's name is the key the exporter looks up in altdeg, so the altdeg rows in the
    // tests use "BA ONE".
    QDir(officeDir()).mkpath("BA ONE");
    folder_ = officeDir() + "/BA ONE";
  }
  std::string rows(const QString& sql) const { return test::rowsText(*db_, sql); }
  std::string shown() const { return Dialogs::shownTexts().join(" / ").toStdString(); }

  // By default all five boxes are ticked; a test narrows `ticked` to keep the other files from
  // being copied or loaded.
  RowByRowInputs inputs(QSet<int> ticked = {0, 1, 2, 3, 4}) const {
    RowByRowInputs in;
    in.folder = folder_;
    in.filesPath = folder_;
    // The files are listed sorted by name, so the exporter meets them in name order. QDir matches
    // name filters regardless of case unless QDir::CaseSensitive is given, so lower-case names are
    // listed too.
    for (const QString& f : QDir(folder_).entryList({"*.IA"}, QDir::Files, QDir::Name)) in.files << f;
    in.ticked = ticked;
    return in;
  }
  // Clears the recorded dialogs first, so shownTexts() afterwards holds only this run's messages;
  // the optional altUsed receives the degree code the exporter ended up using.
  RowByRowEnd run(const RowByRowInputs& in, QString* altUsed = nullptr) {
    Dialogs::reset();
    RowByRowSetupExport exporter(in, captions_);
    const RowByRowEnd end = exporter.run();
    if (altUsed) *altUsed = exporter.alternateDegree();
    return end;
  }
  void writeFolder() {
    // The college with a blank code is passed over, so only A123 reaches the web. The marks file
    // gives R1 two slots, ENG1 and HIS1, and the apostrophes test the backtick replacement.
    test::writeSetupColleges(folder_, "IA", {{"A123", "St. Ann's", "Town"}, {" ", "Blank"}});
    test::writeSetupDegrees(folder_, "IA",
                            {{"BA1", "B.A.", "A", "First", 6, "ARTS", 2024, "R", QDate(2024, 5, 2), 2023, "S", 2024,
                              "R"}});
    test::writeSetupSubjects(folder_, "IA",
                             {{"BA1", "A", "ENG1", "Poet's", "01", "Prose", 50, "ENG", true, false, true, false,
                               "CENG", QDate(2024, 6, 1), "FN", "QP1", false}});
    test::writeSetupStudents(folder_, "IA", {{"R1", "BA1", "A", "A123", "O'Hara"}});
    test::writeSetupIaMarks(folder_, {{"BA1", "A", "A123", "R1", "ENG1", 2024, "R"},
                                      {"BA1", "A", "A123", "R1", "HIS1", 2024, "R"}});
  }

  // Set in SetUp to "<office>/BA ONE"; it serves as both the folder and the files path of every
  // input.
  QString folder_;
  test::CaptionRecorder captions_;
};

// The first run inserts every row. The second run updates colleges, degrees and part of each
// subject, but it leaves students, mark slots and logins alone when they already exist.
TEST_F(RowByRowTest, FirstRunInsertsEveryRowAndSecondUpdatesOnlyWhatItMay) {
  writeFolder();
  ASSERT_EQ(run(inputs()), RowByRowEnd::Finished) << shown();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(captions_.caption(), QString("Export Utility . . ."));
  // Captions are set for every mark slot, so the HIS1 slot, which is last by file order, must
  // appear among them.
  EXPECT_TRUE(captions_.captions.contains("Export Utility . . . Processing Marks A123-R1-HIS1-0")) << "last slot row";
  EXPECT_EQ(rows("select fcollcode, fcollname, ftown, fdeleted from college"), "A123|St. Ann`s|Town|F");
  // A new college gets exactly one admin login; internal_code 65123 is internalCode("A123"), the
  // character code 65 of 'A' followed by "123".
  EXPECT_EQ(rows("select internal_code, college_code, sysusr, sysusrkey, user_type, real_name, email_id, user_theme, "
                 "fdeleted from s_sysdb"),
            "65123|A123|admin|QuillA123|14|admin|.|Switch Theme|F");
  EXPECT_EQ(rows("select fdegree, fexamno, fdescpn, ftotsub, fadyear, fadexamtyp, fmeyear, fmeexamtyp, fexamdate, "
                 "fdbtype from degree"),
            "BA1|A|B.A.|6|2023|S|2024|R|2024-05-02|D");
  EXPECT_EQ(rows("select fsubname, fssubcode, fssubname, fsmaxmarks, fvalmax, ftheory, fintass, fdoe, fsession, "
                 "fqpcode from subject"),
            "Poet`s|01|Prose|50|50|T|F|2024-06-01|FN|QP1");
  EXPECT_EQ(rows("select fregno, fdegree, fcollcode, fname, fdeleted from student"), "R1|BA1|A123|O`Hara|<null>");
  // A newly created slot loads with marks -1 and with a null presence and year.
  EXPECT_EQ(rows("select fsubcode, fcollcode, fmarks, fpresent, fyear from marks order by 1"),
            "ENG1|A123|-1|<null>|<null>\nHIS1|A123|-1|<null>|<null>");

  // The portal enters a mark; the office renames things.
  db_->exec("update marks set fmarks = 8 where fsubcode = 'ENG1'");
  // The second folder renames the college, changes every degree field and clears its date, changes
  // the subject, and moves the student to exam letter B.
  test::writeSetupColleges(folder_, "IA", {{"A123", "Renamed", "New town"}});
  test::writeSetupDegrees(folder_, "IA", {{"BA1", "B.A. new", "A", "Year", 7, "SCI", 2025, "S", QVariant(), 2025,
                                           "S", 2025, "S"}});
  test::writeSetupSubjects(folder_, "IA", {{"BA1", "A", "ENG1", "English", "01", "Verse", 40, "E", false, true, false,
                                            true, "C2", QDate(2025, 1, 1), "AN", "QP2", true}});
  test::writeSetupStudents(folder_, "IA", {{"R1", "BA1", "B", "A123", "Other"}});
  ASSERT_EQ(run(inputs()), RowByRowEnd::Finished) << shown();
  EXPECT_EQ(rows("select fcollname, ftown from college"), "Renamed|New town");
  // Still one login: logins are created only for a college that was inserted.
  EXPECT_EQ(db_->scalar("select count(*) from s_sysdb").toInt(), 1);
  // The empty exam date replaces the earlier 2024-05-02 rather than keeping it.
  EXPECT_EQ(rows("select fdescpn, ftotsub, ffaculty, fadyear, fexamdate from degree"), "B.A. new|7|SCI|2025|");
  // Most subject columns follow the office, but fdoe and fsession keep the values from the first
  // run.
  EXPECT_EQ(rows("select fsubname, fssubname, fsmaxmarks, fvalmax, ftheory, fintass, fsuspend, fqpcode, fdoe, "
                 "fsession from subject"),
            "English|Verse|40|40|F|T|T|QP2|2024-06-01|FN");
  // The existing student keeps exam letter A and his name, so a student row that is found is left
  // as it is.
  EXPECT_EQ(rows("select fexamno, fname from student"), "A|O`Hara");
  // The mark of 8 entered on the web survives, and HIS1 stays at -1.
  EXPECT_EQ(rows("select fsubcode, fmarks from marks order by 1"), "ENG1|8\nHIS1|-1");
}

// The folder's name picks the web's degree code from altdeg; a blank code or
// no row leaves the office's codes. Colleges carry no degree.
TEST_F(RowByRowTest, AlternateDegreeComesFromTheFolderName) {
  struct Case {
    const char* altdegRows;
    const char* expected;
  };
  // These cases cover no altdeg row, a row for another folder, a blank code for this folder, and
  // two rows for this folder, where " BAZ " wins trimmed.
  const Case cases[] = {
      {"", "BA1"},
      {"insert into altdeg values ('BA TWO', 'XX')", "BA1"},
      {"insert into altdeg values ('BA ONE', '  ')", "BA1"},
      {"insert into altdeg values ('BA ONE', ' BAZ '), ('BA ONE', 'OTHER')", "BAZ"},
  };
  test::writeSetupDegrees(folder_, "IA", {{"BA1", "B.A.", "A", "First", 6}});
  test::writeSetupIaMarks(folder_, {{"BA1", "A", "A123", "R1", "ENG1"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.altdegRows);
    // Each case starts from empty tables, so the degree row and the marks row are inserted afresh
    // under the code being tested.
    db_->exec("delete from altdeg; delete from degree; delete from marks");
    if (*c.altdegRows) db_->exec(c.altdegRows);
    QString used;
    ASSERT_EQ(run(inputs(), &used), RowByRowEnd::Finished) << shown();
    EXPECT_EQ(rows("select fdegree from degree"), c.expected);
    // Both the degree row and the marks slots carry the chosen code.
    EXPECT_EQ(rows("select fdegree from marks"), c.expected);
  }
}

// At first the folder holds no .IA file, so the run ends with a warning and leaves the caption not
// busy.
TEST_F(RowByRowTest, NoFilesUntickedFilesAndFailures) {
  // No file listed: nothing is opened or written.
  EXPECT_EQ(run(inputs()), RowByRowEnd::NoFiles);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, QString("No Web files found"));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_FALSE(captions_.busy());

  // An unticked file is not even copied.
  writeFolder();
  // Only box 1 is ticked: the degree file is copied into DBFS and loaded, while the college file
  // is neither copied nor loaded.
  ASSERT_EQ(run(inputs({1})), RowByRowEnd::Finished) << shown();
  EXPECT_FALSE(QFile::exists(shell::session().programPath("DBFS/IACOLL.DBF")));
  EXPECT_TRUE(QFile::exists(shell::session().programPath("DBFS/IADEG.DBF")));
  EXPECT_EQ(rows("select (select count(*) from college), (select count(*) from degree)"), "0|1");

  // A student whose name is Null stops the run at his row; the files before
  // stay exported.
  test::writeSetupStudents(folder_, "IA", {{"R7", "BA1", "A", "A123", QVariant()}});
  // The students file is read after the college file by name, so the college it loaded stays while
  // no student row is written.
  EXPECT_EQ(run(inputs()), RowByRowEnd::Failed);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Invalid use of Null"});
  EXPECT_EQ(rows("select (select count(*) from college), (select count(*) from student)"), "1|0");

  // A listed file that is gone.
  RowByRowInputs in = inputs();
  in.files << "IAZZZ.IA" << "IASUB.IA";
  in.files.removeAll("IASTUD.IA");
  QFile::remove(folder_ + "/IASUB.IA");
  EXPECT_EQ(run(in), RowByRowEnd::MissingFile);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Error in file path"});
}

// A candidate on the web under another college is a conflict: the run stops
// with the server's words naming him, and his row and slot stay as they were.
TEST_F(RowByRowTest, CandidateUnderAnotherCollegeStopsTheRunNamingHim) {
  // The web already holds R1 under college B999 with a mark of 15, while the office files place
  // him under A123.
  db_->exec("insert into student (fregno, fdegree, fexamno, fcollcode, fname) values ('R1', 'BA1', 'A', 'B999', 'Web')");
  db_->exec("insert into marks (fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks) values "
            "('BA1', 'A', 'B999', 'R1', 'ENG1', 15)");
  struct Case {
    const char* name;
    bool withSlots;  // the marks file is listed (it sorts before the students)
  };
  for (const Case& c : {Case{"student", false}, Case{"mark slot", true}}) {
    SCOPED_TRACE(c.name);
    // The folder is rebuilt for each case, so the marks file is present only when withSlots is
    // set.
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    test::writeSetupStudents(folder_, "IA", {{"R1", "BA1", "A", "A123", "Office"}});
    if (c.withSlots) test::writeSetupIaMarks(folder_, {{"BA1", "A", "A123", "R1", "ENG1"}});
    Dialogs::reset();
    EXPECT_EQ(run(inputs()), RowByRowEnd::Failed) << shown();
    ASSERT_EQ(Dialogs::shownTexts().size(), 1);
    // The message is the server's duplicate-key text passed through unchanged.
    EXPECT_TRUE(Dialogs::shownTexts()[0].startsWith("Duplicate entry '")) << shown();
    EXPECT_TRUE(Dialogs::shownTexts()[0].contains("R1")) << shown();
    // Both the student row and the mark slot keep their B999 values.
    EXPECT_EQ(rows("select fcollcode, fname from student"), "B999|Web");
    EXPECT_EQ(rows("select fcollcode, fmarks from marks"), "B999|15");
  }
}

// The five files are found whatever the letter case of their names.
TEST_F(RowByRowTest, FilesAreFoundWhateverTheLetterCaseOfTheirNames) {
  test::writeSetupStudents(folder_, "IA", {{"R7", "BA1", "A", "A123", "Office"}});
  // Only the students file is renamed to lower case, and it is still found and loaded.
  ASSERT_TRUE(QDir(folder_).rename("IASTUD.IA", "iastud.ia"));
  RowByRowInputs in = inputs();
  EXPECT_EQ(run(in), RowByRowEnd::Finished) << shown();
  EXPECT_EQ(rows("select fregno, fcollcode from student"), "R7|A123");
}

// The result is the character code of the first character followed by the last three characters:
// "C0045" gives 67 and "045"; the one-character "7" gives 55 and "7".
TEST(RowByRowInternalCode, IsTheFirstCharactersCodeAndTheLastThree) {
  EXPECT_EQ(RowByRowSetupExport::internalCode("A123"), QString("65123"));
  EXPECT_EQ(RowByRowSetupExport::internalCode("C0045"), QString("67045"));
  EXPECT_EQ(RowByRowSetupExport::internalCode("7"), QString("557"));
}

// Export_Data reads the window: the chosen folder, the file list and the
// I.A. boxes.
TEST_F(RowByRowTest, ExportWindowRunsItFromItsControls) {
  writeFolder();
  // The window's run must use the altdeg code for "BA ONE" in place of BA1.
  db_->exec("insert into altdeg values ('BA ONE', 'BAW')");
  exporting::ExportWindow window;
  window.applyType("I.A. Marks");
  // The folder list named Dir1 supplies the chosen folder to Export_Data.
  window.findChild<shell::FolderList*>("Dir1")->setPath(folder_);
  // Unticking box 0 keeps the college file out, so no college row is loaded.
  window.findChild<QCheckBox*>("chk(0)")->setChecked(false);
  Dialogs::reset();
  window.Export_Data();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  // After the run the window title returns to the plain caption.
  EXPECT_EQ(window.windowTitle(), QString("Export Utility . . ."));
  EXPECT_EQ(db_->scalar("select count(*) from college").toInt(), 0);
  EXPECT_EQ(rows("select distinct fdegree from marks"), "BAW");
  EXPECT_EQ(rows("select fregno, fdegree from student"), "R1|BAW");
}

}  // namespace
