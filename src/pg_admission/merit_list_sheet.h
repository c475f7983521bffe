#pragma once
// The layout every post-graduate list sheet shares: one sheet per course
// named with its code, landscape A4 with both heading rows repeated, the
// institution's three-line page header, "page of pages" footer, the
// sheet-wide cell format, heading cells merged over the two heading rows
// and a row/column cursor for the data rows.
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/spreadsheet/workbook.h"

namespace zemra::pg_admission::merit {

class MeritSheetWriter {
 public:
  explicit MeritSheetWriter(spreadsheet::Workbook& book) : book_(book) {}

  // Adds the course's sheet in front of the active one and names it.
  void addListSheet(const QString& code);
  // Page set-up of the active sheet; margins in inches, zoom in percent.
  void applyListPageSetup(const QString& title, double topMargin = 0.8, int zoom = 73);
  // Font 10, row height 24, width 5, centred and wrapped.
  void setListCellDefaults();
  // Starts the heading rows: cursors back to 1, row 1 (and row 2) bold.
  void startHeadings(bool boldSecondRow = true);
  // One heading merged over rows 1 and 2; alignLeft aligns the column left.
  void addHeadingColumn(const QString& heading, double width, bool alignLeft = false);
  // A heading over several columns, with its sub-headings in row 2.
  void addGroupHeading(const QString& heading, const QStringList& subHeadings, double width);

  // Data rows: the next row, then its cells from column 1.
  void nextRow();
  void put(const QVariant& value);
  // Passes over a column left empty.
  void skip() { ++column_; }
  // After a data row: the serial number advances.
  void endRow() { ++serial_; }
  int serial() const { return serial_; }

  spreadsheet::Sheet& sheet() { return book_.activeSheet(); }

 private:
  spreadsheet::Workbook& book_;
  int row_ = 1;
  int column_ = 1;
  int serial_ = 1;
};

}  // namespace zemra::pg_admission::merit
