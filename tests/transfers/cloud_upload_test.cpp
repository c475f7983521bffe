// The answer-script copies: PDF files of a folder sent to the cloud bucket
// through the configured client (a stand-in script that records its
// arguments), copied into UPLOADED and recorded on the paid photocopy
// applications.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/dbf_fixture.h"
#include "support/master_data_office.h"
#include "transfers/cloud_upload.h"
#include "transfers/register_windows.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// Makes the parent folders first, so nested paths such as "UPLOADED/CD678.PDF" can be written in
// one call. A failed open ends only this helper, not the test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// Gives "<missing>" for a file that cannot be opened, so a comparison fails with a readable value
// and cannot match an empty file by accident.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The cases fix both derived names. Blanks are dropped: "AB 12 345.pdf" gives the short code
// "AB123" (the first five characters left) and the lookup "AB12345" (the suffix taken off).
// "A1.pdf" shows that the short code can keep part of the suffix ("A1.pd").
TEST(CloudUploadNames, NamesDerivedFromAListedFile) {
  const struct {
    const char* file;
    const char* shortCode;
    const char* lookup;
  } cases[] = {{"AB 12 345.pdf", "AB123", "AB12345"},
               {"CD678.PDF", "CD678", "CD678"},
               {"EF90.Pdf", "EF90.", "EF90.Pdf"},  // only ".pdf" and ".PDF" are taken off
               {"A1.pdf", "A1.pd", "A1"}};
  for (const auto& c : cases) {
    const transfers::PcFileNames n = transfers::pcFileNames(c.file);
    EXPECT_EQ(n.shortCode, c.shortCode) << c.file;
    EXPECT_EQ(n.lookup, c.lookup) << c.file;
  }
  // The object key is the institution code, year, digit, register number and short code joined by
  // underscores, plus ".pdf". A five-character year type "20231" gives "2023_1", while a
  // four-character "2023" gives "2023_3".
  EXPECT_EQ(transfers::pcObjectKey("026", "20231", "R1234567", "AB123"), "026_2023_1_R1234567_AB123.pdf");
  EXPECT_EQ(transfers::pcObjectKey("026", "2023", "R1234567", "AB123"), "026_2023_3_R1234567_AB123.pdf");
}

