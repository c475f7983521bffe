// The day-log upload: pending rows of the office day log reach the central
// log database once, and are flagged as uploaded in the office table.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/pipe_file.h"
#include "shell/window_registry.h"
#include "support/dbf_fixture.h"
#include "support/master_data_office.h"
#include "transfers/daylog_upload.h"
#include "transfers/register_windows.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// Office DAYLOG.DBF rows are written per test and uploaded into tarnova3_empty.daylog, which every
// test process shares. Each process therefore keys its rows by computer names starting with pc_.
class DayLogUploadTest : public test::MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    // The central table is shared by every test process: each uses its own
    // computer names and removes its rows.
    pc_ = QStringLiteral("PC%1").arg(getpid());
    // Also clears rows left by an earlier process with the same pid that stopped before TearDown.
    clearCentral();
  }
  void TearDown() override {
    // db_ is checked because a skipped test may have no database.
    if (db_) clearCentral();
    MasterDataTest::TearDown();
  }
  void clearCentral() {
    // LIKE with the prefix also catches the suffixed names pc_+"A" and pc_+"B".
    db_->exec("delete from tarnova3_empty.daylog where fcompname like '" + pc_ + "%'");
  }
  // FPRINTED, FSLNO, FDATE, FTIME, FCOMPNAME, FLOGNAME, FREMARKS, FCLIENTID, FDELETED
  void writeDayLog(const QList<QVariantList>& rows) {
    // FDELETED 0 marks a row still to be sent and 1 one already sent, as the flag checks below
    // show.
    test::writeDbf(officeDir(), "DAYLOG.DBF",
                   {{"FPRINTED", 'C', 1}, {"FSLNO", 'N', 6}, {"FDATE", 'D'}, {"FTIME", 'C', 8},
                    {"FCOMPNAME", 'C', 20}, {"FLOGNAME", 'C', 20}, {"FREMARKS", 'C', 60},
                    {"FCLIENTID", 'C', 20}, {"FDELETED", 'N', 1}},
                   rows);
  }
  // Reads the dBase table back through SQL. A failed open is recorded without stopping, and the
  // cursor then yields nothing.
  std::vector<QStringList> localFlags() const {
    dbase::Folder f;
    QString why;
    EXPECT_TRUE(f.open(officeDir(), &why));
    dbase::Cursor c = f.select("select fslno, fdeleted from daylog order by fslno");
    std::vector<QStringList> out;
    while (c.next()) out.push_back({c.text(0), c.text(1)});
    return out;
  }
  // Ordered by date and serial, the order in which rows are sent.
  std::vector<QStringList> central() const {
    return db_->rows("select funivcode, fprinted, fslno, fdate, ftime, fcompname, flogname, fremarks, fhostname, "
                     "fclientid, fsystype, fdeleted from tarnova3_empty.daylog where fcompname like '" + pc_ +
                     "%' order by fdate, fslno");
  }
  // Collects each status text in the order the upload reports it.
  bool upload() {
    return transfers::uploadDayLog(officeDir(), [this](const QString& s) { status_ << s; });
  }

  QString pc_;
  QStringList status_;
};

