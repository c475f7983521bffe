#include "platform/dbase/folder_engine.h"

#include "platform/dbase/error.h"
#include "platform/dbase/field_text.h"
#include "platform/dbase/sql_text.h"
#include "platform/dbase/table_scan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zemra::dbase {
namespace {

// Files beside the tables that are never tables themselves: memo, index and
// code-page files of dBASE and its relatives.
bool isCompanionFile(const QString& suffix) {
  static const QSet<QString> s = {"DBT", "MDX", "NDX", "CDX", "IDX", "FPT", "CPG", "NTX"};
  return s.contains(suffix.toUpper());
}

// Tables with fewer rows than this are left to SQLite's per-statement indexes.
constexpr qint64 kIndexThreshold = 1000;

QString quoted(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString lastPathPart(const QString& target) {
  QString t = target;
  t.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return t.section(QLatin1Char('/'), -1);
}

// A row value of SQLite in the codec's form.
void readColumn(sqlite3_stmt* stmt, int i, FieldValue& out) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      out.kind = FieldValue::Integer;
      out.integer = sqlite3_column_int64(stmt, i);
      break;
    case SQLITE_FLOAT:
      out.kind = FieldValue::Real;
      out.real = sqlite3_column_double(stmt, i);
      break;
    case SQLITE_NULL:
      out.kind = FieldValue::Null;
      break;
    default: {
      out.kind = FieldValue::Text;
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      out.text.assign(p ? p : "", sqlite3_column_bytes(stmt, i));
      break;
    }
  }
}

void bindValue(sqlite3_stmt* stmt, int i, const FieldValue& v) {
  switch (v.kind) {
    case FieldValue::Null: sqlite3_bind_null(stmt, i); break;
    case FieldValue::Integer: sqlite3_bind_int64(stmt, i, v.integer); break;
    case FieldValue::Real: sqlite3_bind_double(stmt, i, v.real); break;
    case FieldValue::Text: sqlite3_bind_text(stmt, i, v.text.data(), int(v.text.size()), SQLITE_STATIC); break;
  }
}

// Binds field f of a raw record as decode() and bindValue() would, without the
// copy, for ASCII text, logicals and plain integers; false leaves the field to
// decode(). Text is bound from the record itself, which stays put until the
// row is inserted.
bool bindRaw(sqlite3_stmt* stmt, int i, const FieldDef& f, const char* record) {
  const char* p = record + f.offset;
  switch (f.type) {
    case 'C': {
      const int n = field::trimmedLength(p, f.width);
      if (n == 0) return sqlite3_bind_null(stmt, i), true;
      if (!field::isAscii(p, n)) return false;
      sqlite3_bind_text(stmt, i, p, n, SQLITE_STATIC);
      return true;
    }
    case 'L': {
      const int v = field::logical(p, f.width);
      if (v == field::kNotLogical) return false;
      if (v == field::kUnset) sqlite3_bind_null(stmt, i);
      else sqlite3_bind_text(stmt, i, v ? "True" : "False", -1, SQLITE_STATIC);
      return true;
    }
    case 'N':
    case 'F': {
      std::int64_t n = 0;
      if (f.decimals != 0 || !field::plainInteger(p, f.width, n)) return false;
      sqlite3_bind_int64(stmt, i, n);
      return true;
    }
    default:
      return false;
  }
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// A field name for a result column of "select ... into": letters, digits and
// "_", at most 10 characters, unique in the table.
QByteArray fieldNameFor(const QString& resultName, int column, const QList<FieldDef>& taken) {
  QByteArray name = resultName.toLatin1();
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(resultName).hasMatch()) name = "EXPR" + QByteArray::number(column + 1);
  name = name.left(10);
  auto isTaken = [&](const QByteArray& n) {
    return std::any_of(taken.begin(), taken.end(),
                       [&](const FieldDef& f) { return f.name.compare(n, Qt::CaseInsensitive) == 0; });
  };
  for (int k = 1; isTaken(name); ++k) {
    const QByteArray suffix = QByteArray::number(k);
    name = name.left(10 - suffix.size()) + suffix;
  }
  return name;
}

// Type and width that hold every value a result column of "select ... into" gave.
struct ColumnShape {
  bool text = false, real = false, integer = false;
  int textWidth = 0, intDigits = 0, decimals = 0;

