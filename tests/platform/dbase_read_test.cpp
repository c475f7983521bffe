// Reading an office dBASE folder: the values the exports rely on.
#include "platform/dbase/folder.h"
#include "support/dbf_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using zemra::dbase::Error;
using zemra::dbase::Folder;
using zemra::test::writeDbf;

namespace {

// SetUp writes four STUDENT records (index 3 deleted) plus three one-row tables, then opens the
// folder. Every test starts from these files in a fresh folder.
class DbaseRead : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Row 3 is deleted; its values must never be seen.
    writeDbf(dir.path(), "STUDENT.DBF",
             {{"FREGNO", 'C', 10}, {"FNAME", 'C', 20}, {"FPASSTH", 'L'}, {"FDOB", 'D'},
              {"FNOATTA", 'N', 3}, {"FAVG", 'N', 6, 2}, {"FREMARKS", 'C', 10}},
             {{"R001", "Ann Lee", true, QDate(2001, 2, 3), 2, 61.5, QVariant()},
              {"R002", "  Bo", false, QVariant(), QVariant(), QVariant(), "x"},
              {"R003", QString::fromUtf8("Zo\u00eb \u20ac"), QVariant(), QDate(1999, 12, 31), 0, -3.25, QVariant()},
              {"R004", "Deleted Row", true, QDate(2000, 1, 1), 9, 9.0, "gone"}},
             {3});
    // RESULTA has only this one file, so the bare name 'resulta' resolves to it.
    writeDbf(dir.path(), "RESULTA.IA", {{"FREGNO", 'C', 10}, {"FMARK", 'N', 3}}, {{"R001", 40}});
    // MARKS exists with two extensions, so only 'MARKS.IA' or 'MARKS.PR' names a table, never the
    // bare stem.
    writeDbf(dir.path(), "MARKS.IA", {{"FREGNO", 'C', 10}}, {{"IA"}});
    writeDbf(dir.path(), "MARKS.PR", {{"FREGNO", 'C', 10}}, {{"PR"}});
    QString error;
    ASSERT_TRUE(folder.open(dir.path(), &error)) << error.toStdString();
  }

  // Returns the first column of the first row. An empty result is reported as a test failure.
  QVariant one(const QString& sql) {
    auto c = folder.select(sql);
    EXPECT_TRUE(c.next()) << sql.toStdString();
    return c.value(0);
  }

  QTemporaryDir dir;
  Folder folder;
};

