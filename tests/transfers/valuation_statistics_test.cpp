// The valuation statistics upload run from "&Upload Val. Statistics": the
// staging file from the CSV folder's mastabu table, the update of rows already
// on the web, the new rows and the ends of a run.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "cluster_fixture.h"
#include "shell/pipe_file.h"
#include "platform/dbase/error.h"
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
  // A fresh start: one row of an earlier upload on the web, no CSV folder, no
  // message shown. Returns the web rows.
  std::vector<QStringList> startWithOneWebRow() {
    Dialogs::reset();
    db_->exec("delete from mastabu");
    db_->exec("insert into mastabu values ('Q0','P0','1','OLDV',1,9,'OLDR',2,8,5,'KEEP','2020-01-01','01:02:03',"
              "'OLDSUM','zz','T')");
    QDir(shell::stagingFolder()).removeRecursively();
    return web();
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

// A damaged office table: a value that is not a number or a date reaches the
// web as an empty field and is named at the end; in a field that keys the web
// row it ends the run before anything is sent.
TEST_F(ValuationStatisticsTest, ValuesThatAreNotNumbersOrDatesAreNamedOrStopTheRun) {
  struct Case {
    const char* name;
    const char* field;
    const char* stored;
    const char* note;     // the warning after "Uploading Completed!!"; empty when the run stops
    const char* error;    // the start of the error that stops the run
    const char* staging;  // the row of the damaged record as staged
  };
  const Case cases[] = {
      {"count", "FVCOUNT", "12abc", "mastabu#dbf, field FVCOUNT: 1 record(s)", "",
       "Q1|P1|1|V1|||R1|4|4|0|L|2026-03-04|10:11:12|S1|xx|F\r\n"},
      // dBASE's mark of a number too wide for its field: the count is lost.
      {"count too wide for its field", "FVCOUNT", "*****", "mastabu#dbf, field FVCOUNT: 1 record(s)", "",
       "Q1|P1|1|V1|||R1|4|4|0|L|2026-03-04|10:11:12|S1|xx|F\r\n"},
      {"date", "FDATE", "20241399", "mastabu#dbf, field FDATE: 1 record(s)", "",
       "Q1|P1|1|V1|30|30|R1|4|4|0|L||10:11:12|S1|xx|F\r\n"},
      {"valuation number", "FVALNO", "1O", "",
       "'mastabu#dbf', record 1: field FVALNO holds \"1O\", which is not a number.", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = startWithOneWebRow();
    source({{"Q1", "P1", 1, "V1", 30, "R1", 4, "L", QDate(2026, 3, 4), "10:11:12", "S1"}});
    test::storeFieldText(shell::stagingFolder() + "/mastabu.dbf", 0, c.field, c.stored);
    run();
    EXPECT_EQ(staging(), c.staging);
    if (*c.error) {
      ASSERT_EQ(messages().size(), 1);
      EXPECT_TRUE(messages()[0].startsWith(c.error)) << messages()[0].toStdString();
      EXPECT_TRUE(messages()[0].endsWith(" -1"));
      EXPECT_EQ(web(), before);
      continue;
    }
    ASSERT_EQ(Dialogs::shown().size(), 2u);
    EXPECT_EQ(Dialogs::shown()[0].text, "Uploading Completed!!");
    EXPECT_EQ(Dialogs::shown()[1].icon, Icon::Warning);
    EXPECT_TRUE(Dialogs::shown()[1].text.endsWith(QString("read as empty:\n") + c.note))
        << Dialogs::shown()[1].text.toStdString();
    // The new row holds what an empty field gives, never a number or date made up.
    const auto rows = web();
    ASSERT_EQ(rows.size(), 2u);
    const QStringList& row = rows[1];
    if (QString(c.field) == "FVCOUNT") {
      EXPECT_EQ(row[4], "0");
      EXPECT_EQ(row[5], "0");
    } else {
      EXPECT_TRUE(row[11].isEmpty() || row[11] == "0000-00-00") << row[11].toStdString();
    }
  }
}

// A header whose record layout does not add up would have every value read
// from the wrong bytes ("7001 P" as a paper code, "1   V" as a packet): the
// run stops on the header before anything is written or sent.
TEST_F(ValuationStatisticsTest, AHeaderThatDoesNotAddUpStopsTheRunBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    int offset;      // header byte changed
    int delta;       // added to it
    const char* error;
  };
  const Case cases[] = {
      {"header length one byte too big", 8, 1,
       "its header says the records start at byte 386, its field descriptions end at byte 385"},
      {"a paper code narrower than its data", 32 + 16, -1,
       "its header gives records of 91 bytes, but its fields take 90"},
  };
  ASSERT_EQ(kFields.size(), 11);  // the header offsets above count on it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = startWithOneWebRow();
    source({{"7001", "P1", 1, "V1", 30, "R1", 4, "L", QDate(2026, 3, 4), "10:11:12", "S1"},
            {"7002", "P2", 2, "V2", 31, "R2", 5, "L", QDate(2026, 3, 5), "10:11:13", "S2"}});
    {
      QFile f(shell::stagingFolder() + "/mastabu.dbf");
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      QByteArray bytes = f.readAll();
      bytes[c.offset] = char(uchar(bytes[c.offset]) + c.delta);
      f.seek(0);
      f.write(bytes);
    }
    run();
    ASSERT_EQ(messages().size(), 1) << messages().join(" / ").toStdString();
    EXPECT_EQ(messages()[0], QString(zemra::dbase::kDamagedIndexMessage) + " ('mastabu#dbf' is damaged: " + c.error +
                                 ".) -1");
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    EXPECT_EQ(staging(), "<none>");
    EXPECT_EQ(web(), before);
  }
}

// A packet read from a table written in the Windows Cyrillic code page has no
// code in the staging file's code page: the web would get "?" for it, so the
// run stops on it instead of ending "Uploading Completed!!".
TEST_F(ValuationStatisticsTest, TextTheWebCannotStoreStopsTheRun) {
  const auto before = startWithOneWebRow();
  source({{"Q1", "P1", 1, "V1", 30, "R1", 4, "L", QDate(2026, 3, 4), "10:11:12", "S1"}});
  const QString file = shell::stagingFolder() + "/mastabu.dbf";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(29);
    f.write("\xC9", 1);
  }
  test::storeFieldText(file, 0, "FPACKET", QByteArray("\xCF\xC0\xCA"));
  run();
  EXPECT_EQ(messages(), QStringList{"\"ПАК\" (for TMPTABU.csv): the characters ПАК cannot be stored in the web"
                                    " database. -1"});
  EXPECT_EQ(web(), before);
}

}  // namespace
