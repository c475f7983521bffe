// Damaged or truncated table files give a clear Error, never a crash.
#include "platform/dbase/folder.h"
#include "support/dbf_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using zemra::dbase::Error;
using zemra::dbase::Folder;
using zemra::test::fileBytes;
using zemra::test::writeDbf;

namespace {

// Runs a full read of the only table of a folder holding `bytes` as OPTIONS.DBF;
// returns the error text, or "no error".
QString readError(const QByteArray& bytes) {
  QTemporaryDir dir;
  QFile f(QDir(dir.path()).filePath("OPTIONS.DBF"));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  Folder folder;
  EXPECT_TRUE(folder.open(dir.path(), nullptr));
  try {
    auto c = folder.select("SELECT * FROM OPTIONS");
    while (c.next())
      for (int i = 0; i < c.columnCount(); ++i) c.text(i);
  } catch (const Error& e) {
    return e.message();
  }
  return "no error";
}

TEST(DbaseDamaged, DamagedFilesGiveClearErrors) {
  QTemporaryDir dir;
  writeDbf(dir.path(), "GOOD.DBF", {{"FREGNO", 'C', 6}, {"FEXAMNO", 'C', 1}, {"FMARKS", 'N', 3}},
           {{"R1", "A", 10}, {"R2", "B", 20}, {"R3", "C", 30}});
  const QByteArray good = fileBytes(QDir(dir.path()).filePath("GOOD.DBF"));
  ASSERT_EQ(readError(good), "no error");
  const int headerLength = uchar(good[8]) | uchar(good[9]) << 8;
  const int recordLength = uchar(good[10]) | uchar(good[11]) << 8;

  auto changed = [&](const std::function<void(QByteArray&)>& change) {
    QByteArray b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* message;  // a part of the expected message
  };
  const Case cases[] = {
      {"empty file", QByteArray(), "not a dBASE table"},
      {"header cut short", good.left(20), "not a dBASE table"},
      {"field descriptors cut short", good.left(60), "not a dBASE table"},
      {"last record cut short", good.left(good.size() - 1 - recordLength / 2), "announces 3 records, the file holds 2"},
      {"record length zero", changed([](QByteArray& b) { b[10] = 0; b[11] = 0; }), "not a dBASE table"},
      {"fields wider than the record", changed([](QByteArray& b) { b[32 + 16] = char(200); }), "not a dBASE table"},
      {"two fields of one name", changed([](QByteArray& b) { b.replace(64, 7, QByteArray("FREGNO\0", 7)); }),
       "not a dBASE table"},
      {"record count far beyond the file", changed([](QByteArray& b) { b[7] = 0x10; }), "damaged"},
      {"more records than the header announces",
       changed([&](QByteArray& b) { b.insert(b.size() - 1, b.mid(headerLength, recordLength)); }),
       zemra::dbase::kDamagedIndexMessage},
      {"records out of step with the header",
       changed([&](QByteArray& b) {
         b[10] = char(recordLength + 1);
         b.append(QByteArray(3, ' '));
       }),
       zemra::dbase::kDamagedIndexMessage},
      {"deletion flag overwritten", changed([&](QByteArray& b) { b[headerLength + recordLength] = 'X'; }),
       zemra::dbase::kDamagedIndexMessage},
      // Text in a code page not read here would come out as other letters.
      {"code page not read here", changed([](QByteArray& b) { b[29] = 0x7B; }),
       "its header marks code page 932, which this program does not read"},
      {"language driver not known", changed([](QByteArray& b) { b[29] = char(0xEE); }),
       "its header marks the language driver 0xee, whose code page is not known here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString message = readError(c.bytes);
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
    if (c.message != zemra::dbase::kDamagedIndexMessage) EXPECT_TRUE(message.contains("OPTIONS#DBF")) << message.toStdString();
  }
}

// A header whose record layout does not add up reads every record from the
// wrong bytes (a header one byte long reads FSLNO 12 as 122): the table is
// refused before any row is given, by the plain read and the engine alike,
// and the message blames the header even when the first field is a key.
TEST(DbaseDamaged, HeadersWhoseRecordLayoutDoesNotAddUpAreRefused) {
  QTemporaryDir dir;
  writeDbf(dir.path(), "GOOD.DBF",
           {{"FSLNO", 'N', 4}, {"FREGNO", 'C', 8}, {"FMARK", 'N', 3}, {"FAVG", 'N', 6, 2}},
           {{12, "24BA0011", 45, 61.5}, {13, "24BA0012", 50, 70.25}});
  const QByteArray good = fileBytes(QDir(dir.path()).filePath("GOOD.DBF"));
  const int headerLength = uchar(good[8]) | uchar(good[9]) << 8;
  auto changed = [&](const std::function<void(QByteArray&)>& change) {
    QByteArray b = good;
    change(b);
    return b;
  };
  auto width = [](int field) { return 32 + 32 * field + 16; };
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* message;
  };
  const Case cases[] = {
      {"header length one byte too big", changed([&](QByteArray& b) { b[8] = char(headerLength + 1); }),
       "its header says the records start at byte 162, its field descriptions end at byte 161"},
      {"header length one byte too small", changed([&](QByteArray& b) { b[8] = char(headerLength - 1); }),
       "its header says the records start at byte 160, its field descriptions end at byte 161"},
      {"a field narrower than its data", changed([&](QByteArray& b) { b[width(0)] = 3; }),
       "its header gives records of 22 bytes, but its fields take 21"},
      {"a field of width 0", changed([&](QByteArray& b) { b[width(2)] = 0; }),
       "its header gives the field FMARK a width of 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile f(QDir(dir.path()).filePath("OPTIONS.DBF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    for (const char* sql : {"SELECT * FROM OPTIONS", "SELECT * FROM OPTIONS WHERE FSLNO > 0"}) {
      SCOPED_TRACE(sql);
      Folder folder;
      ASSERT_TRUE(folder.open(dir.path(), nullptr));
      folder.requireReadable("OPTIONS", {"FSLNO", "FMARK"});
      QString message = "no error";
      QStringList read;
      try {
        auto rows = folder.select(sql);
        while (rows.next()) read << rows.text(0) + "|" + rows.text(1) + "|" + rows.text(2) + "|" + rows.text(3);
      } catch (const Error& e) {
        message = e.message();
      }
      EXPECT_TRUE(read.isEmpty()) << read.join(" / ").toStdString();
      EXPECT_TRUE(message.startsWith(zemra::dbase::kDamagedIndexMessage)) << message.toStdString();
      EXPECT_TRUE(message.contains(QString("'OPTIONS#DBF' is damaged: ") + c.message)) << message.toStdString();
      EXPECT_FALSE(message.contains("record 1")) << message.toStdString();
    }
  }
}

// The files of a folder kept in the repository.
QStringList keptFiles(const char* folder) {
  QStringList out;
  QDirIterator it(QStringLiteral(ZEMRA_SOURCE_DIR "/") + folder, QDir::Files);
  while (it.hasNext()) out << it.next();
  return out;
}

// Damaged files kept in the repository (and inputs the fuzzer found
// troublesome, added there): each must end in an Error.
TEST(DbaseDamaged, KeptDamagedFilesGiveErrors) {
  const QStringList files = keptFiles("tests/platform/data/dbase");
  EXPECT_GE(files.size(), 6);  // the folder is there and holds its files
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_NE(readError(fileBytes(path)), "no error");
  }
}

// The fuzzer's seeds are sound tables: each reads without an error, so the
// fuzzer starts from files that reach the reader's inner parts.
TEST(DbaseDamaged, FuzzSeedsRead) {
  const QStringList files = keptFiles("tests/fuzz/corpus");
  EXPECT_GE(files.size(), 5);
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(readError(fileBytes(path)), "no error");
  }
}

}  // namespace
