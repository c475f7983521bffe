// Writing an office dBASE folder: statements that change tables reach the files.
#include "platform/dbase/folder.h"
#include "support/dbf_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zemra::dbase::Error;
using zemra::dbase::Folder;
using zemra::test::fileBytes;
using zemra::test::writeDbf;

namespace {

// A dBASE file opens with a 32-byte header, followed by one 32-byte descriptor per field, as
// field() below also assumes.
constexpr int kHeaderBytes = 32;

// STUDENT gets four records with the last one deleted. Byte 29 is then patched and the folder is
// reopened on the patched file.
class DbaseWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    writeDbf(dir.path(), "STUDENT.DBF",
             {{"FREGNO", 'C', 8}, {"FDEGREE", 'C', 5}, {"FRESULTA", 'C', 1}, {"FNOATTA", 'N', 3},
              {"FACTIVE", 'L'}, {"FDOB", 'D'}},
             {{"R1", "BA", QVariant(), 0, false, QDate(2001, 1, 2)},
              {"R2", "BA", "Y", 1, true, QVariant()},
              {"R3", "BSC", QVariant(), QVariant(), QVariant(), QVariant()},
              {"R4", "BSC", "N", 2, false, QVariant()}},
             {3});  // the last record is deleted
    // R1 appears twice with exam A. R2 has A and R3 has B.
    writeDbf(dir.path(), "OPTIONS.DBF", {{"FREGNO", 'C', 8}, {"FEXAMNO", 'C', 1}, {"FSUBCODE", 'C', 4}},
             {{"R1", "A", "S1"}, {"R1", "A", "S2"}, {"R3", "B", "S1"}, {"R2", "A", "S1"}});
    // An office file carries its own code-page byte and a memo field; both must survive writes.
    QFile f(studentPath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Byte 29 holds the header's code-page mark. The header test checks that the value written
    // here survives updates.
    f.seek(29);
    f.write("\x03", 1);
    f.close();
    // Reopening makes the folder read the patched header instead of the state it had before.
    reopen();
  }

  QString studentPath() const { return QDir(dir.path()).filePath("STUDENT.DBF"); }
  void reopen() {
    // The previous Folder, if any, is destroyed when replaced.
    folder = std::make_unique<Folder>();
    ASSERT_TRUE(folder->open(dir.path(), nullptr));
  }
  // Rows as "FREGNO|FRESULTA|FNOATTA|FACTIVE|FDOB", read by a fresh Folder.
  QStringList rowsOnDisk(const QString& table = "student") {
    // A new Folder reads only what the file holds, not what the test's folder keeps in memory.
    Folder fresh;
    EXPECT_TRUE(fresh.open(dir.path(), nullptr));
    auto c = fresh.select("select * from " + table + " order by 1");
    QStringList rows;
    while (c.next()) {
      QStringList values;
      for (int i = 0; i < c.columnCount(); ++i) values.append(c.text(i));
      rows.append(values.join('|'));
    }
    return rows;
  }

  QTemporaryDir dir;
  std::unique_ptr<Folder> folder;
};