// Each case is checked for type and for value, so the integer 2 and the text "2" are different
// outcomes.
TEST_F(DbaseRead, ValuesArriveAsTheOfficeProviderGivesThem) {
  struct Case {
    const char* what;
    const char* sql;
    QVariant expected;
  };
  // Counts exclude deleted R004. FREMARKS is NULL in R001 and R003, giving 2. FPASSTH = 'TRUE'
  // matches only R001, giving 1. FAVG > 10 matches only 61.5: -3.25 fails and NULL never matches,
  // giving 1.
  const Case cases[] = {
      {"table named without extension, any case", "select fname from student where fregno = 'R001'", "Ann Lee"},
      {"upper-case statement, values included", "SELECT FNAME FROM STUDENT WHERE FNAME = 'ANN LEE'", "Ann Lee"},
      {"text comparison ignores case beyond ASCII", "SELECT FREGNO FROM STUDENT WHERE FNAME = 'ZOË €'", "R003"},
      {"trailing blanks removed, leading kept", "select fname from student where fregno = 'R002'", "  Bo"},
      {"empty character field is NULL", "select count(*) from student where fremarks is null", qlonglong(2)},
      {"empty date is NULL", "select fdob is null from student where fregno = 'R002'", qlonglong(1)},
      {"empty number is NULL", "select fnoatta is null from student where fregno = 'R002'", qlonglong(1)},
      {"logical true", "select fpassth from student where fregno = 'R001'", "True"},
      {"logical false", "select fpassth from student where fregno = 'R002'", "False"},
      {"logical unset is NULL", "select fpassth is null from student where fregno = 'R003'", qlonglong(1)},
      {"logical compares by its text", "SELECT COUNT(*) FROM STUDENT WHERE FPASSTH = 'TRUE'", qlonglong(1)},
      {"date as yyyy-mm-dd", "select fdob from student where fregno = 'R003'", "1999-12-31"},
      {"number without decimals is an integer", "select fnoatta from student where fregno = 'R001'", qlonglong(2)},
      {"zero is a value, not NULL", "select fnoatta from student where fregno = 'R003'", qlonglong(0)},
      {"number with decimals", "select favg from student where fregno = 'R003'", -3.25},
      {"numbers compare as numbers", "select count(*) from student where favg > 10", qlonglong(1)},
      {"deleted records skipped", "select count(*) from student", qlonglong(3)},
      {"deleted values never match", "select count(*) from student where fremarks = 'gone'", qlonglong(0)},
      {"code page text", "select fname from student where fregno = 'R003'", QString::fromUtf8("Zo\u00eb \u20ac")},
      {"other extension opens as a table", "select fmark from resulta where fregno = 'r001'", qlonglong(40)},
      {"several families: name with extension", "select fregno from MARKS.PR", "PR"},
      {"name with extension in a join", "select m.fregno from MARKS.IA m, resulta where 1 = 1", "IA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QVariant v = one(QString::fromUtf8(c.sql));
    // The type is checked on its own because QVariant equality alone may accept a value of another
    // type.
    EXPECT_EQ(v.typeId(), c.expected.typeId()) << v.toString().toStdString();
    EXPECT_EQ(v, c.expected) << v.toString().toStdString();
  }
}

TEST_F(DbaseRead, CursorGivesNamesCountAndTextOfNull) {
  // The lower bound is bound as 'r001' in lower case, yet R001 is included, so parameter
  // comparisons ignore case as well. The range holds R001 and R002.
  auto c = folder.select("SELECT * FROM STUDENT WHERE FREGNO BETWEEN ? AND ? ORDER BY FREGNO", {"r001", "R002"});
  EXPECT_EQ(c.columnNames(), QStringList({"FREGNO", "FNAME", "FPASSTH", "FDOB", "FNOATTA", "FAVG", "FREMARKS"}));
  EXPECT_EQ(c.rowCount(), 2);
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value("fregno").toString(), "R001");
  EXPECT_EQ(c.text("FREMARKS"), "");   // NULL read as the empty text, never "Null"
  EXPECT_EQ(c.text("favg"), "61.5");
  EXPECT_EQ(c.text("FNOATTA"), "2");
  // An unknown column name throws Error instead of returning an invalid value.
  EXPECT_THROW(c.value("nosuch"), Error);
  ASSERT_TRUE(c.next());
  // Once past the last row, next() keeps returning false on every later call.
  EXPECT_FALSE(c.next());
  EXPECT_FALSE(c.next());

  // An empty result reports a count of 0 and no first row.
  auto none = folder.select("select * from student where fregno = 'NOBODY'");
  EXPECT_EQ(none.rowCount(), 0);
  EXPECT_FALSE(none.next());
}

TEST_F(DbaseRead, MissingFolderTableAndBadStatementsAreErrors) {
  Folder other;
  QString error;
  // A folder that does not exist fails to open and fills in the error text.
  EXPECT_FALSE(other.open(dir.path() + "/nosuch", &error));
  EXPECT_FALSE(error.isEmpty());

  EXPECT_TRUE(folder.hasTable("student"));
  EXPECT_TRUE(folder.hasTable("STUDENT.DBF"));
  EXPECT_TRUE(folder.hasTable("resulta"));
  EXPECT_FALSE(folder.hasTable("options"));
  EXPECT_FALSE(folder.hasTable("marks"));  // two families: the extension must be named

  // try/catch is used instead of EXPECT_THROW so the message can be checked for the missing
  // table's name.
  try {
    folder.select("select * from options");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("OPTIONS", Qt::CaseInsensitive)) << e.what();
  }
  EXPECT_THROW(folder.select("select fnosuch from student"), Error);
  // A misspelt keyword throws, and so do two statements given to a single exec.
  EXPECT_THROW(folder.select("selec * from student"), Error);
  EXPECT_THROW(folder.exec("update student set fname = 'a'; delete from student"), Error);
}

TEST_F(DbaseRead, BackslashPathOfTheOfficeFormOpens) {
  Folder f;
  QString error;
  // The office passes folders with a trailing backslash, and open must still find the folder.
  ASSERT_TRUE(f.open(dir.path() + "\\", &error)) << error.toStdString();
  EXPECT_EQ(f.select("select count(*) from student").next(), true);
}

