/*
 * Builds and maintains the subject grids. makeSubjectGrid sets the headers, the widths and a
 * length limit per column, and the rows these functions add get a fixed height and an unticked
 * check box in the last column. Row numbers passed in are 1-based while QTableWidget items are
 * 0-based, hence the row - 1 throughout. lastDataRow finds where the data ends, and setNextAddRow
 * uses it to keep one empty row after the data.
 */
#include "registration/student_subject_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace zemra::registration {

namespace {

constexpr int kRowHeight = 14;

// Edit cells take at most their column's number of characters.
class MaxLengthDelegate : public QStyledItemDelegate {
 public:
  MaxLengthDelegate(std::vector<int> lengths, QObject* parent)
      : QStyledItemDelegate(parent), lengths_(std::move(lengths)) {}
  // A length of 0, or a column beyond the list, leaves the editor unlimited; only line-edit
  // editors are limited at all.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const int c = index.column();
      if (c >= 0 && c < static_cast<int>(lengths_.size()) && lengths_[c] > 0)
        line->setMaxLength(lengths_[c]);
    }
    return editor;
  }

 private:
  std::vector<int> lengths_;
};

QTableWidgetItem* checkItem() {
  auto* item = new QTableWidgetItem;
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  return item;
}

}  // namespace

grid::SpreadGrid* makeSubjectGrid(QWidget* parent, const std::vector<SubjectGridColumn>& columns) {
  auto* g = new grid::SpreadGrid(1, static_cast<int>(columns.size()), parent);
  g->setObjectName("spread");
  QStringList headers;
  std::vector<int> lengths;
  const int charWidth = g->fontMetrics().averageCharWidth();
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    headers << columns[c].header;
    lengths.push_back(columns[c].maxLength);
    // Width in pixels is the characters times the font's average width, plus 8: 9 characters at 6
    // pixels give 62.
    if (columns[c].width > 0) g->setColumnWidth(c, static_cast<int>(columns[c].width * charWidth) + 8);
  }
  g->setHorizontalHeaderLabels(headers);
  g->setItemDelegate(new MaxLengthDelegate(lengths, g));
  g->verticalHeader()->setMinimumSectionSize(kRowHeight);
  dressSubjectRow(*g, 1);
  return g;
}

bool isTicked(const grid::SpreadGrid& g, int row) {
  // A row without a check item counts as unticked.
  const QTableWidgetItem* item = g.item(row - 1, g.columnCount() - 1);
  return item && item->checkState() != Qt::Unchecked;
}

int lastDataRow(const grid::SpreadGrid& g) {
  // Scans upward from the bottom, so trailing empty rows are skipped; a tick alone is enough to
  // make a row data.
  for (int r = g.rowCount(); r >= 1; --r) {
    if (isTicked(g, r)) return r;
    for (int c = 1; c < g.columnCount(); ++c)
      if (!g.cellText(r, c).isEmpty()) return r;
  }
  return 0;
}

void dressSubjectRow(grid::SpreadGrid& g, int row) {
  if (row < 1 || row > g.rowCount()) return;
  g.setRowHeight(row - 1, kRowHeight);
  const int check = g.columnCount() - 1;
  if (QTableWidgetItem* item = g.item(row - 1, check)) {
    item->setCheckState(Qt::Unchecked);
  } else {
    g.setItem(row - 1, check, checkItem());
  }
}

void clearSubjectGrid(grid::SpreadGrid& g) {
  grid::clearGrid(g);
  dressSubjectRow(g, 1);
}

void setNextAddRow(grid::SpreadGrid& g, int row) {
  const int last = lastDataRow(g);
  // With data in rows 1 to 3 and row 3 passed, any rows after 4 are dropped, row 4 is emptied and
  // dressed, and 0-based cell (3, 0) is its first cell.
  if (row >= last) {
    g.setRowCount(last + 1);
    // The row after the data is emptied, so the grid ends with exactly one
    // empty row.
    for (int c = 1; c < g.columnCount(); ++c) g.setCellText(last + 1, c, QString());
    dressSubjectRow(g, last + 1);
    g.setCurrentCell(last, 0);
  } else if (g.currentColumn() == g.columnCount() - 1) {
    // The 0-based row here is the next 1-based row.
    g.setCurrentCell(row, 0);
  }
}

}  // namespace zemra::registration