// Each test gets its own temporary work folder holding PCFILES and the shell script set up as the
// cloud program. The upload window is opened through the main window's command.
class CloudUploadWindowTest : public test::MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    // When the base fixture skipped the test, nothing of the session or the install values is
    // touched.
    if (IsSkipped()) return;
    pdfs_ = work_.path() + "/PCFILES";
    QDir().mkpath(pdfs_);
    // The stand-in client: records its arguments, and reports the upload done
    // unless the object key names the candidate R3.
    const QString script = work_.path() + "/cloud-client";
    // The script appends each argument on a line of its own to args.txt next to itself. With the
    // arguments "s3 cp source key", $3 is the source path and $4 the object key. Only a key
    // containing "_R3_" makes it print a failure line instead of the completion and "upload:"
    // lines.
    writeFile(script,
              "#!/bin/sh\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$(dirname \"$0\")/args.txt\"\n"
              "case \"$4\" in *_R3_*) echo 'upload failed: access denied' ;;\n"
              "  *) echo 'Completed 1.0 KiB/1.0 KiB (1.0 KiB/s) with 1 file(s) remaining'; echo \"upload: $3 to $4\" ;;\n"
              "esac\n");
    // Without the owner's execute bit the program could not be started, and every file would fail.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    test::setInstallValue("Cloud", "Program", script);
    test::setInstallValue("Cloud", "Bucket", "test-bucket");
    // "026" becomes the first part of each object key, and "CLERK7" is what the run records in
    // fpcuser.
    shell::session().profile.instCode = "026";
    shell::session().user.userName = "CLERK7";
    transfers::registerWindows();
    main_ = shell::MainWindow::showMain();
    // The command has to open the window registered as FRMUPDPC. Otherwise the assertion ends
    // SetUp and every test of the fixture fails.
    main_->runCommand("N35");  // "&Upload PC Files"
    win_ = shell::WindowRegistry::instance().window("FRMUPDPC");
    ASSERT_NE(win_, nullptr);
  }
  // Windows are closed before the main window is deleted, and only then does the base fixture tear
  // the database down.
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    MasterDataTest::TearDown();
  }
  // Boxes are found by object name: text(0) is the PDF folder, text(1) the office folder holding
  // MRESULT, and text(2) the year type, as run() fills them.
  QLineEdit* text(int i) const { return win_->findChild<QLineEdit*>(QString("text(%1)").arg(i)); }
  QPushButton* button(const char* name) const { return win_->findChild<QPushButton*>(name); }
  // Reads the list widget "Fileimg" in its shown order.
  QStringList listed() const {
    QStringList out;
    auto* list = win_->findChild<QListWidget*>("Fileimg");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // Each FOREGCODE matches a lookup name that pcFileNames gives for a file in PCFILES ("AB12345",
  // "CD678", "A1"). The row "EF90" matches no lookup, because "EF90.Pdf" keeps its suffix.
  void writeMresult() {
    test::writeDbf(officeDir(), "MRESULT.DBF",
                   {{"FOREGCODE", 'C', 12}, {"FDEGREE", 'C', 6}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 10},
                    {"FSUBCODE", 'C', 6}},
                   {{"AB12345", "BSC1", "A", "R1234567", "S1"},
                    {"CD678", "BSC1", "B", "R2", "S2"},
                    {"EF90", "BSC1", "A", "R4", "S4"},
                    {"A1", "BCOM1", "A", "R3", "C1"}});
  }
  // Types into a box as the operator does: the boxes upper-case what is typed.
  void typeInto(QLineEdit* box, const QString& typed) {
    // Select-all plus Backspace clears old text through the keyboard. keyClicks then passes
    // through the box's own key handling, so upper-casing and blank refusal apply as they would
    // for an operator.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
  }
  // cmdview fills the list that listed() reads; cmdupdate then runs the upload.
  void run(const QString& yearType) {
    typeInto(text(0), pdfs_);
    typeInto(text(1), officeDir());
    typeInto(text(2), yearType);
    QTest::mouseClick(button("cmdview"), Qt::LeftButton);
    QTest::mouseClick(button("cmdupdate"), Qt::LeftButton);
  }
  // args.txt exists only after the first client run, so an empty list means the client never ran.
  // SkipEmptyParts drops the empty text after the last newline.
  QStringList recordedArgs() const {
    if (!QFile::exists(work_.path() + "/args.txt")) return {};
    return QString::fromUtf8(readFile(work_.path() + "/args.txt")).split('\n', Qt::SkipEmptyParts);
  }

  // Removed together with the fixture, taking PCFILES, the script and args.txt with it.
  QTemporaryDir work_;
  QString pdfs_;
  shell::MainWindow* main_ = nullptr;
  QWidget* win_ = nullptr;
};