TEST_F(DbaseWrite, ChangesAreWrittenBackAndReadByAFreshFolder) {
  struct Case {
    const char* what;
    const char* sql;
    qint64 changed;
    QStringList rows;
  };
  // Delete: 'ba' matches 'BA' in R1 and R2, giving 2. Join update: R1 has two OPTIONS rows with
  // exam A but counts once; R2 already has 'Y'; R3's exam is B. That leaves 1.
  const Case cases[] = {
      {"update of text, number, logical and date",
       "UPDATE STUDENT SET FRESULTA = 'N', FNOATTA = 999, FACTIVE = 'TRUE', FDOB = '2003-04-05' WHERE FREGNO = 'R3'", 1,
       {"R1|BA||0|False|2001-01-02", "R2|BA|Y|1|True|", "R3|BSC|N|999|True|2003-04-05"}},
      {"update to NULL empties the fields",
       "update student set fresulta = null, fnoatta = null, factive = null, fdob = null where fregno = 'R1'", 1,
       {"R1|BA||||", "R2|BA|Y|1|True|", "R3|BSC||||"}},
      {"insert appends after the deleted last record",
       "insert into student (fregno, fdegree, fnoatta, factive) values ('R5', 'MA', 7, 'F')", 1,
       {"R1|BA||0|False|2001-01-02", "R2|BA|Y|1|True|", "R3|BSC||||", "R5|MA||7|False|"}},
      {"delete marks the record deleted", "DELETE FROM STUDENT WHERE FDEGREE = 'ba'", 2, {"R3|BSC||||"}},
      {"multi-table update through a join",
       "UPDATE STUDENT SET FRESULTA = 'N' FROM OPTIONS WHERE STUDENT.FREGNO = OPTIONS.FREGNO AND OPTIONS.FEXAMNO = 'A' "
       "AND STUDENT.FRESULTA IS NULL",
       1, {"R1|BA|N|0|False|2001-01-02", "R2|BA|Y|1|True|", "R3|BSC||||"}},
      {"update that changes nothing", "update student set fresulta = 'Q' where fregno = 'NOBODY'", 0,
       {"R1|BA||0|False|2001-01-02", "R2|BA|Y|1|True|", "R3|BSC||||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp rewrites both files and reopens the folder, so each case starts from the same data
    // instead of the previous case's result.
    SetUp();
    EXPECT_EQ(folder->exec(QString::fromUtf8(c.sql)), c.changed);
    EXPECT_EQ(rowsOnDisk(), c.rows);
    // The open folder sees what the file holds.
    auto mine = folder->select("select count(*) from student");
    ASSERT_TRUE(mine.next());
    // The count from the open folder must equal the number of rows on disk.
    EXPECT_EQ(mine.value(0).toLongLong(), c.rows.size());
  }
}

TEST_F(DbaseWrite, HeaderLayoutCodePageAndUntouchedBytesStay) {
  const QByteArray before = fileBytes(studentPath());
  ASSERT_EQ(folder->exec("update student set fnoatta = 5 where fregno = 'R2'"), 1);
  const QByteArray after = fileBytes(studentPath());
  // An update in place must not change the file size.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0], before[0]);                          // version byte
  EXPECT_EQ(after.mid(4, 28), before.mid(4, 28));          // record count, lengths, code page
  EXPECT_EQ(after[29], '\x03');
  // The header length is a 16-bit little-endian value at bytes 8-9.
  const int headerLength = uchar(before[8]) | uchar(before[9]) << 8;
  // The field descriptors, from byte 32 up to the header length, must be unchanged.
  EXPECT_EQ(after.mid(kHeaderBytes, headerLength - kHeaderBytes), before.mid(kHeaderBytes, headerLength - kHeaderBytes));
  int differing = 0;
  // Compares every record byte. Only the single digit of R2's FNOATTA may differ.
  for (int i = headerLength; i < after.size(); ++i) differing += after[i] != before[i];
  EXPECT_EQ(differing, 1);  // "  1" -> "  5"

  // An appended record moves the count and keeps everything else of the header.
  folder->exec("insert into student (fregno) values ('R9')");
  const QByteArray appended = fileBytes(studentPath());
  // The record count at byte 4 includes the deleted record: 4 written, so 5 after the insert.
  EXPECT_EQ(uchar(appended[4]), 5);
  // Bytes 8-31 (lengths, the rest of the header, the code-page mark) are compared. Bytes 1-3 are
  // left out.
  EXPECT_EQ(appended.mid(8, 24), before.mid(8, 24));
}

TEST_F(DbaseWrite, RowsInsertedAfterDeletedRecordsFindTheirRecordLater) {
  folder->exec("insert into student (fregno, fnoatta) values ('R5', 1)");
  // The insert-select turns R5 into 'R' || (1+5) = 'R6' with FNOATTA 6. The update and delete
  // below must then find both appended records.
  folder->exec("insert into student (fregno, fnoatta) select 'R' || (fnoatta + 5), fnoatta + 5 from student where fregno = 'R5'");
  folder->exec("update student set fresulta = 'P' where fregno in ('R5', 'R6')");
  folder->exec("delete from student where fregno = 'R1'");
  EXPECT_EQ(rowsOnDisk(), QStringList({"R2|BA|Y|1|True|", "R3|BSC||||", "R5||P|1||", "R6||P|6||"}));
}

TEST_F(DbaseWrite, ValueThatDoesNotFitFailsAndWritesNothing) {
  const QByteArray before = fileBytes(studentPath());
  // Each statement is invalid: 1000 needs four digits in N(3), 'yesterday' is not a date, 'maybe'
  // is not a logical, and 'many' is not a number.
  const char* statements[] = {
      "update student set fnoatta = 1000 where fregno = 'R2'",   // N(3)
      "update student set fdob = 'yesterday'",
      "update student set factive = 'maybe'",
      "update student set fnoatta = 'many'",
  };
  for (const char* sql : statements) {
    SCOPED_TRACE(sql);
    EXPECT_THROW(folder->exec(sql), Error);
    // The file must be byte-identical after every failed statement, not only after the first.
    EXPECT_EQ(fileBytes(studentPath()), before);
    auto c = folder->select("select fnoatta from student where fregno = 'R2'");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0), QVariant(qlonglong(1)));  // the folder's view is rolled back too
  }
}

