#pragma once
// The working part of a Folder: the SQLite database that holds the loaded
// tables, the folder's file listing, loading, on-demand indexes and the
// write-back of changed rows. Shared by a Folder and its open cursors.
#include "platform/dbase/dbf_file.h"
#include "platform/dbase/unreadable_values.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <atomic>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace zemra::dbase {

class TableScan;

class FolderEngine {
 public:
  explicit FolderEngine(const QString& dir);
  ~FolderEngine();
  FolderEngine(const FolderEngine&) = delete;
  FolderEngine& operator=(const FolderEngine&) = delete;

  const QString& dir() const { return dir_; }
  bool hasTable(const QString& name);

  // Prepares one statement, loading the tables it names; throws Error.
  sqlite3_stmt* prepareQuery(const QString& sql, const QVariantList& params, QString* preparedText);
  qint64 exec(const QString& sql, const QVariantList& params);
  // A plain read of a table the engine has not loaded ("select * from T",
  // "select a, b from T" without parameters), served from the file itself;
  // null for every other statement.
  std::unique_ptr<TableScan> plainScan(const QString& sql, const QVariantList& params);
  qint64 count(const QString& preparedText, const QVariantList& params);
  // Runs a prepared query to its end into a temporary table and returns a
  // statement that reads the stored rows back in the same order; *rows gets
  // their number. The caller finalizes the reader, then calls dropStored.
  sqlite3_stmt* store(sqlite3_stmt* stmt, QString* table, qint64* rows);
  void dropStored(const QString& table);

  // Values read as empty because they were not values of their field's type.
  UnreadableLog& unreadable() { return unreadable_; }
  // Fields whose unreadable value ends the read with an Error (Folder::requireReadable).
  void requireReadable(const QString& table, const QStringList& fields);

  void limitCache(int mebibytes);
  // Called from another thread: the running statement and every later one fail.
  void interrupt();

  [[noreturn]] void fail(const QString& message);
  QString lastError() const;

 private:
  struct Table {
    QString sqlName;
    QString fileName;
    QString filePath;
    QList<FieldDef> fields;
    QList<int> columnFields;  // field index of each SQLite column
    qint64 rows = 0;
    QSet<QString> indexes;    // column lists already indexed
    // SQLite's name for the record number: "rowid", or another of its aliases
    // when a field of the table is called so.
    QString rowidName = QStringLiteral("rowid");
  };
  enum Change { Inserted, Updated, Deleted };

  static void onUpdate(void* self, int op, const char* db, const char* table, long long rowid);

  void refreshListing();
  QString fileFor(const QString& name);              // file name in the folder, or empty
  QString sqlNameFor(const QString& fileName);
  QString tableForFileName(const QString& dotted);   // for rewriting "name.ext"
  QString rewrite(const QString& sql);
  sqlite3_stmt* prepare(const QString& sql);
  void bind(sqlite3_stmt* stmt, const QVariantList& params);
  void load(const QString& fileName);
  void ensureIndexes(const QString& sql);
  void createIndex(Table& table, const QStringList& columns);
  Table* tableBySqlName(const QString& name);
  void run(const char* sql);
  void failIfInterrupted();
  void dropLeftStored();

  qint64 dropTable(const QString& target, bool ifExists);
  qint64 selectInto(const QString& target, const QString& select, const QVariantList& params);
  void writeBack();

  QString dir_;
  sqlite3* db_ = nullptr;
  QHash<QString, QStringList> listing_;  // upper base name -> file names
  QHash<QString, Table> tables_;         // upper SQL name -> loaded table
  QSet<QString> analysed_;               // statement shapes already given their indexes
  bool tracking_ = false;
  QHash<QString, QMap<qint64, Change>> changes_;
  int storedSerial_ = 0;
  QStringList storedToDrop_;
  UnreadableLog unreadable_;
  std::atomic<bool> interrupted_{false};
  QHash<QString, QSet<QString>> keys_;  // upper SQL name -> upper field names read as keys
};

}  // namespace zemra::dbase