// A1, AB and CD match MRESULT and are sent in list order. EF90.Pdf's lookup misses. O'NEIL is
// looked up and not found, and notes.txt is never listed.
TEST_F(CloudUploadWindowTest, SendsEachListedCopyAndRecordsItOnThePaidApplications) {
  writeMresult();
  writeFile(pdfs_ + "/AB 12 345.pdf", "script AB");
  writeFile(pdfs_ + "/CD678.PDF", "script CD");
  writeFile(pdfs_ + "/EF90.Pdf", "script EF");
  writeFile(pdfs_ + "/A1.pdf", "script A1");
  writeFile(pdfs_ + "/notes.txt", "not listed");
  writeFile(pdfs_ + "/O'NEIL.pdf", "a quote in the name: looked up, not found");
  // Must be overwritten by the new copy, as the later check for "script CD" shows.
  writeFile(pdfs_ + "/UPLOADED/CD678.PDF", "older copy");
  db_->exec(
      "insert into res_stud (fdegree, fexamno, fregno, fsubcode, fcorrtype, fpaymentstatus) values "
      "('BSC1', 'A', 'R1234567', 'S1', 'PC', 'success'),"
      "('BSC1', 'C', 'R1234567', 'S1', 'XR', 'success'),"
      "('BSC1', 'A', 'R1234567', 'S1', 'RV', 'success'),"
      "('BSC1', 'A', 'R1234567', 'S1', 'PC', 'pending'),"
      "('BSC1', 'B', 'R2', 'S2', 'XR', 'success'),"
      "('BSC1', 'A', 'R4', 'S4', 'PC', 'success'),"
      "('BCOM1', 'A', 'R3', 'C1', 'PC', 'success')");

  run("20231");

  // Sorted by name; only names ending in ".pdf" in any case are listed.
  EXPECT_EQ(listed(), (QStringList{"A1.pdf", "AB 12 345.pdf", "CD678.PDF", "EF90.Pdf", "O'NEIL.pdf"}));
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Uploading completed!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  // One client run per file found in MRESULT, the path with its blanks as one argument.
  const QString dir = QDir::toNativeSeparators(pdfs_);
  EXPECT_EQ(recordedArgs(),
            (QStringList{"s3", "cp", dir + "/A1.pdf", "s3://test-bucket/026_2023_1_R3_A1.pd.pdf",
                         "s3", "cp", dir + "/AB 12 345.pdf", "s3://test-bucket/026_2023_1_R1234567_AB123.pdf",
                         "s3", "cp", dir + "/CD678.PDF", "s3://test-bucket/026_2023_1_R2_CD678.pdf"}));
  // Copies of what the client reported done; the failed one is not copied.
  EXPECT_EQ(readFile(pdfs_ + "/UPLOADED/AB 12 345.pdf"), "script AB");
  EXPECT_EQ(readFile(pdfs_ + "/UPLOADED/CD678.PDF"), "script CD");
  // A1's upload was reported failed and EF90 was never sent, so neither has a copy.
  EXPECT_FALSE(QFile::exists(pdfs_ + "/UPLOADED/A1.pdf"));
  EXPECT_FALSE(QFile::exists(pdfs_ + "/UPLOADED/EF90.Pdf"));
  EXPECT_TRUE(QFile::exists(pdfs_ + "/AB 12 345.pdf"));  // the source stays

  // Every success row of type PC or XR for a sent candidate gets the key, user and date, including
  // R1234567's exam letter C row and the failed upload of A1 on R3. RV, pending and R4's rows stay
  // unset.
  const std::vector<QStringList> expected = {
      {"BCOM1", "A", "R3", "PC", "success", "026_2023_1_R3_A1.pd.pdf", "CLERK7", "1"},
      {"BSC1", "A", "R1234567", "PC", "pending", "-", "-", "0"},
      {"BSC1", "A", "R1234567", "PC", "success", "026_2023_1_R1234567_AB123.pdf", "CLERK7", "1"},
      {"BSC1", "A", "R1234567", "RV", "success", "-", "-", "0"},
      {"BSC1", "A", "R4", "PC", "success", "-", "-", "0"},
      {"BSC1", "B", "R2", "XR", "success", "026_2023_1_R2_CD678.pdf", "CLERK7", "1"},
      {"BSC1", "C", "R1234567", "XR", "success", "026_2023_1_R1234567_AB123.pdf", "CLERK7", "1"},
  };
  // ifnull and "is not null" turn unset values into "-" and 0/1, so every row compares as plain
  // text.
  EXPECT_EQ(db_->rows("select fdegree, fexamno, fregno, fcorrtype, fpaymentstatus, ifnull(fxrpath, '-'), "
                      "ifnull(fpcuser, '-'), fpcdate is not null from res_stud "
                      "order by fdegree, fexamno, fregno, fcorrtype, fpaymentstatus"),
            expected);
  EXPECT_EQ(win_->windowTitle(), "Upload PC Files . . .");
  // The wait cursor must be gone once the run ends.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A damaged MRESULT: a field that is not a number is read as empty and named
// after the run's own message; the copies go as before.
TEST_F(CloudUploadWindowTest, UnreadableValuesOfMresultAreNamedAtTheEnd) {
  // FMARKS is added only so that one record can hold an unreadable number.
  test::writeDbf(officeDir(), "MRESULT.DBF",
                 {{"FOREGCODE", 'C', 12}, {"FDEGREE", 'C', 6}, {"FEXAMNO", 'C', 1}, {"FREGNO", 'C', 10},
                  {"FSUBCODE", 'C', 6}, {"FMARKS", 'N', 3}},
                 {{"CD678", "BSC1", "B", "R2", "S2", 40}, {"EF90", "BSC1", "A", "R4", "S4", 50}});
  // Record index 1 is EF90's row. The warning comes after "Uploading completed!!", and CD678 is
  // still uploaded and copied.
  test::storeFieldText(officeDir() + "/MRESULT.DBF", 1, "FMARKS", "1O");
  writeFile(pdfs_ + "/CD678.PDF", "script CD");
  run("20231");
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Uploading completed!!",
                         "Some fields hold a value that cannot be read as a value of their type"
                         " (a number, a date or a logical value); they were read as empty:\n"
                         "MRESULT#DBF, field FMARKS: 1 record(s)"}));
  EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Warning);
  EXPECT_EQ(readFile(pdfs_ + "/UPLOADED/CD678.PDF"), "script CD");
}