  void add(const FieldValue& v) {
    switch (v.kind) {
      case FieldValue::Null: return;
      case FieldValue::Text:
        text = true;
        textWidth = std::max<int>(textWidth, int(QString::fromStdString(v.text).size()));
        return;
      case FieldValue::Integer: {
        integer = true;
        const int digits = int(std::to_string(v.integer).size());
        intDigits = std::max(intDigits, digits);
        textWidth = std::max(textWidth, digits);
        return;
      }
      case FieldValue::Real: {
        real = true;
        QString s = QString::number(v.real, 'g', 15);
        if (s.contains(QLatin1Char('e'))) s = QString::number(v.real, 'f', 6);
        const int dot = int(s.indexOf(QLatin1Char('.')));
        intDigits = std::max<int>(intDigits, dot < 0 ? int(s.size()) : dot);
        if (dot >= 0) decimals = std::max<int>(decimals, int(s.size()) - dot - 1);
        textWidth = std::max<int>(textWidth, int(s.size()));
        return;
      }
    }
  }
  FieldDef field() const {
    FieldDef f;
    if (text || (!integer && !real)) {
      f.type = 'C';
      f.width = std::clamp(textWidth, 1, 254);
    } else {
      f.type = 'N';
      f.decimals = real ? std::min(decimals, 15) : 0;
      f.width = std::clamp(intDigits + (f.decimals ? f.decimals + 1 : 0), 1, 255);
    }
    return f;
  }
};

// Case-insensitive comparison of UTF-8 text, letters of the whole code page
// included (the office upper-cases "Zoë" to "ZOË" before comparing). It replaces
// SQLite's ASCII-only NOCASE, which the loaded text columns are declared with.
int compareNoCase(void*, int la, const void* pa, int lb, const void* pb) {
  const auto* a = static_cast<const unsigned char*>(pa);
  const auto* b = static_cast<const unsigned char*>(pb);
  const int n = std::min(la, lb);
  for (int i = 0; i < n; ++i) {
    unsigned char ca = a[i], cb = b[i];
    if (ca == cb) continue;
    if (ca < 0x80 && cb < 0x80) {
      if (ca >= 'A' && ca <= 'Z') ca += 32;
      if (cb >= 'A' && cb <= 'Z') cb += 32;
      if (ca != cb) return ca < cb ? -1 : 1;
      continue;
    }
    while (i > 0 && (a[i] & 0xC0) == 0x80) --i;  // back to the start of the character
    const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(a + i), la - i);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(b + i), lb - i);
    return QString::compare(sa, sb, Qt::CaseInsensitive);
  }
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

}  // namespace

FolderEngine::FolderEngine(const QString& dir) : dir_(dir) {
  // Connections of one run may work in threads side by side: SQLite's memory
  // statistics would take one process-wide lock per allocation (it must be
  // set before SQLite's first use; this engine is its only user).
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
  // An unnamed database lives in a temporary file, so large folders spill to
  // disk instead of filling memory; its page cache keeps the working set. A
  // folder and its cursors are used by one thread at a time, so SQLite's own
  // locking of the connection is left out (it cost a lock per value read).
  if (sqlite3_open_v2("", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error(msg);
  }
  run("PRAGMA journal_mode=MEMORY");
  run("PRAGMA synchronous=OFF");
  run("PRAGMA locking_mode=EXCLUSIVE");
  run("PRAGMA cache_size=-262144");
  run("PRAGMA temp.cache_size=-65536");
  sqlite3_create_collation(db_, "NOCASE", SQLITE_UTF8, nullptr, &compareNoCase);
  sqlite3_update_hook(db_, &FolderEngine::onUpdate, this);
  refreshListing();
}

FolderEngine::~FolderEngine() { sqlite3_close_v2(db_); }

void FolderEngine::fail(const QString& message) { throw Error(message); }

void FolderEngine::limitCache(int mebibytes) {
  run(QStringLiteral("PRAGMA cache_size=-%1").arg(qint64(mebibytes) * 1024).toUtf8().constData());
}

void FolderEngine::interrupt() {
  interrupted_ = true;
  // Stops a statement that runs now; one that starts later sees the flag.
  sqlite3_interrupt(db_);
}

void FolderEngine::failIfInterrupted() {
  if (interrupted_) fail(QStringLiteral("The work on the folder was stopped."));
}
QString FolderEngine::lastError() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

void FolderEngine::run(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    throw Error(msg);
  }
}

void FolderEngine::onUpdate(void* self, int op, const char* db, const char* table, long long rowid) {
  auto* e = static_cast<FolderEngine*>(self);
  if (!e->tracking_ || std::strcmp(db, "main") != 0) return;
  const QString key = QString::fromUtf8(table).toUpper();
  if (!e->tables_.contains(key)) return;
  QMap<qint64, Change>& rows = e->changes_[key];
  const Change change = op == SQLITE_INSERT ? Inserted : op == SQLITE_DELETE ? Deleted : Updated;
  auto it = rows.find(rowid);
  if (it == rows.end()) {
    rows.insert(rowid, change);
  } else if (*it == Inserted && change == Deleted) {
    rows.erase(it);  // added and removed by the same statement: nothing to write
  } else if (*it != Inserted) {
    *it = change;
  }
}

// ---- names -----------------------------------------------------------------

void FolderEngine::refreshListing() {
  listing_.clear();
  const QFileInfoList files = QDir(dir_).entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo& fi : files) {
    const QString name = fi.fileName();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = (dot <= 0 ? name : name.left(dot)).toUpper();
    listing_[base].append(name);
  }
}

