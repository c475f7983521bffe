// The whole application export from the export window, over an office folder
// of the demo's kind (generated as the demo script generates it): every data
// set ticked, the odd/even question answered Yes, "&Update" pressed; the run
// reports "Exported Successfully" and the web holds the registrations. A
// second press over the same folder (its work table left by the first run)
// ends the same way.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "export/export_window.h"
#include "lib/office_folder_gen.h"
#include "platform/dialogs/dialogs.h"
#include "shell/folder_lists.h"
#include "shell/session.h"
#include "support/master_data_office.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;

namespace {

class AppExportWindowTest : public test::MasterDataTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    // The push reaches the common portal database that every test shares.
    if (db_)
      db_->exec("delete from tarnova3_comexam.pushstud where funivcode = '" + instCode() +
                "' and fregno in (select fregno from student)");
    MasterDataTest::TearDown();
  }
  // "999" or "999 bare": the institution code, and whether the registration
  // tables have only the keys of their rows (a web database made by the
  // portal) instead of those of db/.
  QString instCode() const { return QString(GetParam()).left(3); }
  bool bareTables() const { return QString(GetParam()).endsWith("bare"); }
};

// Institutions "001" (permanent staging tables) and "003" (fee-paid handling
// and the semester reset, here an odd semester) take their own branches; the
// run works as well on registration tables that have only the keys of their
// rows.
TEST_P(AppExportWindowTest, ExportsTheDemoOfficeFolderWithEveryDataSetTicked) {
  shell::session().profile.instCode = instCode();
  if (bareTables())
    db_->exec("alter table canddet drop key canddet_regno; alter table candsum drop key candsum_regno;"
              "alter table tmpcanddet drop key canddet_regno; alter table tmpcandsum drop key candsum_regno");
  QTemporaryDir office;
  ASSERT_TRUE(office.isValid());
  tools::OfficeFolderPlan plan;
  plan.students = 200;
  plan.options = 2000;
  const tools::OfficeFolderSummary generated = tools::generateOfficeFolder(office.path(), plan);

  exporting::ExportWindow window;
  window.show();
  window.activate();
  window.findChild<shell::FolderList*>("Dir1")->setPath(office.path());
  QLineEdit* exams = window.findChild<QLineEdit*>("text(2)");
  ASSERT_TRUE(exams);
  exams->setFocus();
  QTest::keyClicks(exams, "abcdefghij");
  EXPECT_EQ(exams->text(), QString("ABCDEFGHIJ"));
  // Every data set and option; the common-timetable file is a run of its own
  // (ticked, it ends the run with the file alone), so it stays unticked.
  for (int box : {5, 6, 7, 8, 9, 10, 11, 14, 16, 23, 24, 26}) {
    auto* chk = window.findChild<QCheckBox*>(QString("chk(%1)").arg(box));
    ASSERT_TRUE(chk) << box;
    chk->setChecked(true);
  }
  if (shell::session().profile.instCode == "003") window.findChild<QLineEdit*>("text(8)")->setText("O");
  auto* update = window.findChild<QPushButton*>("cmdupdate");
  ASSERT_TRUE(update);

  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    Dialogs::reset();
    Dialogs::queueAnswer(Answer::Yes);
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_EQ(Dialogs::shownTexts(),
              QStringList({"Are you sure about updating odd / even information?", "Exported Successfully"}));
    EXPECT_EQ(window.windowTitle(), QString("Export Utility . . ."));

    EXPECT_EQ(db_->scalar("select count(*) from student").toLongLong(), generated.students);
    EXPECT_EQ(db_->scalar("select count(*) from candsum").toLongLong(), generated.students);
    // Every option names a student and a degree row of its letter: all of them
    // reach the subject options, and the detail.
    EXPECT_EQ(db_->scalar("select count(*) from coptions").toLongLong(), generated.options);
    EXPECT_EQ(db_->scalar("select count(*) from canddet").toLongLong() +
                  db_->scalar("select count(*) from coptions o where not exists (select 1 from canddet d"
                              " where d.fdegree = o.fdegree and d.fexamno = o.fexamno and d.fregno = o.fregno"
                              " and d.fsubcode = o.fsubcode)")
                      .toLongLong(),
              generated.options);
    EXPECT_GT(db_->scalar("select count(*) from candsum where fremarks = 'DIRECT ACTIVE'").toLongLong(), 0);
    // The permanent staging tables (used by "001") are left empty.
    EXPECT_EQ(db_->scalar("select (select count(*) from tmpcandsum) + (select count(*) from tmpcanddet)").toInt(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Institutions, AppExportWindowTest, ::testing::Values("999", "001", "003", "999 bare"),
                         [](const auto& info) { return QString(info.param).replace(' ', '_').toStdString(); });

}  // namespace
