// The common-timetable file: one line per question paper with a code, the
// subject name's apostrophes turned into backquotes (the sub-subject name keeps
// them), blank dates and times as empty fields; the temporary load table goes
// with the shared connection, which the phase closes; an empty question-paper
// table leaves the file of an earlier run and the connections as they were.
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

#include "export/phases/timetable.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "support/master_data_office.h"

using namespace zemra;
using dialogs::Dialogs;
using test::MasterDataTest;

namespace {

class TimetablePhaseTest : public MasterDataTest {
 protected:
  bool runTimetable() {
    exporting::AppExportContext ctx(test::officeRunInputs(officeDir()), "999", progress_);
    exporting::exportTimetable(ctx);
    return ctx.endRun;
  }
};

TEST_F(TimetablePhaseTest, WritesOnePaperPerLineLoadsItAndClosesTheConnection) {
  test::writeOfficeMasqp(officeDir(),
                         {{"Q101", "King's English", "Lab's part", 80, QDate(2024, 3, 5), "10:00 AM"},
                          // no code: skipped, but counted for the bar
                          {QVariant(), "Nobody", "", 50, QDate(2024, 3, 6), "14:00"},
                          // blank number, date and time
                          {"Q102", "History", QVariant(), QVariant(), QVariant(), "   "}});
  ASSERT_TRUE(shell::mainConnection().isOpen());

  EXPECT_TRUE(runTimetable());
  EXPECT_EQ(test::stagingLines("MASQPEXP.csv"),
            (QStringList{"Q101|King`s English|Lab's part|80|80|2024-03-05|10:00 AM|F",
                         "Q102|History||||||F"}));
  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Proceesing masqp File Q102"));
  EXPECT_EQ(progress_.captions.last(), QString("Exporting to Web tmpmasqp"));
  EXPECT_EQ(progress_.percent(), 100);
  EXPECT_FALSE(shell::mainConnection().isOpen());
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].text, QString("Updated Successfully"));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  // Nothing of the phase lasts in the web database.
  EXPECT_EQ(db_->scalar("select count(*) from subject").toInt(), 0);

  // A second run writes the same file again.
  const QString first = test::stagingText("MASQPEXP.csv");
  ASSERT_TRUE(shell::openConnection());
  EXPECT_TRUE(runTimetable());
  EXPECT_EQ(test::stagingText("MASQPEXP.csv"), first);
}

TEST_F(TimetablePhaseTest, NoPaperKeepsTheEarlierFileAndTheConnectionsAndStillReportsSuccess) {
  test::writeOfficeMasqp(officeDir(), {});
  QFile old(shell::stagingFilePath("MASQPEXP.csv"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("earlier run\r\n");
  old.close();

  EXPECT_TRUE(runTimetable());
  EXPECT_EQ(test::stagingText("MASQPEXP.csv"), QString("earlier run\r\n"));
  EXPECT_TRUE(shell::mainConnection().isOpen());
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated Successfully"});
}

TEST_F(TimetablePhaseTest, MissingQuestionPaperTableFailsBeforeAnyFileIsWritten) {
  EXPECT_ANY_THROW(runTimetable());
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("MASQPEXP.csv")));
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
}

}  // namespace