TEST_F(DbaseWrite, TextLongerThanTheFieldIsCutAsTheFileHoldsIt) {
  // FDEGREE is C(5), so 'ABCDEFGH' keeps 'ABCDE'. The empty text '' is stored as blanks and reads
  // back as NULL.
  folder->exec("update student set fdegree = 'ABCDEFGH', fresulta = '' where fregno = 'R1'");
  auto c = folder->select("select fdegree, fresulta is null from student where fregno = 'R1'");
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.text(0), "ABCDE");
  EXPECT_EQ(c.value(1).toLongLong(), 1);
  EXPECT_EQ(rowsOnDisk().first(), "R1|ABCDE||0|False|2001-01-02");
}

TEST_F(DbaseWrite, SelectIntoCreatesARealTableFileOnce) {
  // The registration summary's work table, as the export sends it (upper-cased, full path).
  const QString create =
      ("SELECT DISTINCT STUDENT.*, OPTIONS.FEXAMNO, 'W' AS FLAG, STUDENT.FNOATTA * 1.5 AS SCORE INTO " +
       QDir::toNativeSeparators(dir.path()).replace('/', '\\') +
       "\\TMPEXPST.DBF FROM STUDENT, OPTIONS WHERE STUDENT.FREGNO = OPTIONS.FREGNO AND INSTR('AB', OPTIONS.FEXAMNO) > 0 "
       "ORDER BY STUDENT.FDEGREE, STUDENT.FREGNO")
          .toUpper();
  // STUDENT joined with OPTIONS on exams A and B gives four pairs. R1's two A rows differ only in
  // FSUBCODE, which is not selected, so DISTINCT leaves 3. SCORE is 0*1.5 = 0 and 1*1.5 = 1.5, and
  // NULL for R3.
  EXPECT_EQ(folder->exec(create), 3);
  ASSERT_TRUE(QFile::exists(QDir(dir.path()).filePath("TMPEXPST.DBF")));
  EXPECT_EQ(rowsOnDisk("tmpexpst"), QStringList({"R1|BA||0|False|2001-01-02|A|W|0", "R2|BA|Y|1|True||A|W|1.5",
                                                  "R3|BSC|||||B|W|"}));

  // Field layout: copied columns keep their source field, computed ones fit their values.
  Folder fresh;
  ASSERT_TRUE(fresh.open(dir.path(), nullptr));
  const QByteArray bytes = fileBytes(QDir(dir.path()).filePath("TMPEXPST.DBF"));
  // Descriptor i starts at 32 + 32*i. Byte 11 is the type, 16 the length and 17 the decimal count.
  auto field = [&](int i) { return bytes.mid(32 + 32 * i, 18); };
  EXPECT_EQ(field(0).left(6), QByteArray("FREGNO"));
  EXPECT_EQ(field(0)[11], 'C');
  // Copied columns keep their source layout: FREGNO C(8) and FNOATTA N(3).
  EXPECT_EQ(int(field(0)[16]), 8);
  EXPECT_EQ(field(3)[11], 'N');
  EXPECT_EQ(int(field(3)[16]), 3);
  EXPECT_EQ(field(4)[11], 'L');
  EXPECT_EQ(field(5)[11], 'D');
  EXPECT_EQ(field(7).left(4), QByteArray("FLAG"));
  // FLAG is sized to its one-letter value 'W'. SCORE (field 8) is numeric with one decimal, enough
  // for 1.5.
  EXPECT_EQ(int(field(7)[16]), 1);
  EXPECT_EQ(field(8)[11], 'N');
  EXPECT_EQ(int(field(8)[17]), 1);

  // The next run meets the stale table, drops it by its file name and creates it again.
  try {
    folder->exec(create);
    FAIL() << "no error";
  } catch (const Error& e) {
    // The message names the table with '#' in place of the dot of its file name.
    EXPECT_EQ(e.message(), "Table 'TMPEXPST#DBF' already exists.");
  }
  EXPECT_EQ(folder->select("select count(*) from tmpexpst").next(), true);  // loaded before the drop
  // DROP by file name reports 0 changed rows and removes the file from the folder.
  EXPECT_EQ(folder->exec("DROP TABLE TMPEXPST.DBF"), 0);
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("TMPEXPST.DBF")));
  EXPECT_THROW(folder->select("select * from tmpexpst"), Error);
  // With the stale table gone, the same statement again produces 3 rows.
  EXPECT_EQ(folder->exec(create), 3);

  // And the work table is changed by the marking updates like any office table.
  EXPECT_EQ(folder->exec("UPDATE TMPEXPST SET FRESULTA = 'N' FROM OPTIONS WHERE TMPEXPST.FREGNO = OPTIONS.FREGNO "
                         "AND OPTIONS.FEXAMNO = 'B' AND TMPEXPST.FRESULTA IS NULL"),
            1);
  // fresh was opened before the drop and re-create, yet it must read the updated file.
  auto c = fresh.select("select fresulta from tmpexpst where fregno = 'R3'");
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.text(0), "N");
}

