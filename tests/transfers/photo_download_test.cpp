// The photo download: students' photos fetched from a real FTP server on
// 127.0.0.1 into the folder "photos", driven through the window's controls.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "platform/net/ftp_download.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/ftp_test_server.h"
#include "support/master_data_office.h"
#include "transfers/photo_download.h"
#include "transfers/photo_download_window.h"
#include "transfers/register_windows.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// Exercises the photo download at three levels: table checks of the pure helpers photoExtension,
// ftpStateLine and ftpBaseUrl, one net::ftpDownload call against a port with no listener, and a
// fixture that drives the window FRMDOWNLOAD against a local FtpTestServer serving files from a
// temporary store. The fixture writes the FTP host, user, password and timeout as install values
// and sets the short code inst999 before command N41 opens the window. Each window test fills the
// boxes text(0) to text(4), clicks cmdDownload, then inspects the photo folder, the log box
// txtResults and the window's own state.
void writeFile(const QString& path, const QByteArray& bytes) {
  // Parent folders are made first so nested paths such as httpdocs/inst999/student_photos/bsc can
  // be written in one call; a failed open trips the ASSERT, which returns from this helper only,
  // and gtest still records the failure.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  // An absent file yields the marker "<missing>" rather than an empty array, so a file that was
  // never written fails the equality checks visibly and is not confused with an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The table fixes the rule: at most the last four characters are kept and dots are dropped. So
// "R1.jpg" gives "jpg", "R1.jpeg" gives "jpeg", case is kept, trailing blanks count ("x.gif  "
// gives "if  "), and a path shorter than four characters, "ab", comes back whole.
TEST(PhotoDownloadNames, ExtensionIsTheLastFourCharactersWithoutDots) {
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {{"student_photos/a/R1.jpg", "jpg"},
               {"student_photos/a/R1.jpeg", "jpeg"},
               {"student_photos/a/R1.png", "png"},
               {"student_photos/a/R1.JPG", "JPG"},
               {"x.gif  ", "if  "},
               {"ab", "ab"}};
  for (const auto& c : cases) EXPECT_EQ(transfers::photoExtension(c.path), c.extension) << c.path;
}

TEST(PhotoDownloadNames, StateLinesOfTheTransferControl) {
  EXPECT_EQ(transfers::ftpStateLine(0, 0, {}), "None");
  EXPECT_EQ(transfers::ftpStateLine(1, 0, {}), "Resolving Host");
  EXPECT_EQ(transfers::ftpStateLine(7, 0, {}), "Receiving Response");
  EXPECT_EQ(transfers::ftpStateLine(10, 0, {}), "Disconnected");
  EXPECT_EQ(transfers::ftpStateLine(11, 550, "550 No such file."), "Error:     550\r\n    550 No such file.");
  EXPECT_EQ(transfers::ftpStateLine(12, 226, "226 Transfer complete."), "226 Transfer complete.");
  EXPECT_EQ(transfers::ftpStateLine(13, 0, {}), "State = 13");
  EXPECT_EQ(net::ftpBaseUrl("FTP://host:21/"), "FTP://host:21");
  EXPECT_EQ(net::ftpBaseUrl("host"), "ftp://host");
}

TEST(PhotoFtpDownload, UnreachableServerFailsWithoutAPartialFileOrThePassword) {
  QTemporaryDir dir;
  // Port 0 lets the system choose a free port. Closing the probe leaves that port with nothing
  // listening, so the download below has to fail when it connects.
  QTcpServer probe;  // a port with nothing listening once the probe closes
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  probe.close();
  const net::FtpEndpoint endpoint{QStringLiteral("127.0.0.1:%1").arg(port), "photos", "Secret#Word1", 5};
  const net::FtpResult r = net::ftpDownload(endpoint, "httpdocs/x/student_photos/a.jpg", dir.path() + "/R1.jpg");
  // A failed transfer must still report some response text, must not echo the configured password,
  // and must leave no file, partial or otherwise, in the target folder.
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.responseText.isEmpty());
  EXPECT_FALSE(r.responseText.contains("Secret#Word1"));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

class PhotoDownloadWindowTest : public test::MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    // If the base fixture skipped itself (no database), the FTP server and the window are never
    // set up.
    if (IsSkipped()) return;
    QString why;
    // Without a working local FTP server the test is skipped with the server's reason instead of
    // failing.
    if (!server_.start(store_.path(), &why)) GTEST_SKIP() << why.toStdString();
    shell::session().profile.instShortCode = "inst999";
    test::setInstallValue("PhotoFtp", "Host", server_.host());
    test::setInstallValue("PhotoFtp", "User", "anonymous");
    test::setInstallValue("PhotoFtp", "Password", "Secret#Word1");
    test::setInstallValue("PhotoFtp", "TimeoutSeconds", "20");
    // The windows are registered before the main window is shown and the menu command is run,
    // which is the order this SetUp keeps.
    transfers::registerWindows();
    main_ = shell::MainWindow::showMain();
    main_->runCommand("N41");  // "&Download Photos"
    // The dynamic_cast yields null both when the registry has no FRMDOWNLOAD and when the window
    // is of another type; the ASSERT then stops the test.
    win_ = dynamic_cast<transfers::PhotoDownloadWindow*>(shell::WindowRegistry::instance().window("FRMDOWNLOAD"));
    ASSERT_NE(win_, nullptr);
  }
  void TearDown() override {
    // Registered windows are closed before the main window is deleted, and only then does the base
    // fixture release the database.
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    MasterDataTest::TearDown();
  }
  QLineEdit* box(const QString& name) const { return win_->findChild<QLineEdit*>(name); }
  QString log() const { return win_->findChild<QPlainTextEdit*>("txtResults")->toPlainText(); }
  // Needs at least five entries, because boxes[0] to boxes[4] are read without a size check.
  void run(const QStringList& boxes) {
    for (int i = 0; i < 5; ++i) box(QString("text(%1)").arg(i))->setText(boxes[i]);
    QTest::mouseClick(win_->findChild<QPushButton*>("cmdDownload"), Qt::LeftButton);
  }
  QString photos() const { return shell::session().programPath("photos"); }
  void serve(const QString& path, const QByteArray& bytes) {
    // Files are placed under httpdocs/inst999 because the window's remote paths are built from
    // that prefix, as txtRemoteFile shows later.
    writeFile(store_.path() + "/httpdocs/inst999/" + path, bytes);
  }

  QTemporaryDir store_;
  test::FtpTestServer server_;
  shell::MainWindow* main_ = nullptr;
  transfers::PhotoDownloadWindow* win_ = nullptr;
};

