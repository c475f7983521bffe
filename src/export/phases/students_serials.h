#pragma once
// Admission serials of the office system's `studimp` table, read once for a
// whole student export: the student file carries, for each register number,
// the serial of the portal admission the student came from.
#include <QHash>
#include <QString>

namespace zemra::dbase {
class Cursor;
}

namespace zemra::exporting {

class StudimpSerials {
 public:
  // The office query that reads the whole table once.
  static QString query() { return QStringLiteral("select FREGNO, FSLNO from studimp"); }
  // Reads the rows of query() (FREGNO, FSLNO) in one pass. The first record of
  // a register number wins, as a look-up of that number would find it first.
  // Register numbers compare without regard to letter case, as the office
  // system compares them. Throws dbase::Error.
  static StudimpSerials read(dbase::Cursor& rows);

  // The serial of a register number as the student file writes it (trimmed,
  // formatted "0000"); empty when the number has no record or no serial.
  QString serialOf(const QString& regno) const;
  int size() const { return serials_.size(); }

  void add(const QString& regno, const QString& serial);

 private:
  QHash<QString, QString> serials_;
};

// A serial in the number format "0000": a number gets leading zeros up to four
// digits (a longer one keeps its digits), anything else is returned unchanged.
QString formatSerial(const QString& trimmedSerial);

}  // namespace zemra::exporting
