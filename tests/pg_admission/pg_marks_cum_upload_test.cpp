// The qualifying-marks upload from the office system's dBASE files, driven
// through its window: the file set copied into DBFS, the passed subjects of
// the range staged in entma.csv and entcummarks, and the total and group rows
// of entvalmarks.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pg_admission/pg_marks_cum_upload.h"
#include "pg_admission/pg_marks_cum_window.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/folder_lists.h"
#include "shell/session.h"
#include "support/dbf_fixture.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using namespace zemra::pg_admission;
using dialogs::Dialogs;
using dialogs::Icon;
using test::DbfField;
using test::writeDbf;

namespace {

// The cases pin both helpers: a mark and its grace are added with an empty value counted as zero,
// so 12.25 and 0.5 give "12.75" and two empty values give "0"; the degree code loses its digits in
// "MSC2", "M2SC" and "B1S2C3" but "MSC6" comes back whole, and an empty code stays empty.
TEST(PgMarksCumText, MarksAndDegreeCodes) {
  const struct {
    QVariant marks, grace;
    const char* text;
  } marks[] = {
      {40, 2, "42"}, {45.5, QVariant(), "45.5"}, {QVariant(), QVariant(), "0"}, {QVariant(), 3, "3"},
      {12.25, 0.5, "12.75"},
  };
  for (const auto& m : marks) EXPECT_EQ(cumMarksText(m.marks, m.grace), m.text);
  const struct {
    const char* degree;
    const char* shortCode;
  } codes[] = {{"MSC2", "MSC"}, {"M2SC", "MSC"}, {"MSC6", "MSC6"}, {"B1S2C3", "BSC"}, {"", ""}};
  for (const auto& c : codes) EXPECT_EQ(shortDegreeCode(c.degree), c.shortCode) << c.degree;
}

// Layout shared by CUMMARKS.DBF and every MARKS file: 'C' fields are text of the given width, 'N'
// fields numbers with width and decimals, 'L' a logical value; each record in the fixture lists
// its values in this order.
const QList<DbfField> kMarksFields = {{"FDEGREE", 'C', 6},  {"FEXAMNO", 'C', 1},   {"FREGNO", 'C', 8},
                                      {"FSUBCODE", 'C', 8}, {"FMARKS", 'N', 6, 2}, {"FGRACEMARK", 'N', 4, 1},
                                      {"FPASS", 'L', 1},    {"FPASSMTH", 'C', 6}};
// Layout of every RESULT file; the fixture's data uses "P" on the rows that pass and "F" on R3's,
// whose marks rows are then never staged.
const QList<DbfField> kResultFields = {{"FDEGREE", 'C', 6}, {"FREGNO", 'C', 8}, {"FRESULT", 'C', 1}};

// Builds an institution "026" database, writes the complete set of office dBASE files into a
// source folder, seeds the subject groups and opens the upload window pointed at that folder.
class PgMarksCumUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TestDatabase::serverGiven()) GTEST_SKIP() << "no test MariaDB server";
    Dialogs::reset();
    db_ = std::make_unique<test::TestDatabase>();
    db_->signInSession();
    shell::session().profile.instCode = "026";
    // The upload writes its staging files such as entma.csv into this CSV folder.
    QDir().mkpath(db_->programFolder() + "/CSV");
    source_ = db_->programFolder() + "/office";
    QDir().mkpath(source_);
    // The least exam (read by the earlier form only) is "AB".
    writeDbf(source_, "DEGREE.DBF", {{"FDEGREE", 'C', 6}, {"FLEASTEXAM", 'C', 10}, {"FNEXTEXAM", 'C', 1}},
             {{"BSC1", "AB", QVariant()}, {"BSC2", "A", "B"}});
    // CUMMARKS.DBF is read as the first stage of the earlier form; R1's PHY1 here is 41 with grace
    // 2, so a stage that drops grace shows 41.
    writeDbf(source_, "CUMMARKS.DBF", kMarksFields,
             {{"BSC1", "A", "R1", "BIO1", 20, 5, false, "MAY24"},
              {"BSC1", "A", "R1", "PHY1", 41, 2, true, "MAY24"},
              {"BSC1", "A", "R2", "PHY1", 50, 0, true, "MAY24"},
              {"BA1", "A", "R3", "PHY1", 35, 0, true, "MAY24"}});
    // STUDENT.DBF supplies each candidate's college code (C01, C02), and its FTOTPASS is compared
    // with the least exam "AB" by the earlier form, so R2 with "A" is left out there.
    writeDbf(source_, "STUDENT.DBF",
             {{"FDEGREE", 'C', 6}, {"FREGNO", 'C', 8}, {"FCOLLCODE", 'C', 4}, {"FTOTPASS", 'C', 10}},
             {{"BSC1", "R1", "C01", "AB"}, {"BSC1", "R2", "C02", "A"}, {"BA1", "R3", "C01", "AB"}});
    // Empty RESULT and MARKS files for exams C to J, since a missing file of the set stops the
    // upload with its name.
    for (const QString x : {"C", "D", "E", "F", "G", "H", "I", "J"}) {
      writeDbf(source_, "RESULT" + x + ".DBF", kResultFields, {});
      writeDbf(source_, "MARKS" + x + ".DBF", kMarksFields, {});
    }
    writeDbf(source_, "RESULTA.DBF", kResultFields, {{"BSC1", "R1", "P"}, {"BSC1", "R2", "P"}, {"BA1", "R3", "F"}});
    writeDbf(source_, "MARKSA.DBF", kMarksFields,
             {{"BSC1", "A", "R1", "PHY1", 40, 2, true, "MAY24"},
              {"BSC1", "A", "R1", "CHE1", 30, QVariant(), true, "MAY24"},
              {"BSC1", "A", "R1", "ENG1", 50, 0, true, "MAY24"},
              {"BSC1", "A", "R1", "BIO1", 20, 0, false, "MAY24"},    // not passed
              {"BSC1", "A", "R2", "PHY1", QVariant(), QVariant(), true, "NOV24"},
              {"BSC1", "A", "R9", "PHY1", 50, 0, true, "NOV24"},     // no student row
              {"BA1", "A", "R3", "PHY1", 40, 0, true, "MAY24"}});   // result not passed
    writeDbf(source_, "RESULTB.DBF", kResultFields, {{"BSC1", "R1", "P"}});
    writeDbf(source_, "MARKSB.DBF", kMarksFields, {{"BSC1", "B", "R1", "PHY2", 45.5, 0, true, "MAY25"}});
    // Subjects map a code and sub-code such as PHY and '1' onto the marks' PHY1, and give its
    // group and type; BIO has no group code. For R1 at exam A, PHY1 42 (40 plus grace 2), CHE1 30
    // and ENG1 50 make the ATOT total 122 of 300, SCI 72 of 200 and LAN 50 of 100.
    db_->exec(
        "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsmaxmarks, fentsubcode, fentsubname, fentsubtype) "
        "values ('BSC1', 'A', 'PHY', '1', 100, 'SCI', 'Science', 'O'), ('BSC1', 'A', 'CHE', '1', 100, 'SCI', 'Science', 'O'),"
        " ('BSC1', 'A', 'ENG', '1', 100, 'LAN', 'Language', 'L'), ('BSC1', 'B', 'PHY', '2', 100, 'SCI', 'Science', 'O'),"
        " ('BSC1', 'A', 'BIO', '1', 100, '', 'Biology', 'O')");
    // The window is shown and made active because the upload is driven by focus changes and key
    // clicks.
    win_ = std::make_unique<CumMarksWindow>();
    win_->show();
    QApplication::setActiveWindow(win_.get());
    win_->findChild<shell::FolderList*>("Dir1")->setPath(source_);
  }
  // The window goes before the connection is closed, and nothing is torn down when SetUp skipped.
  void TearDown() override {
    if (!db_) return;
    win_.reset();
    shell::closeConnection();
    db_.reset();
    Dialogs::reset();
  }
  // Types the range as the operator does: the first box, Tab, then the second.
  void upload(const QString& from, const QString& to = QString()) {
    QLineEdit* a = win_->findChild<QLineEdit*>("text(6)");
    QLineEdit* b = win_->findChild<QLineEdit*>("text(7)");
    a->setFocus();
    a->selectAll();
    QTest::keyClicks(a, from.toLower());
    QTest::keyClick(a, Qt::Key_Tab);
    if (!to.isNull()) b->setText(to);
    QTest::mouseClick(win_->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
  }
  // Null fdeleted shows as "-" so live rows are told apart from rows marked deleted; the order
  // keeps comparisons stable.
  std::vector<QStringList> valmarks() {
    return db_->rows("select fregno, fdegree, fexamno, fcollcode, fsubtype, fsubcode, fmaxmarks, fsecmarks, fclass, "
                     "ifnull(fdeleted,'-') from entvalmarks order by fregno, fexamno, fsubcode");
  }

  std::unique_ptr<test::TestDatabase> db_;
  std::unique_ptr<CumMarksWindow> win_;
  QString source_;
};