QString FolderEngine::fileFor(const QString& rawName) {
  const QString name = lastPathPart(rawName);
  if (name.isEmpty()) return {};
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot > 0) {
      for (const QString& f : listing_.value(name.left(dot).toUpper()))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
    } else {
      QStringList candidates;
      for (const QString& f : listing_.value(name.toUpper())) {
        const QString suffix = QFileInfo(f).suffix();
        if (suffix.compare(QLatin1String("DBF"), Qt::CaseInsensitive) == 0) return f;
        if (!isCompanionFile(suffix)) candidates.append(f);
      }
      if (candidates.size() == 1) return candidates.first();
      if (candidates.size() > 1) return {};  // MARKS.IA and MARKS.PR: name the extension
    }
    refreshListing();  // files appear while the folder is open (work tables, other programs)
  }
  return {};
}

QString FolderEngine::sqlNameFor(const QString& fileName) {
  const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
  const QString base = dot <= 0 ? fileName : fileName.left(dot);
  return fileFor(base) == fileName ? base.toUpper() : fileName.toUpper();
}

QString FolderEngine::tableForFileName(const QString& dotted) {
  const QString file = fileFor(dotted);
  return file.isEmpty() ? QString() : sqlNameFor(file);
}

QString FolderEngine::rewrite(const QString& sql) {
  return sql::rewriteFileNames(sql, [this](const QString& dotted) {
    const QString suffix = dotted.section(QLatin1Char('.'), -1);
    if (suffix.size() > 4) return QString();  // "student.fregno": a column, not a file
    return tableForFileName(dotted);
  });
}

bool FolderEngine::hasTable(const QString& name) { return !fileFor(name).isEmpty(); }

void FolderEngine::requireReadable(const QString& table, const QStringList& fields) {
  // Named as statements name it ("student", or "marks.ia" where a base name has
  // several files); the folder is not listed for it.
  QSet<QString>& keys = keys_[lastPathPart(table).toUpper()];
  for (const QString& f : fields) keys.insert(f.toUpper());
}

FolderEngine::Table* FolderEngine::tableBySqlName(const QString& name) {
  auto it = tables_.find(name.toUpper());
  return it == tables_.end() ? nullptr : &*it;
}

// ---- loading ----------------------------------------------------------------

void FolderEngine::load(const QString& fileName) {
  Table t;
  t.fileName = fileName;
  t.filePath = QDir(dir_).filePath(fileName);
  t.sqlName = sqlNameFor(fileName);
  DbfFile file(t.filePath, false, displayNameOf(fileName));
  t.fields = file.fields();

  QStringList columns, params;
  for (int i = 0; i < t.fields.size(); ++i) {
    const FieldDef& f = t.fields[i];
    if (!f.isColumn()) continue;
    t.columnFields.append(i);
    const QString name = quoted(QString::fromLatin1(f.name));
    if ((f.type == 'N' || f.type == 'F') && f.decimals == 0) {
      columns.append(name + QLatin1String(" INTEGER"));
    } else if (f.type == 'N' || f.type == 'F') {
      columns.append(name + QLatin1String(" REAL"));
    } else {
      columns.append(name + QLatin1String(" TEXT COLLATE NOCASE"));
    }
    params.append(QStringLiteral("?"));
  }
  if (columns.isEmpty()) throw Error(QStringLiteral("'%1' has no fields.").arg(displayNameOf(fileName)));
  // A field may be called ROWID (or OID): the record number is then reached by
  // an alias that no field takes, so it never reads or writes that field.
  t.rowidName.clear();
  for (const char* alias : {"rowid", "_rowid_", "oid"}) {
    const bool taken = std::any_of(t.fields.begin(), t.fields.end(), [&](const FieldDef& f) {
      return f.isColumn() && QString::fromLatin1(f.name).compare(QLatin1String(alias), Qt::CaseInsensitive) == 0;
    });
    if (!taken) {
      t.rowidName = QString::fromLatin1(alias);
      break;
    }
  }
  if (t.rowidName.isEmpty())
    throw Error(QStringLiteral("'%1' has fields named ROWID, _ROWID_ and OID together; it cannot be read.")
                    .arg(displayNameOf(fileName)));

  const QString table = quoted(t.sqlName);
  run("SAVEPOINT zload");
  try {
    const QByteArray ddl = QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QLatin1String(", "))).toUtf8();
    run(ddl.constData());
    // A rowid is the record number + 1, so a changed row finds its record.
    QStringList names;
    for (int fi : t.columnFields) names.append(quoted(QString::fromLatin1(t.fields[fi].name)));
    const QByteArray ins = QStringLiteral("INSERT INTO %1(%2,%3) VALUES (?,%4)")
                               .arg(table, t.rowidName, names.join(QLatin1Char(',')), params.join(QLatin1Char(',')))
                               .toUtf8();
    Statement insert;
    if (sqlite3_prepare_v2(db_, ins.constData(), -1, &insert.stmt, nullptr) != SQLITE_OK) fail(lastError());
    const int nColumns = int(t.columnFields.size());
    std::vector<FieldValue> values(nColumns);
    std::vector<qint64> unreadable(nColumns, 0);
    const QSet<QString> keys = keys_.value(t.sqlName.toUpper());
    std::vector<char> isKey(nColumns, 0);
    for (int c = 0; c < nColumns; ++c)
      isKey[c] = keys.contains(QString::fromLatin1(t.fields[t.columnFields[c]].name).toUpper());
    const int records = file.recordCount();
    for (int r = 0; r < records; ++r) {
      if ((r & 0xffff) == 0) failIfInterrupted();
      const char* rec = file.record(r);
      if (DbfFile::isDeleted(rec)) continue;
      sqlite3_bind_int64(insert.stmt, 1, r + 1);
      for (int c = 0; c < nColumns; ++c) {
        const FieldDef& f = t.fields[t.columnFields[c]];
        if (bindRaw(insert.stmt, c + 2, f, rec)) continue;
        if (!file.decode(f, rec, values[c])) {
          if (isKey[c]) throw Error(file.unreadableKeyMessage(f, rec, r));
          ++unreadable[c];
        }
        bindValue(insert.stmt, c + 2, values[c]);
      }
      if (sqlite3_step(insert.stmt) != SQLITE_DONE) fail(lastError());
      sqlite3_reset(insert.stmt);
      ++t.rows;
    }
    run("RELEASE zload");
    for (int c = 0; c < nColumns; ++c)
      unreadable_.note(displayNameOf(fileName), t.fields[t.columnFields[c]].name, unreadable[c]);
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK TO zload; RELEASE zload", nullptr, nullptr, nullptr);
    throw;
  }
  tables_.insert(t.sqlName.toUpper(), t);
}

