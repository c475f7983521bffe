// The master-data phases driven from the export window as the office uses it:
// the folder chosen in Dir1, the boxes ticked, "&Update" pressed. The phases
// run in the run's order with their captions and progress; a second press
// adds nothing and changes nothing; "&Common Time table" writes its file alone;
// the "Photos" type updates the photo links.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "export/export_window.h"
#include "platform/dialogs/dialogs.h"
#include "shell/folder_lists.h"
#include "shell/pipe_file.h"
#include "support/dbf_fixture.h"
#include "support/master_data_office.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// Fixture for driving the master-data phases through the export window. It writes a small office
// folder of degrees, subjects, a college, students, studimp and masqp rows, adds one studadm row,
// and opens an ExportWindow pointed at that folder. Every box a test may tick starts cleared.
// Register numbers carry the process prefix p_, so rows in the shared pushstud table can be told
// apart and removed.
class MasterDataWindowTest : public test::MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    p_ = test::processPrefix();  // register numbers reach the shared portal table
    // The first test expects the s_sysdb key "QuillC001": this install word followed by the
    // college code C001.
    test::setInstallValue("CollegeLogins", "InitialKeyWord", "Quill");
    test::writeOfficeDegrees(officeDir(), {{"BA1", "Bachelor's Arts", "A", "First", 5, "ART", 2024, "R", QVariant()},
                                           {"BSC1", "Science", "A", "First", 6, "SCI", 2024, "R", QDate(2024, 3, 1)}});
    // The subject name parts "King's" and "English" come back in the web table as "King`s
    // English", with the apostrophe stored as a backquote.
    test::writeOfficeSubjects(officeDir(), {{"BA1", "A", "ENG1", "King's", "English", "1", "Theory", 80, "ENG",
                                             true, false, false, true, QVariant(), "", "Q1", "EN", false}});
    test::writeOfficeColleges(officeDir(), {{"C001", "St. Mary's", "Town", "", "", "", "", "E1"}});
    // R1 has no birth date and BSC1's student R2 has one. "Ann O'Neil" is expected on the web as
    // "Ann O`Neil".
    test::writeOfficeStudents(officeDir(),
                              {{p_ + "R1", "S1", "BA1", "A", "C001", "Ann O'Neil", "", "", "", "F", QVariant(), false},
                               {p_ + "R2", "S2", "BSC1", "A", "C001", "Ravi", "", "", "", "M", QDate(2001, 1, 2), false}});
    // Serial 7 for R1 is what joins it to the studadm row below (fslno '0007'). The first test
    // expects R1 to receive fslno "0007" and photo path "adm/7.jpg", and expects studadm.fxregno
    // to become R1. R2 has no studimp row, so it gets fslno "" and no photo path.
    test::writeOfficeStudimp(officeDir(), {{p_ + "R1", 7}});
    test::writeOfficeMasqp(officeDir(), {{"Q1", "King's", "Paper", 80, QDate(2024, 3, 5), "10:00"}});
    db_->exec("insert into studadm (fdegree, fcollcode, fslno, fxregno, fphotopath) values "
              "('BA1', 'C001', '0007', null, 'adm/7.jpg')");
    // Clears pushstud rows left by an earlier run with this prefix, so the count of 2 checked
    // later is this run's alone. TearDown repeats the same delete.
    db_->exec(QString("delete from tarnova3_comexam.pushstud where fregno like '%1%'").arg(p_));

    window_ = std::make_unique<exporting::ExportWindow>();
    // The phases report progress through the window title, so every title taken is recorded for
    // titleAt to search in order.
    QObject::connect(window_.get(), &QWidget::windowTitleChanged,
                     [this](const QString& t) { titles_ << t; });
    window_->findChild<shell::FolderList*>("Dir1")->setPath(officeDir());
    text(2)->setText("A");
    // The listed boxes are unticked so that each test runs only the phases it ticks itself.
    for (int box : {5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 23, 24, 26}) chk(box)->setChecked(false);
  }
  void TearDown() override {
    // The null check lets TearDown run after a SetUp that left no connection.
    if (db_) db_->exec(QString("delete from tarnova3_comexam.pushstud where fregno like '%1%'").arg(p_));
    window_.reset();
    MasterDataTest::TearDown();
  }

  // findChild returns null when no child has the name "chk(i)", so a wrong index crashes on first
  // use instead of failing an assertion.
  QCheckBox* chk(int i) const { return window_->findChild<QCheckBox*>(QString("chk(%1)").arg(i)); }
  QLineEdit* text(int i) const { return window_->findChild<QLineEdit*>(QString("text(%1)").arg(i)); }
  void pressUpdate() {
    // Recorded dialogs and titles are cleared first, so each press's assertions see only that
    // press's output.
    Dialogs::reset();
    titles_.clear();
    window_->findChild<QPushButton*>("cmdupdate")->click();
  }
  // Every row of the tables the master-data phases write.
  std::vector<QStringList> webRows() const {
    // Each query's rows are preceded by a "-- query" marker row. A second run that moved or added
    // a row therefore changes the whole vector.
    std::vector<QStringList> all;
    const QStringList queries = {
        "select * from degree order by fdegree, fexamno",
        "select fdegree, fexamno, fsubcode, fssubcode, fsubname, cast(fdoe as char), fsession from subject",
        "select * from college order by fcollcode",
        "select college_code, sysusr, sysusrkey, user_type from s_sysdb order by college_code",
        "select fregno, fdegree, fcollcode, fname, cast(fdob as char), fslno, fphotopath, fdeleted from student "
        "order by fregno",
        "select * from studadm",
        QString("select * from tarnova3_comexam.pushstud where fregno like '%1%' order by fregno").arg(p_),
    };
    for (const QString& q : queries) {
      all.push_back({"-- " + q});
      for (const QStringList& r : db_->rows(q)) all.push_back(r);
    }
    return all;
  }
  // Position of the first title, after `from`, that starts with `prefix`; -1 when none.
  int titleAt(const QString& prefix, int from = 0) const {
    for (int i = from; i < titles_.size(); ++i)
      if (titles_[i].startsWith(prefix)) return i;
    return -1;
  }

  QString p_;
  std::unique_ptr<exporting::ExportWindow> window_;
  QStringList titles_;
};

