/*
 * Wraps QTableWidget with cell access counted from 1 and clamps counts below zero to zero.
 */
#include "platform/grid/spread_grid.h"

namespace zemra::grid {

SpreadGrid::SpreadGrid(int rows, int columns, QWidget* parent)
    : QTableWidget(rows < 0 ? 0 : rows, columns < 0 ? 0 : columns, parent) {}

QString SpreadGrid::cellText(int row, int column) const {
  // item() yields null both outside the table and for a cell that was never given an item.
  const QTableWidgetItem* cell = item(row - 1, column - 1);
  return cell ? cell->text() : QString();
}

bool SpreadGrid::setCellText(int row, int column, const QString& text) {
  if (row < 1 || column < 1 || row > rowCount() || column > columnCount()) return false;
  // An existing item is reused so its formatting stays; a new item is owned by the table.
  if (QTableWidgetItem* cell = item(row - 1, column - 1)) {
    cell->setText(text);
  } else {
    setItem(row - 1, column - 1, new QTableWidgetItem(text));
  }
  return true;
}

void clearGrid(QTableWidget& grid) {
  // Cut the rows first so that only the row that stays needs its text cleared.
  grid.setRowCount(1);
  for (int c = 0; c < grid.columnCount(); ++c)
    if (QTableWidgetItem* cell = grid.item(0, c)) cell->setText(QString());
  grid.clearSelection();
  grid.setCurrentItem(nullptr);
}

}  // namespace zemra::grid
