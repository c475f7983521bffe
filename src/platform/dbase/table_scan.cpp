/*
 * Reads the rows of one table file straight from the file in record order, through a cursor. The
 * constructor picks the fields and may check key fields over the whole table. next() moves past
 * deleted records, and value() decodes one field of the current record, using fast paths for text,
 * logical and plain integer fields before falling back to the file's full decode. Values that fail
 * to decode are counted per column as they are read, and the destructor hands those counts to the
 * log. Callers check valid() first and call next() before each row.
 */
#include "platform/dbase/table_scan.h"

#include "platform/dbase/error.h"
#include "platform/dbase/field_text.h"

namespace zemra::dbase {
namespace {

// Text of a character field without its trailing blanks; NULL when empty. The
// same value DbfFile::decode gives, made straight into a QString.
QVariant textValue(const std::array<char16_t, 256>& chars, const char* p, int n) {
  n = field::trimmedLength(p, n);
  if (n == 0) return {};
  // Plain ASCII needs no code page and goes through Latin-1.
  if (field::isAscii(p, n)) return QVariant(QString::fromLatin1(p, n));
  QString s(n, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(s.data());
  // Every other byte is mapped through the code page, one character per byte; the unsigned index
  // keeps it within the table's 256 entries.
  for (int i = 0; i < n; ++i) out[i] = chars[static_cast<unsigned char>(p[i])];
  return QVariant(s);
}

}  // namespace

TableScan::TableScan(const QString& path, const QString& displayName, const QStringList& columns,
                     UnreadableLog* unreadable, const QSet<QString>& keys)
    : file_(path, false, displayName), records_(file_.recordCount()), displayName_(displayName), unreadable_(unreadable) {
  const QList<FieldDef>& all = file_.fields();
  if (columns.isEmpty()) {
    for (const FieldDef& f : all)
      if (f.isColumn()) fields_.push_back(f);
  } else {
    for (const QString& name : columns) {
      const FieldDef* found = nullptr;
      for (const FieldDef& f : all)
        if (f.isColumn() && QString::fromLatin1(f.name).compare(name, Qt::CaseInsensitive) == 0) found = &f;
      if (!found) {
        // An unknown column does not throw: the object is left unfinished with valid() false.
        valid_ = false;
        return;
      }
      fields_.push_back(*found);
    }
  }
  // Can only happen with an empty column list, since every named column adds a field.
  if (fields_.empty()) throw Error(QStringLiteral("'%1' has no fields.").arg(displayName));
  for (const FieldDef& f : fields_) names_.append(QString::fromLatin1(f.name));
  unreadableCount_.assign(fields_.size(), 0);
  // -1 means no record has been counted yet for that column.
  unreadableRecord_.assign(fields_.size(), -1);
  // Key fields are checked over the whole table before the first row is
  // given, so a run stops before it writes anything of the table.
  std::vector<FieldDef> keyFields;
  for (const FieldDef& f : fields_) {
    const bool canFail = f.type == 'N' || f.type == 'F' || f.type == 'D' || f.type == 'L';  // text always reads
    if (canFail && keys.contains(QString::fromLatin1(f.name).toUpper())) keyFields.push_back(f);
  }
  if (keyFields.empty()) return;
  FieldValue v;
  // This costs one extra pass over the file, and only when a key field is of a type that can fail.
  for (int r = 0; r < records_; ++r) {
    const char* rec = file_.record(r);
    if (DbfFile::isDeleted(rec)) continue;
    for (const FieldDef& f : keyFields)
      if (!file_.decode(f, rec, v)) throw Error(file_.unreadableKeyMessage(f, rec, r));
  }
}

TableScan::~TableScan() {
  if (!unreadable_) return;
  // Zero counts are passed as well; note ignores them.
  for (std::size_t c = 0; c < fields_.size(); ++c) unreadable_->note(displayName_, fields_[c].name, unreadableCount_[c]);
}

bool TableScan::next() {
  record_ = nullptr;
  // current_ starts at -1, so the first call reads record 0.
  while (++current_ < records_) {
    const char* r = file_.record(current_);
    if (!DbfFile::isDeleted(r)) {
      record_ = r;
      return true;
    }
  }
  // Kept at records_, so later calls keep returning false.
  current_ = records_;
  return false;
}

QVariant TableScan::value(int column) const {
  if (!record_ || column < 0 || column >= columnCount()) return {};
  const FieldDef& f = fields_[std::size_t(column)];
  const char* p = record_ + f.offset;
  switch (f.type) {
    case 'C':
      return textValue(file_.codePage().chars(), p, f.width);
    case 'L': {
      static const QString yes = QStringLiteral("True"), no = QStringLiteral("False");
      const int v = field::logical(p, f.width);
      if (v == field::kUnset) return {};
      // A set value gives "True" or "False". A value that is not logical falls through to the full
      // decode below, which does the counting.
      if (v != field::kNotLogical) return QVariant(v ? yes : no);
      break;
    }
    case 'N':
    case 'F': {
      std::int64_t n = 0;
      // Only fields with no decimals that hold a plain integer skip the full decode.
      if (f.decimals == 0 && field::plainInteger(p, f.width, n)) return QVariant(qlonglong(n));
      break;
    }
    default:
      break;
  }
  // The full decode fills scratch_ even when it fails. unreadableRecord_ stops a value read twice
  // in one record from being counted twice.
  if (!file_.decode(f, record_, scratch_) && unreadableRecord_[std::size_t(column)] != current_) {
    unreadableRecord_[std::size_t(column)] = current_;  // a value read twice counts once
    ++unreadableCount_[std::size_t(column)];
  }
  switch (scratch_.kind) {
    case FieldValue::Null: return {};
    case FieldValue::Integer: return QVariant(qlonglong(scratch_.integer));
    case FieldValue::Real: return QVariant(scratch_.real);
    // The decoded text is held as UTF-8 bytes.
    case FieldValue::Text: return QVariant(QString::fromUtf8(scratch_.text.data(), qsizetype(scratch_.text.size())));
  }
  return {};
}

// The first call walks every record.
qint64 TableScan::rowCount() {
  if (rowCount_ < 0) {
    qint64 n = 0;
    for (int i = 0; i < records_; ++i)
      if (!DbfFile::isDeleted(file_.record(i))) ++n;
    rowCount_ = n;
    // The count read other records; the current one is read again.
    if (record_) record_ = file_.record(current_);
  }
  return rowCount_;
}

}  // namespace zemra::dbase
