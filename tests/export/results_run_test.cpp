// The results export run: the exam file sets of a folder are copied into
// DBFS one after the other and exported in their order; a missing file, an
// operator abort at the fee questions and an error each end the run with what
// was exported before kept; "Results / RV" of the export window runs it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#include "export/export_window.h"
#include "export/results/results_run.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/folder_lists.h"
#include "shell/pipe_file.h"
#include "shell/session.h"
#include "support/http_test_server.h"
#include "support/results_office.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using exporting::results::ResultsEnd;
using exporting::results::ResultsExam;

namespace {

class ResultsRunTest : public test::ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    if (IsSkipped()) return;
    set_.rvdeg = {test::rvdegRow("BSC1", "A", "2024", "R", "APR 2024"), test::rvdegRow("BA1")};
    set_.rvstud = {{"R1", "BA1", "A", "C01", "Ann", "", "", QDate(2024, 1, 25), QVariant()}};
    set_.rvcoll = {{"C01", "First College", "Town"}};
    test::writeExamFileSet(officeDir(), set_);
    test::writeFolderTables(officeDir(), {});
  }
  static bool inDbfs(const QString& name) { return QFile::exists(ResultsExam::dbfsFolder() + "/" + name); }
  QStringList webDegrees() const {
    QStringList out;
    for (const QStringList& r : db_->rows("select concat(fdegree, '/', fexamno) from degree order by 1")) out << r[0];
    return out;
  }
  QStringList examDates() const {
    QStringList out;
    for (const QStringList& r :
         db_->rows("select concat_ws('/', fdegree, fexamno, fyear, fexamtype, fexamdate, fsexamdate) from degexam order by 1"))
      out << r[0];
    return out;
  }
  exporting::results::ResultsInputs resultsOnly() const {
    auto in = inputs();
    in.resultsOnly = true;
    return in;
  }
  test::ExamFileSet set_;
};

TEST_F(ResultsRunTest, ExportsASetAndReportsSuccess) {
  EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::Finished);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Information);
  // The exam's identity is the row with the lowest degree code.
  EXPECT_EQ(examDates(), QStringList{"BA1/A/2024/R/NOV 2024/NOV`24"});
  EXPECT_EQ(webDegrees(), (QStringList{"BA1/A", "BSC1/A"}));
  EXPECT_EQ(db_->scalar("select count(*) from student").toInt(), 1);
  EXPECT_EQ(db_->scalar("select count(*) from res_fee").toInt(), 1);
  EXPECT_EQ(db_->scalar("select count(*) from college").toInt(), 1);
  for (const char* copy : {"rvdeg.dbf", "rvsub.dbf", "rvcoll.dbf", "rvstud.dbf", "rvmark.dbf", "rvdet.dbf",
                           "MRESULT.DBF", "WITHHELD.DBF", "TABULATE.DBF"})
    EXPECT_TRUE(inDbfs(copy)) << copy;
  EXPECT_FALSE(inDbfs("SUBJECT.DBF"));
  EXPECT_TRUE(progress_.captions.contains("Export Utility...Uploading Finished..."));
  EXPECT_EQ(progress_.captions.last(), QString("Export Utility . . ."));
  EXPECT_FALSE(progress_.busy());
  EXPECT_FALSE(shell::mainConnection().isOpen());

  // A second run over the same folder adds nothing and keeps the result dates.
  db_->exec("update degexam set fresultdate = '2020-01-01'; update degree set fresultdate = '2020-01-02'");
  const auto before = db_->rows(
      "select (select group_concat(concat_ws('/', fdegree, fresultdate, fresultorder)) from degree), "
      "(select group_concat(concat_ws('/', fdegree, fresultdate)) from degexam), "
      "(select count(*) from student), (select count(*) from res_fee), (select count(*) from college)");
  Dialogs::reset();
  EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::Finished);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(db_->rows("select (select group_concat(concat_ws('/', fdegree, fresultdate, fresultorder)) from degree), "
                      "(select group_concat(concat_ws('/', fdegree, fresultdate)) from degexam), "
                      "(select count(*) from student), (select count(*) from res_fee), (select count(*) from college)"),
            before);
}

