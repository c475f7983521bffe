// The valuation statistics upload run from "&Upload Val. Statistics": the
// staging file from the CSV folder's mastabu table, the update of rows already
// on the web, the new rows and the ends of a run.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "cluster_fixture.h"
#include "shell/pipe_file.h"
#include "support/dbf_fixture.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;
using test::DbfField;

namespace {

const QList<DbfField> kFields = {{"FQPCODE", 'C', 10}, {"FPACKET", 'C', 10}, {"FVALNO", 'N', 2},
                                 {"FVALCODE", 'C', 10}, {"FVCOUNT", 'N', 5},  {"FREVCODE", 'C', 10},
                                 {"FRCOUNT", 'N', 5},   {"FLOGNAME", 'C', 10}, {"FDATE", 'D', 8},
                                 {"FTIME", 'C', 8},     {"FCHKSUM", 'C', 12}};

class ValuationStatisticsTest : public test::TransfersMainTest {
 protected:
  void source(const QList<QVariantList>& rows) {
    QDir().mkpath(shell::stagingFolder());
    test::writeDbf(shell::stagingFolder(), "mastabu.dbf", kFields, rows);
  }
  void run() { main_->runCommand("N71"); }
  QString staging() const {
    QFile f(shell::stagingFilePath("TMPTABU.csv"));
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    return QString::fromLatin1(f.readAll());
  }
  std::vector<QStringList> web() const {
    return db_->rows("select fqpcode, fpacket, fvalno, fvalcode, fvcount, favgmarksv, frevcode, frcount, favgmarksr,"
                     " fmpcount, flogname, fdate, ftime, fchksum, fmpchk, fdeleted from mastabu"
                     " order by fqpcode, fpacket, fvalno");
  }
};

TEST_F(ValuationStatisticsTest, RowsOnTheWebAreUpdatedAndNewRowsAdded) {
  db_->exec("insert into mastabu values ('Q1','P1','1','OLDV',1,9,'OLDR',2,8,5,'KEEP','2020-01-01','01:02:03','OLDSUM','zz','T')");
  source({{"Q1", "P1", 1, "V1", 30, "R1", 4, "NEWLOG", QDate(2026, 3, 4), "10:11:12", "SUM1"},
          {"Q1", "P'2", 2, "V2", 25, QVariant(), QVariant(), "LOG", QDate(2026, 3, 5), "09:00:00", "SUM2"},
          {QVariant(), "P3", 1, "V3", 1, "R", 1, "LOG", QDate(2026, 3, 5), "09:00:00", "X"},
          {"Q2", "P4", 1, QVariant(), 1, "R", 1, "LOG", QDate(2026, 3, 5), "09:00:00", "X"}});
  run();
  EXPECT_EQ(messages(), QStringList{"Uploading Completed!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(staging(),
            "Q1|P`2|2|V2|25|25||||0|LOG|2026-03-05|09:00:00|SUM2|xx|F\r\n"
            "Q1|P1|1|V1|30|30|R1|4|4|0|NEWLOG|2026-03-04|10:11:12|SUM1|xx|F\r\n");
  // The existing row takes only the valuer, counts, review, date and checksum.
  EXPECT_EQ(web(), (std::vector<QStringList>{
                       {"Q1", "P1", "1", "V1", "30", "9", "R1", "4", "8", "5", "KEEP", "2026-03-04", "01:02:03",
                        "SUM1", "zz", "T"},
                       {"Q1", "P`2", "2", "V2", "25", "25", "", "0", "0", "0", "LOG", "2026-03-05", "09:00:00",
                        "SUM2", "xx", "F"}}));
  EXPECT_EQ(db_->scalar("select count(*) from tmpmastabu").toInt(), 2);

  // A second run changes nothing and adds no row.
  Dialogs::reset();
  run();
  EXPECT_EQ(messages(), QStringList{"Uploading Completed!!"});
  EXPECT_EQ(db_->scalar("select count(*) from mastabu").toInt(), 2);
}

TEST_F(ValuationStatisticsTest, EndsOfARun) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* message;
    const char* staging;
  };
  const Case cases[] = {
      {"no CSV folder", [] {}, "", "<none>"},
      {"no row with a question paper and a valuer",
       [this] { source({{QVariant(), "P1", 1, "V1", 1, "R", 1, "L", QDate(2026, 1, 1), "", ""}}); },
       "No records found in Valuation Details!!", "<none>"},
      {"a row without a packet",
       [this] {
         source({{"Q0", "P0", 1, "V0", 1, "R", 1, "L", QDate(2026, 1, 1), "", ""},
                 {"Q1", QVariant(), 1, "V1", 1, "R", 1, "L", QDate(2026, 1, 1), "", ""}});
       },
       "Invalid use of Null 94", "Q0|P0|1|V0|1|1|R|1|1|0|L|2026-01-01|||xx|F\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs::reset();
    QDir(shell::stagingFolder()).removeRecursively();
    c.prepare();
    // A file of an earlier run is gone whatever the outcome.
    if (QDir(shell::stagingFolder()).exists()) {
      QFile old(shell::stagingFilePath("TMPTABU.csv"));
      old.open(QIODevice::WriteOnly);
      old.write("OLD\r\n");
    }
    run();
    ASSERT_EQ(messages().size(), 1);
    if (*c.message) EXPECT_EQ(messages()[0], c.message);
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    EXPECT_EQ(staging(), c.staging);
    EXPECT_EQ(db_->scalar("select count(*) from mastabu").toInt(), 0);
  }
}

}  // namespace
