#pragma once
// The spreadsheet-style grid the registration and upload windows fill row by
// row. Rows and columns are counted from 1, as those windows count them; a
// window sets the row count to n before it writes row n. clearGrid() empties
// it for the next load.
#include <QTableWidget>

namespace zemra::grid {

class SpreadGrid : public QTableWidget {
 public:
  explicit SpreadGrid(int rows = 1, int columns = 1, QWidget* parent = nullptr);

  int maxRows() const { return rowCount(); }
  void setMaxRows(int rows) { setRowCount(rows < 0 ? 0 : rows); }
  int maxCols() const { return columnCount(); }
  void setMaxCols(int columns) { setColumnCount(columns < 0 ? 0 : columns); }

  // Text of a cell; "" for a cell never written or outside the grid.
  QString cellText(int row, int column) const;
  // Writes a cell's text; false (nothing written) outside the grid.
  bool setCellText(int row, int column, const QString& text);
};

// Empties every cell's text (the cells keep their formatting), ends any block
// selection and leaves exactly one row, ready to be filled again from row 1.
// The columns and their widths stay as they are. Works on any table widget.
void clearGrid(QTableWidget& grid);

}  // namespace zemra::grid
