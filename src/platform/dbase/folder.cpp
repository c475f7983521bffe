#include "platform/dbase/folder.h"

#include "platform/dbase/folder_engine.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace zemra::dbase {

// ---- Cursor -------------------------------------------------------------------

Cursor::Cursor(std::shared_ptr<FolderEngine> engine, sqlite3_stmt* stmt, QString sql, QVariantList params)
    : engine_(std::move(engine)), stmt_(stmt), sql_(std::move(sql)), params_(std::move(params)) {}

Cursor::~Cursor() { release(); }

Cursor::Cursor(Cursor&& other) noexcept { *this = std::move(other); }

Cursor& Cursor::operator=(Cursor&& other) noexcept {
  if (this != &other) {
    release();
    engine_ = std::move(other.engine_);
    stmt_ = std::exchange(other.stmt_, nullptr);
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
}

bool Cursor::next() {
  if (!stmt_ || done_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  done_ = true;
  if (rc != SQLITE_DONE) engine_->fail(engine_->lastError());
  return false;
}

int Cursor::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QStringList Cursor::columnNames() const {
  QStringList names;
  for (int i = 0; i < columnCount(); ++i) names.append(QString::fromUtf8(sqlite3_column_name(stmt_, i)));
  return names;
}

int Cursor::columnIndex(const QString& name) const {
  for (int i = 0; i < columnCount(); ++i)
    if (name.compare(QString::fromUtf8(sqlite3_column_name(stmt_, i)), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Cursor::value(int column) const {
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
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
  return v.toString();
}

QString Cursor::text(const QString& name) const {
  const int i = columnIndex(name);
  if (i < 0) throw Error(QStringLiteral("Item not found in this collection: '%1'.").arg(name));
  return text(i);
}

qint64 Cursor::rowCount() {
  if (rowCount_ < 0 && engine_) rowCount_ = engine_->count(sql_, params_);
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
  QString prepared;
  sqlite3_stmt* stmt = engine_->prepareQuery(sql, params, &prepared);
  return Cursor(engine_, stmt, prepared, params);
}

qint64 Folder::exec(const QString& sql, const QVariantList& params) {
  if (!engine_) throw Error(QStringLiteral("The folder is not open."));
  return engine_->exec(sql, params);
}

}  // namespace zemra::dbase