// "0" as the start of the range reaches every register number.
TEST_F(PgMarksCumUploadTest, WholeRangeStagesPassedSubjectsAndWritesTotalsAndGroups) {
  upload("0");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(win_->windowTitle(), "Export Utility . . .");
  EXPECT_TRUE(QFile::exists(db_->programFolder() + "/DBFS/ENTMJ.DBF"));
  EXPECT_TRUE(QFile::exists(db_->programFolder() + "/DBFS/ENTDG.DBF"));
  QFile csv(db_->programFolder() + "/CSV/entma.csv");
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Only passed subjects of passing results with a student row appear: BIO1 failed, R9 has no
  // student row and R3's result is "F"; R2's empty mark and grace give "0". Fields are joined by
  // "|" and lines end in CRLF.
  EXPECT_EQ(csv.readAll(),
            QByteArray("BSC1|A|R1|CHE1|C01|30|T|MAY24\r\nBSC1|A|R1|ENG1|C01|50|T|MAY24\r\n"
                       "BSC1|A|R1|PHY1|C01|42|T|MAY24\r\nBSC1|A|R2|PHY1|C02|0|T|NOV24\r\n"
                       "BSC1|B|R1|PHY2|C01|45.5|T|MAY25\r\n"));
  // One entcummarks row per staged line.
  EXPECT_EQ(db_->scalar("select count(*) from entcummarks").toInt(), 5);
  EXPECT_EQ(db_->scalar("select fpassmth from entcummarks where fsubcode = 'PHY2'").toString(), "MAY25");
  // The degree is the short code "BSC" of BSC1; each exam gets a "T" total row plus one row per
  // subject group, with fclass "X".
  EXPECT_EQ(valmarks(), (std::vector<QStringList>{
                            {"R1", "BSC", "A", "C01", "T", "ATOT", "300", "122", "X", "-"},
                            {"R1", "BSC", "A", "C01", "L", "LAN", "100", "50", "X", "-"},
                            {"R1", "BSC", "A", "C01", "O", "SCI", "200", "72", "X", "-"},
                            {"R1", "BSC", "B", "C01", "T", "ATOT", "100", "45.5", "X", "-"},
                            {"R1", "BSC", "B", "C01", "O", "SCI", "100", "45.5", "X", "-"},
                            {"R2", "BSC", "A", "C02", "T", "ATOT", "100", "0", "X", "-"},
                            {"R2", "BSC", "A", "C02", "O", "SCI", "100", "0", "X", "-"},
                        }));
}

