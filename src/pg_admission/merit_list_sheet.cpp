/*
 * Writes list sheets through a row and column cursor on the workbook's active sheet. A sheet is
 * set up with addListSheet, applyListPageSetup and setListCellDefaults. Then startHeadings and the
 * heading calls fill rows 1 and 2, and the data follows with nextRow then put for each cell. Every
 * write goes to whichever sheet the workbook has active.
 */
#include "pg_admission/merit_list_sheet.h"

#include "shell/session.h"

namespace zemra::pg_admission::merit {

// A new sheet starts its cursors and serial number at 1.
void MeritSheetWriter::addListSheet(const QString& code) {
  book_.addSheet(code);
  row_ = 1;
  column_ = 1;
  serial_ = 1;
}

void MeritSheetWriter::applyListPageSetup(const QString& title, double topMargin, int zoom) {
  const shell::Session& s = shell::session();
  spreadsheet::PageSetup p;
  // Rows 1 and 2 hold the headings and repeat on every printed page.
  p.printTitleRows = QStringLiteral("$1:$2");
  p.landscape = true;
  p.centerHeader = spreadsheet::reportHeader(s.profile.instTitle, s.user.instAddress, title);
  // &P and &N are the spreadsheet codes for the page number and the page count.
  p.centerFooter = QStringLiteral("&P of &N");
  p.leftFooter = QString();
  p.rightFooter = QString();
  p.paperSize = 9;
  p.leftMargin = 0.1;
  p.rightMargin = 0.1;
  p.topMargin = topMargin;
  p.bottomMargin = 0.3;
  p.headerMargin = 0.25;
  p.footerMargin = 0.2;
  p.printGridlines = true;
  p.centerHorizontally = true;
  p.centerVertically = false;
  p.zoom = zoom;
  sheet().setPageSetup(p);
}

void MeritSheetWriter::setListCellDefaults() { sheet().formatWholeSheet(10); }

void MeritSheetWriter::startHeadings(bool boldSecondRow) {
  row_ = 1;
  column_ = 1;
  serial_ = 1;
  sheet().setRowBold(1);
  // The cursor is left on row 2, so the first nextRow writes data from row 3.
  row_ = 2;
  if (boldSecondRow) sheet().setRowBold(2);
}

// Each call fills one column and moves the cursor one column to the right.
void MeritSheetWriter::addHeadingColumn(const QString& heading, double width, bool alignLeft) {
  if (alignLeft) sheet().setColumnAlign(column_, spreadsheet::HAlign::Left);
  sheet().setValue(2, column_, heading);
  sheet().merge(1, column_, 2, column_);
  sheet().setColumnWidth(column_, width);
  ++column_;
}

// Example: column_ 9 with six sub-headings merges row 1 from columns 9 to 14 and leaves column_ at
// 15. With no sub-headings the call does nothing, which also avoids a merge that ends before it
// starts.
void MeritSheetWriter::addGroupHeading(const QString& heading, const QStringList& subHeadings, double width) {
  if (subHeadings.isEmpty()) return;
  sheet().merge(1, column_, 1, column_ + int(subHeadings.size()) - 1);
  sheet().setValue(1, column_, heading);
  for (const QString& sub : subHeadings) {
    sheet().setValue(2, column_, sub);
    sheet().setColumnWidth(column_, width);
    ++column_;
  }
}

void MeritSheetWriter::nextRow() {
  ++row_;
  column_ = 1;
}

// Writes at the cursor and moves one column right; nextRow returns the cursor to column 1.
void MeritSheetWriter::put(const QVariant& value) {
  sheet().setValue(row_, column_, value);
  ++column_;
}

}  // namespace zemra::pg_admission::merit
