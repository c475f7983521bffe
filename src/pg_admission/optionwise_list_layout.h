#pragma once
// What every college-wise PG list sheet shares: the sheet of a course with its
// landscape A4 page set-up and three-line page header, the sheet-wide cell
// format, the two merged heading rows, the row and column cursors (16-bit, as
// the lists have always counted them), the college heading rows that open each
// college's printed block, and the reading of a candidate row's columns.
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/spreadsheet/workbook.h"

namespace zemra::pg_admission {

// A failure of a list run that is reported like a database error: its
// description, one blank and its number.
struct ListRunFailure {
  QString description;
  QString number;
};

// Shows a progress text (the caption of the window's frame).
using ListProgress = std::function<void(const QString&)>;

// One course of a list run.
struct ListCourse {
  QString code;
  QString description;
  bool only371J = false;  // the "&371J" box
};

// "Collegewise Provisional Merit List", " (371J) " or one blank, "for the
// Admission to ", the description and the year text with the given ending.
QString collegewiseTitle(const ListCourse& course, const QString& ending);

class ListSheetWriter {
 public:
  // Adds the course's sheet in front of the active one, names it with the
  // code, sets its page (landscape A4, rows 1 and 2 repeated, the institution
  // header over the title, "&P of &N" below) and the sheet-wide cell format,
  // and makes the two heading rows bold.
  ListSheetWriter(spreadsheet::Workbook& book, const QString& code, const QString& title,
                  double topMargin = 0.8, int zoom = 73);

  // A heading over rows 1 and 2 of the next column, with its width; a
  // left-aligned column is aligned before its heading is written.
  void heading(const QString& text, double width, bool alignLeft = false);
  // A group heading over row 1 of as many columns as sub-headings, each
  // sub-heading in row 2 with the same width.
  void groupHeading(const QString& text, const QStringList& subHeadings, double width);

  // Opens a new college block when the key differs from the current one: a
  // page break above its heading row (except for a sheet's first college),
  // "College : <key>-<name>" over columns A to F, left, bold and underlined,
  // and the serial number back to 1.
  void collegeBlock(const QString& key, const QString& name);

  // Starts a data row at column A.
  void nextRow();
  // Writes the value at the cursor and moves one column on.
  void put(const QVariant& value);
  // Advances the serial number after a data row.
  void nextSerial();

  int serial() const { return serial_; }
  int row() const { return row_; }
  spreadsheet::Sheet& sheet() { return *sheet_; }

 private:
  static int advance(int value);
  spreadsheet::Sheet* sheet_;
  int row_ = 1;
  int column_ = 1;
  int serial_ = 1;
  QString college_;
};

// Column readers of a candidate row, by name. A missing column fails the run.
QString textOf(const QSqlQuery& q, const char* column);
// A number; a null cannot be converted and fails the run.
double numberOf(const QSqlQuery& q, const char* column);
// The value as the table holds it (numbers as numbers, a null as an empty cell).
QVariant storedOf(const QSqlQuery& q, const char* column);
// "Sp. Cat.": the codes without the last ", "; empty when blank.
QString specialCategories(const QSqlQuery& q);
// "HK": "371(J)" for exactly "Yes".
QString hkText(const QSqlQuery& q);
// The college key of a row: its code, or "XX" when empty.
QString collegeKey(const QSqlQuery& q);

}  // namespace zemra::pg_admission
