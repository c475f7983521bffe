// The photo update: the photos of a folder are copied below the typed store
// path of the local photo store and their web paths written into the students'
// rows; a store path that would leave the store is refused before anything is
// copied or changed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "export/phases/photos.h"
#include "export/phases/photos_store.h"
#include "platform/dialogs/dialogs.h"
#include "shell/pipe_file.h"
#include "support/master_data_office.h"

using namespace zemra;
using dialogs::Dialogs;
using test::MasterDataTest;

namespace {

// ASSERT inside a void helper returns only from the helper. The test goes on, but the failure is
// recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// A missing or unreadable file reads as an empty array, so the comparison fails instead of the
// test crashing.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture for the photo update. Its store root lies inside a temporary directory and is not
// created in SetUp; the refusal test relies on that. The office folder holds three photos: one
// with an upper-case extension and one whose name has two dots. Student R09 has no photo in the
// folder and must keep its existing path.
class PhotoUpdateTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    store_ = storeDir_.path() + "/student_photos";
    test::setInstallValue("PhotoStore", "Root", store_);
    writeFile(officeDir() + "/R01.jpg", "photo one");
    writeFile(officeDir() + "/R02.JPG", "photo two");
    writeFile(officeDir() + "/AB1.front.jpg", "photo three");
    db_->exec(
        "insert into student (fregno, fdegree, fphotopath) values "
        "('R01', 'BSC1', null), ('R02', 'BSC1', 'student_photos/old/R02.JPG'), ('AB1', 'BA1', ''), "
        "('R09', 'BSC1', 'student_photos/keep/R09.jpg')");
  }
  // An empty folder argument means the office folder.
  void update(const QString& storePath, const QString& folder = {}) {
    exporting::updatePhotos({folder.isEmpty() ? officeDir() : folder, storePath}, progress_);
  }
  std::vector<QStringList> paths() const {
    return db_->rows("select fregno, ifnull(fphotopath, '-') from student order by fregno");
  }

  QTemporaryDir storeDir_;
  QString store_;
};

TEST_F(PhotoUpdateTest, CopiesEachPhotoBelowTheStorePathAndLinksItsStudent) {
  update("BSC/2015");
  // One staging line per photo: register number, web path, and "P".
  EXPECT_EQ(test::stagingLines("phupd.csv"),
            (QStringList{"AB1|student_photos/bsc/2015/AB1.front.jpg|P", "R01|student_photos/bsc/2015/R01.jpg|P",
                         "R02|student_photos/bsc/2015/R02.JPG|P"}));
  const std::vector<QStringList> expected = {
      {"AB1", "student_photos/bsc/2015/AB1.front.jpg"},
      {"R01", "student_photos/bsc/2015/R01.jpg"},
      {"R02", "student_photos/bsc/2015/R02.JPG"},
      {"R09", "student_photos/keep/R09.jpg"},
  };
  // R09 is not in the folder, so its old path stays. R02's old path is replaced.
  EXPECT_EQ(paths(), expected);
  EXPECT_EQ(readFile(store_ + "/bsc/2015/R01.jpg"), QByteArray("photo one"));
  EXPECT_EQ(readFile(store_ + "/bsc/2015/R02.JPG"), QByteArray("photo two"));
  EXPECT_EQ(readFile(store_ + "/bsc/2015/AB1.front.jpg"), QByteArray("photo three"));
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated!!"});
  // The success text is shown with the Warning icon, and the progress is no longer busy
  // afterwards.
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_FALSE(progress_.busy());

  // A second run rewrites the same paths and replaces the copies.
  writeFile(officeDir() + "/R01.jpg", "photo one, retaken");
  update("BSC/2015");
  EXPECT_EQ(paths(), expected);
  EXPECT_EQ(readFile(store_ + "/bsc/2015/R01.jpg"), QByteArray("photo one, retaken"));
}

TEST_F(PhotoUpdateTest, EmptyFolderWritesAnEmptyFileAndChangesNothing) {
  QTemporaryDir empty;
  const auto before = paths();
  // A folder with no photos still writes phupd.csv (empty) and still reports "Updated!!", but
  // changes no row.
  update("BSC/2015", empty.path());
  EXPECT_EQ(test::stagingText("phupd.csv"), QString(""));
  EXPECT_EQ(paths(), before);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated!!"});
}

TEST_F(PhotoUpdateTest, StorePathThatWouldLeaveTheStoreIsRefusedBeforeAnythingHappens) {
  const auto before = paths();
  // Parent steps, a drive path, an absolute path and an empty path are each refused with a single
  // warning. After all five, there is no staging file and no ESCAPE directory, the store root
  // itself was never created, and no row changed.
  for (const QString& typed : {QString("../ESCAPE"), QString("BSC/../../ESCAPE"), QString("C:\\PHOTOS"),
                               QString("/TMP"), QString("")}) {
    SCOPED_TRACE(typed.toStdString());
    Dialogs::reset();
    update(typed);
    ASSERT_EQ(Dialogs::shown().size(), 1u);
    EXPECT_NE(Dialogs::shown()[0].text, QString("Updated!!"));
    EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  }
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("phupd.csv")));
  EXPECT_FALSE(QDir(storeDir_.path() + "/ESCAPE").exists());
  EXPECT_FALSE(QDir(store_).exists());
  EXPECT_EQ(paths(), before);
}

