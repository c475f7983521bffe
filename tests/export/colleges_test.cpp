// The college phase: new colleges are added and existing ones keep their row;
// every college with a code gets one "admin" portal login whose initial key is
// the installation's fixed word and the code, created once; the registrations
// of the run's degrees and register range take the students' college codes.
#include <QFile>
#include <gtest/gtest.h>

#include "export/phases/colleges.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "support/master_data_office.h"

using namespace zemra;
using test::MasterDataTest;

namespace {

class CollegePhaseTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    test::setInstallValue("CollegeLogins", "InitialKeyWord", "Quill");
    test::writeOfficeColleges(
        officeDir(),
        {{"C001", "St. Mary's College", "O'Hara Town", "1 Main's Road", "", QVariant(), "", "E01"},
         // already on the web with an older name and a login of its own
         {"C002", "New Name College", "New Town", "", "", "", "", "E02"},
         // a code without a name: no college row, but a login
         {"C003", "   ", "Nowhere", "", "", "", "", ""},
         // no code: neither a college nor a login
         {QVariant(), "Nameless College", "", "", "", "", "", ""}});
    db_->exec(
        "insert into college (fcollcode, fcollname, ftown, fexamcntr, fdeleted) values "
        "('C002', 'Old Name', 'Old Town', 'X', 'F');"
        "insert into s_sysdb (college_code, sysusr, sysusrkey, user_type, real_name, user_theme) values "
        "('C002', 'admin', 'changed-by-college', 14, 'Principal', 'Dark')");
  }
  std::vector<QStringList> colleges() const {
    return db_->rows(
        "select fcollcode, fcollname, ftown, fcolladd1, fcolladd2, fcolladd3, fcolladd4, fexamcntr, "
        "ifnull(fdeleted, '-') from college order by fcollcode");
  }
  std::vector<QStringList> logins() const {
    return db_->rows(
        "select college_code, sysusr, sysusrkey, user_type, real_name, user_theme, fdeleted from s_sysdb "
        "order by college_code, sysusr");
  }
};

TEST_F(CollegePhaseTest, AddsNewCollegesAndLoginsOnceAndKeepsWhatTheWebHas) {
  runPhase(exporting::exportColleges, test::officeRunInputs(officeDir()));

  // The name's apostrophe becomes a backquote; town and address keep theirs.
  EXPECT_EQ(test::stagingLines("COLLEGEEXP.csv"),
            (QStringList{"C001|St. Mary`s College|O'Hara Town|1 Main's Road||||E01|F",
                         "C002|New Name College|New Town|||||E02|F"}));
  const std::vector<QStringList> expectedColleges = {
      {"C001", "St. Mary`s College", "O'Hara Town", "1 Main's Road", "", "", "", "E01", "F"},
      {"C002", "Old Name", "Old Town", "<null>", "<null>", "<null>", "<null>", "X", "F"},
  };
  EXPECT_EQ(colleges(), expectedColleges);
  const std::vector<QStringList> expectedLogins = {
      {"C001", "admin", "QuillC001", "14", "admin", "Switch Theme", "F"},
      {"C002", "admin", "changed-by-college", "14", "Principal", "Dark", "F"},
      {"C003", "admin", "QuillC003", "14", "admin", "Switch Theme", "F"},
  };
  EXPECT_EQ(logins(), expectedLogins);
  // The login file holds initial keys: it does not outlive its load.
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("COLLUSER.csv")));
  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Proceesing College File C002"));
  EXPECT_TRUE(progress_.captions.contains("Exporting to Web college"));
  EXPECT_EQ(progress_.captions.last(), QString("Export Utility . . . Proceesing User File C003"));
  EXPECT_EQ(progress_.percent(), 100);

  // A second run, after the college changed its key: nothing added or changed.
  db_->exec("update s_sysdb set sysusrkey = 'own key' where college_code = 'C001'");
  const auto collegesBefore = colleges();
  const auto loginsBefore = logins();
  runPhase(exporting::exportColleges, test::officeRunInputs(officeDir()));
  EXPECT_EQ(colleges(), collegesBefore);
  EXPECT_EQ(logins(), loginsBefore);
}

TEST_F(CollegePhaseTest, WithoutTheInitialKeyWordSetUpNothingIsExported) {
  test::setInstallValue("CollegeLogins", "InitialKeyWord", "");
  try {
    runPhase(exporting::exportColleges, test::officeRunInputs(officeDir()));
    FAIL() << "colleges exported without the key word";
  } catch (const shell::RunError& e) {
    EXPECT_TRUE(e.message().contains("InitialKeyWord")) << e.message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("COLLEGEEXP.csv")));
  EXPECT_EQ(db_->scalar("select count(*) from college").toInt(), 1);
  EXPECT_EQ(db_->scalar("select count(*) from s_sysdb").toInt(), 1);
}

TEST_F(CollegePhaseTest, EmptyOfficeTableWritesLoadsAndRefreshesNothing) {
  test::writeOfficeColleges(officeDir(), {});
  db_->exec(
      "insert into student (fregno, fdegree, fcollcode) values ('R1', 'BA1', 'C009');"
      "insert into candsum (fdegree, fregno, fcollcode) values ('BA1', 'R1', 'C001')");
  runPhase(exporting::exportColleges, test::officeRunInputs(officeDir()), "'BA1'");
  EXPECT_FALSE(QFile::exists(shell::stagingFilePath("COLLEGEEXP.csv")));
  EXPECT_EQ(db_->scalar("select count(*) from s_sysdb").toInt(), 1);
  EXPECT_EQ(db_->scalar("select fcollcode from candsum").toString(), QString("C001"));
}

