// The teacher import of the main window's "&Import Teachers Data": its
// questions and folder checks, the eligible teachers appended to MASTEACH.DBF
// with their names converted, teachers already present left alone, the
// folder's program "1" started on request, and errors that end the run.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "download/register_windows.h"
#include "download/teacher_import.h"
#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/dbf_fixture.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class TeacherImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    Dialogs::reset();
    db_ = std::make_unique<test::TestDatabase>();
    db_->signInSession();
    ASSERT_TRUE(cms_.isValid());
    writeMasteach({});
    db_->exec("insert into masteach (fteachcode, fteachname, fmobile, fvalelig) values"
              " ('T002', 'Dr. O''Brien Catherine Elizabeth-Smith', '9800000002', 'Yes'),"
              " ('T001', 'Anil Kumar', '9800000001', 'Yes'),"
              " ('T003', 'Not Eligible', '9800000003', 'No'),"
              " ('T004', 'Never Decided', '9800000004', null),"
              " ('T005', 'No Mobile', null, 'Yes')");
    download::registerOfficeStudentWindows();
  }
  void TearDown() override {
    db_.reset();
    Dialogs::reset();
  }
  void writeMasteach(const QList<QVariantList>& rows) {
    test::writeDbf(cms_.path(), "masteach.dbf",
                   {{"FTEACHCODE", 'C', 10}, {"FTEACHNAME", 'C', 40}, {"FMOBILE", 'C', 12}, {"FDEPT", 'C', 5}}, rows);
  }
  // Runs the operation as the menu entry N58 does, with the answers queued.
  void runFromMenu(const QString& folder, bool runProgram = false) {
    Dialogs::reset();
    Dialogs::queueAnswer(Answer::Yes);
    Dialogs::queueInput(folder);
    Dialogs::queueAnswer(runProgram ? Answer::Yes : Answer::No);
    shell::MainWindow main;
    main.runCommand("N58");
  }
  QStringList officeRows() const {
    dbase::Folder f;
    QString error;
    EXPECT_TRUE(f.open(cms_.path(), &error)) << error.toStdString();
    dbase::Cursor c = f.select("select fteachcode, fteachname, fmobile, fdept from masteach order by fteachcode");
    QStringList out;
    while (c.next()) out << QStringList{c.text(0), c.text(1), c.text(2), c.text(3)}.join('|');
    return out;
  }

  std::unique_ptr<test::TestDatabase> db_;
  QTemporaryDir cms_;
};

TEST_F(TeacherImportTest, EligibleTeachersAreAppendedOnceUnderEveryInstitution) {
  // Institution 001 had an office driver of its own; the rows written are the same.
  for (const char* code : {"001", "999"}) {
    SCOPED_TRACE(code);
    writeMasteach({{"T002", "STORED NAME", "111", "MATH"}});
    shell::session().profile.instCode = code;

    runFromMenu(cms_.path());
    EXPECT_EQ(Dialogs::shownTexts(),
              (QStringList{"Are you sure about importing teacher details!!", "Enter CMS folder path", "Run 1 exe",
                           "Import Completed!!"}));
    EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Question);
    EXPECT_EQ(Dialogs::shown()[2].icon, Icon::None);
    EXPECT_EQ(Dialogs::shown()[3].icon, Icon::Information);
    // T002 keeps its stored name and mobile; ineligible teachers stay out.
    EXPECT_EQ(officeRows(), (QStringList{"T001|Anil Kumar|9800000001|", "T002|STORED NAME|111|MATH",
                                         "T005|No Mobile||"}));

    // A second run with the same web rows appends nothing and still completes.
    runFromMenu(cms_.path());
    EXPECT_EQ(Dialogs::shownTexts().last(), "Import Completed!!");
    EXPECT_EQ(officeRows().size(), 3);
  }
}

