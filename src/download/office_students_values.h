#pragma once
// The values the first-semester import writes into the office system's tables
// that are not copied as read: the date of birth, the address lines and the
// examination year and type after the degree's terms.
#include <QString>
#include <QVariant>

namespace zemra::download {

// The office date of birth of a web value read as text: a null value (the
// field left empty) when the text is not a date or its year is before 1960,
// otherwise the date.
QVariant officeBirthDate(const QString& webText);

// An address line for the office tables: every "'" becomes "`", then the
// first 30 characters.
QString officeAddressLine(const QString& webText);

// The last examination of a degree: starting at the year and type of its
// first examination, each of `terms` terms moves the type on by one and, past
// type 2, back to type 1 of the next year. Values are texts of their numeric
// values; with no terms they stay as given.
struct ExamTerm {
  QString year;
  QString type;
};
ExamTerm advanceTerms(const QString& year, const QString& type, int terms);

// The numeric value of a text as the office system reads one: the leading
// number, 0 when there is none.
double leadingNumber(const QString& text);

}  // namespace zemra::download