// A first result date that is no date is read as empty: the fee row is the
// one a blank date gives, no result date and the zero last dates (never a
// made-up date), and the run names the field after its success.
TEST_F(ResultsRunTest, AnUnreadableDateIsNamedAfterTheSuccess) {
  test::storeFieldText(officeDir() + "/" + test::examFileName(set_, "NS"), 0, "FFIRSTDATE", "20241399");
  EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::Finished);
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Exported Successfully",
                         "Some fields hold a value that cannot be read as a value of their type"
                         " (a number, a date or a logical value); they were read as empty:\n"
                         "rvstud#dbf, field FFIRSTDATE: 1 record(s)"}));
  EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Warning);
  EXPECT_EQ(db_->rows("select fregno, ifnull(cast(fresultdate as char), '-'), ifnull(cast(frvlastdate as char), '-')"
                      " from res_fee"),
            (std::vector<QStringList>{{"R1", "", "0000-00-00"}}));
}

// An empty range box would select nobody: the run is refused before it
// touches anything, with a message naming the box.
TEST_F(ResultsRunTest, EmptyRangeBoxesAreRefused) {
  struct Case {
    const char* message;
    QString exporting::results::ResultsInputs::*box;
  };
  const Case cases[] = {
      {"From College should be entered", &exporting::results::ResultsInputs::collegeFrom},
      {"To College should be entered", &exporting::results::ResultsInputs::collegeTo},
      {"From Reg. No. should be entered", &exporting::results::ResultsInputs::regFrom},
      {"To Reg. No. should be entered", &exporting::results::ResultsInputs::regTo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto in = resultsOnly();
    in.*c.box = "  ";
    Dialogs::reset();
    EXPECT_EQ(runExport(in), ResultsEnd::Refused);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{c.message});
    EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Warning);
    EXPECT_EQ(db_->scalar("select (select count(*) from degree) + (select count(*) from student)").toInt(), 0);
    EXPECT_FALSE(inDbfs("rvdeg.dbf"));
  }
}

TEST_F(ResultsRunTest, AFolderWithoutExamFileSetsStillReportsSuccess) {
  for (const QString& f : QDir(officeDir()).entryList(QDir::Files)) QFile::remove(officeDir() + "/" + f);
  EXPECT_EQ(runExport(inputs()), ResultsEnd::Finished);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_FALSE(shell::mainConnection().isOpen());
}

// A missing file of a set: its message, the files before it already copied,
// nothing of the set exported.
TEST_F(ResultsRunTest, AMissingFileEndsTheRunWithItsMessage) {
  struct Case {
    const char* name;
    QString remove;    // file removed from the folder
    QString inst;      // institution code
    const char* message;
    QStringList copied, notCopied;
  };
  const Case cases[] = {
      {"NU", "NUA2024.NET", "999", "Error in file NDU", {"rvdeg.dbf"}, {"rvsub.dbf"}},
      {"NC", "NCA2024.NET", "999", "Error in file NDC", {"rvsub.dbf"}, {"rvcoll.dbf"}},
      {"NS", "NSA2024.NET", "999", "Error in file NDS", {"rvcoll.dbf"}, {"rvstud.dbf"}},
      {"NM", "NMA2024.NET", "999", "Error in file NDM", {"rvdeg.dbf", "rvsub.dbf", "rvcoll.dbf", "rvstud.dbf"}, {"rvmark.dbf"}},
      {"NE", "NEA2024.NET", "999", "Error in file NDE", {"rvmark.dbf"}, {"rvdet.dbf"}},
      {"MRESULT", "MRESULT.DBF", "999", "Error in file MRESULT", {"rvdet.dbf"}, {"MRESULT.DBF"}},
      {"WITHHELD", "WITHHELD.DBF", "999", "Error in file WITHHELD", {"MRESULT.DBF"}, {"WITHHELD.DBF"}},
      {"TABULATE", "TABULATE.DBF", "999", "Error in file TABULATE", {"MRESULT.DBF", "WITHHELD.DBF"}, {"TABULATE.DBF"}},
      {"SUBJECT for 027", "", "027", "Error in file SUBJECT.DBF", {"MRESULT.DBF"}, {"SUBJECT.DBF", "WITHHELD.DBF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(ResultsExam::dbfsFolder()).removeRecursively();
    test::writeExamFileSet(officeDir(), set_);
    test::writeFolderTables(officeDir(), {});
    if (!c.remove.isEmpty()) ASSERT_TRUE(QFile::remove(officeDir() + "/" + c.remove));
    setInstitution(c.inst);
    Dialogs::reset();
    EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::MissingFile);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{c.message});
    EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Warning);
    for (const QString& f : c.copied) EXPECT_TRUE(inDbfs(f)) << f.toStdString();
    for (const QString& f : c.notCopied) EXPECT_FALSE(inDbfs(f)) << f.toStdString();
    EXPECT_EQ(db_->scalar("select count(*) from degree").toInt(), 0);
    EXPECT_FALSE(progress_.busy());
  }
}