// A damaged teacher table: a value that is not a number is read as empty and
// named after "Import Completed!!"; in the teacher code, by which a teacher
// counts as present, it ends the run before a teacher is appended.
TEST_F(TeacherImportTest, ValuesThatAreNotNumbersAreNamedOrStopTheRun) {
  struct Case {
    const char* name;
    const char* field;
    const char* stored;
    QStringList shownAfterFolder;  // the messages after "Run 1 exe"
    int rows;                      // office rows after the run
  };
  const Case cases[] = {
      {"experience", "FEXP", "1O",
       {"Import Completed!!",
        "Some fields hold a value that cannot be read as a value of their type"
        " (a number, a date or a logical value); they were read as empty:\n"
        "masteach#dbf, field FEXP: 1 record(s)"},
       4},
      {"teacher code", "FTEACHCODE", "12abc",
       {"'masteach#dbf', record 1: field FTEACHCODE holds \"12abc\", which is not a number. The run matches rows by "
        "this field and stops here; correct the record in the office system and run again. -1"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char type = QString(c.field) == "FTEACHCODE" ? 'N' : 'C';
    test::writeDbf(cms_.path(), "masteach.dbf",
                   {{"FTEACHCODE", type, 10}, {"FTEACHNAME", 'C', 40}, {"FMOBILE", 'C', 12}, {"FEXP", 'N', 2}},
                   {{type == 'N' ? QVariant(7) : QVariant("T007"), "STORED", "111", 3}});
    test::storeFieldText(cms_.path() + "/masteach.dbf", 0, c.field, c.stored);
    runFromMenu(cms_.path());
    EXPECT_EQ(Dialogs::shownTexts().mid(3), c.shownAfterFolder);
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    dbase::Folder f;
    ASSERT_TRUE(f.open(cms_.path(), nullptr));
    dbase::Cursor n = f.select("select count(*) from masteach");
    ASSERT_TRUE(n.next());
    EXPECT_EQ(n.value(0).toInt(), c.rows);
  }
}

TEST_F(TeacherImportTest, NamesGetBackquotesAndAreCutTo25) {
  runFromMenu(cms_.path());
  EXPECT_EQ(officeRows()[1], "T002|Dr. O`Brien Catherine Eli|9800000002|");
  EXPECT_EQ(QString("Dr. O`Brien Catherine Eli").size(), 25);
}

TEST_F(TeacherImportTest, AnswersAndFolderChecksEndBeforeTheWebIsRead) {
  QDir(cms_.path()).mkdir("EMPTYDIR");
  struct Case {
    const char* what;
    Answer confirm;
    std::optional<QString> folder;
    QStringList shown;
  };
  const Case cases[] = {
      {"No to the question", Answer::No, std::nullopt, {"Are you sure about importing teacher details!!"}},
      {"no such folder", Answer::Yes, cms_.path() + "/NOWHERE",
       {"Are you sure about importing teacher details!!", "Enter CMS folder path", "Invalid path!!"}},
      {"input cancelled", Answer::Yes, std::nullopt,
       {"Are you sure about importing teacher details!!", "Enter CMS folder path", "Invalid path!!"}},
      {"folder without the table", Answer::Yes, cms_.path() + "/EMPTYDIR",
       {"Are you sure about importing teacher details!!", "Enter CMS folder path",
        "masteach dbf not found in the folder selected!!"}},
  };
  // The web table is gone: any of these reaching the database would fail.
  db_->exec("drop table masteach");
  for (const Case& c : cases) {
    Dialogs::reset();
    Dialogs::queueAnswer(c.confirm);
    if (c.confirm == Answer::Yes) Dialogs::queueInput(c.folder);
    download::importTeachers();
    EXPECT_EQ(Dialogs::shownTexts(), c.shown) << c.what;
    EXPECT_EQ(Dialogs::shown().back().icon, c.confirm == Answer::No ? Icon::Question : Icon::None) << c.what;
  }
  EXPECT_TRUE(officeRows().isEmpty());
}

TEST_F(TeacherImportTest, NoEligibleTeacherAndErrorsEndTheRun) {
  db_->exec("update masteach set fvalelig = 'No'");
  runFromMenu(cms_.path());
  EXPECT_EQ(Dialogs::shownTexts().last(), "No Records found to import!!");
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(Dialogs::shownTexts().size(), 3) << "no question about the program";

  // The office table lacks a column the import writes: the error's
  // description and a number, nothing written.
  db_->exec("update masteach set fvalelig = 'Yes'");
  test::writeDbf(cms_.path(), "masteach.dbf", {{"FTEACHCODE", 'C', 10}, {"FTEACHNAME", 'C', 40}}, {});
  runFromMenu(cms_.path());
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_TRUE(Dialogs::shownTexts().last().contains("FMOBILE", Qt::CaseInsensitive))
      << Dialogs::shownTexts().last().toStdString();
  EXPECT_TRUE(Dialogs::shownTexts().last().endsWith(" -1"));

  // The web table gone: the database's description and number.
  db_->exec("drop table masteach");
  runFromMenu(cms_.path());
  EXPECT_TRUE(Dialogs::shownTexts().last().endsWith(" 1146")) << Dialogs::shownTexts().last().toStdString();
}

TEST_F(TeacherImportTest, YesStartsTheFoldersProgramBesideTheImport) {
  const QString program = cms_.path() + "/1";
  {
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n");
  }
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  runFromMenu(cms_.path(), true);
  EXPECT_EQ(Dialogs::shownTexts().last(), "Import Completed!!");
  EXPECT_EQ(officeRows().size(), 3);
  // The import does not wait for the program; it has been started, so its
  // file appears.
  for (int i = 0; i < 200 && !QFile::exists(cms_.path() + "/started.txt"); ++i) QTest::qWait(50);
  EXPECT_TRUE(QFile::exists(cms_.path() + "/started.txt"));

  // Without the program the operator asked for, the run ends before writing.
  QFile::remove(program);
  writeMasteach({});
  runFromMenu(cms_.path(), true);
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_TRUE(officeRows().isEmpty());
}

}  // namespace
