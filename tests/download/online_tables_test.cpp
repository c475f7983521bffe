// What the schema of the online application tables promises the operations
// (whose own statements are tested with the operations: the post-office
// import, the service download, the college change of a range): the
// registration fee lines keep one row per key and give their defaults to lines
// inserted with six columns, and the application fee view gives each
// candidate's fees and total.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "support/mariadb_fixture.h"

using namespace zemra;

namespace {

class OnlineTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<test::TestDatabase>();
    db_->signInSession();
  }
  std::unique_ptr<test::TestDatabase> db_;
};

TEST_F(OnlineTablesTest, FeeLinesKeepOneRowPerKeyWithDefaults) {
  db_->exec("insert into studfee (fdegree, fexamno, fcollcode, fregno, ffeecode, famount)"
            " values ('BCA', 'A', 'C01', 'R1', 'F1', 100)");
  // A repeated line of the same key is skipped, case aside.
  db_->exec("insert ignore into studfee (fdegree, fexamno, fcollcode, fregno, ffeecode, famount)"
            " values ('bca', 'a', 'c01', 'r1', 'f1', 999), ('BCA', 'A', 'C01', 'R1', 'F2', 50)");
  EXPECT_EQ(db_->rows("select ffeecode, famount, fdeleted, ifnull(fyear,'<unset>') from studfee order by ffeecode"),
            (std::vector<QStringList>{{"F1", "100", "F", "<unset>"}, {"F2", "50", "F", "<unset>"}}));
  EXPECT_EQ(db_->scalar("select sum(ifnull(famount,0)) from studfee").toDouble(), 150.0);
}

TEST_F(OnlineTablesTest, FeeViewGivesTheAppliedFeesAndTheirTotal) {
  db_->exec("insert into appcandsum (appno, fdegree, fregno, fexamfeea, fexamfeec, fexamfeej)"
            " values ('1001', 'BCA', 'R1', 500, 250, null);"
            "insert into appcandsum (appno, fdegree, fregno, fexamfeea, fdeleted)"
            " values ('1002', 'BCA', 'R2', 300, 'T')");
  EXPECT_EQ(db_->rows("select fdegree, fregno, FEXAMFEEA, ifnull(FEXAMFEEB,'-'), FEXAMFEEC, FTOTALFEE"
                      " from appcandsumview order by fregno"),
            (std::vector<QStringList>{{"BCA", "R1", "500", "-", "250", "750"}}));
  // Application numbers are unique.
  QSqlQuery q(db_->root());
  EXPECT_FALSE(q.exec("insert into appcandsum (appno, fdegree, fregno) values ('1001', 'BSC', 'R9')"));
}

}  // namespace