sqlite3_stmt* FolderEngine::prepare(const QString& sql) {
  failIfInterrupted();
  const QByteArray text = sql.toUtf8();
  for (int attempt = 0; attempt < 256; ++attempt) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, &tail) == SQLITE_OK) {
      if (!stmt) fail(QStringLiteral("The statement is empty."));
      while (tail && *tail && (std::strchr(" \t\r\n;", *tail))) ++tail;
      if (tail && *tail) {
        sqlite3_finalize(stmt);
        fail(QStringLiteral("Only one statement can be run at a time."));
      }
      return stmt;
    }
    const QString message = lastError();
    static const QString missing = QStringLiteral("no such table: ");
    if (!message.startsWith(missing)) fail(message);
    QString name = message.mid(missing.size());
    if (name.startsWith(QLatin1String("main."), Qt::CaseInsensitive)) name = name.mid(5);
    const QString file = fileFor(name);
    if (file.isEmpty() || tables_.contains(sqlNameFor(file).toUpper()))
      fail(QStringLiteral("Could not find the table '%1' in the folder '%2'.").arg(name, dir_));
    load(file);
  }
  fail(QStringLiteral("The statement names too many tables."));
}

void FolderEngine::bind(sqlite3_stmt* stmt, const QVariantList& params) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != params.size())
    fail(QStringLiteral("The statement has %1 parameters, %2 values were given.").arg(expected).arg(params.size()));
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    int rc;
    if (v.isNull()) {
      rc = sqlite3_bind_null(stmt, i + 1);
    } else {
      switch (v.typeId()) {
        case QMetaType::Bool:
          rc = sqlite3_bind_text(stmt, i + 1, v.toBool() ? "True" : "False", -1, SQLITE_STATIC);
          break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
          rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
          break;
        case QMetaType::QDate: {
          const QByteArray d = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
          rc = sqlite3_bind_text(stmt, i + 1, d.constData(), int(d.size()), SQLITE_TRANSIENT);
          break;
        }
        default: {
          const QByteArray s = v.toString().toUtf8();
          rc = sqlite3_bind_text(stmt, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
          break;
        }
      }
    }
    if (rc != SQLITE_OK) fail(lastError());
  }
}

// ---- indexes ----------------------------------------------------------------
// SQLite builds a throw-away index for a join on unindexed columns each time a
// statement runs, and scans a table for a comparison with a constant. The plan
// of a statement shows both; the first statement of each shape that needs one
// leaves a lasting index behind, so the next statements of the export (one per
// exam letter, one per student) find it.

