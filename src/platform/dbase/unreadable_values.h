#pragma once
// Fields whose stored text is not a value of their type (a number field holding
// "12abc" or dBASE's overflow mark "****", a date field holding "20241399", a
// logical field holding "X"), or a number too long to be held exactly. The
// folder reads such a field as empty and keeps count here, per table and
// field, so that a run can say once, at its end, what it could not read.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <algorithm>
#include <utility>

namespace zemra::dbase {

struct UnreadableValue {
  QString table;   // "STUDENT#DBF"
  QString field;   // "MARKS"
  qint64 records = 0;
};

class UnreadableLog {
 public:
  // One reading of a table met `records` records with such a field. A table
  // read twice (a plain read, then loaded for a join) counts once.
  void note(const QString& table, const QByteArray& field, qint64 records) {
    if (records <= 0) return;
    qint64& n = counts_[{table, QString::fromLatin1(field)}];
    n = std::max(n, records);
  }
  // Gathers what another reading (an earlier folder connection of the same
  // run) met, so that the run's end names it once.
  void add(const QList<UnreadableValue>& values) {
    for (const UnreadableValue& v : values) note(v.table, v.field.toLatin1(), v.records);
  }
  QList<UnreadableValue> values() const {
    QList<UnreadableValue> out;
    for (auto it = counts_.begin(); it != counts_.end(); ++it) out.append({it.key().first, it.key().second, it.value()});
    return out;
  }

 private:
  QMap<std::pair<QString, QString>, qint64> counts_;
};

// The operator's note for a run that met such values; empty when there were none.
inline QString unreadableValuesNote(const QList<UnreadableValue>& values) {
  if (values.isEmpty()) return {};
  QString text = QStringLiteral(
      "Some fields hold a value that cannot be read as a value of their type (a number, a date or a logical value);"
      " they were read as empty:");
  for (const UnreadableValue& v : values)
    text += QStringLiteral("\n%1, field %2: %3 record(s)").arg(v.table, v.field).arg(v.records);
  return text;
}

}  // namespace zemra::dbase
