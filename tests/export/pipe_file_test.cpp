// Pipe staging files and their bulk load: the bytes of a file, what a load
// makes of them on the web, keys that already exist, and loads that are
// refused.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "export/work_tables.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"
#include "shell/staging_loads.h"
#include "support/dbf_fixture.h"
#include "support/master_data_office.h"
#include "support/other_server.h"

using namespace zemra;
using shell::Backquoted;
using shell::PipeFileWriter;
using test::MasterDataTest;

namespace {

class PipeFileTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    db_->exec(
        "create table tload (fkey varchar(10) not null, fname varchar(40), fnote varchar(40), fnum int, "
        "fdate date, fflag varchar(1), unique key (fkey)) default charset=utf8mb4");
  }
  // Writes the small fixture every test here loads.
  QString writeFixture() {
    const QString path = shell::stagingFilePath("TLOAD.csv");
    PipeFileWriter out(path, Backquoted::fields({1}));
    out.writeRow(QVariantList{"K1", "O'Neil", "D'Souza", 5, "2024-03-15", "F"});
    out.writeRow(QVariantList{"K2", QVariant(), QVariant(), QVariant(), "", "F"});
    out.writeRow(QStringList{"K3", "Zo\u00eb \u20ac", "a|b\\c", "-7", "", "F"});
    out.writeRow(QStringList{"K4", "two\r\nlines", "cr\ronly lf\nonly", "12", "", "T"});
    out.writeRow(QStringList{"K5", "NULL", "\\N", "", "", "F"});  // words the load could take for NULL
    out.close();
    EXPECT_EQ(out.rows(), 5);
    return path;
  }
  std::vector<QStringList> loaded() const {
    return db_->rows("select fkey, fname, fnote, fnum, cast(fdate as char), fflag, length(fflag) from tload order by fkey");
  }
};

