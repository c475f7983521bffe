// Clearing a grid: every cell empty, one row, no block selected, the columns
// and their widths kept; then filled again row by row from row 1.
#include <gtest/gtest.h>

#include "platform/grid/spread_grid.h"

using zemra::grid::clearGrid;
using zemra::grid::SpreadGrid;

namespace {

void fill(SpreadGrid& g, int rows) {
  g.setMaxRows(rows);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= g.maxCols(); ++c) g.setCellText(r, c, QString("r%1c%2").arg(r).arg(c));
}

}  // namespace

TEST(ClearGrid, LeavesOneEmptyRowWhateverTheSize) {
  for (int rows : {0, 1, 2, 250}) {
    SCOPED_TRACE(rows);
    SpreadGrid g(1, 4);
    g.setColumnWidth(2, 137);
    g.setHorizontalHeaderLabels({"Reg No", "Name", "Subject", "Mark"});
    fill(g, rows);
    g.setRangeSelected(QTableWidgetSelectionRange(0, 0, std::max(0, rows - 1), 3), true);

    clearGrid(g);

    EXPECT_EQ(g.maxRows(), 1);
    EXPECT_EQ(g.maxCols(), 4);
    EXPECT_EQ(g.columnWidth(2), 137);
    EXPECT_EQ(g.horizontalHeaderItem(1)->text(), "Name");
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(g.cellText(1, c), "");
    EXPECT_TRUE(g.selectedRanges().isEmpty());
    EXPECT_EQ(g.currentItem(), nullptr);
  }
}

TEST(ClearGrid, KeepsCellFormattingAndRefillsFromRowOne) {
  SpreadGrid g(3, 2);
  fill(g, 3);
  g.item(0, 1)->setTextAlignment(Qt::AlignRight);
  g.item(0, 1)->setFlags(Qt::ItemIsEnabled);  // a read-only column

  clearGrid(g);

  ASSERT_NE(g.item(0, 1), nullptr);
  EXPECT_EQ(g.item(0, 1)->textAlignment(), int(Qt::AlignRight));
  EXPECT_EQ(g.item(0, 1)->flags(), Qt::ItemIsEnabled);
  // The callers' way of loading: row 1 first, then the row count n before row n.
  EXPECT_TRUE(g.setCellText(1, 1, "A"));
  EXPECT_FALSE(g.setCellText(2, 1, "B"));  // not there yet
  g.setMaxRows(2);
  EXPECT_TRUE(g.setCellText(2, 1, "B"));
  EXPECT_EQ(g.cellText(1, 1), "A");
  EXPECT_EQ(g.cellText(2, 1), "B");
  EXPECT_EQ(g.cellText(2, 2), "");  // the old row 2 left nothing behind
}
