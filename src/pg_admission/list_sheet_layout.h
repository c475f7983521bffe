#pragma once
// What every PG list sheet shares: the sheet of a course (or of a college and
// course) with its A4 page set-up and three-line page header, the sheet-wide
// cell format, the heading cells merged over the two heading rows, the row
// and column cursors (16-bit, as the lists have always counted them), the
// college heading rows that open each college's printed block, and the
// reading of a candidate row's columns.
#include <QSqlQuery>
#include <QSqlRecord>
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

// The most characters a page header may hold in the spreadsheet file, its
// font codes and the section code in front of it included.
constexpr int kListHeaderLimit = 255;

// The page header of a list: the institution's title, its address and the
// list title, each in its font. When the three do not fit the spreadsheet's
// limit, the address is shortened first, then the institution's title, so
// that the list title (which names the course) stays whole; the list title is
// cut only when it cannot fit on its own.
QString listPageHeader(const QString& instTitle, const QString& instAddress, const QString& title);

// The page of a list sheet.
struct ListPage {
  QString title;            // line 3 of the page header
  double topMargin = 0.8;   // inches
  int zoom = 73;            // percent
  int titleRows = 2;        // rows repeated on every printed page, all bold
  bool landscape = true;
  bool boldSecondRow = true;  // the earlier merit routine leaves row 2 plain
};

class ListSheetWriter {
 public:
  // Adds the sheet in front of the active one, names it, sets its page (A4,
  // the title rows repeated, the institution header over the title, "&P of
  // &N" below) and the sheet-wide cell format, and makes the title rows bold.
  ListSheetWriter(spreadsheet::Workbook& book, const QString& name, const ListPage& page);
  ListSheetWriter(spreadsheet::Workbook& book, const QString& code, const QString& title, double topMargin = 0.8,
                  int zoom = 73);

  // A heading over rows 1 and 2 of the next column, with its width; a
  // left-aligned column is aligned before its heading is written. The
  // merged cell shows the text of its top cell, so the text goes there.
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
  // Passes over a column left empty.
  void skip();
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
QString textOf(const QSqlRecord& r, const char* column);
// A marks column as a cell: the number, or an empty cell where the row holds
// none (an overall total the merit computation could not make), so that one
// such applicant never stops a list.
QVariant marksOf(const QSqlRecord& r, const char* column);
// The value as the table holds it (numbers as numbers, a null as an empty cell).
QVariant storedOf(const QSqlRecord& r, const char* column);
QVariant storedValue(const QSqlRecord& r, int column);
// "Sp. Cat.": the codes without the last ", "; empty when blank.
QString specialCategories(const QSqlRecord& r);
// "HK": "371(J)" for exactly "Yes".
QString hkText(const QSqlRecord& r);
// The condition that keeps the rows of a 371(J) list: the rows whose "HK"
// cell shows "371(J)", that is whose `column` (fhk) is exactly "Yes". It is
// compared as bytes: the tables' collation would take "yes" for "Yes".
QString only371JCondition(const QString& column);
// The college key of a row: its code, or "XX" when empty.
QString collegeKey(const QSqlRecord& r);

// The six semesters' cognate marks of a candidate row, obtained and maximum:
// the entered marks, or for the university's own students ("Y") the valuation
// marks with the entered ones where a semester's valuation has nothing. A
// mark the row does not hold stays empty.
struct SemesterMarks {
  QVariant obtained[6];
  QVariant maximum[6];
};
SemesterMarks semesterMarksOf(const QSqlRecord& r);
// A semester's cell: both numbers written by `form` and joined by "/"; an
// empty cell where either is missing.
QVariant semesterCell(const QVariant& obtained, const QVariant& maximum, const std::function<QString(double)>& form);

}  // namespace zemra::pg_admission
