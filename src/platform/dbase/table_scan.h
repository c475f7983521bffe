#pragma once
// A plain read of one table file ("select * from T", "select a, b from T"),
// straight from the file in record order, for a Folder whose SQL engine has
// not loaded that table. Such a read needs nothing of the engine, and a whole
// table read this way costs little more than the file's own record loop.
// Values are the ones the engine would give: the same decoding, deleted
// records skipped.
#include "platform/dbase/dbf_file.h"
#include "platform/dbase/unreadable_values.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zemra::dbase {

class TableScan {
 public:
  // columns: field names as written (empty: every field that is a column).
  // Throws Error when the file cannot be opened or read. Values that are not
  // values of their field's type are counted in *unreadable (if given) when
  // the scan ends. A field of `keys` (upper-case names) holding such a value
  // in any record makes the constructor throw Error.
  TableScan(const QString& path, const QString& displayName, const QStringList& columns,
            UnreadableLog* unreadable = nullptr, const QSet<QString>& keys = {});
  ~TableScan();
  TableScan(const TableScan&) = delete;
  TableScan& operator=(const TableScan&) = delete;
  // False when a column named is not a field of the table (the statement is
  // then left to the engine, which reports it).
  bool valid() const { return valid_; }

  bool next();
  int columnCount() const { return int(fields_.size()); }
  QStringList columnNames() const { return names_; }
  QVariant value(int column) const;
  // Rows that are not deleted; counted once, on the first call.
  qint64 rowCount();

 private:
  DbfFile file_;
  std::vector<FieldDef> fields_;
  QStringList names_;
  int records_ = 0;
  int current_ = -1;
  const char* record_ = nullptr;
  qint64 rowCount_ = -1;
  mutable FieldValue scratch_;
  QString displayName_;
  UnreadableLog* unreadable_ = nullptr;
  mutable std::vector<qint64> unreadableCount_;  // per column
  mutable std::vector<int> unreadableRecord_;    // last record counted, per column
  bool valid_ = true;
};

}  // namespace zemra::dbase