TEST_F(ResultsRunTest, AnNdNameLongerThan23CharactersIsNotFoundUnderItsShortenedName) {
  test::ExamFileSet longSet = set_;
  longSet.suffix = "2024_ABCDEFGHIJKLMN.NET";  // 23 characters after the letter
  for (const QString& f : QDir(officeDir()).entryList({"N*.NET"}, QDir::Files)) QFile::remove(officeDir() + "/" + f);
  test::writeExamFileSet(officeDir(), longSet);
  EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::MissingFile);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Error in file NDA"});
}

// Sets in the file list's order, each from its own copies; a second set keeps
// the day counts of the first when its degree row is missing.
TEST_F(ResultsRunTest, SetsRunInTheirOrderAndTheDayCountsCarryOver) {
  test::ExamFileSet second = set_;
  second.suffix = "2025.NET";
  second.rvdeg = {test::rvdegRow("MA1", "A", "2025", "S", "MAY 2025")};
  second.rvstud = {{"R2", "MA1", "A", "C01", "Bob", "", "", QDate(2025, 6, 1), QVariant()}};
  test::writeExamFileSet(officeDir(), second);
  // The first exam has fees and days on the web, the second has no row.
  db_->exec(
      "insert into degree (fdegree, fexamno, frvfee, frtfee, fxeroxfee, fcvfee, frifee, frvdays, frtdays, "
      "fxrdays, fcvdays, fridays) values ('BA1', 'A', 500, 0, 0, 0, 0, 10, 0, 0, 0, 0)");
  Dialogs::queueInput("300,0,0,0,0");
  Dialogs::queueAnswer(Answer::Yes);
  EXPECT_EQ(runExport(inputs()), ResultsEnd::Finished);
  // Only the second set is asked for its fees; its days are the first set's 10.
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"RV / RT / Xerox / CV / RI fee not identified. Enter RV / RT / Xerox / CV / RI fee seperated "
                         "by comma (,). Enter 0 if no fee exist",
                         "RV = 300, RT = 0, Xerox = 0, CV = 0, RI = 0. Do you want continue!!",
                         "Exported Successfully"}));
  EXPECT_EQ(examDates(), (QStringList{"BA1/A/2024/R/NOV 2024/NOV`24", "MA1/A/2025/S/MAY 2025/MAY`25"}));
  const auto fees = db_->rows("select fregno, fyear, cast(frvfee as char), frvlastdate from res_fee order by fregno");
  const std::vector<QStringList> expected = {{"R1", "2024", "500.00", "2024-02-04"}, {"R2", "2025", "300.00", "2025-06-11"}};
  EXPECT_EQ(fees, expected);
}

TEST_F(ResultsRunTest, NoAtTheFeeQuestionEndsTheRunAndClosesTheConnection) {
  test::ExamFileSet second = set_;
  second.letter = "B";
  second.rvdeg = {test::rvdegRow("MA1", "B")};
  test::writeExamFileSet(officeDir(), second);
  db_->exec(
      "insert into degree (fdegree, fexamno, frvfee, frvdays) values ('BA1', 'A', 500, 10)");
  Dialogs::queueInput("300,0,0,0,0");
  Dialogs::queueAnswer(Answer::No);
  EXPECT_EQ(runExport(inputs()), ResultsEnd::OperatorAbort);
  EXPECT_EQ(Dialogs::shownTexts().size(), 2);
  // The first set is complete, nothing of the second was sent.
  EXPECT_EQ(examDates(), QStringList{"BA1/A/2024/R/NOV 2024/NOV`24"});
  EXPECT_FALSE(webDegrees().contains("MA1/B"));
  EXPECT_FALSE(shell::mainConnection().isOpen());
  EXPECT_FALSE(progress_.busy());
}

