/*
 * Serves the rows of a select, and runs other statements, on an open folder through a shared
 * FolderEngine, which each Cursor also holds so the engine outlives every cursor. Folder::select
 * first asks the engine for a plain read straight from a table file (a TableScan) and falls back
 * to a prepared SQLite statement, so a Cursor reads from exactly one of the two. rowCount() may
 * swap the statement for a reader of a temporary table holding the stored rows, which release()
 * later drops. releaseFolder and unreadableOfRun gather the unreadable values of all of a run's
 * connections.
 */
#include "platform/dbase/folder.h"

#include "platform/dbase/folder_engine.h"
#include "platform/dbase/table_scan.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace zemra::dbase {

// ---- Cursor -------------------------------------------------------------------

Cursor::Cursor(std::shared_ptr<FolderEngine> engine, sqlite3_stmt* stmt, QString sql, QVariantList params)
    : engine_(std::move(engine)), stmt_(stmt), sql_(std::move(sql)), params_(std::move(params)) {}

Cursor::Cursor(std::shared_ptr<FolderEngine> engine, std::unique_ptr<TableScan> scan)
    : engine_(std::move(engine)), scan_(std::move(scan)) {}

Cursor::Cursor() = default;

Cursor::~Cursor() { release(); }

Cursor::Cursor(Cursor&& other) noexcept { *this = std::move(other); }

