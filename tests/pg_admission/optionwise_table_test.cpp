// The rebuild of a course's option-wise rows: which applicants and options
// give rows, the computed halves and final percentage, the mobile number, a
// repeated rebuild, and a failed insert that keeps the course's rows.
#include "optionwise_fixture.h"
#include "pg_admission/optionwise_table.h"
#include "shell/connection.h"
#include "shell/sql_error.h"

#include <QSqlQuery>

using namespace zemra;

namespace {

class OptionwiseTableTest : public test::PgListTest {
 protected:
  std::vector<QStringList> courseRows(const char* course) const {
    return db_->rows(QString("select fappno, fcollcode, fcollname, forder, feffper50, fentmarks50, ffinalper,"
                             " fmobileno, fname, frank from entcandlist_coll where fdegree = '%1'"
                             " order by fappno, fcollcode")
                         .arg(course));
  }
};

TEST_F(OptionwiseTableTest, OneRowPerListedApplicantAndKnownCollege) {
  seedLists();
  pg_admission::rebuildOptionwiseCourse("MA1");
  // A3 is rejected; A2's option of the unknown college C9 gives no row; A4's
  // empty feffper counts as 0. 60.01 and 40.01 are halved separately
  // (30.005, 20.005) while the final percentage is half of 100.02.
  const std::vector<QStringList> expected = {
      {"A1", "C1", "First College", "2", "30.01", "20.01", "50.01", "9000000001", "Asha", "1"},
      {"A1", "C2", "Second College", "1", "30.01", "20.01", "50.01", "9000000001", "Asha", "1"},
      {"A2", "C1", "First College", "2", "0", "35.5", "35.5", "9000000002", "Binu", "2"},
      {"A4", "C1", "First College", "2", "17.5", "10", "27.5", "9000000001", "Dev", "<null>"},
  };
  EXPECT_EQ(courseRows("MA1"), expected);
  // Nothing of another course is written.
  EXPECT_TRUE(courseRows("MB2").empty());
}

TEST_F(OptionwiseTableTest, ARebuildReplacesTheCourseOnlyAndRepeatsTheSameRows) {
  seedLists();
  pg_admission::rebuildOptionwiseCourse("MA1");
  pg_admission::rebuildOptionwiseCourse("MB2");
  const auto before = courseRows("MA1");
  const auto mb2 = courseRows("MB2");
  pg_admission::rebuildOptionwiseCourse("MA1");
  EXPECT_EQ(courseRows("MA1"), before);
  // A rejection set since is applied by the next rebuild only.
  db_->exec("update entcandlist set freject = 'T' where fappno = 'A1'");
  EXPECT_EQ(courseRows("MA1"), before);
  pg_admission::rebuildOptionwiseCourse("MA1");
  ASSERT_EQ(courseRows("MA1").size(), 2u);
  EXPECT_EQ(courseRows("MA1")[0][0], "A2");
  EXPECT_EQ(courseRows("MB2"), mb2);
  // An applicant without an applicant-master row has no mobile number.
  db_->exec("delete from entstudadm where fappno = 'A2'");
  pg_admission::rebuildOptionwiseCourse("MA1");
  EXPECT_EQ(courseRows("MA1")[0][7], "<null>");
}

TEST_F(OptionwiseTableTest, AFailedInsertKeepsTheCoursesPreviousRows) {
  seedLists();
  pg_admission::rebuildOptionwiseCourse("MA1");
  const auto before = courseRows("MA1");
  // A column the merit list lacks makes the insert fail after the delete.
  db_->exec("alter table entcandlist_coll add column fstray int");
  EXPECT_THROW(pg_admission::rebuildOptionwiseCourse("MA1"), shell::SqlFailure);
  EXPECT_EQ(courseRows("MA1"), before);
}

TEST_F(OptionwiseTableTest, ARebuildWhoseTransactionCannotStartRunsNothing) {
  seedLists();
  pg_admission::rebuildOptionwiseCourse("MA1");
  const auto before = courseRows("MA1");
  ASSERT_FALSE(before.empty());
  db_->exec("delete from entcandlist where fdegree = 'MA1'");  // a rebuild now would empty the course
  // Inside a global (XA) transaction no transaction of the connection's own
  // can begin; statements would still run and be committed with it.
  QSqlQuery held(shell::mainConnection());
  ASSERT_TRUE(held.exec("XA START 'held'"));
  EXPECT_THROW(pg_admission::rebuildOptionwiseCourse("MA1"), shell::SqlFailure);
  ASSERT_TRUE(held.exec("XA END 'held'"));
  ASSERT_TRUE(held.exec("XA COMMIT 'held' ONE PHASE"));
  EXPECT_EQ(courseRows("MA1"), before);
}

}  // namespace
