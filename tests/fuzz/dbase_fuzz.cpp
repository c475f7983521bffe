// Fuzz target for the office dBASE reader: any bytes as a table file must give
// rows or an Error, never a crash. Not part of the normal build.
//
// Build and run (from the repository root; libFuzzer comes with clang):
//   mkdir -p /tmp/dbase-fuzz/corpus && cp tests/platform/data/dbase/* /tmp/dbase-fuzz/corpus/ 2>/dev/null
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -Isrc \
//     tests/fuzz/dbase_fuzz.cpp src/platform/dbase/*.cpp src/platform/encoding/*.cpp \
//     $(pkg-config --cflags --libs Qt6Core shapelib sqlite3) -o /tmp/dbase-fuzz/dbase_fuzz
//   /tmp/dbase-fuzz/dbase_fuzz -max_total_time=300 -max_len=4096 /tmp/dbase-fuzz/corpus
// Crashes land in crash-* files; keep them (small) in tests/platform/data/dbase/,
// where the damaged-file test opens each one and expects an Error.
#include "platform/dbase/folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("FUZZ.DBF");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  zemra::dbase::Folder folder;
  if (!folder.open(dir.path(), nullptr)) return 0;
  try {
    auto c = folder.select("SELECT * FROM FUZZ");
    while (c.next())
      for (int i = 0; i < c.columnCount(); ++i) c.text(i);
    // Writing back goes through the same header and record handling.
    folder.exec("DELETE FROM FUZZ WHERE ROWID = 1");
  } catch (const zemra::dbase::Error&) {
  }
  return 0;
}
