#pragma once
// How the results export writes and reads the revaluation fees and day counts
// the operator types or the web database holds.
#include <QString>
#include <QtGlobal>

namespace zemra::exporting::results {

// A fee as the messages, statements and fee lines show it: a whole number
// without a decimal part, a fraction with its decimals ("500", "250.5", "0").
QString plainNumber(double value);
// One typed fee: a number, or shell::RunError("Type mismatch").
double feeFromText(const QString& text);
// One typed day count: a number rounded to a whole one as the office does
// (halves to even), shell::RunError("Type mismatch") when it is no number,
// shell::RunError("Overflow") outside -32768 to 32767.
qint16 dayCountFromText(const QString& text);

}  // namespace zemra::exporting::results