TEST_F(MasterDataWindowTest, TickedPhasesRunInOrderWithTheirCaptionsAndASecondRunChangesNothing) {
  for (int box : {5, 6, 7, 8, 11, 24}) chk(box)->setChecked(true);
  pressUpdate();
  // ASSERT stops the test here if the run did not report success, since the checks that follow
  // would then be meaningless.
  ASSERT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});

  // Each phase's rows and its captions, in the run's order.
  int at = 0;
  for (const char* caption :
       {"Export Utility . . . Proceesing Degree File BSC1 - A", "Exporting to Web degree",
        "Export Utility . . . Proceesing Subject File BA1 - A - ENG1", "Exporting to Web subject",
        "Export Utility . . . Proceesing College File C001", "Exporting to Web college",
        "Export Utility . . . Proceesing User File C001", "Export Utility . . . Processing Student...C001, ",
        "Exporting to Web student", "Export Utility . . ."}) {
    SCOPED_TRACE(caption);
    // The search starts just after the previous caption's match, so the loop checks the order of
    // the captions, not only their presence. Captions are matched as prefixes, exactly as the
    // window writes them.
    at = titleAt(QString::fromLatin1(caption), at);
    // On failure, prints every recorded title to show what the run did announce.
    ASSERT_GE(at, 0) << titles_.join("\n").toStdString();
    ++at;
  }
  // After the run the title is back to the bare caption and the progress bar is at 100.
  EXPECT_EQ(window_->windowTitle(), QString("Export Utility . . ."));
  EXPECT_EQ(window_->findChild<QProgressBar*>("PB")->value(), 100);

  EXPECT_EQ(db_->scalar("select group_concat(fdegree order by fdegree) from degree").toString(), QString("BA1,BSC1"));
  EXPECT_EQ(db_->scalar("select fsubname from subject").toString(), QString("King`s English"));
  EXPECT_EQ(db_->scalar("select fcollname from college").toString(), QString("St. Mary`s"));
  EXPECT_EQ(db_->scalar("select sysusrkey from s_sysdb").toString(), QString("QuillC001"));
  EXPECT_EQ(db_->rows("select fregno, fname, ifnull(fslno, '-'), ifnull(fphotopath, '-') from student order by fregno"),
            (std::vector<QStringList>{{p_ + "R1", "Ann O`Neil", "0007", "adm/7.jpg"}, {p_ + "R2", "Ravi", "", "-"}}));
  EXPECT_EQ(db_->scalar("select fxregno from studadm").toString(), p_ + "R1");
  // Both students reach pushstud under university code '999'.
  EXPECT_EQ(db_->scalar(QString("select count(*) from tarnova3_comexam.pushstud where fregno like '%1%' "
                                "and funivcode = '999'").arg(p_)).toInt(), 2);

  // Snapshot of every row the phases wrote. The second press must leave it identical, neither
  // adding rows nor changing any value.
  const auto first = webRows();
  pressUpdate();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(webRows(), first);
}

