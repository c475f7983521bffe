// Office tables with dirty values or field names of their own: a value that is
// not a number or a date is never read as another one, and a field named like
// the folder's record number keeps its own values.
#include "platform/dbase/folder.h"
#include "support/dbf_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using zemra::dbase::Folder;
using zemra::test::writeDbf;

namespace {

// Writes a table whose fields are written as text and then retyped in the
// header, so a number or date field holds exactly the bytes given.
void writeRaw(const QString& dir, const QString& file, const QList<zemra::test::DbfField>& fields,
              const QByteArray& types, const QList<QVariantList>& rows) {
  writeDbf(dir, file, fields, rows);
  QFile f(QDir(dir).filePath(file));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  for (int i = 0; i < types.size(); ++i) {
    f.seek(32 + 32 * i + 11);
    f.write(types.constData() + i, 1);
  }
}

QVariant one(Folder& folder, const QString& sql) {
  auto c = folder.select(sql);
  EXPECT_TRUE(c.next()) << sql.toStdString();
  return c.value(0);
}

// The values of every row a statement gives, in order, as read (QVariant).
void expectRows(Folder& folder, const char* sql, const QList<QVariantList>& rows) {
  auto c = folder.select(sql);
  for (const QVariantList& row : rows) {
    SCOPED_TRACE(row.value(0).toString().toStdString());
    ASSERT_TRUE(c.next());
    for (int i = 0; i < row.size(); ++i) EXPECT_EQ(c.value(i), row[i]) << i << ": " << c.text(i).toStdString();
  }
  EXPECT_FALSE(c.next());
}

TEST(DbaseDirty, NumbersAndDatesAreReadAsDbaseDefinesThem) {
  QTemporaryDir dir;
  writeRaw(dir.path(), "MARKS.DBF", {{"FREGNO", 'C', 4}, {"FMARK", 'C', 5}, {"FAVG", 'C', 6}, {"FDOB", 'C', 8}},
           "CNND",
           {{"R1", "1O", "1e3", "20241399"},
            {"R2", "12abc", "0x7E", "20230229"},
            {"R3", "0x7E", "12.50", "20240229"},
            {"R4", " -42", "-.5", "2024AB01"},
            {"R5", "1e3", "+3", "        "},
            {"R6", "", "", "00000000"}});
  // FAVG is declared with two decimals.
  {
    QFile f(QDir(dir.path()).filePath("MARKS.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(32 + 32 * 2 + 17);
    f.write("\x02", 1);
  }
  const QVariant null;
  const QList<QVariantList> rows = {
      {"R1", null, null, null},
      {"R2", null, null, null},
      {"R3", null, 12.5, "2024-02-29"},
      {"R4", qlonglong(-42), -0.5, null},
      {"R5", null, 3.0, null},
      {"R6", null, null, null},
  };
  // The same values from a plain read of the file and from the SQL engine.
  for (const char* sql : {"select fregno, fmark, favg, fdob from marks",
                          "select fregno, fmark, favg, fdob from marks where fregno <> '' order by fregno"}) {
    SCOPED_TRACE(sql);
    Folder folder;
    ASSERT_TRUE(folder.open(dir.path(), nullptr));
    expectRows(folder, sql, rows);
    // Each field with such values is named once, with its number of records.
    const auto unreadable = folder.unreadableValues();
    ASSERT_EQ(unreadable.size(), 3);
    EXPECT_EQ(unreadable[0].table, "MARKS#DBF");
    EXPECT_EQ(unreadable[0].field, "FAVG");
    EXPECT_EQ(unreadable[0].records, 2);
    EXPECT_EQ(unreadable[1].field, "FDOB");
    EXPECT_EQ(unreadable[1].records, 3);
    EXPECT_EQ(unreadable[2].field, "FMARK");
    EXPECT_EQ(unreadable[2].records, 4);
    EXPECT_TRUE(zemra::dbase::unreadableValuesNote(unreadable).contains("MARKS#DBF, field FMARK: 4 record(s)"));
  }
  // A clean table leaves nothing to say.
  writeDbf(dir.path(), "CLEAN.DBF", {{"FMARK", 'N', 3}, {"FDOB", 'D'}}, {{7, QDate(2024, 2, 29)}});
  Folder folder;
  ASSERT_TRUE(folder.open(dir.path(), nullptr));
  EXPECT_EQ(one(folder, "select fmark from clean where fdob = '2024-02-29'"), qlonglong(7));
  EXPECT_TRUE(folder.unreadableValues().isEmpty());
  EXPECT_TRUE(zemra::dbase::unreadableValuesNote(folder.unreadableValues()).isEmpty());
}

TEST(DbaseDirty, KeyFieldsWithSuchValuesEndTheReadNamingTableFieldAndRecord) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("MARKS.DBF");
  struct Case {
    const char* name;
    const char* field;
    const char* stored;
    const char* message;  // empty: the key reads cleanly
  };
  const Case cases[] = {
      {"number key", "FREGNO", "12abc", "'MARKS#DBF', record 2: field FREGNO holds \"12abc\", which is not a number."},
      {"date key", "FDOE", "20241399", "'MARKS#DBF', record 2: field FDOE holds \"20241399\", which is not a date."},
      {"other field", "FMARK", "1O", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    writeDbf(dir.path(), "MARKS.DBF", {{"FREGNO", 'N', 6}, {"FDOE", 'D'}, {"FMARK", 'N', 3}},
             {{101, QDate(2024, 1, 2), 40}, {102, QDate(2024, 1, 3), 50}, {103, QDate(2024, 1, 4), 60}});
    zemra::test::storeFieldText(file, 1, k.field, k.stored);
    // A plain read of the file and a read through the SQL engine alike.
    for (const char* sql : {"select * from marks", "select * from marks where fregno > 0 order by fregno"}) {
      SCOPED_TRACE(sql);
      Folder folder;
      ASSERT_TRUE(folder.open(dir.path(), nullptr));
      folder.requireReadable("marks", {"fregno", "FDOE"});
      if (!*k.message) {
        auto c = folder.select(sql);
        QVariantList marks;
        while (c.next()) marks << c.value("FMARK");
        EXPECT_EQ(marks, (QVariantList{qlonglong(40), QVariant(), qlonglong(60)}));
        c = {};
        ASSERT_EQ(folder.unreadableValues().size(), 1);
        EXPECT_EQ(folder.unreadableValues()[0].field, "FMARK");
        continue;
      }
      // Refused before the first row is given.
      try {
        folder.select(sql);
        ADD_FAILURE() << "no error";
      } catch (const zemra::dbase::Error& e) {
        EXPECT_TRUE(e.message().startsWith(k.message)) << e.message().toStdString();
      }
    }
  }
}

// What a dBASE field cannot give as a value: the overflow mark "****" of a
// number too wide for its field, a logical field holding something other than
// T, F, Y, N (in either case) or "?" (dBASE IV writes nothing else), and a
// number with more digits than the program holds exactly. Each is read as
// empty and named, by the plain read and the SQL engine alike; a number that
// fits 64 bits is read exactly, never through a double.
TEST(DbaseDirty, ValuesNoFieldCanGiveAreNamedNotGuessed) {
  QTemporaryDir dir;
  writeRaw(dir.path(), "MARKS.DBF",
           {{"FREGNO", 'C', 4}, {"FMARK", 'C', 4}, {"FPASS", 'C', 1}, {"FBIG", 'C', 20}, {"FAVG", 'C', 20}}, "CNLNN",
           {{"R1", "****", "X", "1234567890123456789", "1234567890123.45"},
            {"R2", "12", "1", "-9223372036854775808", "123456789012345.67"},
            {"R3", "7", "0", "12345678901234567890", "0.000000000000001"},
            {"R4", "", "?", "9223372036854775807", "-12.5"},
            {"R5", " 3", "y", "", ""},
            {"R6", "", "", "-42", "1e3"}});
  {
    QFile f(QDir(dir.path()).filePath("MARKS.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(32 + 32 * 4 + 17);  // FAVG has two decimals
    f.write("\x02", 1);
  }
  const QVariant null;
  const QList<QVariantList> rows = {
      {"R1", null, null, qlonglong(1234567890123456789LL), 1234567890123.45},
      {"R2", qlonglong(12), null, qlonglong(std::numeric_limits<qint64>::min()), null},
      {"R3", qlonglong(7), null, null, 0.000000000000001},
      {"R4", null, null, qlonglong(std::numeric_limits<qint64>::max()), -12.5},
      {"R5", qlonglong(3), "True", null, null},
      {"R6", null, null, qlonglong(-42), null},
  };
  for (const char* sql : {"select fregno, fmark, fpass, fbig, favg from marks",
                          "select fregno, fmark, fpass, fbig, favg from marks where fregno <> '' order by fregno"}) {
    SCOPED_TRACE(sql);
    Folder folder;
    ASSERT_TRUE(folder.open(dir.path(), nullptr));
    expectRows(folder, sql, rows);
    EXPECT_EQ(zemra::dbase::unreadableValuesNote(folder.unreadableValues()),
              "Some fields hold a value that cannot be read as a value of their type"
              " (a number, a date or a logical value); they were read as empty:\n"
              "MARKS#DBF, field FAVG: 2 record(s)\nMARKS#DBF, field FBIG: 1 record(s)\n"
              "MARKS#DBF, field FMARK: 1 record(s)\nMARKS#DBF, field FPASS: 3 record(s)");
  }
  // Such a value in a field that keys the run's rows ends the read.
  struct Key {
    const char* field;
    const char* message;
  };
  const Key keys[] = {
      {"FPASS", "'MARKS#DBF', record 1: field FPASS holds \"X\", which is not a logical value."},
      {"FMARK", "'MARKS#DBF', record 1: field FMARK holds \"****\", which is not a number."},
      {"FBIG", "'MARKS#DBF', record 3: field FBIG holds \"12345678901234567890\", a number with more digits than "
               "can be held exactly."},
  };
  for (const Key& k : keys) {
    for (const char* sql : {"select * from marks", "select * from marks where fregno <> ''"}) {
      SCOPED_TRACE(std::string(k.field) + ": " + sql);
      Folder folder;
      ASSERT_TRUE(folder.open(dir.path(), nullptr));
      folder.requireReadable("marks", {k.field});
      try {
        folder.select(sql);
        ADD_FAILURE() << "no error";
      } catch (const zemra::dbase::Error& e) {
        EXPECT_TRUE(e.message().startsWith(k.message)) << e.message().toStdString();
      }
    }
  }
}

TEST(DbaseDirty, ARunGathersItsFolderConnectionsOnce) {
  zemra::dbase::UnreadableLog log;
  // The same table read by two connections of one run counts its records once.
  log.add({{"STUDENT#DBF", "FMARK", 3}, {"STUDENT#DBF", "FDOB", 1}});
  log.add({{"STUDENT#DBF", "FMARK", 3}, {"OPTIONS#DBF", "FMARK", 2}});
  const auto values = log.values();
  ASSERT_EQ(values.size(), 3);
  EXPECT_EQ(zemra::dbase::unreadableValuesNote(values),
            "Some fields hold a value that cannot be read as a value of their type"
            " (a number, a date or a logical value); they were read as empty:\n"
            "OPTIONS#DBF, field FMARK: 2 record(s)\nSTUDENT#DBF, field FDOB: 1 record(s)\n"
            "STUDENT#DBF, field FMARK: 3 record(s)");
}

TEST(DbaseDirty, FieldsNamedLikeTheRecordNumberKeepTheirValues) {
  QTemporaryDir dir;
  writeDbf(dir.path(), "ROWS.DBF", {{"ROWID", 'N', 4}, {"NAME", 'C', 4}}, {{9, "A"}, {8, "B"}, {7, "C"}});
  writeDbf(dir.path(), "ALIASES.DBF", {{"ROWID", 'C', 2}, {"OID", 'C', 2}, {"NAME", 'C', 4}},
           {{"r1", "o1", "A"}, {"r2", "o2", "B"}});
  {
    Folder folder;
    ASSERT_TRUE(folder.open(dir.path(), nullptr));
    EXPECT_EQ(one(folder, "select rowid from rows where name = 'A'"), qlonglong(9));
    EXPECT_EQ(one(folder, "select name from rows where rowid = 8"), "B");
    // The update names the field ROWID: it changes the record whose field is 7.
    EXPECT_EQ(folder.exec("update rows set name = 'Z' where rowid = 7"), 1);
    EXPECT_EQ(folder.exec("update rows set rowid = 5 where name = 'A'"), 1);
    EXPECT_EQ(folder.exec("update aliases set name = 'Y' where oid = 'o2'"), 1);
    EXPECT_EQ(folder.exec("delete from aliases where rowid = 'r1'"), 1);
  }
  Folder fresh;
  ASSERT_TRUE(fresh.open(dir.path(), nullptr));
  auto c = fresh.select("select rowid, name from rows");
  QStringList rows;
  while (c.next()) rows.append(c.text(0) + "|" + c.text(1));
  EXPECT_EQ(rows, QStringList({"5|A", "8|B", "7|Z"}));
  auto a = fresh.select("select rowid, oid, name from aliases");
  QStringList aliases;
  while (a.next()) aliases.append(a.text(0) + "|" + a.text(1) + "|" + a.text(2));
  EXPECT_EQ(aliases, QStringList({"r2|o2|Y"}));
}

// Tables whose names the folder could take for its own work tables or
// indexes are read as the tables they are.
TEST(DbaseDirty, TablesNamedLikeInternalNamesAreTheirOwn) {
  QTemporaryDir dir;
  writeDbf(dir.path(), "ZEMRA_ROWS_1.DBF", {{"V", 'C', 4}}, {{"own"}});
  QList<QVariantList> many;
  for (int i = 0; i < 1200; ++i) many.append(QVariantList{i});
  writeDbf(dir.path(), "BIG.DBF", {{"K", 'N', 5}}, many);
  writeDbf(dir.path(), "ZX_BIG_K.DBF", {{"K", 'N', 5}}, {{1}});
  Folder folder;
  ASSERT_TRUE(folder.open(dir.path(), nullptr));
  auto counted = folder.select("select k from big where k > 1100");
  EXPECT_EQ(counted.rowCount(), 99);  // rows kept in a work table while the cursor is open
  EXPECT_EQ(one(folder, "select v from zemra_rows_1 where v <> ''"), "own");
  EXPECT_EQ(one(folder, "select count(*) from big, zx_big_k where big.k = zx_big_k.k"), qlonglong(1));
}

}  // namespace