// Range BSC1, colleges 101 to 102, numbers R01 to R99. R07 (college 109) and R09 (degree BA1) fall
// outside it. R05 and R08 have a blank or null path, and R04 already has a local file. R06 is
// missing on the server and gets a 550 error, and R10's number climbs out of the folder and is
// refused.
TEST_F(PhotoDownloadWindowTest, FetchesTheMissingPhotosOfTheRangeNamedByRegistrationNumber) {
  serve("student_photos/bsc/a1.jpg", "photo R01");
  serve("student_photos/bsc/a2.png", "photo R02");
  serve("student_photos/bsc/my photo.jpeg", "photo R03");
  serve("student_photos/bsc/a4.jpg", "photo R04 on the server");
  db_->exec(
      "insert into student (fregno, fdegree, fcollcode, fexamno, fname, fphotopath) values "
      "('R01', 'BSC1', '101', 'A', 'ONE', 'student_photos/bsc/a1.jpg'),"
      "('R02', 'BSC1', '101', 'A', 'TWO', 'student_photos/bsc/a2.png'),"
      "('R03', 'BSC1', '102', 'A', 'THREE', 'student_photos/bsc/my photo.jpeg'),"
      "('R04', 'BSC1', '102', 'A', 'FOUR', 'student_photos/bsc/a4.jpg'),"
      "('R05', 'BSC1', '102', 'A', 'FIVE', '   '),"
      "('R06', 'BSC1', '102', 'A', 'SIX', 'student_photos/bsc/missing.jpg'),"
      "('R07', 'BSC1', '109', 'A', 'SEVEN', 'student_photos/bsc/a1.jpg'),"
      "('R08', 'BSC1', '101', 'A', 'EIGHT', null),"
      "('R09', 'BA1', '101', 'A', 'NINE', 'student_photos/bsc/a1.jpg'),"
      "('R5/../../R10', 'BSC1', '102', 'A', 'TEN', 'student_photos/bsc/a1.jpg')");
  // With photos/R5 present, photos/R5/../../R10.jpg would resolve to R10.jpg in the program
  // folder; the check further down proves that no such file appears.
  QDir().mkpath(photos() + "/R5");
  writeFile(photos() + "/R04.jpg", "photo R04 kept");

  run({"BSC1", "101", "102", "R01", "R99"});

  EXPECT_EQ(readFile(photos() + "/R01.jpg"), "photo R01");
  EXPECT_EQ(readFile(photos() + "/R02.png"), "photo R02");
  EXPECT_EQ(readFile(photos() + "/R03.jpeg"), "photo R03");
  EXPECT_EQ(readFile(photos() + "/R04.jpg"), "photo R04 kept");  // present: not fetched again
  EXPECT_FALSE(QFile::exists(photos() + "/R06.jpg"));         // no partial file after a failure
  const QStringList files = QDir(photos()).entryList(QDir::Files, QDir::Name);
  // Only the four expected names are present: no R06 partial file, and nothing for the
  // out-of-range, blank-path or refused rows.
  EXPECT_EQ(files, (QStringList{"R01.jpg", "R02.png", "R03.jpeg", "R04.jpg"}));

  // "Working", one completion line per photo fetched, the error of the missing one.
  const QStringList lines = log().split('\n');
  ASSERT_GE(lines.size(), 5) << log().toStdString();
  EXPECT_EQ(lines[0], "Working");
  // Exactly three 226 completions, one each for R01, R02 and R03; R04 is skipped because it
  // already exists.
  EXPECT_EQ(log().count("226"), 3) << log().toStdString();
  EXPECT_TRUE(log().contains("Error:     550")) << log().toStdString();
  EXPECT_FALSE(log().contains("Secret#Word1"));
  // A registration number that would name a file outside the folder is refused.
  EXPECT_TRUE(log().contains("Registration number unfit for a file name: R5/../../R10")) << log().toStdString();
  EXPECT_FALSE(QFile::exists(shell::session().programPath("R10.jpg")));
  EXPECT_EQ(win_->windowTitle(), "Download Photos");
  // The boxes show the last row's transfer paths.
  EXPECT_EQ(box("txtRemoteFile")->text(), "httpdocs/inst999/student_photos/bsc/a1.jpg");
  // The boxes still hold the refused row's remote path and local path (in native separators), so
  // that row's paths are filled in before the refusal is logged.
  EXPECT_EQ(box("txtLocalFile")->text(), QDir::toNativeSeparators(photos() + "/R5/../../R10.jpg"));
  // After the run, the window is enabled again, no transfer is running, the override cursor is
  // gone and no dialog was shown.
  EXPECT_TRUE(win_->isEnabled());
  EXPECT_FALSE(win_->running());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty());

  // A second run finds every photo present but the missing one.
  run({"BSC1", "101", "102", "R01", "R99"});
  // No 226 line on the second run: every fetched photo now exists locally, and only R06 tries
  // again and fails with 550.
  EXPECT_EQ(log().count("226"), 0) << log().toStdString();
  EXPECT_TRUE(log().contains("Error:     550"));
}