TEST_F(MasterDataWindowTest, CommonTimetableWithOtherBoxesWritesOnlyItsFile) {
  // Box 15 is ticked alongside the other phases' boxes, yet only MASQPEXP.csv is written and the
  // message is "Updated Successfully". No other staging file appears and no degree or student row
  // is loaded.
  for (int box : {5, 6, 7, 8, 11, 15, 24}) chk(box)->setChecked(true);
  pressUpdate();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated Successfully"});
  EXPECT_EQ(test::stagingLines("MASQPEXP.csv"), QStringList{"Q1|King`s|Paper|80|80|2024-03-05|10:00|F"});
  for (const char* file : {"DEGREEEXP.csv", "SUBJECTEXP.csv", "COLLEGEEXP.csv", "STUDENTEXP.csv"})
    EXPECT_FALSE(QFile::exists(shell::stagingFilePath(file))) << file;
  EXPECT_EQ(db_->scalar("select count(*) from degree").toInt(), 0);
  EXPECT_EQ(db_->scalar("select count(*) from student").toInt(), 0);
}

TEST_F(MasterDataWindowTest, SubjectsWithoutTheDegreeBoxStopTheRunBeforeChangingThem) {
  // Ticking subjects (box 6) without the degree box gives one warning about an empty degree list.
  // Nothing is staged and no subject row is written.
  chk(6)->setChecked(true);
  pressUpdate();
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains("degree list is empty")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("SUBJECTEXP.csv")));
  EXPECT_EQ(db_->scalar("select count(*) from subject").toInt(), 0);
}

