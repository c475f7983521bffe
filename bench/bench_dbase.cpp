// Benchmark of the office dBASE folder layer, each figure beside its reference.
//
//   gen_office_folder DIR --students 300000 --options 3000000
//   bench_dbase DIR [all | read-layer | read-engine | read-shapelib | read-python | query-layer | query-native]
//
// read-*   every field of every OPTIONS.DBF row: through the layer ("select *
//          from options", which the layer serves from the file), through the
//          layer's SQL engine (the same with "where 1 = 1": the table is loaded
//          into SQLite first, as for every statement with a condition or join),
//          shapelib's bare record loop (the codec's floor), python3-dbf (a
//          sample; time per row)
// query-*  the registration-detail source query (options x degree x student):
//          through the layer from a fresh Folder, opening and loading included,
//          and the same query on the same rows in indexed native SQLite tables
//          (built once beside the folder, untimed, as DIR.native.sqlite)
// "all" runs them in this order in one process and prints the ratios. Single
// modes exist so that each can be run under /usr/bin/time -v for its peak memory.
#include "platform/dbase/folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <shapefil.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// The registration detail's source, as the export sends it: upper-cased, with
// ranges that take the whole folder.
const char* const kDetailQuery =
    "SELECT DISTINCT OPTIONS.*, STUDENT.FCOLLCODE, DEGREE.FYEAR, DEGREE.FEXAMTYPE FROM OPTIONS, DEGREE, STUDENT"
    " WHERE OPTIONS.FDEGREE = DEGREE.FDEGREE AND OPTIONS.FEXAMNO = DEGREE.FEXAMNO AND OPTIONS.FDEGREE = STUDENT.FDEGREE"
    " AND OPTIONS.FREGNO = STUDENT.FREGNO AND OPTIONS.FDEGREE BETWEEN 'A' AND 'ZZZZZ'"
    " AND INSTR('ABCDEFGHIJ', OPTIONS.FEXAMNO) > 0 AND OPTIONS.FREGNO BETWEEN '0' AND 'ZZZZZZZZZZZZ'"
    " ORDER BY OPTIONS.FDEGREE, STUDENT.FCOLLCODE, OPTIONS.FREGNO, OPTIONS.FSUBCODE";

struct Figure {
  double seconds = 0;
  qint64 rows = 0;
  qint64 checksum = 0;  // keeps the reads from being optimised away; equal between layer and reference
};

QString folderDir;
QString optionsPath() { return QDir(folderDir).filePath("OPTIONS.DBF"); }
QString nativePath() { return QDir::cleanPath(folderDir) + ".native.sqlite"; }

// Every field of every row through the layer, as the exports read them.
Figure readLayer(const char* sql) {
  QElapsedTimer t;
  t.start();
  zemra::dbase::Folder folder;
  if (!folder.open(folderDir, nullptr)) qFatal("cannot open the folder");
  auto c = folder.select(sql);
  Figure f;
  const int n = c.columnCount();
  while (c.next()) {
    for (int i = 0; i < n; ++i) f.checksum += c.value(i).toString().size();
    ++f.rows;
  }
  f.seconds = t.elapsed() / 1000.0;
  return f;
}

// shapelib's bare record loop: the typed read call for every field of every record.
Figure readShapelib() {
  QElapsedTimer t;
  t.start();
  DBFHandle h = DBFOpen(QFile::encodeName(optionsPath()).constData(), "rb");
  if (!h) qFatal("cannot open OPTIONS.DBF");
  Figure f;
  const int records = DBFGetRecordCount(h), fields = DBFGetFieldCount(h);
  std::vector<DBFFieldType> types(fields);
  for (int i = 0; i < fields; ++i) types[i] = DBFGetFieldInfo(h, i, nullptr, nullptr, nullptr);
  for (int r = 0; r < records; ++r) {
    if (DBFIsRecordDeleted(h, r)) continue;
    for (int i = 0; i < fields; ++i) {
      if (types[i] == FTInteger) {
        f.checksum += DBFIsAttributeNULL(h, r, i) ? 0 : QString::number(DBFReadIntegerAttribute(h, r, i)).size();
      } else if (types[i] == FTDouble) {
        f.checksum += DBFIsAttributeNULL(h, r, i) ? 0 : QString::number(DBFReadDoubleAttribute(h, r, i)).size();
      } else {
        f.checksum += qstrlen(DBFReadStringAttribute(h, r, i));
      }
    }
    ++f.rows;
  }
  DBFClose(h);
  f.seconds = t.elapsed() / 1000.0;
  return f;
}

Figure readPython(int sample) {
  QProcess p;
  const QString script = QFileInfo(QStringLiteral(__FILE__)).dir().filePath("dbase_python_read.py");
  p.start("/usr/bin/python3", {script, optionsPath(), QString::number(sample)});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    std::fprintf(stderr, "python3-dbf run failed: %s\n", p.readAllStandardError().constData());
    return {};
  }
  const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(' ');
  Figure f;
  f.rows = out.value(0).toLongLong();
  f.seconds = out.value(1).toDouble();
  return f;
}

// Each row's every value turned into a QVariant, the same way for both sides.
template <typename Next, typename Value>
void drain(Figure& f, int columns, Next next, Value value) {
  while (next()) {
    for (int i = 0; i < columns; ++i) f.checksum += value(i).toString().size();
    ++f.rows;
  }
}

