/*
 * Converts web values into the forms the office tables take. parseDate reads dates in several
 * layouts, and leadingNumber feeds advanceTerms, which counts terms forward.
 */
#include "download/office_students_values.h"

#include <QDate>
#include <QRegularExpression>

namespace zemra::download {

namespace {

QDate parseDate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  // The web keeps dates as "yyyy-mm-dd" (a date-time when the column has a
  // time part); older rows were typed day first.
  for (const char* format : {"yyyy-MM-dd", "dd/MM/yyyy", "dd-MM-yyyy", "d/M/yyyy", "d-M-yyyy"}) {
    const QString f = QString::fromLatin1(format);
    // left(10) lets a date-time parse by its date part. The whole text is tried next, and the
    // first format giving a valid date wins.
    QDate d = QDate::fromString(t.left(10), f);
    if (!d.isValid()) d = QDate::fromString(t, f);
    if (d.isValid()) return d;
  }
  return {};
}

QString numberText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QVariant officeBirthDate(const QString& webText) {
  const QDate d = parseDate(webText);
  if (!d.isValid() || d.year() < 1960) return QVariant(QMetaType(QMetaType::QDate));
  return d;
}

QString officeAddressLine(const QString& webText) {
  QString t = webText;
  t.replace(QLatin1Char('\''), QLatin1Char('`'));
  return t.left(30);
}

double leadingNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

ExamTerm advanceTerms(const QString& year, const QString& type, int terms) {
  if (terms <= 0) return {year, type};
  double y = leadingNumber(year);
  double t = leadingNumber(type);
  // Example: year "5", type "2", three terms. The type becomes 3, which wraps to type 1 of year 6,
  // then type 2, then 3 again wraps to type 1 of year 7, so the result is "7" and "1".
  for (int i = 0; i < terms; ++i) {
    t += 1;
    if (t > 2) {
      t = 1;
      y += 1;
    }
  }
  return {numberText(y), numberText(t)};
}

}  // namespace zemra::download
