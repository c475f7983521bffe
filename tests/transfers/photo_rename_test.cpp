// The photo renaming: admission photos of the local photo store copied into
// the photo folder under registration numbers (roll numbers for "018").
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/master_data_office.h"
#include "transfers/photo_rename.h"
#include "transfers/register_windows.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// Tests the photo renaming, which copies files from the photo store into the photos folder under
// each student's number. renameSourcePath and renameTargetName are checked against a table of
// stored paths. A fixture opens FRMRENAMEPHOTOS with command N42, presses Command1 and then
// inspects the photos folder and the dialogs recorded by Dialogs. Photos are written into
// photos/Adm under the program folder. Student rows come from student, or from studadm when the
// institution code is "018", and Dialogs::reset clears the recorded messages between runs.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A leading "student_photos" in exactly this case maps to the root's Photos\Adm, and doubled
// slashes collapse. Any other prefix, including "Student_Photos", only has its slashes turned into
// backslashes. The target is the number plus whatever follows the first dot of the stored path, so
// "noext" gives "R1." and "b.c/photo" gives "R1.c/photo".
TEST(PhotoRenameNames, SourceAndTargetOfAStoredPath) {
  const struct {
    const char* stored;
    const char* source;
    const char* target;
  } cases[] = {
      {"student_photos/bsc/a1.jpg", "C:\\ZEMRA\\Photos\\Adm\\bsc\\a1.jpg", "R1.jpg"},
      {"student_photos//bsc//a1.JPEG", "C:\\ZEMRA\\Photos\\Adm\\bsc\\a1.JPEG", "R1.JPEG"},
      {"Student_Photos/bsc/a1.jpg", "Student_Photos\\bsc\\a1.jpg", "R1.jpg"},  // case counts: not mapped
      {"other/a1.jpg", "other\\a1.jpg", "R1.jpg"},
      {"student_photos/bsc/noext", "C:\\ZEMRA\\Photos\\Adm\\bsc\\noext", "R1."},
      {"student_photos/b.c/photo", "C:\\ZEMRA\\Photos\\Adm\\b.c\\photo", "R1.c/photo"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(transfers::renameSourcePath(c.stored, "C:\\ZEMRA"), c.source) << c.stored;
    EXPECT_EQ(transfers::renameTargetName("R1", c.stored), c.target) << c.stored;
  }
}

class PhotoRenameWindowTest : public test::MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    transfers::registerWindows();
    main_ = shell::MainWindow::showMain();
  }
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    MasterDataTest::TearDown();
  }
  // EXPECT_NE is used because ASSERT cannot return from a function that returns a value; callers
  // check for null themselves.
  QWidget* open() {
    main_->runCommand("N42");  // "&Rename Photos"
    QWidget* w = shell::WindowRegistry::instance().window("FRMRENAMEPHOTOS");
    EXPECT_NE(w, nullptr);
    return w;
  }
  void press(QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton); }
  QString program() const { return shell::session().programFolder(); }
  // The photo download makes the folder "photos"; the renaming finds it and
  // its store "Adm" whatever their case.
  QString photos() const { return program() + "/photos"; }
  QString store() const { return program() + "/photos/Adm"; }

  shell::MainWindow* main_ = nullptr;
};

