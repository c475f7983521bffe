// The two routines of the Verify - 2 window that no control invokes: the
// examination-date planner and the question-paper statistics upload.
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMap>

#include "shell/pipe_file.h"
#include "verification/planner_qp_statistics.h"
#include "verification/verify_two_window.h"
#include "verify_two_support.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Icon;

namespace {

class VerifyTwoPlannerTest : public test::VerifyTwoFixture {
 protected:
  // Casts the opened window to its concrete type so the tests can call its planner and upload
  // routines directly. dates() returns each subject code of one degree with its examination date,
  // ordered by code so the expected vectors compare row by row.
  verification::VerifyTwoWindow* window() { return qobject_cast<verification::VerifyTwoWindow*>(win_); }
  std::vector<QStringList> dates(const char* degree) {
    return rows(QString("select fsubcode, fdoe from subject where fdegree = '%1' order by 1").arg(degree));
  }
};

// S1 is an IA paper (fintass 'T') and S2 is no theory paper, so BSC2 has nothing to plan; the
// warning is expected even though BSC3 holds a theory paper.
TEST_F(VerifyTwoPlannerTest, ADegreeWithoutTheoryPapersHasNothingToPlan) {
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, ftheory, fintass, fdoe) values "
            "('BSC2','A','S1','T','T','2026-03-01'), ('BSC2','A','S2','F',null,'2026-03-02'),"
            "('BSC3','A','S3','T',null,'2026-03-03')");
  open();
  // Drains the messages of the window's activation so the next shown() holds only what the planner
  // reports.
  shown();
  window()->Gen_Exam_Dates();
  EXPECT_EQ(shown(), QStringList{"subject details not found"});
  EXPECT_EQ(lastIcon(), Icon::Warning);
}

TEST_F(VerifyTwoPlannerTest, MovesPapersOntoAnAnchorsDateUnlessACombinationWouldClash) {
  // PHY, CHE and MAT are taken together; BOT and ZOO with nothing.
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fsubshort, ftheory, fintass, fdoe) values "
            "('BSC2','A','S1','PHY','T',null,'2026-03-01'), ('BSC2','A','S2','CHE','T',null,'2026-03-02'),"
            "('BSC2','A','S3','MAT','T','F','2026-03-03'), ('BSC2','A','S4','BOT','T',null,'2026-03-04'),"
            "('BSC2','B','S5','ZOO','T',null,'2026-03-01'), ('BSC2','A','S6','IAX','T','T','2026-03-09'),"
            "('BSC3','A','S4','BOT','T',null,'2026-03-07');"
            "insert into mascomb(fdegree, fsub1, fsub2, fsub3) values ('BSC2','PHY','CHE','MAT'),"
            "('BSC3','PHY','BOT','ZOO')");
  // S3's fintass of 'F' keeps MAT in the plan just as a null does; only S6, with 'T', is the IA
  // paper that keeps 9 March. BSC3's combination of PHY, BOT and ZOO does not bind BSC2.
  open();
  shown();
  window()->Gen_Exam_Dates();
  EXPECT_EQ(shown(), QStringList{"completed"});
  // A completed plan is shown without an icon, unlike the warning of the empty case.
  EXPECT_EQ(lastIcon(), Icon::None);
  // Anchor S1 (PHY): ZOO has that date already and counts as placed; CHE
  // and MAT clash with PHY, BOT moves to 1 March. The later anchors of 1
  // March (BOT, ZOO) find PHY on their date, so CHE, taken with PHY, stays
  // off it; MAT clashes with CHE. The IA paper and the other degree stay.
  EXPECT_EQ(dates("BSC2"), (std::vector<QStringList>{{"S1", "2026-03-01"},
                                                     {"S2", "2026-03-02"},
                                                     {"S3", "2026-03-03"},
                                                     {"S4", "2026-03-01"},
                                                     {"S5", "2026-03-01"},
                                                     {"S6", "2026-03-09"}}));
  // BSC3's S4 shares its code with a BSC2 paper that moved, yet keeps 7 March: the moves stay
  // within the planned degree.
  EXPECT_EQ(dates("BSC3"), (std::vector<QStringList>{{"S4", "2026-03-07"}}));
}

