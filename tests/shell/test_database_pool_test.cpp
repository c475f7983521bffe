// The tests' databases are kept on the server and handed from test to test:
// whatever a test leaves in one (rows, numbered keys moved on, tables,
// columns, keys, constraints and triggers changed or added) must be gone
// when the next test takes it, or one test's leavings become another's fault.
#include <gtest/gtest.h>

#include <functional>

#include "support/mariadb_fixture.h"

using namespace zemra;

namespace {

TEST(TestDatabasePool, ATestFindsNothingOfWhatTheLastOneLeft) {
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  const QString freshDetail = db.scalar("show create table canddet").toString();
  const auto none = [&](const QString& sql) { return db.rows(sql).empty(); };
  const QString inSchema = "from information_schema.%1 where %2 = database() and ";
  struct Case {
    const char* left;
    std::function<bool()> gone;
  };
  const Case cases[] = {
      {"insert into control(fmessage) values ('left behind');\n"
       "insert into s_sysdb(college_code, sysusr) values ('C01', 'admin'), ('C02', 'admin');\n"
       "create table tmpleft (a int);\n"
       "create view leftview as select 1 as a",
       [&] {
         db.exec("insert into s_sysdb(college_code, sysusr) values ('C01', 'admin')");
         return none("select 1 from control") && db.scalar("select id from s_sysdb").toInt() == 1 &&
                none("select 1 " + inSchema.arg("tables", "table_schema") + "table_name in ('tmpleft', 'leftview')");
       }},
      {"alter table entcandlist add constraint left_behind check (ifnull(fspcat, '') <> 'X')",
       [&] {
         db.exec("insert into entcandlist(fdegree, fappno, fspcat) values ('MSC', 'A1', 'X')");
         return db.scalar("select count(*) from entcandlist").toInt() == 1;
       }},
      {"alter table appcandsum add column fleft int",
       [&] { return none("select 1 " + inSchema.arg("columns", "table_schema") + "column_name = 'fleft'"); }},
      {"alter table canddet drop key canddet_regno",
       [&] { return db.scalar("show create table canddet").toString() == freshDetail; }},
      {"create trigger lefttrigger before insert on degree for each row set new.fdegree = 'Z'",
       [&] { return none("select 1 " + inSchema.arg("triggers", "trigger_schema") + "trigger_name = 'lefttrigger'"); }},
      {"rename table college to college_old",
       [&] { return !none("select 1 " + inSchema.arg("tables", "table_schema") + "table_name = 'college'"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    db.exec(c.left);
    db.renew();
    EXPECT_TRUE(c.gone());
    db.renew();
  }
}

}  // namespace