void FolderEngine::ensureIndexes(const QString& sqlText) {
  const QString key = sql::shape(sqlText);
  if (analysed_.contains(key)) return;
  analysed_.insert(key);

  Statement plan;
  const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sqlText).toUtf8();
  if (sqlite3_prepare_v2(db_, text.constData(), -1, &plan.stmt, nullptr) != SQLITE_OK) return;

  QHash<QString, QString> alias;
  for (const auto& [a, t] : sql::aliases(sqlText, [this](const QString& n) { return tables_.contains(n.toUpper()); }))
    alias.insert(a, t);
  auto resolve = [&](const QString& name) -> Table* {
    if (Table* t = tableBySqlName(name)) return t;
    return tableBySqlName(alias.value(name.toUpper()));
  };

  static const QRegularExpression automatic(
      QStringLiteral("^SEARCH (\\S+) USING AUTOMATIC (?:PARTIAL )?(?:COVERING )?INDEX \\((.*)\\)"));
  static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)$"));
  QList<QPair<QString, QString>> equalities;
  bool equalitiesRead = false;
  while (sqlite3_step(plan.stmt) == SQLITE_ROW) {
    const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan.stmt, 3)));
    if (const auto m = automatic.match(detail); m.hasMatch()) {
      Table* t = resolve(m.captured(1));
      if (!t || t->rows < kIndexThreshold) continue;
      QStringList columns;
      for (const QString& term : m.captured(2).split(QLatin1String(" AND ")))
        if (const int eq = int(term.indexOf(QLatin1Char('='))); eq > 0) columns.append(term.left(eq));
      if (!columns.isEmpty()) createIndex(*t, columns);
    } else if (const auto s = scan.match(detail); s.hasMatch()) {
      const QString name = s.captured(1).toUpper();
      Table* t = resolve(name);
      if (!t || t->rows < kIndexThreshold) continue;
      if (!equalitiesRead) {
        equalities = sql::constantEqualities(sqlText);
        equalitiesRead = true;
      }
      for (const auto& equality : equalities) {
        const QString& qualifier = equality.first;
        const QString& column = equality.second;
        if (!qualifier.isEmpty() && qualifier != name && qualifier != t->sqlName.toUpper()) continue;
        const bool isColumn = std::any_of(t->columnFields.begin(), t->columnFields.end(), [&](int fi) {
          return QString::fromLatin1(t->fields[fi].name).compare(column, Qt::CaseInsensitive) == 0;
        });
        if (isColumn) {
          createIndex(*t, {column});
          break;
        }
      }
    }
  }
}

void FolderEngine::createIndex(Table& table, const QStringList& columns) {
  const QString key = columns.join(QLatin1Char(',')).toUpper();
  if (table.indexes.contains(key)) return;
  table.indexes.insert(key);
  QStringList quotedColumns;
  for (const QString& c : columns) quotedColumns.append(quoted(c));
  const QString name = QStringLiteral("zx/%1/%2").arg(table.sqlName, QString(key).replace(QLatin1Char(','), QLatin1Char('_')));
  const QByteArray ddl = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)")
                             .arg(quoted(name), quoted(table.sqlName), quotedColumns.join(QLatin1Char(',')))
                             .toUtf8();
  // An index only speeds statements up; if SQLite cannot build it now (a cursor
  // is reading the table), the statement runs without it.
  sqlite3_exec(db_, ddl.constData(), nullptr, nullptr, nullptr);
}

// ---- statements ---------------------------------------------------------------

sqlite3_stmt* FolderEngine::prepareQuery(const QString& sqlIn, const QVariantList& params, QString* preparedText) {
  const QString sql = rewrite(sqlIn.trimmed());
  sqlite3_stmt* stmt = prepare(sql);
  try {
    ensureIndexes(sql);
    bind(stmt, params);
  } catch (...) {
    sqlite3_finalize(stmt);
    throw;
  }
  if (preparedText) *preparedText = sql;
  return stmt;
}

std::unique_ptr<TableScan> FolderEngine::plainScan(const QString& sqlIn, const QVariantList& params) {
  if (!params.isEmpty()) return nullptr;
  const QString sql = rewrite(sqlIn.trimmed());
  const auto plain = sql::plainSelect(sql);
  if (!plain) return nullptr;
  // A table this connection has loaded is read as loaded (its rows as this
  // connection has seen them); the engine also knows its own tables' names.
  if (tables_.contains(plain->table.toUpper())) return nullptr;
  const QString file = fileFor(plain->table);
  if (file.isEmpty() || tables_.contains(sqlNameFor(file).toUpper())) return nullptr;
  auto scan = std::make_unique<TableScan>(QDir(dir_).filePath(file), displayNameOf(file), plain->columns, &unreadable_,
                                          keys_.value(sqlNameFor(file).toUpper()));
  if (!scan->valid()) return nullptr;
  return scan;
}

// ---- stored results -----------------------------------------------------------
// The exports ask a query for its number of rows before they read it, to show
// progress. Counting with a second run of the statement would pay for a join,
// DISTINCT and ORDER BY twice; running it once into a temporary table gives
// the count and the rows. The table's columns have no declared type, so every
// value is kept exactly as the query gave it.