// A mark that is not a number is read as empty, as a blank mark (a total of
// its grace alone), and the upload names the field after its success.
TEST_F(PgMarksCumUploadTest, AnUnreadableMarkIsTakenAsBlankAndNamed) {
  // Record 2 of MARKSA.DBF is R1's ENG1, so its mark becomes unreadable text.
  test::storeFieldText(source_ + "/MARKSA.DBF", 2, "FMARKS", "5O");
  upload("0");
  // The warning about unreadable fields follows the success message and names the copied file, the
  // field and the count of records.
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Exported Successfully",
                         "Some fields hold a value that cannot be read as a value of their type"
                         " (a number, a date or a logical value); they were read as empty:\n"
                         "ENTMA#DBF, field FMARKS: 1 record(s)"}));
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  // The blank mark plus grace 0 gives 0, while the other rows of R1 are untouched.
  EXPECT_EQ(db_->scalar("select fmarks from entcummarks where fregno = 'R1' and fsubcode = 'ENG1'").toString(), "0");
  EXPECT_EQ(db_->scalar("select fmarks from entcummarks where fregno = 'R1' and fsubcode = 'PHY1'").toString(), "42");
}

TEST_F(PgMarksCumUploadTest, OnlyASingleRegisterNumberReplacesEarlierRows) {
  const struct {
    const char* from;
    const char* to;  // null: what leaving the first box gives
    const char* r1Total;  // R1's exam-A total afterwards
    // Worked count for the whole range: 7 new rows plus 2 old ones, less the new R1 exam-A total
    // that collides with the kept old one, gives 8.
    int rows;  // 7 new rows, the two old ones, less what collides or is replaced
  } cases[] = {
      {"0", nullptr, "1", 8},    // whole range: the old row stays, the new one is dropped
      {"R1", nullptr, "122", 5},  // one candidate: old rows (and its "T" row) replaced, R2 not read
      {"R1", "R2", "1", 8},       // a range of several: nothing deleted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    Dialogs::reset();
    // Every case starts from the same two rows: a live R1 total and a row marked deleted.
    db_->exec("delete from entvalmarks;"
              "insert into entvalmarks(fregno, fdegree, fexamno, fsubcode, fsecmarks, fsubtype, fdeleted) values "
              "('R1', 'BSC', 'A', 'ATOT', 1, 'T', null), ('R1', 'BSC', 'C', 'OLD', 5, 'T', 'T')");
    // A null second value leaves the second box as the Tab filled it.
    upload(c.from, c.to ? QString(c.to) : QString());
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
    EXPECT_EQ(db_->scalar("select fsecmarks from entvalmarks where fregno = 'R1' and fexamno = 'A' and "
                          "fsubcode = 'ATOT'").toString(), c.r1Total);
    EXPECT_EQ(db_->scalar("select count(*) from entvalmarks").toInt(), c.rows);
  }
}

