#pragma once
// One dBASE IV table file, read and written through shapelib.
//
// shapelib opens a file by its base name plus ".dbf"/".DBF"; the office keeps
// tables under other extensions too (".IA", ".PR", ".NET"), so every file is
// opened through I/O hooks that always open the exact path asked for. The hooks
// also read the file in large windows and gather consecutive writes, which
// makes shapelib's seek-then-read (or write) of every record cheap, in order or
// with gaps.
//
// Field values travel as FieldValue: the decoded form the folder promises
// (text without trailing blanks, NULL for an empty field, "True"/"False",
// "yyyy-mm-dd", numbers as numbers; text in UTF-8).
//
// A table is read only when its header adds up: every field at least one byte
// wide, the fields filling the record exactly, the records starting right
// after the field descriptions, and a code page (language-driver byte) that
// is read here. Text is read and written in that code page.
#include "platform/encoding/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <string>

namespace zemra::dbase {

struct FieldDef {
  QByteArray name;   // as stored in the header (ASCII, up to 11 characters)
  char type = 'C';   // C, N, F, D, L, M, ...
  int width = 1;
  int decimals = 0;
  int offset = 0;    // byte offset inside the record (the deletion flag is byte 0)

  // Memo fields (and their binary relatives) are not offered as columns.
  bool isColumn() const { return type != 'M' && type != 'B' && type != 'G' && type != 'P'; }
};

struct FieldValue {
  enum Kind { Null, Integer, Real, Text };
  Kind kind = Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;  // UTF-8

  bool operator==(const FieldValue& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
      case Null: return true;
      case Integer: return integer == o.integer;
      case Real: return real == o.real;
      case Text: return text == o.text;
    }
    return false;
  }
};

class DbfFile {
 public:
  // Opens an existing table file. Throws Error when the file cannot be opened,
  // is not a dBASE table, its header does not add up (see above) or marks a
  // code page not read here, or the file is shorter or longer than its header
  // announces. displayName is the name used in messages ("OPTIONS#DBF").
  DbfFile(const QString& path, bool writable, const QString& displayName);
  ~DbfFile();
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;

  // Creates a new empty table file with these fields (language driver 0x57,
  // Windows ANSI). Field widths and decimals are taken as given.
  static void create(const QString& path, const QList<FieldDef>& fields, const QString& displayName);

  const QList<FieldDef>& fields() const { return fields_; }
  const encoding::CodePage& codePage() const { return *codePage_; }
  int recordCount() const;
  int recordLength() const { return recordLength_; }

  // Raw record i (deletion flag first). Throws Error(kDamagedIndexMessage) when
  // the record cannot be read or its deletion flag is neither blank nor '*'.
  const char* record(int i);
  static bool isDeleted(const char* record) { return record[0] == '*'; }

  // Writes record i; i == recordCount() appends.
  void writeRecord(int i, const char* record);
  void markDeleted(int i);
  // Flushes, stamps today's date into the header when something was written,
  // and closes. Throws Error when written data could not reach the file. The
  // destructor closes too (without throwing).
  void close();

  // Decodes field f of a raw record. False when the field holds something that
  // is not a value of its type (a number field with "12abc" or dBASE's
  // overflow mark "****", a date field with "20241399", a logical field with
  // "X" or "1"), or a number that a 64-bit integer (no decimals) or a double
  // (at most 15 significant digits) cannot hold exactly: out is then NULL,
  // never another number, a rounded one or an impossible date.
  bool decode(const FieldDef& f, const char* record, FieldValue& out) const;
  // Encodes a value into field f of a raw record. Throws Error with a clear
  // message when the value does not fit the field's type or width.
  void encode(const FieldDef& f, const FieldValue& value, char* record) const;

  // The error of a key field whose value is not one of its type: table, field,
  // record number (as dBASE counts, from 1) and the stored text.
  QString unreadableKeyMessage(const FieldDef& f, const char* record, int recordIndex) const;

 private:
  void fail(const QString& message);  // closes the handle and throws Error
  void checkLayout();
  void* handle_ = nullptr;  // shapelib's DBFHandle
  QList<FieldDef> fields_;
  int recordLength_ = 0;
  bool modified_ = false;
  bool appended_ = false;
  QString displayName_;
  const encoding::CodePage* codePage_ = &encoding::officeCodePage();
};

// "OPTIONS.DBF" -> "OPTIONS#DBF": how table file names appear in messages.
QString displayNameOf(const QString& fileName);

}  // namespace zemra::dbase
