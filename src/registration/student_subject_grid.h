#pragma once
// The subject grids of the student-subject and application-correction
// windows: fixed columns with a maximum length per cell, a "Del." check box
// in the last column, and the rule that appends one empty row when the last
// column is reached.
#include <QString>
#include <vector>

#include "platform/grid/spread_grid.h"

namespace zemra::registration {

struct SubjectGridColumn {
  QString header;
  int maxLength;   // characters a cell accepts; 0 for the check-box column
  double width;    // in characters of the grid font; 0 keeps the default
};

// A grid with these columns and one row; the last column is the check box.
grid::SpreadGrid* makeSubjectGrid(QWidget* parent, const std::vector<SubjectGridColumn>& columns);

// Number of the last row holding any text or a ticked box (0 for none).
int lastDataRow(const grid::SpreadGrid& grid);
// Whether the check box of that row is ticked.
bool isTicked(const grid::SpreadGrid& grid, int row);
// Gives a row its height and an unticked check box.
void dressSubjectRow(grid::SpreadGrid& grid, int row);
// Empties the grid down to one empty, unticked row.
void clearSubjectGrid(grid::SpreadGrid& grid);
// At or past the last data row: one empty row is appended after the data and
// its first cell made active. Otherwise, from the check-box column, the first
// cell of the next row becomes active.
void setNextAddRow(grid::SpreadGrid& grid, int row);

}  // namespace zemra::registration