TEST_F(VerifyTwoPlannerTest, APaperAlreadyOnTheAnchorsDateKeepsPapersTakenWithItOff) {
  // GEO is on PHY's date already; ECO is taken with GEO.
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fsubshort, ftheory, fintass, fdoe) values "
            "('BSC2','A','S1','PHY','T',null,'2026-03-01'), ('BSC2','A','S2','GEO','T',null,'2026-03-01'),"
            "('BSC2','A','S3','ECO','T',null,'2026-03-02');"
            "insert into mascomb(fdegree, fsub1, fsub2, fsub3) values ('BSC2','GEO','ECO','HIS')");
  // PHY anchors 1 March, where GEO already sits. ECO has no combination with PHY, but it is taken
  // with GEO, so it must stay on 2 March.
  open();
  shown();
  window()->Gen_Exam_Dates();
  EXPECT_EQ(shown(), QStringList{"completed"});
  EXPECT_EQ(dates("BSC2"), (std::vector<QStringList>{{"S1", "2026-03-01"},
                                                     {"S2", "2026-03-01"},
                                                     {"S3", "2026-03-02"}}));
}

// ---- question-paper statistics upload ----

// A workbook held in memory: cells by row and column.
class MemoryWorkbook : public verification::QpWorkbook {
 public:
  // selectSheet succeeds only for this exact name, so changing it makes the upload miss its
  // worksheet.
  QString sheetName;
  // Cells keyed by (row, column); QMap::value gives an empty string for any cell never set, which
  // is how a blank QP code ends the rows.
  QMap<std::pair<int, int>, QString> cells;
  bool selectSheet(const QString& name) override { return name == sheetName; }
  QString cell(int row, int column) const override { return cells.value({row, column}); }
};