TEST_F(PipeFileTest, StagingFileIsWrittenByteForByte) {
  // The file of an earlier run is replaced, not appended to.
  {
    QFile old(shell::stagingFilePath("TLOAD.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(500, 'x'));
  }
  const QString path = writeFixture();
  EXPECT_EQ(test::fileBytes(path),
            QByteArray("K1|O`Neil|D'Souza|5|2024-03-15|F\r\n"
                       "K2|||||F\r\n"
                       "K3|Zo\xeb \x80|a\\|b\\\\c|-7||F\r\n"
                       "K4|two\\r\\nlines|cr\\ronly lf\\nonly|12||T\r\n"
                       "K5|NULL|\\\\N|||F\r\n"));

  // The field forms the readers write: Null empty, numbers plain.
  struct Case {
    QVariant value;
    const char* text;
  };
  const Case cases[] = {{QVariant(), ""},        {QVariant(qlonglong(2024)), "2024"}, {QVariant(61.5), "61.5"},
                        {QVariant(-3.25), "-3.25"}, {QVariant(100.0), "100"},          {QVariant(true), "True"},
                        {QVariant("  Bo"), "  Bo"}};
  for (const Case& c : cases) EXPECT_EQ(shell::fieldText(c.value), QString(c.text)) << c.text;

  // Which fields get the backquote.
  const QStringList quotes{"a'", "b'", "c'", "d'"};
  EXPECT_EQ(PipeFileWriter::encodeLine(quotes, Backquoted::none()), QByteArray("a'|b'|c'|d'\r\n"));
  EXPECT_EQ(PipeFileWriter::encodeLine(quotes, Backquoted::all()), QByteArray("a`|b`|c`|d`\r\n"));
  EXPECT_EQ(PipeFileWriter::encodeLine(quotes, Backquoted::leading(2)), QByteArray("a`|b`|c'|d'\r\n"));
  EXPECT_EQ(PipeFileWriter::encodeLine(quotes, Backquoted::fields({1, 3})), QByteArray("a'|b`|c'|d`\r\n"));
}

TEST_F(PipeFileTest, LoadBringsEveryValueIntactWithoutCarriageReturns) {
  const QString path = writeFixture();
  EXPECT_EQ(shell::loadPipeFile(path, "tload", "fkey, fname,fnote, fnum, fdate, fflag"), 5);
  const std::vector<QStringList> expected = {
      {"K1", "O`Neil", "D'Souza", "5", "2024-03-15", "F", "1"},
      // empty fields: empty text, 0 and the zero date, never NULL
      {"K2", "", "", "0", "0000-00-00", "F", "1"},
      {"K3", "Zo\u00eb \u20ac", "a|b\\c", "-7", "0000-00-00", "F", "1"},
      {"K4", "two\r\nlines", "cr\ronly lf\nonly", "12", "0000-00-00", "T", "1"},
      {"K5", "NULL", "\\N", "0", "0000-00-00", "F", "1"},
  };
  EXPECT_EQ(loaded(), expected);
  // The file is read in the office code page whatever the database's own character set.
  db_->exec("delete from tload; alter database " + db_->name() + " character set utf8mb4");
  shell::openConnection();
  EXPECT_EQ(shell::loadPipeFile(path, "tload", "fkey, fname,fnote, fnum, fdate, fflag"), 5);
  EXPECT_EQ(loaded(), expected);
  // The file stays in the staging folder after the load.
  EXPECT_TRUE(QFile::exists(path));
}

TEST_F(PipeFileTest, LoadSkipsLinesWhoseKeyExistsAndNeverChangesRows) {
  db_->exec("insert into tload (fkey, fname, fnum) values ('K2', 'kept', 99)");
  const QString path = writeFixture();
  EXPECT_EQ(shell::loadPipeFile(path, "tload", "fkey,fname,fnote,fnum,fdate,fflag"), 4);
  EXPECT_EQ(db_->rows("select fname, fnum from tload where fkey = 'K2'"), (std::vector<QStringList>{{"kept", "99"}}));
  EXPECT_EQ(db_->scalar("select count(*) from tload").toInt(), 5);
  // Loading the same file again adds nothing.
  EXPECT_EQ(shell::loadPipeFile(path, "tload", "fkey,fname,fnote,fnum,fdate,fflag"), 0);
  EXPECT_EQ(db_->scalar("select count(*) from tload").toInt(), 5);
}

TEST_F(PipeFileTest, FewerFieldsThanColumnsLeaveDefaultsAndWorkTablesTakeTheLoad) {
  const QString path = shell::stagingFilePath("SHORT.csv");
  {
    PipeFileWriter out(path);
    out.writeRow(QStringList{"S1", "short"});
    out.writeRow(QStringList{"S2", "long", "x", "1", "", "F", "extra"});
    out.close();
  }
  const QSqlDatabase web = shell::mainConnection();
  exporting::createTemporaryCopy(web, "tmptload", "tload");
  EXPECT_EQ(shell::loadPipeFile(path, "tmptload", "fkey,fname,fnote,fnum,fdate,fflag"), 2);
  QSqlQuery q = shell::runSql(web, "select fkey, fname, ifnull(fnote, '<null>'), fflag from tmptload order by fkey");
  QStringList rows;
  while (q.next()) rows << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString() + "|" +
                               q.value(3).toString();
  EXPECT_EQ(rows, QStringList({"S1|short|<null>|", "S2|long|x|F"}));
  // The temporary copy is the connection's own: the test's other connection does not see it.
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_name = 'tmptload'").toInt(), 0);
  exporting::dropTemporaryTable(web, "tmptload");
  EXPECT_THROW(shell::runSql(web, "select * from tmptload"), shell::SqlFailure);
  // "truncate" of a staging table that does not exist is the database's refusal.
  EXPECT_THROW(exporting::emptyStagingTable(web, "tmpnosuch"), shell::SqlFailure);
}

TEST_F(PipeFileTest, LoadsOutsideTheStagingFolderAndOddNamesAreRefused) {
  const QString path = writeFixture();
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.filePath("TLOAD.csv");
  ASSERT_TRUE(QFile::copy(path, outside));
  const QString link = shell::stagingFilePath("LINK.csv");
  ASSERT_TRUE(QFile::link(outside, link));
  // A folder beside CSV whose name begins the same way, reached through "..".
  const QString beside = shell::stagingFolder() + "2";
  ASSERT_TRUE(QDir().mkpath(beside));
  ASSERT_TRUE(QFile::copy(path, beside + "/TLOAD.csv"));
  const QString climbing = shell::stagingFolder() + "/../CSV2/TLOAD.csv";
  for (const QString& refused : {outside, link, climbing}) {
    SCOPED_TRACE(refused.toStdString());
    try {
      shell::loadPipeFile(refused, "tload", "fkey");
      ADD_FAILURE() << "load not refused";
    } catch (const shell::SqlFailure& e) {
      EXPECT_TRUE(e.description().contains("is not a file of the program's CSV folder")) << e.what();
    }
  }
  EXPECT_EQ(db_->scalar("select count(*) from tload").toInt(), 0);
  EXPECT_TRUE(shell::isStagingFile(path, shell::stagingFolder()));

  // Names reach the statement only when they are plain names.
  for (auto [table, columns] : std::initializer_list<std::pair<const char*, const char*>>{
           {"tload; drop table tload", "fkey"}, {"tload", "fkey) set fname = (select 1"}, {"t load", "fkey"},
           {"tload", ""}}) {
    SCOPED_TRACE(table);
    EXPECT_THROW(shell::loadPipeFile(path, table, columns), shell::RunError);
  }
  EXPECT_EQ(shell::loadPipeFile(path, db_->name() + ".tload", "fkey"), 5);
  // A quote in a folder name cannot end the path's literal.
  EXPECT_EQ(shell::loadStatement("/exam/O'Neil/CSV/X.csv", "tmpdegree", "fdegree, fdescpn"),
            "LOAD DATA LOCAL INFILE '/exam/O\\'Neil/CSV/X.csv' INTO TABLE tmpdegree CHARACTER SET latin1 "
            "FIELDS TERMINATED BY '|' LINES TERMINATED BY '\\r\\n' (fdegree,fdescpn)");
}

// A file written while the server loads it. The fixture's lines, then enough
// others that the load asks for them many times.
class StreamedLoadTest : public PipeFileTest {
 protected:
  static QStringList row(int i) {
    return {QString("N%1").arg(i, 6, 10, QChar('0')), QString("name %1 O'Neil").arg(i), "a|b", "7", "", "F"};
  }
  static constexpr int kRows = 20000;
  // Loads the rows while writing them; `failAt` >= 0 makes the producer fail there.
  qint64 load(PipeFileWriter& out, int failAt = -1) {
    int i = 0;
    return shell::loadPipeFileWhileWriting(shell::mainConnection(), out, "tload", "fkey,fname,fnote,fnum,fdate,fflag",
                                           [&] {
                                             if (i == kRows) return false;
                                             if (i == failAt) throw shell::RunError("producer failed");
                                             out.writeRow(row(i++));
                                             return true;
                                           });
  }
  static QByteArray allLines() {
    QByteArray bytes;
    for (int i = 0; i < kRows; ++i) bytes += PipeFileWriter::encodeLine(row(i), Backquoted::fields({1}));
    return bytes;
  }
};

TEST_F(StreamedLoadTest, TheTableAndTheFileGetEveryLineAsFromAFileWrittenFirst) {
  const QString path = shell::stagingFilePath("TLOAD.csv");
  PipeFileWriter out(path, Backquoted::fields({1}));
  EXPECT_EQ(load(out), kRows);
  EXPECT_EQ(test::fileBytes(path), allLines());
  EXPECT_EQ(db_->scalar("select count(*) from tload").toInt(), kRows);
  EXPECT_EQ(db_->rows("select fname, fnote, fnum from tload where fkey = 'N012345'"),
            (std::vector<QStringList>{{"name 12345 O`Neil", "a|b", "7"}}));
}

// The server takes the end of what it was sent for the end of the file: the
// rows before the failure are the caller's to take back (a transaction, or a
// work table that is not used).
TEST_F(StreamedLoadTest, AFailingProducerFailsTheLoadWithItsOwnError) {
  PipeFileWriter out(shell::stagingFilePath("TLOAD.csv"), Backquoted::fields({1}));
  ASSERT_TRUE(shell::mainConnection().transaction());
  try {
    load(out, kRows / 2);
    ADD_FAILURE() << "load went through";
  } catch (const shell::RunError& e) {
    EXPECT_EQ(e.message(), QString("producer failed"));
  }
  ASSERT_TRUE(shell::mainConnection().rollback());
  EXPECT_EQ(db_->scalar("select count(*) from tload").toInt(), 0);
  // The connection serves the next statement.
  EXPECT_EQ(shell::loadPipeFile(writeFixture(), "tload", "fkey"), 5);
}

// A load the server refuses: the file is written to its end all the same.
class StreamedLoadRefusedTest : public test::OnRefusingServer<StreamedLoadTest> {};

TEST_F(StreamedLoadRefusedTest, TheFileIsWrittenWholeAndTheRefusalIsThrown) {
  const QString path = shell::stagingFilePath("TLOAD.csv");
  PipeFileWriter out(path, Backquoted::fields({1}));
  EXPECT_THROW(load(out), shell::SqlFailure);
  EXPECT_EQ(test::fileBytes(path), allLines());
  EXPECT_EQ(db_->scalar("select count(*) from tload").toInt(), 0);
}

TEST_F(PipeFileTest, MissingStagingFolderFailsWhenTheFileIsOpened) {
  QDir(shell::stagingFolder()).removeRecursively();
  try {
    PipeFileWriter out(shell::stagingFilePath("DEGREEEXP.csv"));
    ADD_FAILURE() << "file opened";
  } catch (const shell::RunError& e) {
    EXPECT_TRUE(e.message().startsWith("Path not found")) << e.what();
  }
  shell::ensureStagingFolder();
  EXPECT_TRUE(QDir(shell::stagingFolder()).exists());
}

}  // namespace