TEST_F(PhotoDownloadWindowTest, EachStateOfATransferIsLoggedAsItPasses) {
  serve("student_photos/bsc/a1.jpg", "photo R01");
  db_->exec("insert into student (fregno, fdegree, fcollcode, fexamno, fname, fphotopath) values "
            "('R01', 'BSC1', '101', 'A', 'ONE', 'student_photos/bsc/a1.jpg'),"
            "('R02', 'BSC1', '101', 'A', 'TWO', 'student_photos/bsc/gone.jpg')");
  run({"BSC1", "101", "101", "R01", "R02"});
  // The test waits for the transfer control to go idle so that every state line has reached the
  // log before it is read.
  win_->findChild<net::FtpTransfer*>("inetFTP")->waitUntilIdle();
  QStringList lines = log().split(QChar(0x0a));
  ASSERT_GE(lines.size(), 2) << log().toStdString();
  EXPECT_EQ(lines.takeFirst(), "Working");
  const QStringList fetched = {"Resolving Host", "Host Resolved", "Connecting", "Connected", "Requesting",
                               "Request Sent", "Receiving Response", "Response Received", "Disconnecting",
                               "Disconnected"};
  ASSERT_GE(lines.size(), fetched.size() + 1) << log().toStdString();
  // A successful fetch passes all ten states in this order and then logs the server's 226 reply.
  EXPECT_EQ(lines.mid(0, fetched.size()), fetched) << log().toStdString();
  EXPECT_TRUE(lines[fetched.size()].startsWith("226")) << log().toStdString();
  // The missing photo: the states it reached, then its error.
  const QStringList failed = lines.mid(fetched.size() + 1);
  ASSERT_FALSE(failed.isEmpty());
  EXPECT_EQ(failed.first(), "Resolving Host") << log().toStdString();
  EXPECT_TRUE(failed.contains("Connected")) << log().toStdString();
  EXPECT_FALSE(failed.contains("Response Received")) << log().toStdString();
  EXPECT_TRUE(log().contains("Error:     550")) << log().toStdString();
}