// Releases this cursor's own statement and stored table first; the exchanges leave the source
// without them, so its destructor neither finalizes the statement nor drops the table a second
// time.
Cursor& Cursor::operator=(Cursor&& other) noexcept {
  if (this != &other) {
    release();
    engine_ = std::move(other.engine_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    scan_ = std::move(other.scan_);
    stored_ = std::exchange(other.stored_, QString());
    storedNames_ = std::move(other.storedNames_);
    started_ = other.started_;
    sql_ = std::move(other.sql_);
    params_ = std::move(other.params_);
    rowCount_ = other.rowCount_;
    done_ = other.done_;
  }
  return *this;
}

void Cursor::release() {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  scan_.reset();
  // The stored table can only be dropped through the engine, so a cursor without one just forgets
  // the name.
  if (!stored_.isEmpty() && engine_) engine_->dropStored(stored_);
  stored_.clear();
}

bool Cursor::next() {
  // Once the scan reports its end, the comma expression sets done_ and yields false, so later
  // calls never touch the scan again.
  if (scan_) return !done_ && (scan_->next() || (done_ = true, false));
  if (!stmt_ || done_) return false;
  // After the first step the rows can no longer be stored whole, so rowCount() must count with a
  // second run.
  started_ = true;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  done_ = true;
  // done_ is set before the throw, so a cursor whose step failed returns false from then on.
  if (rc != SQLITE_DONE) engine_->fail(engine_->lastError());
  return false;
}

int Cursor::columnCount() const {
  if (scan_) return scan_->columnCount();
  return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QStringList Cursor::columnNames() const {
  if (scan_) return scan_->columnNames();
  // Stored rows are read from a table whose columns are c0, c1, …, so the query's own names come
  // from storedNames_.
  if (!stored_.isEmpty()) return storedNames_;
  QStringList names;
  for (int i = 0; i < columnCount(); ++i) names.append(QString::fromUtf8(sqlite3_column_name(stmt_, i)));
  return names;
}

int Cursor::columnIndex(const QString& name) const {
  if (scan_ || !stored_.isEmpty()) {
    const QStringList names = columnNames();
    for (int i = 0; i < names.size(); ++i)
      if (name.compare(names[i], Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  for (int i = 0; i < columnCount(); ++i)
    if (name.compare(QString::fromUtf8(sqlite3_column_name(stmt_, i)), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Cursor::value(int column) const {
  // Past the end of a scan every column reads as NULL.
  if (scan_) return done_ ? QVariant() : scan_->value(column);
  if (!stmt_ || column < 0 || column >= columnCount()) return {};
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL: return {};
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                        sqlite3_column_bytes(stmt_, column)));
  }
}

QVariant Cursor::value(const QString& name) const {
  const int i = columnIndex(name);
  if (i < 0) throw Error(QStringLiteral("Item not found in this collection: '%1'.").arg(name));
  return value(i);
}

QString Cursor::text(int column) const {
  const QVariant v = value(column);
  if (v.isNull()) return {};
  // Uses 15 significant digits, so 0.1 + 0.2 reads as "0.3" rather than its full binary expansion.
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
  return v.toString();
}

QString Cursor::text(const QString& name) const {
  const int i = columnIndex(name);
  if (i < 0) throw Error(QStringLiteral("Item not found in this collection: '%1'.").arg(name));
  return text(i);
}

qint64 Cursor::rowCount() {
  if (rowCount_ < 0 && scan_) rowCount_ = scan_->rowCount();
  // Only an untouched statement can be stored: store() runs it to its end, copying each row into a
  // temporary table, and hands back a reader over those rows, which replaces the finalized
  // original.
  if (rowCount_ < 0 && stmt_ && !started_ && engine_) {
    const QStringList names = columnNames();
    QString table;
    qint64 rows = 0;
    sqlite3_stmt* reader = engine_->store(stmt_, &table, &rows);
    sqlite3_finalize(stmt_);
    stmt_ = reader;
    stored_ = table;
    storedNames_ = names;
    rowCount_ = rows;
  }
  // Reached once rows have been read; counts by running the rewritten text again with the same
  // parameters.
  if (rowCount_ < 0 && engine_) rowCount_ = engine_->count(sql_, params_);
  // A cursor with nothing to count keeps -1 internally and reports 0.
  return qMax<qint64>(0, rowCount_);
}

// ---- Folder -------------------------------------------------------------------

Folder::Folder() = default;
Folder::~Folder() = default;

bool Folder::open(const QString& dir, QString* error) {
  QString path = dir;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QFileInfo info(path);
  if (path.trimmed().isEmpty() || !info.isDir()) {
    if (error) *error = QStringLiteral("'%1' is not a valid path.").arg(dir);
    return false;
  }
  try {
    // The engine constructor throws Error when SQLite cannot open its database; that message
    // becomes the open failure.
    engine_ = std::make_shared<FolderEngine>(QDir::cleanPath(info.absoluteFilePath()));
  } catch (const Error& e) {
    if (error) *error = e.message();
    return false;
  }
  return true;
}

bool Folder::isOpen() const { return engine_ != nullptr; }

QString Folder::path() const { return engine_ ? engine_->dir() : QString(); }

bool Folder::hasTable(const QString& name) const { return engine_ && engine_->hasTable(name); }

Cursor Folder::select(const QString& sql, const QVariantList& params) {
  if (!engine_) throw Error(QStringLiteral("The folder is not open."));
  if (auto scan = engine_->plainScan(sql, params)) return Cursor(engine_, std::move(scan));
  QString prepared;
  sqlite3_stmt* stmt = engine_->prepareQuery(sql, params, &prepared);
  // The rewritten text is kept so that a later count() can run the same statement again.
  return Cursor(engine_, stmt, prepared, params);
}

QList<UnreadableValue> Folder::unreadableValues() const {
  return engine_ ? engine_->unreadable().values() : QList<UnreadableValue>{};
}

void Folder::requireReadable(const QString& table, const QStringList& fields) {
  if (!engine_) throw Error(QStringLiteral("The folder is not open."));
  engine_->requireReadable(table, fields);
}

void Folder::limitCache(int mebibytes) {
  if (!engine_) throw Error(QStringLiteral("The folder is not open."));
  engine_->limitCache(mebibytes);
}

void Folder::interrupt() {
  if (engine_) engine_->interrupt();
}

void releaseFolder(std::unique_ptr<Folder>& folder, UnreadableLog& log) {
  // The folder's unreadable values are taken before it is destroyed, since they live only in its
  // engine.
  if (folder) log.add(folder->unreadableValues());
  folder.reset();
}

QList<UnreadableValue> unreadableOfRun(const UnreadableLog& log, const Folder* open) {
  // Works on a copy, so the run's log is left unchanged.
  UnreadableLog all = log;
  if (open) all.add(open->unreadableValues());
  return all.values();
}

qint64 Folder::exec(const QString& sql, const QVariantList& params) {
  if (!engine_) throw Error(QStringLiteral("The folder is not open."));
  return engine_->exec(sql, params);
}

}  // namespace zemra::dbase