// Even with no PDFs, UPLOADED is created and completion is reported; the client never runs.
TEST_F(CloudUploadWindowTest, EmptyListOnlyMakesTheUploadedFolder) {
  writeMresult();
  // A four-character year type is accepted as well.
  run("2023");
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_TRUE(QDir(pdfs_ + "/UPLOADED").exists());
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Uploading completed!!"});
  EXPECT_TRUE(recordedArgs().isEmpty());
}

TEST_F(CloudUploadWindowTest, MissingMresultStopsTheRunWithAWarning) {
  writeFile(pdfs_ + "/AB12345.pdf", "script");
  run("20231");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  // Only the suffix is checked, so the rest of the wording can change. Nothing reaches the client,
  // and the cursor is restored on this early exit too.
  EXPECT_TRUE(Dialogs::shownTexts()[0].endsWith(" -1")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_TRUE(recordedArgs().isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// setText fills the boxes without going through key handling, and cmdupdate is clicked without
// cmdview. Unlike the empty-folder case, neither the missing folder nor its UPLOADED folder may be
// created.
TEST_F(CloudUploadWindowTest, AFilePathThatIsNotThereIsRefusedNotCreated) {
  writeMresult();
  const QString missing = work_.path() + "/NO SUCH FOLDER";
  text(0)->setText(missing);
  text(1)->setText(officeDir());
  text(2)->setText("20231");
  QTest::mouseClick(button("cmdupdate"), Qt::LeftButton);
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_FALSE(QFileInfo::exists(missing + "/UPLOADED"));
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_NE(Dialogs::shownTexts()[0], "Uploading completed!!");
  EXPECT_TRUE(Dialogs::shownTexts()[0].contains("Path not found")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_TRUE(recordedArgs().isEmpty());
}

// Only a positive whole number is taken; any other text, zero or a negative value keeps 600.
// cloudClient() is called again after each setting, so the value is read anew each time.
TEST_F(CloudUploadWindowTest, TimeLimitThatIsNotANumberKeepsTheDefault) {
  const struct {
    const char* value;
    int seconds;
  } cases[] = {{"45", 45}, {"ten", 600}, {"", 600}, {"0", 600}, {"-5", 600}, {"12abc", 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    test::setInstallValue("Cloud", "TimeoutSeconds", c.value);
    EXPECT_EQ(transfers::cloudClient().timeoutSeconds, c.seconds);
  }
}

TEST_F(CloudUploadWindowTest, BoxesRefuseBlanksTypeUpperCaseAndMoveOnEnter) {
  // The main window must be active for hasFocus() to report which box takes the keys.
  QApplication::setActiveWindow(main_);
  text(0)->setFocus();
  QTest::keyClicks(text(0), "c:\\pc files");
  // The blank is refused and the letters are upper-cased as typed.
  EXPECT_EQ(text(0)->text(), "C:\\PCFILES");
  QTest::keyClick(text(0), Qt::Key_Return);
  EXPECT_TRUE(text(1)->hasFocus());
  // Up goes back to the previous box, the opposite of Return.
  QTest::keyClick(text(1), Qt::Key_Up);
  EXPECT_TRUE(text(0)->hasFocus());
  QTest::keyClick(text(0), Qt::Key_Return);
  QTest::keyClick(text(1), Qt::Key_Return);
  // Return in text(1) moves focus to cmdupdate, not to text(2).
  EXPECT_TRUE(button("cmdupdate")->hasFocus());
  QTest::keyClicks(text(2), "2023123");
  // The year box takes at most five characters, so "2023123" becomes "20231".
  EXPECT_EQ(text(2)->text(), "20231");

  // A folder that does not exist shows an empty list.
  text(0)->setText(pdfs_ + "/NOWHERE");
  QTest::mouseClick(button("cmdview"), Qt::LeftButton);
  EXPECT_TRUE(listed().isEmpty());
}

}  // namespace