// Dropping fclass makes the write of new rows fail after the single candidate's old rows would
// have been deleted; the old row must survive.
TEST_F(PgMarksCumUploadTest, OneCandidatesOldRowsStayWhenTheNewOnesCannotBeWritten) {
  db_->exec("insert into entvalmarks(fregno, fdegree, fexamno, fsubcode, fsecmarks, fsubtype) values "
            "('R1', 'BSC', 'A', 'ATOT', 1, 'T');"
            "alter table entvalmarks drop column fclass");
  upload("R1");
  ASSERT_EQ(Dialogs::shownTexts().size(), 1);
  // The failure message is the database error, which names the missing column.
  EXPECT_TRUE(Dialogs::shownTexts().first().contains("fclass")) << Dialogs::shownTexts().first().toStdString();
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(db_->rows("select fregno, fexamno, fsubcode, fsecmarks, ifnull(fdeleted,'-') from entvalmarks"),
            (std::vector<QStringList>{{"R1", "A", "ATOT", "1", "-"}}));
  EXPECT_NE(win_->windowTitle(), "Export Utility . . .");  // the caption keeps its last text
}

// A zero timer fires once the upload yields to the event loop after copying; the nested start must
// return without a second run, so one message and 7 rows remain.
TEST_F(PgMarksCumUploadTest, ASecondStartDuringAnUploadIsIgnored) {
  int nested = 0;
  // Fires while the upload yields to the window loop after the copies.
  QTimer::singleShot(0, win_.get(), [&] {
    ++nested;
    win_->exportData();
  });
  upload("0");
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(db_->scalar("select count(*) from entvalmarks").toInt(), 7);
}

// Each case hides one source file, runs, then puts it back; the last copy shows how far the file
// copies got before the stop.
TEST_F(PgMarksCumUploadTest, MissingFilesStopTheUploadWithTheirMessage) {
  const struct {
    const char* file;
    const char* message;
    const char* lastCopy;  // copied before the stop (empty: none)
  } cases[] = {
      {"DEGREE.DBF", "Error in file DEGREE", ""},
      {"STUDENT.DBF", "Error in file STUDENT", "ENTCM.DBF"},
      {"RESULTC.DBF", "Error in file RESULTC", "ENTMB.DBF"},
      {"MARKSJ.DBF", "Error in file MARKSJ", "ENTRJ.DBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Dialogs::reset();
    // The copies folder is cleared so each case sees only what its own run copied.
    QDir(db_->programFolder() + "/DBFS").removeRecursively();
    const QString path = source_ + "/" + c.file;
    QFile::rename(path, path + ".away");
    upload("0");
    QFile::rename(path + ".away", path);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{c.message});
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    // An empty last copy means the stop came before any file was copied.
    if (*c.lastCopy) EXPECT_TRUE(QFile::exists(db_->programFolder() + "/DBFS/" + c.lastCopy));
    EXPECT_EQ(db_->scalar("select count(*) from entvalmarks").toInt(), 0);
  }
}

// "X1" matches no marks row, so the run ends with a critical message and entcummarks keeps its
// existing row.
TEST_F(PgMarksCumUploadTest, NoMarksFolderAndEmptyRange) {
  // A range without marks rows: the web tables keep what they hold.
  db_->exec("insert into entcummarks(fregno) values ('OLD')");
  upload("X1");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Records found in all Marks Tables!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Critical);
  EXPECT_EQ(db_->scalar("select count(*) from entcummarks").toInt(), 1);
  // A folder without CUMMARKS.DBF: nothing copied, and still the success message.
  Dialogs::reset();
  // Without CUMMARKS.DBF no file is copied and no rows are written, yet the success message still
  // appears.
  QDir(db_->programFolder() + "/DBFS").removeRecursively();
  QFile::remove(source_ + "/CUMMARKS.DBF");
  upload("0");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_FALSE(QFile::exists(db_->programFolder() + "/DBFS/ENTDG.DBF"));
  EXPECT_EQ(db_->scalar("select count(*) from entvalmarks").toInt(), 0);
}