TEST_F(ResultsRunTest, AnErrorIsShownWithItsDescriptionAndEndsTheRun) {
  // A student file without the name fields.
  test::writeDbf(officeDir(), "NSA2024.NET", {{"FREGNO", 'C', 12}, {"FDEGREE", 'C', 15}, {"FEXAMNO", 'C', 1},
                                              {"FCOLLCODE", 'C', 4}},
                 {{"R1", "BA1", "A", "C01"}});
  EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::Failed);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains("FNAME", Qt::CaseInsensitive)) << Dialogs::shown()[0].text.toStdString();
  // The degree rows loaded before the error stay; the exam's dates were not recorded.
  EXPECT_EQ(webDegrees(), (QStringList{"BA1/A", "BSC1/A"}));
  EXPECT_TRUE(examDates().isEmpty());
  EXPECT_FALSE(progress_.busy());
}

// Earlier subject results and mark details are removed before the new ones
// load; when the run fails in between, they are there as before.
TEST_F(ResultsRunTest, AFailureBeforeTheNewMarkDetailsLeavesTheEarlierResults) {
  QVariantList mark{"R1", "BA1", "S1", "A", "ENG", "45"};
  while (mark.size() < test::rvmarkFields().size()) mark << QVariant();
  set_.rvmark = {mark};
  test::writeExamFileSet(officeDir(), set_);
  // The mark details file lacks its marks field.
  test::writeDbf(officeDir(), "NEA2024.NET",
                 {{"FREGNO", 'C', 12}, {"FDEGREE", 'C', 15}, {"FSCHEME", 'C', 10}, {"FEXAMNO", 'C', 1},
                  {"FSUBCODE", 'C', 10}, {"FSSUBNAME", 'C', 30}},
                 {{"R1", "BA1", "S1", "A", "ENG", "Paper"}});
  db_->exec(
      "insert into student (fregno, fdegree, fcollcode) values ('R1', 'BA1', 'C01');"
      "insert into res_fee (fdegree, fexamno, fregno, fyear, fexamtype, fcollcode, fresultdate) "
      "values ('BA1', 'A', 'R1', '2024', 'R', 'C01', '2024-01-01');"
      "insert into resmarks (fregno, fdegree, fexamno, fsubcode, fyear, fexamtype, ftotmarks, fdeleted) "
      "values ('R1', 'BA1', 'A', 'OLD', '2024', 'R', 'old', 'F');"
      "insert into resmarksdet (fregno, fdegree, fexamno, fsubcode, fssubname, fyear, fexamtype, fmarks, fdeleted) "
      "values ('R1', 'BA1', 'A', 'OLD1', 'Paper', '2024', 'R', '9', 'F')");
  EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::Failed);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.contains("FMARKS", Qt::CaseInsensitive)) << Dialogs::shown()[0].text.toStdString();
  // Whatever the shared connection does next (here a commit) keeps them.
  ASSERT_TRUE(shell::mainConnection().isOpen());
  shell::mainConnection().commit();
  EXPECT_EQ(db_->rows("select concat_ws('/', fregno, fsubcode, ftotmarks) from resmarks order by 1"),
            (std::vector<QStringList>{{"R1/OLD/old"}}));
  EXPECT_EQ(db_->rows("select concat_ws('/', fregno, fsubcode, fmarks) from resmarksdet order by 1"),
            (std::vector<QStringList>{{"R1/OLD1/9"}}));
}