sqlite3_stmt* FolderEngine::store(sqlite3_stmt* stmt, QString* table, qint64* rows) {
  dropLeftStored();
  const int n = sqlite3_column_count(stmt);
  // A '/' is never part of a file name, so no table of the folder takes the name.
  const QString name = QStringLiteral("\"zemra/rows/%1\"").arg(++storedSerial_);
  QStringList columns, marks;
  for (int i = 0; i < n; ++i) {
    columns.append(QStringLiteral("c%1").arg(i));
    marks.append(QStringLiteral("?"));
  }
  run(QStringLiteral("CREATE TEMP TABLE %1(%2)").arg(name, columns.join(QLatin1Char(','))).toUtf8().constData());
  qint64 count = 0;
  try {
    Statement insert;
    const QByteArray ins =
        QStringLiteral("INSERT INTO temp.%1 VALUES (%2)").arg(name, marks.join(QLatin1Char(','))).toUtf8();
    if (sqlite3_prepare_v2(db_, ins.constData(), -1, &insert.stmt, nullptr) != SQLITE_OK) fail(lastError());
    run("SAVEPOINT zstore");
    try {
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) sqlite3_bind_value(insert.stmt, i + 1, sqlite3_column_value(stmt, i));
        if (sqlite3_step(insert.stmt) != SQLITE_DONE) fail(lastError());
        sqlite3_reset(insert.stmt);
        ++count;
      }
      if (rc != SQLITE_DONE) fail(lastError());
      run("RELEASE zstore");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK TO zstore; RELEASE zstore", nullptr, nullptr, nullptr);
      throw;
    }
    sqlite3_reset(stmt);
    sqlite3_stmt* reader = nullptr;
    const QByteArray read = QStringLiteral("SELECT * FROM temp.%1").arg(name).toUtf8();
    if (sqlite3_prepare_v2(db_, read.constData(), -1, &reader, nullptr) != SQLITE_OK) fail(lastError());
    *table = name;
    *rows = count;
    return reader;
  } catch (...) {
    sqlite3_reset(stmt);
    dropStored(name);
    throw;
  }
}

void FolderEngine::dropStored(const QString& table) {
  const QByteArray drop = QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table).toUtf8();
  if (sqlite3_exec(db_, drop.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return;
  // Another cursor is reading: the table cannot be dropped while it does, so
  // its rows go now and the table itself later.
  const QByteArray clear = QStringLiteral("DELETE FROM temp.%1").arg(table).toUtf8();
  sqlite3_exec(db_, clear.constData(), nullptr, nullptr, nullptr);
  storedToDrop_.append(table);
}

void FolderEngine::dropLeftStored() {
  for (auto it = storedToDrop_.begin(); it != storedToDrop_.end();) {
    const QByteArray drop = QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(*it).toUtf8();
    if (sqlite3_exec(db_, drop.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
      it = storedToDrop_.erase(it);
    else
      ++it;
  }
}

qint64 FolderEngine::count(const QString& preparedText, const QVariantList& params) {
  QString inner = preparedText.trimmed();
  while (inner.endsWith(QLatin1Char(';'))) inner.chop(1);
  Statement s;
  s.stmt = prepareQuery(QStringLiteral("SELECT count(*) FROM (%1)").arg(inner), params, nullptr);
  if (sqlite3_step(s.stmt) != SQLITE_ROW) fail(lastError());
  return sqlite3_column_int64(s.stmt, 0);
}

qint64 FolderEngine::exec(const QString& sqlIn, const QVariantList& params) {
  failIfInterrupted();
  const QString trimmed = sqlIn.trimmed();
  if (const auto target = sql::dropTarget(trimmed)) {
    static const QRegularExpression ifExists(QStringLiteral("^\\s*DROP\\s+TABLE\\s+IF\\s+EXISTS\\s"),
                                             QRegularExpression::CaseInsensitiveOption);
    return dropTable(*target, ifExists.match(trimmed).hasMatch());
  }
  if (const auto into = sql::selectInto(trimmed)) return selectInto(into->target, into->select, params);

  Statement s;
  s.stmt = prepareQuery(trimmed, params, nullptr);
  run("SAVEPOINT zexec");
  changes_.clear();
  tracking_ = true;
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
  }
  tracking_ = false;
  try {
    if (rc != SQLITE_DONE) fail(lastError());
    const qint64 changed = sqlite3_stmt_readonly(s.stmt) ? 0 : sqlite3_changes64(db_);
    writeBack();
    run("RELEASE zexec");
    return changed;
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK TO zexec; RELEASE zexec", nullptr, nullptr, nullptr);
    changes_.clear();
    throw;
  }
}

qint64 FolderEngine::dropTable(const QString& target, bool ifExists) {
  const QString file = fileFor(target);
  if (file.isEmpty()) {
    if (ifExists) return 0;
    fail(QStringLiteral("Table '%1' does not exist.").arg(displayNameOf(lastPathPart(target))));
  }
  const QString sqlName = sqlNameFor(file);
  if (tables_.contains(sqlName.toUpper())) {
    const QByteArray ddl = (QStringLiteral("DROP TABLE ") + quoted(sqlName)).toUtf8();
    run(ddl.constData());
    tables_.remove(sqlName.toUpper());
    analysed_.clear();
  }
  if (!QFile::remove(QDir(dir_).filePath(file)))
    fail(QStringLiteral("Could not delete '%1'.").arg(displayNameOf(file)));
  refreshListing();
  return 0;
}

qint64 FolderEngine::selectInto(const QString& target, const QString& selectIn, const QVariantList& params) {
  QString fileName = lastPathPart(target);
  if (!fileName.contains(QLatin1Char('.'))) fileName += QLatin1String(".DBF");
  const QString display = displayNameOf(fileName);
  if (!fileFor(fileName).isEmpty()) fail(QStringLiteral("Table '%1' already exists.").arg(display));

  Statement s;
  s.stmt = prepareQuery(selectIn, params, nullptr);
  const int n = sqlite3_column_count(s.stmt);
  if (n == 0) fail(QStringLiteral("The statement gives no columns to write into '%1'.").arg(display));

  // Plain column results keep their source field; the others are sized from the values.
  QList<FieldDef> fields;
  std::vector<int> derived;
  for (int i = 0; i < n; ++i) {
    FieldDef f;
    const char* table = sqlite3_column_table_name(s.stmt, i);
    const char* origin = sqlite3_column_origin_name(s.stmt, i);
    const Table* source = table ? tableBySqlName(QString::fromUtf8(table)) : nullptr;
    bool found = false;
    if (source && origin) {
      for (int fi : source->columnFields) {
        if (source->fields[fi].name.compare(origin, Qt::CaseInsensitive) == 0) {
          f = source->fields[fi];
          found = true;
          break;
        }
      }
    }
    if (!found) derived.push_back(i);
    f.name = fieldNameFor(QString::fromUtf8(sqlite3_column_name(s.stmt, i)), i, fields);
    fields.append(f);
  }
  std::vector<FieldValue> values(n);
  if (!derived.empty()) {
    std::vector<ColumnShape> shapes(n);
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW)
      for (int i : derived) {
        readColumn(s.stmt, i, values[i]);
        shapes[i].add(values[i]);
      }
    if (rc != SQLITE_DONE) fail(lastError());
    sqlite3_reset(s.stmt);
    for (int i : derived) {
      const QByteArray name = fields[i].name;
      fields[i] = shapes[i].field();
      fields[i].name = name;
    }
  }
  int offset = 1;
  for (FieldDef& f : fields) {
    f.offset = offset;
    offset += f.width;
  }

  const QString path = QDir(dir_).filePath(fileName);
  qint64 written = 0;
  try {
    DbfFile::create(path, fields, display);
    DbfFile out(path, true, display);
    QByteArray record(out.recordLength(), ' ');
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
      record.fill(' ');
      for (int i = 0; i < n; ++i) {
        readColumn(s.stmt, i, values[i]);
        out.encode(fields[i], values[i], record.data());
      }
      out.writeRecord(int(written), record.constData());
      ++written;
    }
    if (rc != SQLITE_DONE) fail(lastError());
    out.close();
  } catch (...) {
    QFile::remove(path);
    refreshListing();
    throw;
  }
  refreshListing();
  return written;
}