class VerifyTwoQpUploadTest : public test::VerifyTwoFixture {
 protected:
  void SetUp() override {
    VerifyTwoFixture::SetUp();
    // When the base SetUp skipped the test for want of a database, db_ was never made, so nothing
    // below may run.
    if (IsSkipped()) return;
    book_.sheetName = "QPST999";
    // QP01 already exists in masqp with other values, so the test can see which fields an update
    // keeps; its apostrophe checks the load file's escaping. Board B1 exists, B2 is new.
    row(2, {"QP01", "20260302", "FN", "HISTORY OF INDIA'S PAST", "x", "80", "B1", "10", "9", "3", "12", "2", "UG"});
    row(3, {"QP02", "20260305", "AN", "NEW PAPER", "x", "100", "B2", "20", "18", "4", "25", "5", "UG"});
    db_->exec("insert into masqp(fqpcode, fsubname, fmaxmarks, fdoe, fsession, fboard, fdeleted) values "
              "('QP01','OLD NAME','75','2026-01-01','AN','B0','F');"
              "insert into masboard(fboardcode, fboardname, fchairman, fdeleted) values ('B1','BOARD ONE','DR X','F')");
    // The workbook is looked for in the program folder's DBFS subfolder, its file name matching
    // the sheet name.
    workbookPath_ = QDir(db_->programFolder()).filePath("DBFS/QPST999.xls");
  }
  // Fields in load-file order placed in their workbook columns: QP code (1),
  // date (2), session (3), name (4), an unread column (5), maximum (6),
  // board (15), presence (17, 18), packets (20, 23), code count (19), group (33).
  void row(int r, const QStringList& f) {
    // f[i] lands in column columns[i]. For example, f[7] "10" goes to column 17 and f[11] "2" to
    // column 19, so the load file's order 3, 12, 2 reads columns 20, 23, 19.
    const int columns[] = {1, 2, 3, 4, 5, 6, 15, 17, 18, 20, 23, 19, 33};
    for (int i = 0; i < f.size(); ++i) book_.cells[{r, columns[i]}] = f[i];
  }
  // The hooks record each caption and the opened path; openWorkbook copies book_ when run() calls
  // it, so changes to book_ before run() are seen. The error text is left unset.
  verification::QpStatisticsUpload upload() {
    verification::QpStatisticsUpload u;
    u.caption = [this](const QString& t) { captions_ << t; };
    u.openWorkbook = [this](const QString& path, QString&) -> std::unique_ptr<verification::QpWorkbook> {
      opened_ = path;
      return std::make_unique<MemoryWorkbook>(book_);
    };
    return u;
  }
  // Only the file's existence matters to the memory reader. The empty file is no workbook for the
  // window's own reader.
  void placeWorkbook() {
    QDir().mkpath(QFileInfo(workbookPath_).path());
    QFile f(workbookPath_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  MemoryWorkbook book_;
  QString workbookPath_;
  QString opened_;
  QStringList captions_;
};

TEST_F(VerifyTwoQpUploadTest, CancelAndAMissingWorkbookEndTheUploadFirst) {
  open();
  shown();
  auto* w = qobject_cast<verification::VerifyTwoWindow*>(win_);
  const QString prompt = "Copy QPST999.xls to " + QDir::toNativeSeparators(db_->programFolder()) +
                         "\\DBFS Folder and Click OK to proceed";
  // The queued answer is consumed by the "Copy ... and Click OK" prompt.
  answer(Answer::Cancel);
  w->Upload_QP_Statistics();
  EXPECT_EQ(shown(), QStringList{prompt});
  EXPECT_EQ(dialogs::Dialogs::shown().back().buttons, dialogs::Buttons::OkCancel);
  // Both folders exist after a cancelled prompt, so they are made before the answer is read.
  EXPECT_TRUE(QDir(db_->programFolder() + "/DBFS").exists());
  EXPECT_TRUE(QDir(db_->programFolder() + "/CSV").exists());

  // OK with no file present gives the not-found warning after the prompt.
  answer(Answer::Ok);
  w->Upload_QP_Statistics();
  EXPECT_EQ(shown(), (QStringList{prompt, "QPST999.xls File not found!!"}));
  EXPECT_EQ(lastIcon(), Icon::Warning);

  // A file that is no workbook: the reader's error ends the upload.
  placeWorkbook();
  answer(Answer::Ok);
  // The window uses the real .xls reader, which fails on the empty file. The failure shows an
  // "Unspecified Error" message without an icon, and masqp keeps its single row.
  w->Upload_QP_Statistics();
  const QStringList msgs = shown();
  ASSERT_EQ(msgs.size(), 2);
  EXPECT_TRUE(msgs[1].startsWith("Unspecified Error : ")) << msgs[1].toStdString();
  EXPECT_EQ(lastIcon(), Icon::None);
  EXPECT_EQ(scalar("select count(*) from masqp"), "1");
}

TEST_F(VerifyTwoQpUploadTest, UpdatesKnownPapersAddsNewPapersAndBoards) {
  open();
  shown();
  placeWorkbook();
  // A stale CSV in the staging folder must be gone after a successful run.
  QFile stale(shell::stagingFilePath("QPST999.csv"));
  QDir().mkpath(shell::stagingFolder());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  answer(Answer::Ok);
  upload().run();
  // mid(1) skips the OK prompt, which the queued Yes... answer answered.
  EXPECT_EQ(shown().mid(1), QStringList{"Uploaded Successfully!!"});
  EXPECT_EQ(lastIcon(), Icon::Information);
  EXPECT_EQ(opened_, workbookPath_);
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("QPST999.csv")));
  // One caption per workbook row, then the two upload phases, and last the frame's own title is
  // restored.
  EXPECT_EQ(captions_, (QStringList{"Creating CSV file...QPCode : QP01", "Creating CSV file...QPCode : QP02",
                                    "CSV uploading in progress...", "CSV uploading completed...",
                                    "Upload QP Statistics"}));
  // QP01 keeps its name, maximum, date and session and takes the statistics.
  EXPECT_EQ(rows("select fqpcode, fsubname, fmaxmarks, fdoe, fsession, fboard, fspresent, fapresent, ftotpkt1, "
                 "fvalpkt1, fcodecount, fdeggrp, fdeleted from masqp order by 1"),
            (std::vector<QStringList>{
                {"QP01", "OLD NAME", "75", "2026-01-01", "AN", "B1", "10", "9", "3", "12", "2", "UG", "F"},
                {"QP02", "NEW PAPER", "100", "2026-03-05", "AN", "B2", "20", "18", "4", "25", "5", "UG", "F"}}));
  // The unknown board B2 is added with its code as its name and an empty chairman; B1 is left as
  // it was.
  EXPECT_EQ(rows("select fboardcode, fboardname, fchairman, fdeleted from masboard order by 1"),
            (std::vector<QStringList>{{"B1", "BOARD ONE", "DR X", "F"}, {"B2", "B2", "", "F"}}));
  // The apostrophe of a name reaches the load file as a backquote.
  EXPECT_EQ(scalar("select fsubname from tmpmasqpscrcnt where fqpcode = 'QP01'"), "HISTORY OF INDIA`S PAST");
  // The load file is pipe-separated with CRLF endings; 20260302 becomes 2026-03-02 and a deleted
  // flag of F is appended. It carries 80 and FN for QP01 even though masqp keeps 75 and AN.
  QFile load(shell::stagingFilePath("TMPQP.csv"));
  ASSERT_TRUE(load.open(QIODevice::ReadOnly));
  EXPECT_EQ(load.readAll(),
            QByteArray("QP01|HISTORY OF INDIA`S PAST|80|2026-03-02|FN|B1|10|9|3|12|2|UG|F\r\n"
                       "QP02|NEW PAPER|100|2026-03-05|AN|B2|20|18|4|25|5|UG|F\r\n"));
}

