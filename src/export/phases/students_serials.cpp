/*
 * Builds a map from register number to formatted admission serial out of studimp rows, with keys
 * compared without regard to case. read fills the map once, and serialOf answers for each student
 * line.
 */
#include "export/phases/students_serials.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/dbase/folder.h"

namespace zemra::exporting {

QString formatSerial(const QString& trimmedSerial) {
  if (trimmedSerial.isEmpty()) return trimmedSerial;
  // Plain digits keep every digit (leading zeros of a longer number included).
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  if (digits.match(trimmedSerial).hasMatch()) {
    QString s = trimmedSerial;
    while (s.size() > 4 && s.startsWith(QLatin1Char('0'))) s.remove(0, 1);
    return s.rightJustified(4, QLatin1Char('0'));
  }
  bool ok = false;
  const double d = trimmedSerial.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return trimmedSerial;
  // Other numbers (a sign, decimals) are rounded to a whole number first.
  const qint64 n = std::llround(d);
  // The sign is kept apart from the padding: "-3.6" rounds to -4 and gives "-0004".
  const QString body = QString::number(n < 0 ? -n : n).rightJustified(4, QLatin1Char('0'));
  return n < 0 ? QLatin1Char('-') + body : body;
}

StudimpSerials StudimpSerials::read(dbase::Cursor& rows) {
  StudimpSerials out;
  while (rows.next()) out.add(rows.text(0), rows.text(1));
  return out;
}

void StudimpSerials::add(const QString& regno, const QString& serial) {
  const QString key = regno.toUpper();
  // The first serial for a key is kept; later rows for the same key are ignored.
  if (!serials_.contains(key)) serials_.insert(key, formatSerial(serial.trimmed()));
}

QString StudimpSerials::serialOf(const QString& regno) const {
  return serials_.value(regno.toUpper());
}

}  // namespace zemra::exporting