TEST_F(DbaseRead, StatementsRunWhileACursorIsOpen) {
  // The student export looks up a serial per student row while it reads the students.
  writeDbf(dir.path(), "STUDIMP.DBF", {{"FREGNO", 'C', 10}, {"FSLNO", 'N', 5}}, {{"R001", 7}, {"R003", 9}});
  auto students = folder.select("SELECT FREGNO FROM STUDENT ORDER BY FREGNO");
  QStringList serials;
  while (students.next()) {
    // R002 has no STUDIMP row, so its lookup is empty and yields "-".
    auto s = folder.select("SELECT FSLNO FROM STUDIMP WHERE FREGNO = '" + students.text(0) + "'");
    serials.append(s.next() ? s.text(0) : "-");
    // Each update runs while the outer cursor is mid-read. The outer cursor must still give all
    // three students in order.
    folder.exec("UPDATE STUDIMP SET FSLNO = FSLNO + 1 WHERE FREGNO = ?", {students.text(0)});
  }
  // Each serial is read before its own update, so the original 7 and 9 appear.
  EXPECT_EQ(serials, QStringList({"7", "-", "9"}));
  Folder fresh;
  ASSERT_TRUE(fresh.open(dir.path(), nullptr));
  // A fresh folder reads the updates from disk: 7+1 + 9+1 = 18.
  auto c = fresh.select("select sum(fslno) from studimp");
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value(0).toLongLong(), 18);
}

}  // namespace

namespace {

// Every row of a cursor as text, names first; values keep their type in the text.
QStringList dump(zemra::dbase::Cursor c) {
  // The first two entries are the column names and rowCount(). rowCount() is called before any
  // next(), so comparing dumps also compares counts.
  QStringList out{c.columnNames().join('|'), QString::number(c.rowCount())};
  while (c.next()) {
    QStringList row;
    for (int i = 0; i < c.columnCount(); ++i) {
      const QVariant v = c.value(i);
      // The type name prefix makes "qlonglong:2" and "QString:2" differ, so a path that changes a
      // type fails the comparison.
      row << (v.isNull() ? "<null>" : QString(v.typeName()) + ":" + v.toString());
    }
    out << row.join('|');
  }
  return out;
}

TEST_F(DbaseRead, PlainTableReadsGiveWhatTheEngineGives) {
  // A plain read of a table not yet loaded is served from the file; the same
  // statement with a condition goes through the engine. Both must agree.
  const char* const plain[] = {
      "select * from student",
      "SELECT FREGNO, fdob, FAVG, FPASSTH FROM STUDENT;",
      "select * from MARKS.PR",
      "select fmark, fregno from \"RESULTA\"",
  };
  for (const char* sql : plain) {
    SCOPED_TRACE(sql);
    // Two separate folders are used so that neither has loaded the table before its own statement;
    // otherwise the direct read would not exercise the read from the file.
    Folder direct, engine;
    ASSERT_TRUE(direct.open(dir.path(), nullptr));
    ASSERT_TRUE(engine.open(dir.path(), nullptr));
    // The trailing ';' is removed so that " where 1 = 1" can be appended to the same statement.
    const QString s = QString::fromUtf8(sql).remove(';');
    const QStringList got = dump(direct.select(s));
    // "where 1 = 1" selects every row but sends the statement through the engine.
    EXPECT_EQ(got, dump(engine.select(s + " where 1 = 1")));
    EXPECT_FALSE(got.join('\n').contains("Deleted Row"));
  }
  Folder fresh;
  ASSERT_TRUE(fresh.open(dir.path(), nullptr));
  // The plain path reports an unknown column or table as an Error too.
  EXPECT_THROW(fresh.select("select nosuch from student"), Error);
  EXPECT_THROW(fresh.select("select * from nosuch"), Error);
}

TEST_F(DbaseRead, PlainReadOfAChangedTableSeesTheChange) {
  // After this update through the engine, a plain select must not serve the old FNAME from the
  // file.
  folder.exec("UPDATE STUDENT SET FNAME = 'CHANGED' WHERE FREGNO = 'R002'");
  auto c = folder.select("SELECT FNAME FROM STUDENT");
  QStringList names;
  while (c.next()) names << c.text(0);
  EXPECT_EQ(names, QStringList({"Ann Lee", "CHANGED", QString::fromUtf8("Zo\u00eb \u20ac")}));
  // A cursor counted halfway keeps its place.
  Folder other;
  ASSERT_TRUE(other.open(dir.path(), nullptr));
  auto e = other.select("select fregno from student");
  ASSERT_TRUE(e.next());
  EXPECT_EQ(e.rowCount(), 3);
  EXPECT_EQ(e.text(0), "R001");
  ASSERT_TRUE(e.next());
  EXPECT_EQ(e.text(0), "R002");
}

}  // namespace

