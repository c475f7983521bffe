// Fuzz target for the office dBASE reader: any bytes as a table file must give
// rows or an Error, never a crash. Not part of the normal build: scripts/fuzz
// builds it with clang's libFuzzer and sanitizers and runs it for a bounded
// time over tests/fuzz/corpus (CI runs it after the tests). An input that
// crashed it goes, small, into tests/platform/data/dbase, where the
// damaged-file test reads each file and expects an Error.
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
