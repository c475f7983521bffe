// The marks set-up export run: the previous-exam guard, the box filter, the
// missing files, empty set-up files, the folder walk over subfolders with its
// captions, a failure part way through a folder, and the export window
// driving both variants end to end.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "export/export_window.h"
#include "platform/dialogs/dialogs.h"
#include "shell/folder_lists.h"
#include "shell/session.h"
#include "support/dbf_fixture.h"
#include "support/setup_office.h"

using namespace zemra;
using dialogs::Dialogs;
using exporting::SetupExportEnd;
using exporting::SetupVariant;

namespace {

class SetupRunTest : public test::SetupExportTest {
 protected:
  std::string rows(const QString& sql) const { return test::rowsText(*db_, sql); }
  std::string shown() const { return Dialogs::shownTexts().join(" / ").toStdString(); }
  QString dbfs(const QString& name) const { return shell::session().programPath("DBFS/" + name); }

  // A complete IA set-up of one degree in `dir`.
  static void writeIaSetup(const QString& dir, const QString& degree, const QString& college, int year) {
    test::writeSetupColleges(dir, "IA", {{college, "College " + college}});
    test::writeSetupDegrees(dir, "IA", {{degree, "Degree", "A", "First", 4, "ARTS", year, "R"}});
    test::writeSetupSubjects(dir, "IA", {{degree, "A", "ENG1", "English", "", "", 50}});
    test::writeSetupStudents(dir, "IA", {{"R" + college, degree, "A", college, "Name"}});
    test::writeSetupIaMarks(dir, {{degree, "A", college, "R" + college, "ENG1", year, "R"}});
  }
};

// The guard compares the set-up's year and exam type of each degree with the
// web's slots of that degree: another examination refuses the whole folder
// before anything of it is loaded; the same examination passes.
TEST_F(SetupRunTest, PreviousExamGuardRefusesAFolderOfAnotherExamination) {
  db_->exec("insert into marks (fdegree, fexamno, fregno, fsubcode, fyear, fexamtype, fmarks) values "
            "('BA1', 'A', 'OLD1', 'ENG1', '2023', 'S', 40)");
  writeIaSetup(officeDir(), "BA1", "C001", 2024);
  progress_.setCaption("Export Utility . . .");
  EXPECT_EQ(runSingle("I.A. Marks", "ALT"), SetupExportEnd::PreviousExam);
  ASSERT_EQ(Dialogs::shown().size(), 1u) << shown();
  EXPECT_EQ(Dialogs::shown()[0].text,
            QString("Previous exam details exist for this degree!!. Delete the previous data before uploading.\r\n"
                    "Old details:\r\nBA1-2023-S"));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_FALSE(progress_.busy());
  EXPECT_EQ(db_->scalar("select (select count(*) from college) + (select count(*) from degree) + "
                        "(select count(*) from marks)")
                .toInt(),
            1);
  // The first file and the marks file were copied for the guard.
  EXPECT_TRUE(QFile::exists(dbfs("IACOLL.DBF")));
  EXPECT_TRUE(QFile::exists(dbfs("IAMARKS.DBF")));

  // Slots of the same examination do not fire it: the folder is exported.
  db_->exec("update marks set fyear = '2024', fexamtype = 'R'");
  Dialogs::reset();
  EXPECT_EQ(runSingle("I.A. Marks"), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(rows("select fregno from marks order by 1"), "OLD1\nRC001");
}

// A box that is not ticked keeps its file from being loaded; only the marks
// file is read, by the guard.
TEST_F(SetupRunTest, UntickedFilesAreNeitherCopiedNorLoaded) {
  db_->exec("insert into marks (fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values "
            "('BA1', 'A', 'OLD1', 'ENG1', '2024', 'R')");
  writeIaSetup(officeDir(), "BA1", "C001", 2024);
  exporting::SetupExportInputs in = inputs("I.A. Marks", officeDir());
  in.ticked = {1, 3};  // degree and student
  EXPECT_EQ(runSetup(in, SetupVariant::SingleFolder), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_FALSE(QFile::exists(dbfs("IACOLL.DBF")));
  EXPECT_FALSE(QFile::exists(dbfs("IASUB.DBF")));
  EXPECT_EQ(rows("select (select count(*) from college), (select count(*) from degree), "
                 "(select count(*) from subject), (select count(*) from student), (select count(*) from marks)"),
            "0|1|0|1|1");
}

// The guard runs before the first file of a folder is loaded, whatever the
// folder lists first: another file sorting before the college file, or the
// college box unticked, lets no other examination over the web's marks.
TEST_F(SetupRunTest, PreviousExamGuardRunsWhateverTheFolderListsFirst) {
  struct Case {
    const char* name;
    QSet<int> ticked;
    bool auditFile;
  };
  const Case cases[] = {
      {"IAAUDIT.IA sorts first", {0, 1, 2, 3, 4}, true},
      {"college box unticked", {1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeIaSetup(dir.path(), "BA1", "C001", 2024);
    if (c.auditFile) test::writeDbf(dir.path(), "IAAUDIT.IA", {{"FNOTE", 'C', 5}}, {{"x"}});
    db_->exec("delete from marks; insert into marks (fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values "
              "('BA1', 'A', 'OLD1', 'ENG1', '2023', 'S')");
    Dialogs::reset();
    exporting::SetupExportInputs in = inputs("I.A. Marks", dir.path());
    in.ticked = c.ticked;
    EXPECT_EQ(runSetup(in, SetupVariant::SingleFolder), SetupExportEnd::PreviousExam) << shown();
    EXPECT_EQ(Dialogs::shownTexts().size(), 1);
    EXPECT_TRUE(Dialogs::shownTexts().value(0).endsWith("BA1-2023-S")) << shown();
    EXPECT_EQ(rows("select (select count(*) from college), (select count(*) from degree), "
                   "(select count(*) from subject), (select count(*) from student), (select count(*) from marks)"),
              "0|0|0|0|1");
  }
}

// File names are matched as the file list matches them, whatever their
// letter case: a folder of lower-case names is exported in full.
TEST_F(SetupRunTest, SetupFilesAreFoundWhateverTheLetterCaseOfTheirNames) {
  writeIaSetup(officeDir(), "BA1", "C001", 2024);
  QDir folder(officeDir());
  for (const QString& f : folder.entryList(QDir::Files)) ASSERT_TRUE(folder.rename(f, f.toLower())) << f.toStdString();
  EXPECT_EQ(runSingle("I.A. Marks"), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(rows("select (select count(*) from college), (select count(*) from degree), "
                 "(select count(*) from subject), (select count(*) from student), (select count(*) from marks)"),
            "1|1|1|1|1");
  EXPECT_TRUE(QFile::exists(dbfs("IACOLL.DBF")));
  EXPECT_TRUE(QFile::exists(dbfs("IAMARKS.DBF")));
}

// The folder walk over a folder that holds the set-up files itself and no
// subfolder exports nothing, and says so instead of reporting success.
TEST_F(SetupRunTest, FolderWalkWithoutSubfoldersEndsInAnError) {
  writeIaSetup(officeDir(), "BA1", "C001", 2024);
  EXPECT_EQ(runSetup(inputs("I.A. Marks", officeDir()), SetupVariant::FolderWalk), SetupExportEnd::Failed);
  ASSERT_EQ(Dialogs::shown().size(), 1u) << shown();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains("has no subfolders: nothing was exported")) << shown();
  EXPECT_EQ(db_->scalar("select count(*) from college").toInt(), 0);
}

TEST_F(SetupRunTest, MissingFilesEndTheRunWithTheirMessages) {
  // The college file is listed first but the folder has no marks file: the
  // guard's copy fails.
  test::writeSetupColleges(officeDir(), "IA", {{"C001", "College"}});
  EXPECT_EQ(runSingle("I.A. Marks"), SetupExportEnd::Failed);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"File not found"});
  EXPECT_EQ(db_->scalar("select count(*) from college").toInt(), 0);

  // A listed file that is gone when its turn comes.
  exporting::SetupExportInputs in = inputs("I.A. Marks", officeDir());
  in.listFiles = [](const QString&, bool) { return QStringList{"IADEG.IA"}; };
  Dialogs::reset();
  EXPECT_EQ(runSetup(in, SetupVariant::SingleFolder), SetupExportEnd::MissingFile);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, QString("Error in file path"));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_FALSE(progress_.busy());
}

// A set-up file without rows writes no staging file (the earlier one stays
// as it was) and loads nothing; "Theory Marks" has no set-up files.
TEST_F(SetupRunTest, EmptyFilesAndTheoryMarksExportNothing) {
  const QString earlier = test::makeStagingFolder() + "/COLLEGEEXP.csv";
  {
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier\r\n");
  }
  test::writeSetupColleges(officeDir(), "IA", {});
  test::writeSetupIaMarks(officeDir(), {});
  EXPECT_EQ(runSingle("I.A. Marks"), SetupExportEnd::Finished) << shown();
  EXPECT_EQ(test::stagingText("COLLEGEEXP.csv"), QString("earlier\r\n"));
  EXPECT_EQ(db_->scalar("select count(*) from s_sysdb").toInt(), 0);

  Dialogs::reset();
  EXPECT_EQ(runSingle("Theory Marks"), SetupExportEnd::Refused);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(test::stagingText("COLLEGEEXP.csv"), QString("earlier\r\n"));
}

// The folder walk reads each immediate subfolder (files of the chosen folder
// itself are not read), prefixes its captions with the subfolder's name, and
// a guard in a later subfolder leaves the earlier ones exported.
TEST_F(SetupRunTest, FolderWalkExportsEachSubfolderWithItsNameInTheCaption) {
  QDir(officeDir()).mkpath("SEM1");
  QDir(officeDir()).mkpath("SEM2");
  QDir(officeDir()).mkpath("SEM3");
  writeIaSetup(officeDir() + "/SEM1", "BA1", "C001", 2024);
  writeIaSetup(officeDir() + "/SEM2", "BA2", "C002", 2024);
  writeIaSetup(officeDir(), "BAX", "C009", 2024);  // not read
  test::CaptionRecorder captions;
  {
    exporting::SetupExportRun run(inputs("I.A. Marks", officeDir()), SetupVariant::FolderWalk, captions);
    EXPECT_EQ(run.run(), SetupExportEnd::Finished) << shown();
  }
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(rows("select fcollcode from college order by 1"), "C001\nC002");
  EXPECT_EQ(rows("select fdegree, fregno from marks order by 1"), "BA1|RC001\nBA2|RC002");
  // C001, loaded from SEM1, has its login from SEM2's college pass.
  EXPECT_EQ(rows("select college_code from s_sysdb"), "C001");
  EXPECT_TRUE(captions.captions.contains("SEM1 - Connecting to database..."));
  EXPECT_TRUE(captions.captions.contains("SEM3 - Connecting to database..."));
  EXPECT_TRUE(captions.captions.contains("SEM2 - Export Utility . . . Proceesing Degree File BA2 - A"));
  EXPECT_TRUE(captions.captions.contains("SEM2 - Export Utility . . . Processing IAMARKS C002-RC002-ENG1-0"));
  EXPECT_TRUE(captions.captions.contains("SEM1 - Exporting to Web marks"));
  EXPECT_EQ(captions.captions.last(), QString("Export Utility . . ."));
  // Each subfolder starts with the bar hidden; SEM3 has no file to show it
  // again. The last pass left it full.
  EXPECT_FALSE(captions.visible());
  EXPECT_EQ(captions.percent(), 100);
  EXPECT_FALSE(captions.busy());

  // SEM2 now holds another examination of BA2: SEM1 is exported again, SEM2 refused.
  writeIaSetup(officeDir() + "/SEM1", "BA1", "C003", 2024);
  writeIaSetup(officeDir() + "/SEM2", "BA2", "C004", 2025);
  Dialogs::reset();
  EXPECT_EQ(runSetup(inputs("I.A. Marks", officeDir()), SetupVariant::FolderWalk), SetupExportEnd::PreviousExam);
  EXPECT_EQ(Dialogs::shownTexts().size(), 1);
  EXPECT_TRUE(Dialogs::shownTexts().value(0).endsWith("BA2-2024-R")) << shown();
  EXPECT_EQ(rows("select fcollcode from college order by 1"), "C001\nC002\nC003");
}

// Damaged set-up files: a value that is not a number or a date is loaded as an
// empty field and named at the end, by subfolder; in the marks' exam year,
// which decides whether the folder belongs to the web's examination, it ends
// the run before anything is loaded.
TEST_F(SetupRunTest, ValuesThatAreNotNumbersOrDatesAreNamedAtTheEndOrStopTheRun) {
  struct Case {
    const char* name;
    QStringList damaged;  // subfolders whose subject maximum holds "5O"
    bool damageYear;      // the marks' exam year holds "2O24"
    const char* shown;    // the messages, joined by " / "
  };
  const Case cases[] = {
      {"maximum marks in two subfolders", {"SEM1", "SEM2"}, false,
       "Exported Successfully / Some fields hold a value that cannot be read as a value of their type"
       " (a number, a date or a logical value); they were read as empty:\n"
       "SEM1 - IASUB#DBF, field FSMAXMARKS: 1 record(s)\nSEM2 - IASUB#DBF, field FSMAXMARKS: 1 record(s)"},
      {"exam year of the marks", {"SEM2"}, true,
       "'IAMARKS#DBF', record 1: field FYEAR holds \"2O24\", which is not a number. The run matches rows by this "
       "field and stops here; correct the record in the office system and run again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs::reset();
    db_->exec("delete from college; delete from degree; delete from subject; delete from marks; delete from student");
    QDir(officeDir()).removeRecursively();
    for (const QString sem : {"SEM1", "SEM2"}) {
      const QString dir = officeDir() + "/" + sem;
      QDir().mkpath(dir);
      writeIaSetup(dir, "B" + sem, "C" + sem.right(1), 2024);
      if (c.damaged.contains(sem)) test::storeFieldText(dir + "/IASUB.IA", 0, "FSMAXMARKS", "5O");
      if (c.damageYear) test::storeFieldText(dir + "/IAMARKS.IA", 0, "FYEAR", "2O24");
    }
    runSetup(inputs("I.A. Marks", officeDir()), SetupVariant::FolderWalk);
    EXPECT_EQ(shown(), c.shown);
    if (c.damageYear) {
      EXPECT_EQ(rows("select (select count(*) from college) + (select count(*) from subject) + "
                     "(select count(*) from marks)"),
                "0");
      continue;
    }
    // As a blank maximum is loaded; the rest of the row as it was.
    EXPECT_EQ(rows("select fdegree, fsubcode, ifnull(fsmaxmarks, '<null>') from subject order by 1"),
              "BSEM1|ENG1|0\nBSEM2|ENG1|0");
  }
}

// An error in the third file of a folder shows its description and leaves
// the two files before it loaded; the staging file being written is closed.
TEST_F(SetupRunTest, FailureInALaterFileLeavesTheEarlierOnesLoaded) {
  writeIaSetup(officeDir(), "BA1", "C001", 2024);
  // IAMARKS without its register numbers: the third file (by name) fails.
  test::writeDbf(officeDir(), "IAMARKS.IA", {{"FDEGREE", 'C', 5}, {"FYEAR", 'N', 4}, {"FEXAMTYPE", 'C', 1}},
           {{"BA1", 2024, "R"}});
  progress_.setCaption("Export Utility . . .");
  EXPECT_EQ(runSingle("I.A. Marks"), SetupExportEnd::Failed);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains("FEXAMNO", Qt::CaseInsensitive)) << shown();
  EXPECT_FALSE(progress_.busy());
  EXPECT_EQ(rows("select (select count(*) from college), (select count(*) from degree), "
                 "(select count(*) from marks), (select count(*) from student)"),
            "1|1|0|0");
  EXPECT_NE(progress_.caption(), QString("Export Utility . . ."));
  // Nothing holds the staging file: it can be removed at once.
  EXPECT_TRUE(QFile::remove(shell::session().programPath("CSV/MARKSEXP.csv")));
}

// The export window: "Practical Marks" with "&Folderwise" ticked exports the
// chosen folder itself, unticked each of its subfolders; the Alt Degree box
// goes into every row.
TEST_F(SetupRunTest, ExportWindowRunsBothVariantsFromUpdate) {
  QDir(officeDir()).mkpath("SUB");
  const QString sub = officeDir() + "/SUB";
  for (const QString& dir : {officeDir(), sub}) {
    const QString reg = dir == sub ? "R2" : "R1";
    test::writeSetupColleges(dir, "PR", {{"C001", "College"}});
    test::writeSetupDegrees(dir, "PR", {{"BSC1", "B.Sc.", "A", "First", 4, "SCI", 2024, "R"}});
    test::writeSetupSubjects(dir, "PR", {{"BSC1", "A", "PHY1", "Physics", "", "", 50}});
    test::writeSetupStudents(dir, "PR", {{reg, "BSC1", "A", "C001", "Name"}});
    test::writeSetupPrMarks(dir, {{"BSC1", "A", "C001", "C001", reg, "PHY1", "PHV1", 2024, "R"}});
    test::writeSetupPairs(dir, {{"BSC1", "A", "PHY1", "PHV1"}});
  }
  exporting::ExportWindow window;
  window.show();
  window.activate();
  auto* type = window.findChild<QComboBox*>("CMB(0)");
  ASSERT_TRUE(type);
  type->setCurrentText("Practical Marks");
  window.applyType("Practical Marks");
  window.findChild<shell::FolderList*>("Dir1")->setPath(officeDir());
  QLineEdit* alt = window.findChild<QLineEdit*>("text(3)");
  alt->setFocus();
  QTest::keyClicks(alt, " bsx ");
  auto* folderwise = window.findChild<QCheckBox*>("chk(12)");
  auto* update = window.findChild<QPushButton*>("cmdupdate");
  ASSERT_TRUE(folderwise && update);
  for (int box = 17; box <= 22; ++box)
    EXPECT_TRUE(window.findChild<QCheckBox*>(QString("chk(%1)").arg(box))->isChecked()) << box;

  folderwise->setChecked(true);
  QTest::mouseClick(update, Qt::LeftButton);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(window.windowTitle(), QString("Export Utility . . ."));
  EXPECT_EQ(rows("select fdegree, fregno, fsubcode from marks_pr order by fsubcode"), "BSX|R1|PHV1\nBSX|R1|PHY1");
  EXPECT_EQ(rows("select fdegree, fprcode, fvvcode from practical_master"), "BSX|PHY1|PHV1");

  // The window selects "Application Form" whenever it is activated again.
  type->setCurrentText("Practical Marks");
  window.applyType("Practical Marks");
  folderwise->setChecked(false);
  Dialogs::reset();
  QTest::mouseClick(update, Qt::LeftButton);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(rows("select fregno from student order by 1"), "R1\nR2");
  // The file list was left on the subfolder the walk read last.
  EXPECT_EQ(window.findChild<shell::FileList*>("File1")->path(), sub);
}

}  // namespace