TEST_F(PhotoDownloadWindowTest, APhotoFolderMadeInAnotherCaseIsTheOneFilled) {
  // The office made "Photos" (as Rename Photos names it); no second folder.
  serve("student_photos/bsc/a1.jpg", "photo R01 on the server");
  serve("student_photos/bsc/a2.jpg", "photo R02");
  db_->exec("insert into student (fregno, fdegree, fcollcode, fexamno, fname, fphotopath) values "
            "('R01', 'BSC1', '101', 'A', 'ONE', 'student_photos/bsc/a1.jpg'),"
            "('R02', 'BSC1', '101', 'A', 'TWO', 'student_photos/bsc/a2.jpg')");
  const QString made = shell::session().programPath("Photos");
  QDir().mkpath(made);
  writeFile(made + "/R01.jpg", "photo R01 kept");
  run({"BSC1", "101", "101", "R01", "R02"});
  win_->findChild<net::FtpTransfer*>("inetFTP")->waitUntilIdle();
  // QDir name filters match regardless of case unless told otherwise, so this one list catches
  // both "photos" and "Photos"; getting only "Photos" proves that no second folder was made.
  EXPECT_EQ(QDir(shell::session().programFolder()).entryList({"photos"}, QDir::Dirs), QStringList{"Photos"});
  EXPECT_EQ(readFile(made + "/R01.jpg"), "photo R01 kept");  // present: not fetched again
  EXPECT_EQ(readFile(made + "/R02.jpg"), "photo R02");
}

// The student row has real codes while every box is empty, so nothing matches. The log is just
// "Working", no file is fetched, yet the photo folder is still created.
TEST_F(PhotoDownloadWindowTest, EmptyBoxesSelectOnlyEmptyCodesAndTheWindowComesBack) {
  serve("student_photos/bsc/a1.jpg", "photo R01");
  db_->exec("insert into student (fregno, fdegree, fcollcode, fexamno, fphotopath) values "
            "('R01', 'BSC1', '101', 'A', 'student_photos/bsc/a1.jpg')");
  ASSERT_FALSE(QDir(photos()).exists());
  run({"", "", "", "", ""});
  EXPECT_TRUE(QDir(photos()).exists());  // made on the first run
  EXPECT_EQ(log(), "Working");
  EXPECT_TRUE(QDir(photos()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(win_->windowTitle(), "Download Photos");
  EXPECT_TRUE(win_->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PhotoDownloadWindowTest, WindowLayout) {
  // The title starts as "Download Photos . . ." and reads "Download Photos" after a run, as the
  // other tests check; the password box is masked and the file boxes start with fixed sample
  // values.
  EXPECT_EQ(win_->windowTitle(), "Download Photos . . .");
  EXPECT_FALSE(win_->findChild<QPushButton*>("cmdUpload")->isEnabled());
  EXPECT_EQ(box("txtPassword")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(box("txtLocalFile")->text(), "C:\\test.txt");
  EXPECT_EQ(box("txtRemoteFile")->text(), "test.txt");
  EXPECT_TRUE(win_->findChild<QPlainTextEdit*>("txtResults")->isReadOnly());
}

}  // namespace
