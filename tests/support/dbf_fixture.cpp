/*
 * Writes small dBASE tables for tests through the project's DbfFile codec, and patches bytes of
 * existing tables in place. writeDbf gives each field a running offset, creates the file, then
 * encodes each row's values (converted by toFieldValue) into one blank-filled record buffer and
 * writes it, marking listed rows with "*". storeDeletionFlag and storeFieldText bypass the codec:
 * they reopen the file raw, read the header and record lengths through layoutOf, and overwrite
 * bytes at computed positions, so damaged content can be planted. fileBytes returns a file's raw
 * bytes, or empty when it cannot be opened.
 */
#include "support/dbf_fixture.h"

#include "platform/dbase/dbf_file.h"
#include "platform/dbase/error.h"

#include <QDir>
#include <QFile>

namespace zemra::test {
namespace {

// A null value returns the default FieldValue, the form used for an empty field; a row shorter
// than the field list also lands here, since value(c) past its end is null. Bools are stored as
// "T"/"F" text and dates as "yyyy-MM-dd" text.
dbase::FieldValue toFieldValue(const QVariant& v) {
  dbase::FieldValue out;
  if (v.isNull()) return out;
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
      out.kind = dbase::FieldValue::Integer;
      out.integer = v.toLongLong();
      break;
    case QMetaType::Double:
      out.kind = dbase::FieldValue::Real;
      out.real = v.toDouble();
      break;
    case QMetaType::Bool:
      out.kind = dbase::FieldValue::Text;
      out.text = v.toBool() ? "T" : "F";
      break;
    case QMetaType::QDate:
      out.kind = dbase::FieldValue::Text;
      out.text = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
      break;
    default:
      out.kind = dbase::FieldValue::Text;
      out.text = v.toString().toStdString();
      break;
  }
  return out;
}

}  // namespace

void writeDbf(const QString& dir, const QString& fileName, const QList<DbfField>& fields,
              const QList<QVariantList>& rows, const QList<int>& deleted) {
  QList<dbase::FieldDef> defs;
  // Offsets start at 1 because byte 0 of every record is the deletion flag; widths 5, 1 and 4 give
  // offsets 1, 6 and 7. D fields are always 8 wide and L fields 1, whatever width was given.
  int offset = 1;
  for (const DbfField& f : fields) {
    dbase::FieldDef d;
    d.name = f.name.toLatin1();
    d.type = f.type;
    d.width = f.type == 'D' ? 8 : f.type == 'L' ? 1 : f.width;
    d.decimals = f.decimals;
    d.offset = offset;
    offset += d.width;
    defs.append(d);
  }
  const QString path = QDir(dir).filePath(fileName);
  // Any earlier file is removed first, so create always starts from an empty table.
  QFile::remove(path);
  const QString display = dbase::displayNameOf(fileName);
  dbase::DbfFile::create(path, defs, display);
  dbase::DbfFile file(path, true, display);
  QByteArray record(file.recordLength(), ' ');
  for (int r = 0; r < rows.size(); ++r) {
    // Refilled for every row so that a "*" put in byte 0 for a deleted row does not carry over
    // into the next row.
    record.fill(' ');
    for (int c = 0; c < defs.size(); ++c) file.encode(defs[c], toFieldValue(rows[r].value(c)), record.data());
    if (deleted.contains(r)) record[0] = '*';
    file.writeRecord(r, record.constData());
  }
  file.close();
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

namespace {

struct RecordLayout {
  int headerLength, recordLength;
};

// The record layout is read from the first 32 bytes: header length at bytes 8-9 and record length
// at bytes 10-11, low byte first, so bytes 0xC1 0x00 give 193.
RecordLayout layoutOf(QFile& f) {
  f.seek(0);
  const QByteArray head = f.read(32);
  const auto word = [&](int at) { return int(quint8(head[at])) | int(quint8(head[at + 1])) << 8; };
  return {word(8), word(10)};
}

}  // namespace

void storeDeletionFlag(const QString& path, int record, char flag) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) throw dbase::Error("cannot open " + path);
  const RecordLayout l = layoutOf(f);
  // Record r begins at headerLength + r * recordLength, and its first byte is the flag.
  f.seek(l.headerLength + qint64(record) * l.recordLength);
  f.write(&flag, 1);
}

void storeFieldText(const QString& path, int record, const QString& field, const QByteArray& text) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) throw dbase::Error("cannot open " + path);
  const auto [headerLength, recordLength] = layoutOf(f);
  int offset = 1;
  // Walks the 32-byte field descriptors that follow the first 32 header bytes, stopping at a 0x0D
  // terminator or the header's end. The name is the first 11 bytes, read up to a NUL and matched
  // ignoring case; the width is byte 16. Adding widths from 1 gives the field's offset within the
  // record.
  for (qint64 at = 32; at + 32 <= headerLength; at += 32) {
    f.seek(at);
    const QByteArray d = f.read(32);
    if (d.isEmpty() || d[0] == '\r') break;
    const int width = quint8(d[16]);
    if (QString::fromLatin1(d.left(11).constData()).compare(field, Qt::CaseInsensitive) == 0) {
      if (text.size() > width) throw dbase::Error("'" + QString::fromLatin1(text) + "' does not fit " + field);
      f.seek(headerLength + qint64(record) * recordLength + offset);
      // Padding to the full width makes shorter text overwrite every old byte of the field.
      f.write(text.leftJustified(width, ' '));
      return;
    }
    offset += width;
  }
  throw dbase::Error("no field " + field + " in " + path);
}

}  // namespace zemra::test