// The earlier form, which no control starts: candidates at the least exam
// only, CUMMARKS.DBF first, then the marks tables, each replacing rows.
TEST_F(PgMarksCumUploadTest, EarlierFormReplacesRowsStageByStage) {
  // R5 is outside this run's candidates and stays; R7's deleted-marked row and R1's old total are
  // replaced.
  db_->exec("insert into entvalmarks(fregno, fdegree, fexamno, fsubcode, fsecmarks, fsubtype, fdeleted) values "
            "('R5', 'BSC', 'A', 'ATOT', 9, 'T', null), ('R7', 'BSC', 'C', 'X1', 5, 'T', 'T'),"
            "('R1', 'BSC', 'A', 'ATOT', 1, 'T', null)");
  // The earlier form is called directly.
  win_->exportDataOld();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  // Reads a staging file, or "<missing>" when it was not written.
  const auto file = [this](const char* name) {
    QFile f(db_->programFolder() + "/CSV/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  // Stage 1 takes failed subjects too, marks without grace; R2 is not at the least exam.
  EXPECT_EQ(file("entcm.csv"), QByteArray("BA1|A|R3|PHY1|C01|35|T|MAY24\r\nBSC1|A|R1|BIO1|C01|20|F|MAY24\r\n"
                                          "BSC1|A|R1|PHY1|C01|41|T|MAY24\r\n"));
  // Here PHY1 is 40, without grace, so R1's exam-A total is 40 + 30 + 50 = 120 and SCI 70; R2's
  // empty-mark row is not staged.
  EXPECT_EQ(file("entma.csv"), QByteArray("BSC1|A|R1|CHE1|C01|30|T|MAY24\r\nBSC1|A|R1|ENG1|C01|50|T|MAY24\r\n"
                                          "BSC1|A|R1|PHY1|C01|40|T|MAY24\r\nBSC1|B|R1|PHY2|C01|45.5|T|MAY25\r\n"));
  EXPECT_EQ(db_->scalar("select count(*) from entcummarks").toInt(), 4);
  EXPECT_EQ(valmarks(), (std::vector<QStringList>{
                            {"R1", "BSC", "A", "C01", "T", "ATOT", "300", "120", "X", "-"},
                            {"R1", "BSC", "A", "C01", "L", "LAN", "100", "50", "X", "-"},
                            {"R1", "BSC", "A", "C01", "O", "SCI", "200", "70", "X", "-"},
                            {"R1", "BSC", "B", "C01", "T", "ATOT", "100", "45.5", "X", "-"},
                            {"R1", "BSC", "B", "C01", "O", "SCI", "100", "45.5", "X", "-"},
                            {"R5", "BSC", "A", "<null>", "T", "ATOT", "<null>", "9", "<null>", "-"},  // other candidates stay
                        }));
}

// With the range R3 to R3, stage one writes R3's CUMMARKS row, but R3's result "F" leaves no marks
// rows, so the run ends with the critical message.
TEST_F(PgMarksCumUploadTest, EarlierFormWithoutMarksRowsKeepsWhatStageOneDid) {
  db_->exec("insert into entvalmarks(fregno, fdegree, fexamno, fsubcode, fsecmarks, fsubtype, fdeleted) values "
            "('R7', 'BSC', 'C', 'X1', 5, 'T', 'T')");
  // The boxes are set directly, without leaving them, since the earlier form is called without the
  // button.
  QLineEdit* a = win_->findChild<QLineEdit*>("text(6)");
  a->setText("R3");
  win_->findChild<QLineEdit*>("text(7)")->setText("R3");
  win_->exportDataOld();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Records found in all Marks Tables!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Critical);
  EXPECT_EQ(db_->rows("select fregno, fsubcode, fmarks from entcummarks"),
            (std::vector<QStringList>{{"R3", "PHY1", "35"}}));
  // The earlier form still cleared entvalmarks, including the row marked deleted.
  EXPECT_EQ(db_->scalar("select count(*) from entvalmarks").toInt(), 0);  // the marked row of R7 went too
}

}  // namespace
