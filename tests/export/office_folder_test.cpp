// The office dBASE folder as the application export reaches it: table files
// named in any letter case, what the readers make of the values, statements
// upper-cased and remembered for the repair advice, and a new folder
// connection per phase.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "export/app_export_context.h"
#include "platform/dbase/error.h"
#include "support/dbf_fixture.h"

using namespace zemra;
using exporting::AppExportContext;
using exporting::AppExportInputs;
using test::writeDbf;

namespace {

class OfficeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    writeDbf(dir_.path(), "DEGREE.DBF",
             {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FYEAR", 'N', 4}, {"FACTIVE", 'L'}, {"FEXAMDATE", 'D'},
              {"FNOTES", 'M', 10}, {"FFEE", 'N', 7, 2}},
             {{"BA1", "A", 2024, true, QDate(2024, 3, 5), QVariant(), 150.5},
              {"BSC1", "B", QVariant(), false, QVariant(), QVariant(), QVariant()},
              {"MA1", "A", 2023, QVariant(), QVariant(), QVariant(), 0.0}});
    // Office files as other tools leave them: lower and mixed case, other families.
    writeDbf(dir_.path(), "studimp.dbf", {{"FREGNO", 'C', 12}, {"FSLNO", 'N', 6}}, {{"r01", 7}});
    writeDbf(dir_.path(), "Options.Dbf", {{"FREGNO", 'C', 12}, {"FSUBCODE", 'C', 6}}, {{"R01", "S1"}});
    writeDbf(dir_.path(), "NDRES.NET", {{"FREGNO", 'C', 12}}, {{"R09"}});
    in_.folder = dir_.path();
  }
  AppExportContext context() { return AppExportContext(in_, "999", progress_); }

  QTemporaryDir dir_;
  AppExportInputs in_;
  shell::SilentProgress progress_;
};

TEST_F(OfficeFolderTest, ReadersGetWhatTheExportsRelyOn) {
  AppExportContext ctx = context();
  struct Case {
    const char* what;
    const char* sql;
    QVariantList params;
    QStringList texts;  // every row, fields joined by "|"
  };
  const Case cases[] = {
      {"lower-case file named in any case", "select fregno, fslno from STUDIMP", {}, {"r01|7"}},
      {"mixed-case file", "select fsubcode from options where fregno = ?", {"r01"}, {"S1"}},
      {"other family by its extension", "select fregno from ndres.net", {}, {"R09"}},
      {"memo field not offered", "select * from degree where fdegree = 'MA1'", {}, {"MA1|A|2023|||0"}},
      {"Null read as the empty text; logical, date and numbers as text",
       "select fdegree, fyear, factive, fexamdate, ffee from degree order by fdegree", {},
       {"BA1|2024|True|2024-03-05|150.5", "BSC1||False||", "MA1|2023|||0"}},
      {"logical tested by its first letter", "select fdegree from degree where substr(factive, 1, 1) = 't'", {},
       {"BA1"}},
      {"letters of the run found with instr", "select fdegree from degree where instr(?, fexamno) > 0 order by 1",
       {"ace"}, {"BA1", "MA1"}},
      {"no record: nothing to read", "select * from degree where fdegree = ?", {"nosuch"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dbase::Cursor cur = ctx.officeQuery(QString::fromUtf8(c.sql), c.params);
    EXPECT_EQ(cur.rowCount(), c.texts.size());
    QStringList rows;
    while (cur.next()) {
      QStringList values;
      for (int i = 0; i < cur.columnCount(); ++i) values << cur.text(i);
      rows << values.join('|');
    }
    EXPECT_EQ(rows, c.texts);
  }
}

TEST_F(OfficeFolderTest, StatementsGoUpperCasedAndTheLastOneIsKept) {
  AppExportContext ctx = context();
  EXPECT_EQ(ctx.folderPath(), dir_.path() + "\\");
  ctx.officeQuery("select fdegree from degree where fdegree between ? and ? and instr(?, fexamno) > 0 and fyear = ?",
                  {"ba1", "zz", "ace", 2024});
  EXPECT_EQ(ctx.lastOfficeStatement(), "SELECT FDEGREE FROM DEGREE WHERE FDEGREE BETWEEN 'BA1' AND 'ZZ' AND "
                                       "INSTR('ACE', FEXAMNO) > 0 AND FYEAR = 2024");
  // A "?" inside a quoted text is no parameter.
  EXPECT_EQ(ctx.officeExec("update studimp set fregno = 'who?' where fslno = ?", {7}), 1);
  EXPECT_EQ(ctx.lastOfficeStatement(), "UPDATE STUDIMP SET FREGNO = 'WHO?' WHERE FSLNO = 7");
  // The statement is remembered before it runs, so a failing one is the one shown.
  EXPECT_THROW(ctx.officeQuery("select * from nosuch where fregno = ?", {"x"}), dbase::Error);
  EXPECT_EQ(ctx.lastOfficeStatement(), "SELECT * FROM NOSUCH WHERE FREGNO = 'X'");
  // The update reached the file, upper-cased with its values.
  ctx.openFolder();
  dbase::Cursor c = ctx.officeQuery("select fregno from studimp");
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.text(0), "WHO?");
}

TEST_F(OfficeFolderTest, EachPhaseOpensTheFolderAnewAndSeesItsFiles) {
  AppExportContext ctx = context();
  ctx.openFolder();
  EXPECT_EQ(ctx.officeQuery("select count(*) from degree").rowCount(), 1);
  auto count = [&] {
    dbase::Cursor c = ctx.officeQuery("select count(*) from degree");
    EXPECT_TRUE(c.next());
    return c.value(0).toLongLong();
  };
  EXPECT_EQ(count(), 3);
  // The office system changes a table between two phases.
  writeDbf(dir_.path(), "DEGREE.DBF", {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}}, {{"X1", "A"}});
  ctx.openFolder();
  EXPECT_EQ(count(), 1);

  // A folder that cannot be opened is the folder's error.
  in_.folder = dir_.path() + "/nosuch";
  AppExportContext missing = context();
  EXPECT_THROW(missing.openFolder(), dbase::Error);
}

}  // namespace