namespace {

TEST_F(DbaseRead, CountedCursorReadsTheSameRowsOnce) {
  // The exports count a query's rows before reading them; counted or not, a
  // cursor gives the same names (repeated ones included), values and types.
  const char* const queries[] = {
      "select s.*, r.fregno, r.fmark from student s, resulta r where s.fregno = r.fregno",
      "select distinct fpassth, favg from student order by favg desc",
      "select * from student where fregno between 'R001' and 'R003' order by fname",
      "select * from student where fregno = 'NOBODY'",
  };
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    auto counted = folder.select(sql);
    const qint64 n = counted.rowCount();
    // dump takes the cursor by value, so it is moved.
    QStringList got = dump(std::move(counted));
    QStringList plain = dump(folder.select(sql));
    // dump() counts before reading; compare with a cursor read first, counted after.
    auto uncounted = folder.select(sql);
    qint64 read = 0;
    while (uncounted.next()) ++read;
    EXPECT_EQ(read, n);
    EXPECT_EQ(uncounted.rowCount(), n);
    EXPECT_EQ(got, plain);
    // dump adds the names line and the count line ahead of the rows.
    EXPECT_EQ(got.size() - 2, n);
  }
}

TEST_F(DbaseRead, CountedCursorIsAStaticSnapshot) {
  auto first = folder.select("select fregno, fname from student where fregno <> 'X' order by fregno");
  // second reads its first row before the update below.
  auto second = folder.select("select fregno from student where fname is not null order by fregno desc");
  EXPECT_EQ(first.rowCount(), 3);
  EXPECT_EQ(second.rowCount(), 3);
  ASSERT_TRUE(second.next());
  // A change after the count is not seen by the counted cursor.
  folder.exec("update student set fname = 'LATER' where fregno = 'R002'");
  QStringList names;
  while (first.next()) names << first.text("fname");
  // first still gives "  Bo" for R002 after the update, because its rows were fixed when it was
  // counted.
  EXPECT_EQ(names, QStringList({"Ann Lee", "  Bo", QString::fromUtf8("Zo\u00eb \u20ac")}));
  first = zemra::dbase::Cursor();  // released while `second` still reads
  // second was on R003 (descending order) before the update and carries on to R002.
  EXPECT_EQ(second.text(0), "R003");
  ASSERT_TRUE(second.next());
  EXPECT_EQ(second.text(0), "R002");
  // A new select is counted after the update, so it sees LATER.
  auto third = folder.select("select fname from student where fregno = 'R002'");
  EXPECT_EQ(third.rowCount(), 1);
  ASSERT_TRUE(third.next());
  EXPECT_EQ(third.text(0), "LATER");
}

TEST_F(DbaseRead, WorkInAThreadOfItsOwnIsHandedOverOrStopped) {
  // A counted query run in another thread, its cursor read here afterwards.
  auto counted = std::async(std::launch::async, [this] {
    // The select and its count run in the async thread. The cursor is then returned and read in
    // this thread.
    auto c = folder.select("select fregno from student where fregno <> 'X' order by fregno");
    c.rowCount();
    return c;
  });
  auto c = counted.get();
  QStringList seen;
  while (c.next()) seen << c.text(0);
  EXPECT_EQ(seen, QStringList({"R001", "R002", "R003"}));

  // Work that would run for hours is stopped from here: it fails with an
  // error, so does every later statement on that connection, and another
  // connection on the folder is not touched.
  Folder busy;
  ASSERT_TRUE(busy.open(dir.path(), nullptr));
  // Cross-joining STUDENT 21 times gives 3^21 = 10,460,353,203 combinations to count, far beyond
  // the 20-second wait below.
  auto endless = std::async(std::launch::async, [&busy] {
    return busy.select("select count(*) from student a, student b, student c, student d, student e, student f,"
                       " student g, student h, student i, student j, student k, student l, student m, student n,"
                       " student o, student p, student q, student r, student s, student t, student u")
        .rowCount();
  });
  // The pause makes it likely that the interrupt lands while the count is running.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  busy.interrupt();
  ASSERT_EQ(endless.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // get() rethrows the Error that was thrown in the worker thread.
  EXPECT_THROW(endless.get(), Error);
  EXPECT_THROW(busy.select("select fregno from student where fregno = 'R001'"), Error);
  EXPECT_THROW(busy.exec("update student set fname = 'X' where fregno = 'R001'"), Error);
  // The fixture's own folder, a separate connection, still answers after busy was interrupted.
  EXPECT_EQ(one("select fname from student where fregno = 'R001'"), QVariant("Ann Lee"));
}

}  // namespace