TEST_F(DbaseWrite, SelectIntoOtherTargetsAndDrops) {
  // "where 1 = 0" still creates WORK1.DBF, as an empty table, and reports 0 rows.
  EXPECT_EQ(folder->exec("select fregno into work1 from student where 1 = 0"), 0);
  EXPECT_TRUE(folder->hasTable("WORK1.DBF"));
  // The directory part of the target is not where the table goes: WORK2 is read from the folder
  // itself. Deleted R4 is excluded, so count 3 and max R3.
  EXPECT_EQ(folder->exec("select count(*), max(fregno) into /somewhere/else/WORK2.DBF from student"), 1);
  EXPECT_EQ(rowsOnDisk("work2"), QStringList({"3|R3"}));
  EXPECT_EQ(rowsOnDisk("work1"), QStringList());
  // IF EXISTS turns a missing table into 0 changed rows. Without it, the missing table throws.
  EXPECT_EQ(folder->exec("drop table if exists nosuch"), 0);
  EXPECT_THROW(folder->exec("drop table nosuch"), Error);
  EXPECT_EQ(folder->exec("drop table work1"), 0);
  EXPECT_FALSE(folder->hasTable("work1"));
}

}  // namespace

namespace {

// A table larger than the reader's window (1 MB): scattered updates, deletes
// and appends land on the right records, records that straddle a window's end
// included, and a fresh folder reads exactly what the statements left.
TEST(DbaseWriteLarge, ScatteredChangesOfATableLargerThanOneReadWindow) {
  QTemporaryDir dir;
  QList<QVariantList> rows;
  // Each record is 1 flag byte + 10 + 10 + 40 = 61 bytes, so 25000 records make 1,525,000 bytes.
  const int n = 25000;  // 25000 records of 61 bytes: about 1.5 MB
  for (int i = 0; i < n; ++i) rows.append({QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')), i, "ORIGINAL"});
  writeDbf(dir.path(), "BIG.DBF", {{"FREGNO", 'C', 10}, {"FNUM", 'N', 10}, {"FTEXT", 'C', 40}}, rows);
  {
    Folder f;
    ASSERT_TRUE(f.open(dir.path(), nullptr));
    // fnum % 7 = 3 for 3, 10, …, 24996: (24996-3)/7 + 1 = 3571 rows.
    EXPECT_EQ(f.exec("update big set ftext = 'SEVENTH ' || fnum where fnum % 7 = 3"), 3571);
    // fnum % 1000 = 999 for 999, 1999, …, 24999: 25 rows.
    EXPECT_EQ(f.exec("delete from big where fnum % 1000 = 999"), 25);
    // The new rows are fnum 0, 5000, 10000, 15000 and 20000. Each is stored as 100000 more, under
    // keys 'N0' to 'N20000'.
    EXPECT_EQ(f.exec("insert into big(fregno, fnum, ftext) select 'N' || fnum, fnum + 100000, 'NEW' from big"
                     " where fnum % 5000 = 0"),
              5);
  }
  Folder fresh;
  ASSERT_TRUE(fresh.open(dir.path(), nullptr));
  struct Case {
    const char* what;
    const char* sql;
    qlonglong expected;
  };
  const Case cases[] = {
      {"rows left", "select count(*) from big where 1 = 1", n - 25 + 5},
      {"updated rows", "select count(*) from big where ftext = 'SEVENTH ' || fnum", 3571 - 4},
      {"untouched rows keep their text", "select count(*) from big where ftext = 'ORIGINAL'", n - 25 - 3567},
      {"every key once", "select count(distinct fregno) from big", n - 25 + 5},
      {"numbers intact", "select sum(fnum) from big where fnum < 100000",
       qlonglong(n) * (n - 1) / 2 - (999 + 24999) * 25 / 2},
      {"appended rows", "select count(*) from big where ftext = 'NEW' and fnum >= 100000", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cursor = fresh.select(c.sql);
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.value(0).toLongLong(), c.expected);
  }
  // The plain read from the file agrees with the loaded table.
  Folder plain;
  // A folder that has not loaded BIG serves this unconditioned select from the file itself.
  ASSERT_TRUE(plain.open(dir.path(), nullptr));
  auto all = plain.select("select fregno, fnum, ftext from big");
  qlonglong count = 0, sum = 0;
  while (all.next()) {
    ++count;
    sum += all.value(1).toLongLong();
    if (all.value(1).toLongLong() % 7 == 3 && all.value(1).toLongLong() < 100000)
      EXPECT_EQ(all.text(2), "SEVENTH " + all.text(1));
  }
  EXPECT_EQ(count, n - 25 + 5);
  // The five appended rows add 5*100000 plus their source numbers, 0+5000+…+20000 = 50000.
  EXPECT_EQ(sum, qlonglong(n) * (n - 1) / 2 - (999 + 24999) * 25 / 2 + 5 * 100000 + (0 + 5000 + 10000 + 15000 + 20000));
}

}  // namespace

#include <csignal>
#include <sys/resource.h>

namespace {

// Writes gathered for the file that cannot reach the disk (here a file-size
// limit standing in for a full disk) fail the statement with an error instead
// of being lost in silence.
TEST(DbaseWriteLarge, RecordsBetweenChangedOnesKeepTheirBytes) {
  // Untouched records between changed ones hold bytes a fresh encoding would
  // not give (a number with leading zeros, a code-page letter, a deleted
  // record): an update of their neighbours must leave them byte for byte.
  QTemporaryDir dir;
  QList<QVariantList> rows;
  const int n = 60;
  for (int i = 0; i < n; ++i) rows.append({QStringLiteral("R%1").arg(i), i, "ORIGINAL"});
  // Record 31 is written deleted.
  writeDbf(dir.path(), "GAPS.DBF", {{"FREGNO", 'C', 6}, {"FNUM", 'N', 6}, {"FTEXT", 'C', 10}}, rows, {31});
  const QString path = QDir(dir.path()).filePath("GAPS.DBF");
  QByteArray before = fileBytes(path);
  // The header length (bytes 8-9) and record length (bytes 10-11) are read little-endian.
  const int headerLength = quint8(before[8]) | quint8(before[9]) << 8;
  const int recordLength = quint8(before[10]) | quint8(before[11]) << 8;
  // Gives the byte of a field within a record. Offset 0 is the deletion flag, so FREGNO is at 1-6,
  // FNUM at 7-12 and FTEXT at 13-22.
  auto at = [&](int record, int offset) { return headerLength + record * recordLength + offset; };
  for (int r = 0; r < n; ++r) {
    if (r % 4 == 0) continue;  // the records the update changes
    // FNUM is rewritten with leading zeros, e.g. record 5 becomes "000005".
    before.replace(at(r, 7), 6, QByteArray("0000") + QByteArray::number(r).rightJustified(2, '0'));
    before[at(r, 13)] = char(0xE9);  // "é" in the table's code page
  }
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before);
  }
  {
    Folder f;
    ASSERT_TRUE(f.open(dir.path(), nullptr));
    // fnum equals the record index, so records 0, 4, …, 56 change: 15 of 60.
    EXPECT_EQ(f.exec("update gaps set ftext = 'CHANGED' where fnum % 4 = 0"), n / 4);
  }
  const QByteArray after = fileBytes(path);
  ASSERT_EQ(after.size(), before.size());
  for (int r = 0; r < n; ++r) {
    SCOPED_TRACE(r);
    const QByteArray record = after.mid(at(r, 0), recordLength);
    if (r % 4 == 0)
      EXPECT_EQ(record.mid(13, 10), QByteArray("CHANGED   "));
    else
      EXPECT_EQ(record, before.mid(at(r, 0), recordLength));
  }
}

TEST(DbaseWriteLarge, WriteThatCannotReachTheDiskFailsTheStatement) {
  QTemporaryDir dir;
  // Each record is 1 + 10 + 200 = 211 bytes, so the 40 inserted rows need 8440 bytes, more than
  // the 4096 allowed below.
  writeDbf(dir.path(), "SMALL.DBF", {{"FREGNO", 'C', 10}, {"FTEXT", 'C', 200}}, {{"R1", "A"}});
  Folder f;
  ASSERT_TRUE(f.open(dir.path(), nullptr));
  const qint64 size = QFileInfo(QDir(dir.path()).filePath("SMALL.DBF")).size();
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of terminating
  // the test process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  // The file may grow by only 4096 bytes beyond its current size.
  limited.rlim_cur = rlim_t(size + 4096);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  QString message;
  try {
    // json_each yields one row per element of the 40-element array.
    f.exec("insert into small(fregno, ftext) select 'N' || value, 'LONG TEXT' from json_each('[1,2,3,4,5,6,7,8,9,"
           "10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40]')");
  } catch (const Error& e) {
    message = e.message();
  }
  // The limit and the signal handler are restored after the try/catch, so a failure here does not
  // cap later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  // The error must name the table the write was for.
  EXPECT_TRUE(message.contains("SMALL#DBF")) << message.toStdString();
}

}  // namespace