Figure queryLayer() {
  QElapsedTimer t;
  t.start();
  zemra::dbase::Folder folder;
  if (!folder.open(folderDir, nullptr)) qFatal("cannot open the folder");
  auto c = folder.select(kDetailQuery);
  Figure f;
  drain(f, c.columnCount(), [&] { return c.next(); }, [&](int i) { return c.value(i); });
  f.seconds = t.elapsed() / 1000.0;
  return f;
}

void check(sqlite3* db, const QString& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) qFatal("%s", err);
}

// The reference tables: the same rows (copied through the layer, so values are
// identical), the same column types and collation, and indexes on the keys.
void buildNative() {
  if (QFile::exists(nativePath())) return;
  std::fprintf(stderr, "building %s (untimed)\n", qPrintable(nativePath()));
  const QString tmp = nativePath() + ".part";
  QFile::remove(tmp);
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(tmp).constData(), &db);
  check(db, "PRAGMA journal_mode=OFF");
  check(db, "PRAGMA synchronous=OFF");
  zemra::dbase::Folder folder;
  if (!folder.open(folderDir, nullptr)) qFatal("cannot open the folder");
  for (const char* table : {"OPTIONS", "DEGREE", "STUDENT"}) {
    auto c = folder.select(QStringLiteral("SELECT * FROM %1").arg(table));
    QStringList columns, marks;
    for (const QString& name : c.columnNames()) {
      marks.append("?");
      columns.append(name);
    }
    // Declared types as the layer declares them: numbers stay numbers, text compares without case.
    QStringList decl;
    for (const QString& name : columns) {
      auto probe = folder.select(QStringLiteral("SELECT typeof(%1) FROM %2 WHERE %1 IS NOT NULL LIMIT 1").arg(name, table));
      const QString type = probe.next() ? probe.text(0) : "text";
      decl.append(name + (type == "integer" ? " INTEGER" : type == "real" ? " REAL" : " TEXT COLLATE NOCASE"));
    }
    check(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(table, decl.join(',')));
    check(db, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(',')).toUtf8().constData(),
                       -1, &ins, nullptr);
    while (c.next()) {
      for (int i = 0; i < c.columnCount(); ++i) {
        const QVariant v = c.value(i);
        if (v.isNull()) {
          sqlite3_bind_null(ins, i + 1);
        } else if (v.typeId() == QMetaType::LongLong) {
          sqlite3_bind_int64(ins, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
          sqlite3_bind_double(ins, i + 1, v.toDouble());
        } else {
          const QByteArray s = v.toString().toUtf8();
          sqlite3_bind_text(ins, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        }
      }
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    check(db, "COMMIT");
  }
  check(db, "CREATE INDEX degree_key ON DEGREE(FDEGREE, FEXAMNO)");
  check(db, "CREATE INDEX student_key ON STUDENT(FDEGREE, FREGNO)");
  check(db, "CREATE INDEX options_key ON OPTIONS(FDEGREE, FEXAMNO, FREGNO, FSUBCODE)");
  check(db, "ANALYZE");
  sqlite3_close(db);
  QFile::rename(tmp, nativePath());
}

Figure queryNative() {
  buildNative();
  QElapsedTimer t;
  t.start();
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(nativePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kDetailQuery, -1, &stmt, nullptr) != SQLITE_OK) qFatal("%s", sqlite3_errmsg(db));
  Figure f;
  drain(
      f, sqlite3_column_count(stmt), [&] { return sqlite3_step(stmt) == SQLITE_ROW; },
      [&](int i) -> QVariant {
        switch (sqlite3_column_type(stmt, i)) {
          case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(stmt, i));
          case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
          case SQLITE_NULL: return {};
          default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i));
        }
      });
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  f.seconds = t.elapsed() / 1000.0;
  return f;
}

void print(const char* name, const Figure& f) {
  std::printf("%-14s %10lld rows %9.2f s %9.2f us/row  checksum %lld\n", name, f.rows, f.seconds,
              f.rows ? f.seconds * 1e6 / f.rows : 0.0, f.checksum);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr,
                 "usage: bench_dbase DIR [all|read-layer|read-engine|read-shapelib|read-python|query-layer|query-native]\n");
    return 2;
  }
  folderDir = args[1];
  const QString mode = args.value(2, "all");
  const int pythonSample = 200000;
  std::map<QString, std::function<Figure()>> modes = {
      {"read-layer", [] { return readLayer("SELECT * FROM OPTIONS"); }},
      {"read-engine", [] { return readLayer("SELECT * FROM OPTIONS WHERE 1 = 1"); }},
      {"read-shapelib", readShapelib},
      {"read-python", [] { return readPython(pythonSample); }},
      {"query-layer", queryLayer}, {"query-native", queryNative}};
  if (mode != "all") {
    if (!modes.count(mode)) return 2;
    print(qPrintable(mode), modes[mode]());
    return 0;
  }
  const Figure shp = readShapelib();
  print("read-shapelib", shp);
  const Figure layer = readLayer("SELECT * FROM OPTIONS");
  print("read-layer", layer);
  const Figure engine = readLayer("SELECT * FROM OPTIONS WHERE 1 = 1");
  print("read-engine", engine);
  const Figure py = readPython(pythonSample);
  print("read-python", py);
  std::printf("read: layer / shapelib = %.2f; engine / shapelib = %.2f; python3-dbf per row / shapelib per row = %.1f\n",
              layer.seconds / shp.seconds, engine.seconds / shp.seconds, (py.seconds / py.rows) / (shp.seconds / shp.rows));
  buildNative();
  const Figure native = queryNative();
  print("query-native", native);
  const Figure query = queryLayer();
  print("query-layer", query);
  std::printf("query: layer / native = %.2f\n", query.seconds / native.seconds);
  return 0;
}