// R1 is copied. R2 already has a copy that is kept, and R3's source is missing. R4 is marked
// deleted ('T'). R5 has no extension and becomes "R5.", while R6's path outside the store is found
// under the program folder. R7's prefix differs in case, so it is not mapped to the store and no
// copy appears. R8's path climbs out of the store and is not copied, and R9 has an empty path.
TEST_F(PhotoRenameWindowTest, CopiesEachStudentsPhotoUnderItsRegistrationNumber) {
  writeFile(store() + "/bsc/a1.jpg", "photo a1");
  writeFile(store() + "/bsc/a2.jpg", "photo a2, new");
  writeFile(store() + "/bsc/a4.jpg", "photo a4");
  writeFile(store() + "/bsc/noext", "photo without extension");
  writeFile(program() + "/other/a6.png", "photo outside the store");
  writeFile(store() + "/bsc/a7.jpg", "photo a7");
  writeFile(program() + "/secret.jpg", "not a photo of the store");
  writeFile(photos() + "/R2.jpg", "photo a2, old");
  db_->exec(
      "insert into student (fregno, fdegree, fexamno, fcollcode, fslno, fdeleted, fphotopath) values "
      "('R1', 'BSC1', 'A', '101', '1', 'F', 'student_photos/bsc/a1.jpg'),"
      "('R2', 'BSC1', 'A', '101', '2', null, 'student_photos/bsc/a2.jpg'),"
      "('R3', 'BSC1', 'A', '101', '3', null, 'student_photos/bsc/missing.jpg'),"
      "('R4', 'BSC1', 'A', '101', '4', 'T', 'student_photos/bsc/a4.jpg'),"
      "('R5', 'BSC1', 'A', '102', '5', null, 'student_photos/bsc/noext'),"
      "('R6', 'BSC1', 'A', '102', '6', null, 'other/a6.png'),"
      "('R7', 'BSC1', 'A', '102', '7', null, 'Student_Photos/bsc/a7.jpg'),"
      "('R8', 'BSC1', 'A', '102', '8', null, 'student_photos/../../secret.jpg'),"
      "('R9', 'BSC1', 'A', '103', '9', null, '')");
  QWidget* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Rename Photos . . .");
  press(w);

  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Completed!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_EQ(readFile(photos() + "/R1.jpg"), "photo a1");
  EXPECT_EQ(readFile(photos() + "/R2.jpg"), "photo a2, old");  // present: left as it is
  EXPECT_EQ(readFile(photos() + "/R5."), "photo without extension");
  EXPECT_EQ(readFile(photos() + "/R6.png"), "photo outside the store");
  const QStringList files = QDir(photos()).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(files, (QStringList{"R1.jpg", "R2.jpg", "R5.", "R6.png"}));
  // The title ends with the college and number of the last row taken up, R8 in 102, so R9 with its
  // empty path is not among the rows reached.
  EXPECT_EQ(w->windowTitle(), "Rename Photos . . .102, R8");  // the last row selected
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A second run copies nothing: the copies stay as they are.
  writeFile(store() + "/bsc/a1.jpg", "photo a1, changed");
  Dialogs::reset();
  press(w);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Completed!!"});
  EXPECT_EQ(readFile(photos() + "/R1.jpg"), "photo a1");
  EXPECT_EQ(QDir(photos()).entryList(QDir::Files, QDir::Name), files);
}

// With code "018" the rows come from studadm and files are named by roll number: G1 gives
// ROLL1.jpg, while G2 (null roll) and G3 (empty roll) give nothing. With "026" the student table
// and its registration number are used. The folder is rebuilt before each case so files cannot
// carry over.
TEST_F(PhotoRenameWindowTest, InstitutionChoosesTheTableAndTheNumber) {
  writeFile(store() + "/adm/s1.jpg", "admission photo 1");
  writeFile(store() + "/adm/s2.jpg", "admission photo 2");
  writeFile(store() + "/reg/r1.jpg", "student photo");
  db_->exec(
      "insert into studadm (fdegree, fexamno, fcollcode, fslno, fregno, frollno, fdeleted, fphotopath) values "
      "('BA1', 'A', '201', '1', 'G1', 'ROLL1', null, 'student_photos/adm/s1.jpg'),"
      "('BA1', 'A', '201', '2', 'G2', null, null, 'student_photos/adm/s2.jpg'),"
      "('BA1', 'A', '201', '3', 'G3', '', null, 'student_photos/adm/s2.jpg')");
  db_->exec("insert into student (fregno, fdegree, fexamno, fcollcode, fslno, fphotopath) values "
            "('REG1', 'BA1', 'A', '201', '1', 'student_photos/reg/r1.jpg')");
  const struct {
    const char* code;
    QStringList files;
  } cases[] = {{"018", {"ROLL1.jpg"}}, {"026", {"REG1.jpg"}}};
  for (const auto& c : cases) {
    QDir(photos()).removeRecursively();
    QDir().mkpath(photos());
    writeFile(store() + "/adm/s1.jpg", "admission photo 1");
    writeFile(store() + "/adm/s2.jpg", "admission photo 2");
    writeFile(store() + "/reg/r1.jpg", "student photo");
    shell::session().profile.instCode = c.code;
    Dialogs::reset();
    press(open());
    EXPECT_EQ(QDir(photos()).entryList(QDir::Files, QDir::Name), c.files) << c.code;
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Completed!!"}) << c.code;
  }
}

// Without a photos folder the run stops on a warning whose text starts with the error number, "76
// Path not found", and the busy cursor is still restored.
TEST_F(PhotoRenameWindowTest, MissingPhotoFolderStopsTheRunWithTheErrorNumberFirst) {
  QDir(program() + "/photos").removeRecursively();
  writeFile(program() + "/elsewhere/a1.jpg", "photo");
  db_->exec("insert into student (fregno, fdegree, fcollcode, fphotopath) values "
            "('R1', 'BSC1', '101', 'elsewhere/a1.jpg')");
  press(open());
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"76 Path not found"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// With no student rows the run shows no dialog at all, not even "Completed!!".
TEST_F(PhotoRenameWindowTest, NoStudentNoMessage) {
  press(open());
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
}

}  // namespace