// A damaged office folder: values that are not numbers or dates, read by
// different phases (each with its own folder connection), are named once at
// the end after "Exported Successfully" and reach the web empty; in a field
// the phases join by, such a value ends the run before the web is touched.
TEST_F(MasterDataWindowTest, ValuesThatAreNotNumbersOrDatesAreNamedAtTheEndOrStopTheRun) {
  // One field value stored as raw text into a record of an office file, bypassing the writer's
  // type checks.
  struct Damage {
    const char* file;
    int record;
    const char* field;
    const char* stored;
  };
  // Either note is set and the run completes with a trailing warning, or error is set and the run
  // stops. Exactly one of the two is non-empty.
  struct Case {
    const char* name;
    QList<Damage> damage;
    const char* note;   // after "read as empty:\n"; empty when the run stops
    const char* error;  // the start of the run's error
  };
  const Case cases[] = {
      {"subject count and birth date",
       {{"DEGREE.DBF", 1, "FTOTSUB", "1O"}, {"STUDENT.DBF", 1, "FDOB", "20241399"}},
       "DEGREE#DBF, field FTOTSUB: 1 record(s)\nSTUDENT#DBF, field FDOB: 1 record(s)", ""},
      {"exam year", {{"DEGREE.DBF", 1, "FYEAR", "1O"}}, "",
       "'DEGREE#DBF', record 2: field FYEAR holds \"1O\", which is not a number."},
  };
  // Each case empties degree and student and rewrites both office files, so damage from one case
  // cannot carry into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("delete from degree; delete from student");
    test::writeOfficeDegrees(officeDir(), {{"BA1", "Arts", "A", "First", 5, "ART", 2024, "R", QVariant()},
                                           {"BSC1", "Science", "A", "First", 6, "SCI", 2024, "R", QVariant()}});
    test::writeOfficeStudents(officeDir(),
                              {{p_ + "R1", "S1", "BA1", "A", "C001", "Ann", "", "", "", "F", QDate(2002, 3, 4), false},
                               {p_ + "R2", "S2", "BSC1", "A", "C001", "Ravi", "", "", "", "M", QDate(2001, 1, 2), false}});
    // Record index 1 is the second record: BSC1 and R2. That is why the error names "record 2" and
    // why BSC1 and R2 are the rows that load empty.
    for (const Damage& d : c.damage) test::storeFieldText(officeDir() + "/" + d.file, d.record, d.field, d.stored);
    // Only boxes 5 and 8 stay ticked; the other boxes of the first test are cleared each round.
    for (int box : {5, 6, 7, 8, 11, 24}) chk(box)->setChecked(box == 5 || box == 8);
    pressUpdate();
    // Damage in FYEAR ends the run with one dialog, and neither table receives any row.
    if (*c.error) {
      ASSERT_EQ(Dialogs::shown().size(), 1u) << Dialogs::shownTexts().join("\n").toStdString();
      EXPECT_TRUE(Dialogs::shown()[0].text.startsWith(c.error)) << Dialogs::shown()[0].text.toStdString();
      EXPECT_EQ(db_->scalar("select count(*) from degree").toInt(), 0);
      EXPECT_EQ(db_->scalar("select count(*) from student").toInt(), 0);
      continue;
    }
    // The other damage lets the run finish: success first, then one warning that lists every
    // damaged field with its count.
    ASSERT_EQ(Dialogs::shownTexts().size(), 2) << Dialogs::shownTexts().join("\n").toStdString();
    EXPECT_EQ(Dialogs::shownTexts()[0], "Exported Successfully");
    EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Warning);
    EXPECT_TRUE(Dialogs::shown()[1].text.endsWith(QString("read as empty:\n") + c.note))
        << Dialogs::shown()[1].text.toStdString();
    // The damaged values arrive as empty fields do (a blank number loads as 0,
    // a blank date as the zero date); their neighbours as they were.
    EXPECT_EQ(db_->rows("select fdegree, ifnull(ftotsub, '-') from degree order by fdegree"),
              (std::vector<QStringList>{{"BA1", "5"}, {"BSC1", "0"}}));
    EXPECT_EQ(db_->rows("select fregno, ifnull(cast(fdob as char), '-') from student order by fregno"),
              (std::vector<QStringList>{{p_ + "R1", "2002-03-04"}, {p_ + "R2", "0000-00-00"}}));
  }
}

TEST_F(MasterDataWindowTest, PhotosTypeCopiesThePhotosOfTheFolderAndLinksThem) {
  QTemporaryDir store;
  // The photo store root is a temporary directory, so copies land there and can be checked.
  test::setInstallValue("PhotoStore", "Root", store.path());
  QTemporaryDir photos;
  {
    QFile f(photos.path() + "/" + p_ + "R1.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpeg");
  }
  db_->exec(QString("insert into student (fregno, fdegree) values ('%1R1', 'BA1')").arg(p_));
  auto* type = window_->findChild<QComboBox*>("CMB(0)");
  type->setCurrentText("Photos");
  // The type is both selected in the combo and applied to the window before the folder and store
  // path are set.
  window_->applyType("Photos");
  window_->findChild<shell::FolderList*>("Dir1")->setPath(photos.path());
  // The typed store path "BSC/2015" becomes "bsc/2015" both in the web path and in the copy's
  // location under the store root.
  text(3)->setText("BSC/2015");
  pressUpdate();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated!!"});
  EXPECT_EQ(db_->scalar("select fphotopath from student").toString(),
            "student_photos/bsc/2015/" + p_ + "R1.jpg");
  EXPECT_TRUE(QFile::exists(store.path() + "/bsc/2015/" + p_ + "R1.jpg"));
}

}  // namespace
