// Paths typed into the windows' boxes (which upper-case what is typed) find
// the folders and files of a file system that tells letter case apart.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "shell/typed_paths.h"

using namespace zemra;

namespace {

TEST(TypedPaths, FoundWhateverTheCaseTheyAreTypedIn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = QDir(dir.path()).canonicalPath();
  for (const char* sub : {"office/pcfiles", "office/Setup", "Twin/a", "twin/b/deep"}) QDir().mkpath(root + "/" + sub);
  QFile(root + "/office/masteach.dbf").open(QIODevice::WriteOnly);
  QFile(root + "/office/SETUP.txt").open(QIODevice::WriteOnly);

  struct Case {
    QString typed;
    QString folder;  // what resolveOfficeFolder finds ("" none)
  };
  const QString upper = root.toUpper();
  const Case cases[] = {
      {root + "/office/pcfiles", root + "/office/pcfiles"},
      {upper + "/OFFICE/PCFILES", root + "/office/pcfiles"},
      {upper + "\\OFFICE\\\\SETUP\\", root + "/office/Setup"},  // backslashes, one doubled
      {upper + "/OFFICE/./PCFILES/../SETUP", root + "/office/Setup"},
      // Two folders differ only in case: the one that holds the rest is taken.
      {upper + "/TWIN/B/DEEP", root + "/twin/b/deep"},
      {upper + "/TWIN/A", root + "/Twin/a"},
      {upper + "/OFFICE/MASTEACH.DBF", ""},  // a file, not a folder
      {upper + "/OFFICE/NOWHERE", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::resolveOfficeFolder(c.typed), c.folder) << c.typed.toStdString();

  EXPECT_EQ(shell::resolveOfficePath(upper + "/OFFICE/MASTEACH.DBF"), root + "/office/masteach.dbf");
  EXPECT_EQ(shell::findOfficeFile(root + "/office", "MASTEACH.DBF"), root + "/office/masteach.dbf");
  EXPECT_EQ(shell::findOfficeFile(root + "/office", "PCFILES"), "");  // a folder, not a file
  EXPECT_EQ(shell::findOfficeFile(root, "office/masteach.dbf"), "");  // names only, no paths
  EXPECT_EQ(shell::findOfficeEntry(root + "/office", "SETUP"), root + "/office/Setup");
  EXPECT_EQ(shell::findOfficeEntry(root + "/office", ".."), "");
}

}  // namespace