// With every cell cleared, row 2's QP code is blank, so no row is read, yet the upload still runs.
// It writes an empty load file, leaves the temporary table empty and masqp at one row.
TEST_F(VerifyTwoQpUploadTest, AnEmptyFirstRowStillRunsTheStatements) {
  book_.cells.clear();
  placeWorkbook();
  answer(Answer::Ok);
  upload().run();
  EXPECT_EQ(dialogs::Dialogs::shownTexts().last(), "Uploaded Successfully!!");
  EXPECT_EQ(QFileInfo(shell::stagingFilePath("TMPQP.csv")).size(), 0);
  EXPECT_EQ(scalar("select count(*) from tmpmasqpscrcnt"), "0");
  EXPECT_EQ(scalar("select count(*) from masqp"), "1");
}

// The sheet is named OTHER, so selectSheet("QPST999") fails. The message carries -1, and masboard
// is not given B2.
TEST_F(VerifyTwoQpUploadTest, AMissingWorksheetIsReportedAndNothingLoaded) {
  book_.sheetName = "OTHER";
  placeWorkbook();
  answer(Answer::Ok);
  upload().run();
  EXPECT_EQ(dialogs::Dialogs::shownTexts().last(), "Unspecified Error : -1 : The workbook has no worksheet QPST999");
  EXPECT_EQ(scalar("select count(*) from masboard"), "1");
}

}  // namespace

namespace {

// The .xls reader on a real workbook: sheet chosen by name, numbers and
// texts read as text, the rows up to the first blank QP code.
TEST(VerifyTwoQpWorkbook, ReadsTheNamedSheetOfAnXlsWorkbook) {
  QString error;
  auto book = verification::openXlsWorkbook(QStringLiteral(ZEMRA_SOURCE_DIR) + "/tests/verification/data/QPST999.xls",
                                            error);
  ASSERT_TRUE(book) << error.toStdString();
  EXPECT_FALSE(book->selectSheet("QPST001"));
  ASSERT_TRUE(book->selectSheet("QPST999"));
  // Row 1 holds the header; data starts at row 2, as the memory rows do.
  EXPECT_EQ(book->cell(1, 1), "QPCODE");
  EXPECT_EQ((QStringList{book->cell(2, 1), book->cell(2, 2), book->cell(2, 4), book->cell(2, 6), book->cell(2, 33)}),
            (QStringList{"QP01", "20260302", "HISTORY OF INDIA'S PAST", "80", "UG"}));
  // A numeric cell such as 100.5 is read as text, without rounding.
  EXPECT_EQ((QStringList{book->cell(3, 2), book->cell(3, 6), book->cell(3, 23)}),
            (QStringList{"20260305", "100.5", "25"}));
  // Row 4's QP code is blank, perhaps as spaces, hence trimmed(); rows past the data read as
  // empty.
  EXPECT_EQ(book->cell(4, 1).trimmed(), "");
  EXPECT_EQ(book->cell(99, 1), "");

  QString missing;
  // An unopenable path yields no workbook and a non-empty error text.
  EXPECT_FALSE(verification::openXlsWorkbook("/nonexistent/QPST999.xls", missing));
  EXPECT_FALSE(missing.isEmpty());
}

}  // namespace

namespace {

TEST_F(VerifyTwoQpUploadTest, TheWindowUploadsTheWorkbookCopiedIntoTheDbfsFolder) {
  open();
  shown();
  QDir().mkpath(QFileInfo(workbookPath_).path());
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZEMRA_SOURCE_DIR) + "/tests/verification/data/QPST999.xls", workbookPath_));
  answer(Answer::Ok);
  qobject_cast<verification::VerifyTwoWindow*>(win_)->Upload_QP_Statistics();
  EXPECT_EQ(shown().mid(1), QStringList{"Uploaded Successfully!!"});
  // Frame7 was "Update Fresh Exam" on opening; after the upload it carries the last caption the
  // upload set.
  EXPECT_EQ(get<QGroupBox>("Frame7")->title(), "Upload QP Statistics");
  // Rows end at the first blank QP code: QP99 after it is not read.
  EXPECT_EQ(rows("select fqpcode, fsubname, fmaxmarks, fdoe, fboard, fcodecount from masqp order by 1"),
            (std::vector<QStringList>{{"QP01", "OLD NAME", "75", "2026-01-01", "B1", "2"},
                                      {"QP02", "NEW PAPER", "100.5", "2026-03-05", "B2", "5"}}));
}

}  // namespace