// Rows with FDELETED 0 and a computer name are sent: serials 2, 3 and 7. Serial 9 was already
// sent, and serial 4 has no computer name.
TEST_F(DayLogUploadTest, SendsPendingRowsOnceAndFlagsThem) {
  const QString a = pc_ + "A";
  writeDayLog({
      {"Y", 7, QDate(2024, 3, 2), "10:15:00", a, "CLERK1", "Marks entered", "C1", 0},
      {"N", 3, QDate(2024, 3, 2), "09:00:00", a, "CLERK1", "Result | printed", "C1", 0},
      {"N", 9, QDate(2024, 3, 1), "17:30:00", a, "CLERK2", "Old row, already sent", "C2", 1},
      {"N", 4, QDate(2024, 3, 2), "09:05:00", "", "CLERK3", "No computer name", "C3", 0},
      {"Y", 2, QDate(2024, 3, 1), "08:00:00", pc_ + "B", "CLERK2", "Sent by an earlier run", "C2", 0},
  });
  // The last row is already in the central table: it stays single.
  db_->exec("insert into tarnova3_empty.daylog values ('999', 'Y', 2, '2024-03-01', '08:00:00', '" + pc_ +
            "B', 'CLERK2', 'Sent by an earlier run', '" + pc_ + "B', 'C2', 'D', 'F')");

  // The central table then holds serial 2 once, although a row with it was inserted before the
  // run.
  ASSERT_TRUE(upload());

  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Uploaded Successfully"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  // In date and serial order; the host name repeats the computer name.
  EXPECT_EQ(test::stagingLines("mfcupl.csv"),
            (QStringList{"999|Y|2|2024-03-01|08:00:00|" + pc_ + "B|CLERK2|Sent by an earlier run|" + pc_ +
                             "B|C2|D|F",
                         "999|N|3|2024-03-02|09:00:00|" + a + "|CLERK1|Result \\| printed|" + a + "|C1|D|F",
                         "999|Y|7|2024-03-02|10:15:00|" + a + "|CLERK1|Marks entered|" + a + "|C1|D|F"}));
  const std::vector<QStringList> expected = {
      {"999", "Y", "2", "2024-03-01", "08:00:00", pc_ + "B", "CLERK2", "Sent by an earlier run", pc_ + "B", "C2", "D", "F"},
      {"999", "N", "3", "2024-03-02", "09:00:00", a, "CLERK1", "Result | printed", a, "C1", "D", "F"},
      {"999", "Y", "7", "2024-03-02", "10:15:00", a, "CLERK1", "Marks entered", a, "C1", "D", "F"},
  };
  EXPECT_EQ(central(), expected);
  // All five rows end flagged, including serial 4, which was never sent.
  const std::vector<QStringList> flags = {{"2", "1"}, {"3", "1"}, {"4", "1"}, {"7", "1"}, {"9", "1"}};
  EXPECT_EQ(localFlags(), flags);
  // One line per sent row, with "Remaining" counting down from 3, then the final text.
  EXPECT_EQ(status_, (QStringList{"Total Records : 3, Sl. No. : 2, Remaining : 3",
                                  "Total Records : 3, Sl. No. : 3, Remaining : 2",
                                  "Total Records : 3, Sl. No. : 7, Remaining : 1",
                                  "Uploading to online. Please wait!!"}));

  // Nothing is pending any more.
  Dialogs::reset();
  // Every row is flagged now, so the run finds nothing and the central table keeps its three rows.
  EXPECT_FALSE(upload());
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Records Found!!"});
  EXPECT_EQ(central().size(), 3u);
}

// Unlike the first test, the row without a computer name keeps flag 0 when nothing at all is sent.
TEST_F(DayLogUploadTest, NothingPendingWritesNoFileAndFlagsNothing) {
  writeDayLog({{"N", 1, QDate(2024, 3, 1), "08:00:00", "", "CLERK", "No computer", "C", 0},
               {"N", 2, QDate(2024, 3, 1), "08:01:00", pc_, "CLERK", "Sent", "C", 1}});
  EXPECT_FALSE(upload());
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Records Found!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  // No staging file is written when no row is pending.
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("mfcupl.csv")));
  const std::vector<QStringList> flags = {{"1", "0"}, {"2", "1"}};
  EXPECT_EQ(localFlags(), flags);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// With no DAYLOG.DBF, the warning's suffix alone is checked.