// ---- write-back ---------------------------------------------------------------
// After a statement, every row it inserted, changed or deleted is written to its
// table file. All records are encoded first, so a value that does not fit
// fails the statement before any file is touched. A field whose value did not
// change keeps its bytes. When a value reads back differently from the file
// (text cut to the field width, a number rounded to its decimals, an empty text
// that reads as NULL), the loaded row takes the value the file now holds.

void FolderEngine::writeBack() {
  if (changes_.isEmpty()) return;
  const auto changes = std::exchange(changes_, {});
  for (auto tableIt = changes.begin(); tableIt != changes.end(); ++tableIt) {
    Table& t = tables_[tableIt.key()];
    const QMap<qint64, Change>& rows = tableIt.value();
    const int nColumns = int(t.columnFields.size());
    QStringList columnNames;
    for (int fi : t.columnFields) columnNames.append(quoted(QString::fromLatin1(t.fields[fi].name)));

    Statement read;
    const QByteArray readSql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(columnNames.join(QLatin1Char(',')), quoted(t.sqlName), t.rowidName).toUtf8();
    if (sqlite3_prepare_v2(db_, readSql.constData(), -1, &read.stmt, nullptr) != SQLITE_OK) fail(lastError());

    // The encoded records lie end to end in one buffer, and the values a record
    // reads back as are kept only for the rows whose loaded values must follow
    // the file: an update of a whole work table changes hundreds of thousands
    // of rows, and a buffer and a value list per row cost more than the update.
    struct Pending {
      Change change;
      qint64 rowid;
      std::size_t record = 0;  // offset in records (not for Deleted)
      int refresh = -1;        // index in refreshed, or -1
    };
    DbfFile file(t.filePath, true, displayNameOf(t.fileName));
    const std::size_t recordLength = std::size_t(file.recordLength());
    std::vector<Pending> pending;
    pending.reserve(rows.size());
    std::vector<char> records;
    records.reserve(std::size_t(std::count_if(rows.begin(), rows.end(), [](Change c) { return c != Deleted; })) *
                    recordLength);
    std::vector<std::vector<FieldValue>> refreshed;
    std::vector<FieldValue> current(nColumns), fileValues(nColumns);
    FieldValue old;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      Pending p{it.value(), it.key()};
      if (p.change != Deleted) {
        sqlite3_bind_int64(read.stmt, 1, p.rowid);
        if (sqlite3_step(read.stmt) != SQLITE_ROW) {
          sqlite3_reset(read.stmt);
          continue;
        }
        for (int c = 0; c < nColumns; ++c) readColumn(read.stmt, c, current[c]);
        sqlite3_reset(read.stmt);
        p.record = records.size();
        if (p.change == Updated) {
          const char* stored = file.record(int(p.rowid - 1));
          records.insert(records.end(), stored, stored + recordLength);
        } else {
          records.insert(records.end(), recordLength, ' ');
        }
        char* record = records.data() + p.record;
        bool refresh = false;
        for (int c = 0; c < nColumns; ++c) {
          const FieldDef& f = t.fields[t.columnFields[c]];
          if (p.change == Updated) {
            file.decode(f, record, old);
            if (old == current[c]) {
              fileValues[c] = old;
              continue;
            }
          }
          file.encode(f, current[c], record);
          file.decode(f, record, fileValues[c]);
          if (!(fileValues[c] == current[c])) refresh = true;
        }
        if (refresh) {
          p.refresh = int(refreshed.size());
          refreshed.push_back(fileValues);
        }
      }
      pending.push_back(p);
    }

    // Changed records lie scattered through the file. A short run of untouched
    // records between two of them is written again as it stands, so the
    // changes reach the file in long writes rather than one call per record.
    constexpr qint64 kBridgedRecords = 16;
    std::vector<char> unchanged(recordLength);
    auto bridge = [&](qint64 from, qint64 to) {  // records with rowids from..to-1
      if (from <= 0 || to <= from || to - from > kBridgedRecords) return;
      for (qint64 rowid = from; rowid < to; ++rowid) {
        const char* stored;
        try {
          stored = file.record(int(rowid - 1));
        } catch (const Error&) {
          return;  // a record that does not read is left as it is
        }
        std::memcpy(unchanged.data(), stored, recordLength);
        file.writeRecord(int(rowid - 1), unchanged.data());
      }
    };
    std::vector<std::pair<qint64, qint64>> moved;  // inserted rows: rowid given by SQLite -> record number + 1
    qint64 afterLastUpdated = 0;
    for (Pending& p : pending) {
      switch (p.change) {
        case Deleted:
          file.markDeleted(int(p.rowid - 1));
          afterLastUpdated = 0;
          break;
        case Updated:
          bridge(afterLastUpdated, p.rowid);
          file.writeRecord(int(p.rowid - 1), records.data() + p.record);
          afterLastUpdated = p.rowid + 1;
          break;
        case Inserted: {
          const int index = file.recordCount();
          file.writeRecord(index, records.data() + p.record);
          if (index + 1 != p.rowid) moved.emplace_back(p.rowid, index + 1);
          p.rowid = index + 1;
          break;
        }
      }
    }
    file.close();
    t.rows += std::count_if(pending.begin(), pending.end(), [](const Pending& p) { return p.change == Inserted; }) -
              std::count_if(pending.begin(), pending.end(), [](const Pending& p) { return p.change == Deleted; });

    // New records go after the file's last record, deleted ones included, so
    // the rowids SQLite gave them may be lower; move them, highest first.
    if (!moved.empty()) {
      Statement move;
      const QByteArray moveSql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(quoted(t.sqlName), t.rowidName).toUtf8();
      if (sqlite3_prepare_v2(db_, moveSql.constData(), -1, &move.stmt, nullptr) != SQLITE_OK) fail(lastError());
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        sqlite3_bind_int64(move.stmt, 1, it->second);
        sqlite3_bind_int64(move.stmt, 2, it->first);
        if (sqlite3_step(move.stmt) != SQLITE_DONE) fail(lastError());
        sqlite3_reset(move.stmt);
      }
    }
    if (!refreshed.empty()) {
      QStringList sets;
      for (int c = 0; c < nColumns; ++c) sets.append(columnNames[c] + QStringLiteral(" = ?"));
      Statement refresh;
      const QByteArray refreshSql =
          QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
              .arg(quoted(t.sqlName), sets.join(QLatin1Char(',')), t.rowidName).toUtf8();
      if (sqlite3_prepare_v2(db_, refreshSql.constData(), -1, &refresh.stmt, nullptr) != SQLITE_OK) fail(lastError());
      for (const Pending& p : pending) {
        if (p.refresh < 0) continue;
        const std::vector<FieldValue>& values = refreshed[std::size_t(p.refresh)];
        for (int c = 0; c < nColumns; ++c) bindValue(refresh.stmt, c + 1, values[c]);
        sqlite3_bind_int64(refresh.stmt, nColumns + 1, p.rowid);
        if (sqlite3_step(refresh.stmt) != SQLITE_DONE) fail(lastError());
        sqlite3_reset(refresh.stmt);
      }
    }
  }
}

}  // namespace zemra::dbase