TEST_F(PhotoUpdateTest, StoreFolderLinkedToAnotherPlaceIsRefused) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QDir().mkpath(store_));
  // The store's bsc folder is a symbolic link to a directory outside the store. The update refuses
  // it and writes nothing into the linked directory.
  ASSERT_TRUE(QFile::link(elsewhere.path(), store_ + "/bsc"));
  const auto before = paths();
  update("BSC/2015");
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("Invalid photo folder")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("phupd.csv")));
  EXPECT_EQ(paths(), before);
}

TEST_F(PhotoUpdateTest, SourceFolderInsideTheStoreKeepsItsPhotos) {
  update("BSC/2015");
  Dialogs::reset();
  // The operator picks the store's own folder as the source.
  update("BSC/2015", store_ + "/bsc/2015");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated!!"});
  EXPECT_EQ(readFile(store_ + "/bsc/2015/R01.jpg"), QByteArray("photo one"));
  EXPECT_EQ(readFile(store_ + "/bsc/2015/AB1.front.jpg"), QByteArray("photo three"));
}

TEST(PhotoStorePath, TypedPathsBelowTheRootAndTheirPlaces) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* relative;
  };
  // Accepted paths are trimmed and lower-cased: " MA/2020 " gives "ma/2020", with local copy
  // /srv/student_photos/ma/2020/R01.jpg and web path student_photos/ma/2020/R01.jpg. Refused are
  // "." and ".." segments, empty segments, leading slashes, backslashes, drive letters and the
  // empty path.
  const Case cases[] = {
      {"BSC/2015", true, "bsc/2015"},   {" MA/2020 ", true, "ma/2020"}, {"BSC", true, "bsc"},
      {"BSC/2015/SEM1", true, "bsc/2015/sem1"},
      {"../X", false, ""},              {"BSC/..", false, ""},          {"BSC/./2015", false, ""},
      {"BSC//2015", false, ""},         {"/BSC", false, ""},            {"BSC\\2015", false, ""},
      {"D:/BSC", false, ""},            {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    exporting::PhotoStorePath p;
    QString why;
    EXPECT_EQ(exporting::PhotoStorePath::parse(QString::fromLatin1(c.typed), "/srv/student_photos", &p, &why),
              c.accepted);
    if (c.accepted) {
      EXPECT_EQ(p.relative(), QString::fromLatin1(c.relative));
      EXPECT_EQ(p.localCopy("R01.jpg"), "/srv/student_photos/" + QString::fromLatin1(c.relative) + "/R01.jpg");
      EXPECT_EQ(p.webPath("R01.jpg"), "student_photos/" + QString::fromLatin1(c.relative) + "/R01.jpg");
    } else {
      // Every refusal must come with a reason for the warning.
      EXPECT_FALSE(why.isEmpty());
    }
  }
}

// The register number is the file name up to its first dot, or the whole name when it has no dot.
TEST(PhotoRegisterNumber, NameUpToTheFirstDot) {
  EXPECT_EQ(exporting::photoRegisterNumber("R01.jpg"), QString("R01"));
  EXPECT_EQ(exporting::photoRegisterNumber("AB1.front.jpg"), QString("AB1"));
  EXPECT_EQ(exporting::photoRegisterNumber("R05"), QString("R05"));
}

}  // namespace

// The photo listing: every file under the listing root (hidden ones too), one
// line each, in the office's form of its path and of its web-store path.
TEST_F(PhotoUpdateTest, PhotoListingWalksTheTreeAndWritesOneLinePerFile) {
  const QString root = storeDir_.path() + "/e/student_photos";
  ASSERT_TRUE(QDir().mkpath(root + "/bsc/2015"));
  ASSERT_TRUE(QDir().mkpath(root + "/ba"));
  writeFile(root + "/top.jpg", "1");
  writeFile(root + "/bsc/2015/R01.jpg", "22");
  writeFile(root + "/bsc/2015/.hidden.jpg", "333");
  writeFile(root + "/ba/R02.JPG", "4444");
  const QString list = storeDir_.path() + "/e/photos.csv";
  // Existing content in the list file must be replaced entirely, not appended to.
  writeFile(list, "an earlier list\r\n");
  test::setInstallValue("PhotoStore", "ListingRoot", root);
  test::setInstallValue("PhotoStore", "ListingFile", list);

  exporting::listPhotos(progress_);

  // Lines use backslashes and CRLF endings. Each line gives the office path, then the web-store
  // path. Top-level files come first, then subfolders, with hidden files included.
  EXPECT_EQ(readFile(list), QByteArray("student_photos\\top.jpg,student_photos\\wexlin\\top.jpg\r\n"
                                       "student_photos\\ba\\R02.JPG,student_photos\\wexlin\\ba\\R02.JPG\r\n"
                                       "student_photos\\bsc\\2015\\.hidden.jpg,student_photos\\wexlin\\bsc\\2015\\.hidden.jpg\r\n"
                                       "student_photos\\bsc\\2015\\R01.jpg,student_photos\\wexlin\\bsc\\2015\\R01.jpg\r\n"));
  // The caption names the last folder searched.
  EXPECT_EQ(progress_.caption(), "Searching \n" + QDir::toNativeSeparators(root + "/bsc/2015") + "...");
  // A successful listing shows no dialog.
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
  EXPECT_FALSE(progress_.busy());

  // A list file that cannot be created is said, not passed over.
  test::setInstallValue("PhotoStore", "ListingFile", storeDir_.path() + "/no/such/folder/photos.csv");
  exporting::listPhotos(progress_);
  ASSERT_EQ(Dialogs::shownTexts().size(), 1);
  EXPECT_TRUE(Dialogs::shownTexts()[0].startsWith("The photo list could not be created: "));
}
