// The online application and service tables as the operations of the system
// use them: every statement shape of those operations runs against the
// schema, the registration fee lines keep one row per key and give their
// defaults to lines inserted with six columns, and the application fee view
// gives each candidate's fees and total.
#include <gtest/gtest.h>

#include "shell/connection.h"
#include "shell/sql_error.h"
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

TEST_F(OnlineTablesTest, StatementsOfTheOperationsRunOnTheSchema) {
  db_->exec(
      "insert into appcandsum (appno, fdegree, fregno, fexamno, fcollcode, fyear, fexamtype, fpaymentype,"
      " fexamfeea, fexamfeec) values ('1001', 'BCA', 'R1', 'A', 'C01', '2024', '1', 'POSTOFFICE', 500, 250);"
      "insert into res_stud (appno, fdegree, fexamno, fcollcode, fregno, fsubcode, fcorrtype, fyear, fexamtype,"
      " fpaymentype, fpaymentstatus) values ('2001', 'BCA', 'A', 'C01', 'R1', 'A101', 'XR', '2024', '1',"
      " 'POSTOFFICE', 'success');"
      "insert into dctran (fappno, fpaytype) values ('3001', 'POSTOFFICE');"
      "insert into servtran (fappno, fpaytype) values ('4001', 'POSTOFFICE')");
  const QSqlDatabase web = shell::mainConnection();
  struct Case {
    const char* operation;
    const char* sql;
    QVariantList values;
    int rows;  // rows read or changed
  };
  const Case cases[] = {
      {"paid application of a candidate",
       "select appno, fdate, fregno, fpaymentype, fpaymentstatus from appcandsum where fregno = ? and "
       "fpaymentstatus = 'success'",
       {"R1"}, 0},
      {"post-office application payment, pending only",
       "update appcandsum set fpaymentstatus = 'success', fpaymentconfirm = 'success', fpaymentremarks = ?,"
       " frecptdate = ?, fackdate = ?, fackuser = 'Quorin-po' where appno = ? and fpaymentype = 'POSTOFFICE'"
       " and ifnull(fpaymentstatus,'') = ''",
       {"line", "2024-05-02", "2024-05-01", "1001"}, 1},
      {"the same payment again finds it paid",
       "update appcandsum set fpaymentstatus = 'success' where appno = ? and ifnull(fpaymentstatus,'') = ''",
       {"1001"}, 0},
      {"service payment, unacknowledged only",
       "update res_stud set fpaymentstatus = 'success', fpaymentconfirm = 'success', fpaymentremarks = ?,"
       " fchallanno = '124', fackdate = ?, funivrecdate = ?, fackuser = ? where appno = ?"
       " and fpaymentype = 'POSTOFFICE' and ifnull(fackdate,'') = ''",
       {"line", "2024-05-01", "2024-05-02", "Quorin-ADMIN", "2001"}, 1},
      {"DC payment", "update dctran set fpaystatus = 'success', fpaydate = ?, fpayremarks = ? where fappno = ?"
       " and fpaytype = 'POSTOFFICE' and ifnull(fpaydate,'') = ''", {"2024-05-01", "line", "3001"}, 1},
      {"PM payment", "update servtran set fpaystatus = 'success', fpaydate = ?, fpayremarks = ? where fappno = ?"
       " and fpaytype = 'POSTOFFICE' and ifnull(fpaydate,'') = ''", {"2024-05-01", "line", "4001"}, 1},
      {"copy upload",
       "update res_stud set fxrpath = ?, fpcdate = now(), fpcuser = ? where fdegree = ? and fregno = ? and "
       "fsubcode = ? and fpaymentstatus = 'success' and fcorrtype in ('XR', 'PC')",
       {"bca/r1/a101.pdf", "ADMIN", "BCA", "R1", "A101"}, 1},
      {"service download",
       "select fregno, fsubcode, fcorrtype, fmobile, fappdate from res_stud where fdegree between ? and ? and"
       " fexamno between ? and ? and fcollcode between ? and ? and fsubcode between ? and ? and fyear = ? and"
       " fexamtype = ? and ifnull(appno,'') <> ''",
       {"0", "ZZZZZ", "A", "J", "0", "ZZZZ", "0", "ZZZZZZ", "2024", "1"}, 1},
      {"college change by range",
       "update appstudfee set fcollcode = ? where fregno between ? and ?", {"C02", "R1", "R9"}, 0},
      {"college change by range", "update studfee set fcollcode = ? where fregno between ? and ?",
       {"C02", "R1", "R9"}, 0},
      {"college change by range", "update appcandsum set fcollcode = ? where fregno between ? and ?",
       {"C02", "R1", "R9"}, 1},
      {"close of an examination",
       "delete from appstudfee where fdegree like ? and fyear = ? and fexamtype = ?", {"BCA%", "2024", "1"}, 0},
  };
  for (const Case& c : cases) {
    QSqlQuery q;
    try {
      q = shell::runSql(web, c.sql, c.values);
    } catch (const shell::SqlFailure& e) {
      ADD_FAILURE() << c.operation << ": " << e.description().toStdString();
      continue;
    }
    int rows = q.isSelect() ? 0 : q.numRowsAffected();
    if (q.isSelect())
      while (q.next()) ++rows;
    EXPECT_EQ(rows, c.rows) << c.operation;
  }
  EXPECT_EQ(db_->rows("select fpaymentstatus, fackuser, fackdate from appcandsum"),
            (std::vector<QStringList>{{"success", "Quorin-po", "2024-05-01"}}));
}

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