TEST_F(ResultsRunTest, ASetWithoutADegreeRowForItsLetterIsLeftOut) {
  test::ExamFileSet other = set_;
  other.letter = "C";
  other.rvdeg = {test::rvdegRow("MA1", "D")};  // no row of letter C
  test::writeExamFileSet(officeDir(), other);
  EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::Finished);
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"No degree of exam C in NDC2024.NET: its results were not exported", "Exported Successfully"}));
  EXPECT_EQ(examDates(), QStringList{"BA1/A/2024/R/NOV 2024/NOV`24"});
  EXPECT_FALSE(webDegrees().contains("MA1/D"));
}

// The result notification comes after the last set, for the institutions
// that have it; a portal that cannot be reached ends the run as an error with
// the data already exported.
TEST_F(ResultsRunTest, TheNotificationFollowsTheLastSetAndItsFailureIsTheRunsError) {
  auto pointPortalAt = [](quint16 port) {
    test::setInstallValue("Portal", "Host", "127.0.0.1");
    test::setInstallValue("Portal", "Port", QString::number(port));
    test::setInstallValue("Portal", "Scheme", "http");
  };
  {
    test::HttpTestServer portal;
    portal.answer("/result_sms_push.php", "success");
    portal.answer("/cronjob_sendsms.php", "queued");
    pointPortalAt(portal.port());
    setInstitution("008");
    EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::Finished);
    EXPECT_EQ(portal.requests().size(), 2u);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
    const int finished = progress_.captions.indexOf("Export Utility...Uploading Finished...");
    const int pushing = progress_.captions.indexOf("Export Utility...SMS Data Pushing Started...");
    EXPECT_GE(finished, 0);
    EXPECT_GT(pushing, finished);
  }
  quint16 closedPort = 0;
  {
    QTcpServer s;
    ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
    closedPort = s.serverPort();
  }
  pointPortalAt(closedPort);
  db_->exec("delete from degexam");
  Dialogs::reset();
  EXPECT_EQ(runExport(resultsOnly()), ResultsEnd::NotificationFailed);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("The results were exported, but the portal could not be notified"))
      << Dialogs::shown()[0].text.toStdString();
  EXPECT_EQ(examDates(), QStringList{"BA1/A/2024/R/NOV 2024/NOV`24"});
  EXPECT_FALSE(progress_.busy());
}

// The operator's way: "Results / RV", a folder, Results Only and an Alt
// Degree, "&Update".
TEST_F(ResultsRunTest, ResultsRvOfTheExportWindowRunsTheExport) {
  exporting::ExportWindow window;
  window.show();
  // The stand-alone window's activation (which sets the type back to
  // "Application Form") is over before the operator chooses.
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  auto* type = window.findChild<QComboBox*>("CMB(0)");
  ASSERT_TRUE(type);
  // Chosen as the list reports an operator's choice.
  type->setCurrentIndex(type->findText("Results / RV"));
  emit type->textActivated(type->currentText());
  ASSERT_EQ(type->currentText(), QString("Results / RV"));
  auto* dir = window.findChild<shell::FolderList*>("Dir1");
  dir->setPath(officeDir());
  EXPECT_EQ(window.findChild<QLineEdit*>("text(5)")->text(), QString("ZZZZ"));
  window.findChild<QCheckBox*>("chk(13)")->setChecked(true);
  QLineEdit* alt = window.findChild<QLineEdit*>("text(3)");
  alt->setFocus();
  QTest::keyClicks(alt, "alt1");
  QTest::mouseClick(window.findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);

  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  auto* files = window.findChild<shell::FileList*>("File1");
  EXPECT_EQ(files->pattern(), QString("ND*.NET"));
  EXPECT_EQ(files->files(), QStringList{"NDA2024.NET"});
  EXPECT_EQ(files->currentRow(), 0);
  EXPECT_EQ(window.windowTitle(), QString("Export Utility . . ."));
  EXPECT_EQ(db_->scalar("select fdegree from student where fregno = 'R1'").toString(), QString("ALT1"));
  EXPECT_EQ(webDegrees(), QStringList{"ALT1/A"});
  // degexam is kept under the exam's own degree.
  EXPECT_EQ(examDates(), QStringList{"BA1/A/2024/R/NOV 2024/NOV`24"});
}

}  // namespace