TEST_F(DayLogUploadTest, MissingDayLogTableIsReportedAndNothingIsSent) {
  EXPECT_FALSE(upload());
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_TRUE(Dialogs::shownTexts()[0].endsWith(" -1")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A folder at the staging file's path stops the run before loading. The flags stay 0, so the next
// run, after the folder is removed, sends the same two rows and only then flags them.
TEST_F(DayLogUploadTest, AFailedRunFlagsNothingAndTheNextRunSendsTheSameRows) {
  writeDayLog({{"N", 1, QDate(2024, 5, 1), "08:00:00", pc_, "CLERK", "First", "C", 0},
               {"N", 2, QDate(2024, 5, 1), "08:01:00", pc_, "CLERK", "Second", "C", 0}});
  // A folder in the way of the staging file makes the run fail before the load.
  const QString blocker = shell::stagingFilePath("mfcupl.csv");
  ASSERT_TRUE(QDir().mkpath(blocker + "/inside"));
  EXPECT_FALSE(upload());
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  const std::vector<QStringList> pending = {{"1", "0"}, {"2", "0"}};
  EXPECT_EQ(localFlags(), pending);
  EXPECT_TRUE(central().empty());

  ASSERT_TRUE(QDir(blocker).removeRecursively());
  Dialogs::reset();
  EXPECT_TRUE(upload());
  EXPECT_EQ(central().size(), 2u);
  const std::vector<QStringList> flagged = {{"1", "1"}, {"2", "1"}};
  EXPECT_EQ(localFlags(), flagged);
}

// The menu command reads its folder from the DayLogFolder install value. Panel 1 is left showing
// the last status text.
TEST_F(DayLogUploadTest, MenuCommandUploadsFromTheConfiguredFolderWithProgressInPanelOne) {
  test::setInstallValue("Transfers", "DayLogFolder", officeDir());
  writeDayLog({{"N", 5, QDate(2024, 4, 1), "11:00:00", pc_, "CLERK", "Entry", "C", 0}});
  transfers::registerWindows();
  shell::MainWindow* main = shell::MainWindow::showMain();
  main->runCommand("N38");  // "&Upload MCF"
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Uploaded Successfully"});
  EXPECT_EQ(main->panelText(1), "Uploading to online. Please wait!!");
  EXPECT_EQ(central().size(), 1u);
  shell::WindowRegistry::instance().closeAll();
  delete shell::MainWindow::instance();
}

// A log row is known by its date and serial: such a value there ends the run
// before anything is sent or flagged; elsewhere it is read as empty and named.
TEST_F(DayLogUploadTest, ValuesThatAreNotNumbersOrDatesAreNamedOrStopTheRun) {
  struct Case {
    const char* name;
    const char* field;
    const char* stored;
    const char* error;  // the start of the error that stops the run; empty: the run ends well
  };
  // The error names the table and the record counted from 1, so storeFieldText's index 1 is
  // "record 2".
  const Case cases[] = {
      {"serial", "FSLNO", "12abc", "'DAYLOG#DBF', record 2: field FSLNO holds \"12abc\", which is not a number."},
      {"date", "FDATE", "20241399", "'DAYLOG#DBF', record 2: field FDATE holds \"20241399\", which is not a date."},
      {"sent flag", "FDELETED", "x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs::reset();
    clearCentral();
    writeDayLog({{"N", 1, QDate(2024, 5, 1), "08:00:00", pc_, "CLERK", "First", "C", 0},
                 {"N", 2, QDate(2024, 5, 1), "08:01:00", pc_, "CLERK", "Second", "C", 0}});
    test::storeFieldText(officeDir() + "/DAYLOG.DBF", 1, c.field, c.stored);
    const bool done = upload();
    // For serial and date, nothing may be sent and both rows must stay at FDELETED 0.
    if (*c.error) {
      EXPECT_FALSE(done);
      ASSERT_EQ(Dialogs::shownTexts().size(), 1);
      EXPECT_TRUE(Dialogs::shownTexts()[0].startsWith(c.error)) << Dialogs::shownTexts()[0].toStdString();
      EXPECT_TRUE(central().empty());
      dbase::Folder f;
      ASSERT_TRUE(f.open(officeDir(), nullptr));
      dbase::Cursor pending = f.select("select count(*) from daylog where fdeleted = 0");
      ASSERT_TRUE(pending.next());
      EXPECT_EQ(pending.value(0).toInt(), 2) << "a row was flagged as sent";
      continue;
    }
    // The row whose flag cannot be read is not sent, and the operator is told.
    EXPECT_TRUE(done);
    // The unreadable flag is read as empty, so that row is not sent. The warning follows the
    // success message, and only serial 1 reaches the central table.
    EXPECT_EQ(Dialogs::shownTexts(),
              (QStringList{"Uploaded Successfully",
                           "Some fields hold a value that cannot be read as a value of their type"
                           " (a number, a date or a logical value); they were read as empty:\n"
                           "DAYLOG#DBF, field FDELETED: 1 record(s)"}));
    EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Warning);
    ASSERT_EQ(central().size(), 1u);
    EXPECT_EQ(central()[0][2], "1");
  }
}

}  // namespace