// Which registrations take the student's college code, by degree list and
// register-number range.
TEST_F(CollegePhaseTest, RegistrationsOfTheListedDegreesAndRangeTakeTheStudentsCollege) {
  db_->exec(
      "insert into student (fregno, fdegree, fcollcode) values "
      "('R1', 'BA1', 'C009'), ('R2', 'BA1', 'C009'), ('R3', 'BSC1', 'C009'), ('R4', 'MA1', 'C009')");
  struct Case {
    const char* name;
    QString degreeList;
    QString regFrom, regTo;
    QStringList changed;  // register numbers whose registrations take C009
  };
  const Case cases[] = {
      {"list and full range", "'BA1', 'BSC1'", "0", "ZZZZZZZZ", {"R1", "R2", "R3"}},
      {"range cuts R2 off", "'BA1', 'BSC1'", "R1", "R1", {"R1"}},
      {"one degree listed", "'BSC1'", "0", "ZZZZZZZZ", {"R3"}},
      {"no degree list: left out", "", "0", "ZZZZZZZZ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec(
        "delete from candsum; delete from canddet;"
        "insert into candsum (fdegree, fregno, fcollcode) values "
        "('BA1', 'R1', 'C001'), ('BA1', 'R2', 'C001'), ('BSC1', 'R3', 'C001'), ('MA1', 'R4', 'C001');"
        "insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode) values "
        "('BA1', 'A', 'R1', 'ENG1', 'C001'), ('BA1', 'A', 'R2', 'ENG1', 'C001'), "
        "('BSC1', 'A', 'R3', 'PHY1', 'C001'), ('MA1', 'A', 'R4', 'ECO1', 'C001')");
    auto in = test::officeRunInputs(officeDir());
    in.regFrom = c.regFrom;
    in.regTo = c.regTo;
    runPhase(exporting::exportColleges, in, c.degreeList);
    for (const char* table : {"candsum", "canddet"}) {
      SCOPED_TRACE(table);
      const auto rows = db_->rows(QString("select fregno, fcollcode from %1 order by fregno").arg(table));
      ASSERT_EQ(rows.size(), 4u);
      for (const QStringList& r : rows)
        EXPECT_EQ(r[1], c.changed.contains(r[0]) ? QString("C009") : QString("C001")) << r[0].toStdString();
    }
  }
}

// A college code that differs from the student's only in letter case or
// trailing blanks is a change, written like any other.
TEST_F(CollegePhaseTest, ACollegeThatDiffersOnlyInLetterCaseOrTrailingBlanksIsRefreshed) {
  db_->exec(
      "insert into student (fregno, fdegree, fcollcode) values ('R1', 'BA1', 'C009'), ('R2', 'BA1', 'C009');"
      "insert into candsum (fdegree, fregno, fcollcode) values ('BA1', 'R1', 'c009'), ('BA1', 'R2', 'C009 ');"
      "insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode) values "
      "('BA1', 'A', 'R1', 'ENG1', 'c009'), ('BA1', 'A', 'R2', 'ENG1', 'C009 ')");
  runPhase(exporting::exportColleges, test::officeRunInputs(officeDir()), "'BA1'");
  for (const char* table : {"candsum", "canddet"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(db_->rows(QString("select fregno, concat('[', fcollcode, ']') from %1 order by fregno").arg(table)),
              (std::vector<QStringList>{{"R1", "[C009]"}, {"R2", "[C009]"}}));
  }
}

// A registration detail made by the portal has only the keys of its rows; the
// refresh still runs, and the key on the register number it needs is added.
TEST_F(CollegePhaseTest, RefreshRunsOnADetailTableWithoutTheRegisterNumberKey) {
  db_->exec(
      "alter table canddet drop key canddet_regno;"
      "insert into student (fregno, fdegree, fcollcode) values ('R1', 'BA1', 'C009'), ('R2', 'BA1', NULL);"
      "insert into candsum (fdegree, fregno, fcollcode) values ('BA1', 'R1', 'C001'), ('BA1', 'R2', 'C001');"
      "insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode) values "
      "('BA1', 'A', 'R1', 'ENG1', 'C001'), ('BA1', 'B', 'R1', 'ENG2', NULL), ('BA1', 'A', 'R2', 'ENG1', 'C001')");
  runPhase(exporting::exportColleges, test::officeRunInputs(officeDir()), "'BA1'");
  EXPECT_EQ(db_->rows("select fregno, fsubcode, ifnull(fcollcode, '-') from canddet order by fregno, fsubcode"),
            (std::vector<QStringList>{{"R1", "ENG1", "C009"}, {"R1", "ENG2", "C009"}, {"R2", "ENG1", "-"}}));
  EXPECT_EQ(db_->rows("select fregno, ifnull(fcollcode, '-') from candsum order by fregno"),
            (std::vector<QStringList>{{"R1", "C009"}, {"R2", "-"}}));
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.statistics where table_schema = database() "
                        "and table_name = 'canddet' and seq_in_index = 1 and column_name = 'fregno'")
                .toInt(),
            1);
  // A second run finds the key it added and adds none.
  runPhase(exporting::exportColleges, test::officeRunInputs(officeDir()), "'BA1'");
  EXPECT_EQ(db_->scalar("select count(distinct index_name) from information_schema.statistics "
                        "where table_schema = database() and table_name = 'canddet'")
                .toInt(),
            2);
}

}  // namespace
