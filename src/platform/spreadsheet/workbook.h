#pragma once
// Spreadsheet reports: a workbook is built in memory (sheets, cell values,
// merges, column widths and alignment, bold rows, page set-up, headers,
// footers and page breaks), written as an .xlsx file and handed to the
// spreadsheet program the installation names. Rows and columns count from 1.
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>
#include <list>
#include <stdexcept>
#include <vector>

namespace zemra::spreadsheet {

enum class HAlign { Centre, Left };

// What the page set-up of a sheet asks of the printed page.
struct PageSetup {
  QString printTitleRows;     // "$1:$1" repeats row 1 on every page; "" none
  bool landscape = false;
  QString centerHeader;       // header codes as the spreadsheet program reads them
  QString centerFooter;
  QString leftFooter;
  QString rightFooter;
  int paperSize = 9;          // 9: A4
  double leftMargin = 0.1, rightMargin = 0.1, topMargin = 0.75, bottomMargin = 0.3;
  double headerMargin = 0.25, footerMargin = 0.2;
  bool printGridlines = true;
  bool centerHorizontally = true;
  bool centerVertically = false;
  int zoom = 100;             // percent
};

// The header every report page carries: the institution's title, its
// address and the report's own title line, in three fonts.
QString reportHeader(const QString& instTitle, const QString& instAddress, const QString& titleLine);

class Sheet {
 public:
  explicit Sheet(QString name) : name_(std::move(name)) {}

  const QString& name() const { return name_; }
  void setName(const QString& name) { name_ = name; }

  // Whole-sheet format: font size, row height 24, column width 5, every cell
  // centred both ways and wrapped.
  void formatWholeSheet(double fontSize);
  double fontSize() const { return fontSize_; }
  bool wholeSheetFormatted() const { return wholeSheet_; }

  void setValue(int row, int column, const QVariant& value);
  QVariant value(int row, int column) const;
  // Copies rows of values from a cell rightwards and down.
  void copyRows(int row, int column, const std::vector<QVariantList>& rows);

  void setRowBold(int row) { boldRows_.insert(row); }
  bool rowBold(int row) const { return boldRows_.contains(row); }
  void setColumnWidth(int column, double width) { widths_[column] = width; }
  void setColumnAlign(int column, HAlign align) { columnAlign_[column] = align; }
  void setCellAlign(int row, int column, HAlign align) { cellAlign_[key(row, column)] = align; }
  void setCellUnderline(int row, int column) { underlined_.insert(key(row, column)); }
  void merge(int row1, int column1, int row2, int column2);
  // A manual page break above the row.
  void setPageBreakAbove(int row) { breaks_.insert(row); }

  void setPageSetup(const PageSetup& setup) { page_ = setup; hasPageSetup_ = true; }
  const PageSetup& pageSetup() const { return page_; }
  bool hasPageSetup() const { return hasPageSetup_; }

  struct Range { int r1, c1, r2, c2; };
  const std::vector<Range>& merges() const { return merges_; }
  int lastRow() const;
  int lastColumn() const;

 private:
  friend class Workbook;
  static qint64 key(int row, int column) { return qint64(row) << 20 | column; }
  QString name_;
  double fontSize_ = 11;
  bool wholeSheet_ = false;
  QMap<qint64, QVariant> cells_;
  QSet<int> boldRows_;
  QMap<int, double> widths_;
  QMap<int, HAlign> columnAlign_;
  QMap<qint64, HAlign> cellAlign_;
  QSet<qint64> underlined_;
  std::vector<Range> merges_;
  QSet<int> breaks_;
  PageSetup page_;
  bool hasPageSetup_ = false;
};

class WriteFailure : public std::runtime_error {
 public:
  explicit WriteFailure(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
  const QString& description() const { return why_; }

 private:
  QString why_;
};

class Workbook {
 public:
  // A new workbook holds one sheet, "Sheet1", which is the active sheet.
  Workbook();

  // Inserts a sheet in front of the active sheet and makes it active.
  Sheet& addSheet(const QString& name = {});
  Sheet& activeSheet() { return *active_; }
  // The sheets in tab order.
  std::vector<const Sheet*> sheets() const;
  const Sheet* sheet(const QString& name) const;

  // Writes the workbook as an .xlsx file; throws WriteFailure.
  void save(const QString& path) const;

 private:
  std::list<Sheet> sheets_;
  std::list<Sheet>::iterator active_;
  int added_ = 1;
};

// A free file name "<stem>nnn.xlsx" (001, 002, ...) in the report folder.
QString reportPath(const QString& folder, const QString& stem);

}  // namespace zemra::spreadsheet
