#pragma once
// The option-wise list sheet of one course: the course's rows of
// entcandlist_coll college by college, each college block on its own printed
// page under a college heading row, the serial number counting within the
// college.
#include <QSqlQuery>

#include "pg_admission/list_sheet_layout.h"

namespace zemra::pg_admission {

// Adds and fills the course's sheet from its rows, the query standing on
// the first. Throws ListRunFailure or shell::SqlFailure.
void writeOptionwiseSheet(spreadsheet::Workbook& book, const ListCourse& course, QSqlQuery& rows,
                          const ListProgress& progress);

}  // namespace zemra::pg_admission
