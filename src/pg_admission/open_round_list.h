#pragma once
// The open-round college-wise list of one course: the option-wise rows of
// applicants whose interest row (by mobile number) holds 'F' and who hold no
// seat allotment of the course in that college, one sheet per course and one
// printed block per college, with the open-round seat columns.
#include <QString>

#include "pg_admission/list_sheet_layout.h"

namespace zemra::pg_admission {

// The course's candidate selection; the course code is its one bound value.
QString openRoundSelection(bool only371J);

// Opens the course's selection and, when it has rows, adds and fills the
// course's sheet. Returns whether a sheet was added. Throws ListRunFailure or
// shell::SqlFailure.
bool writeOpenRoundSheet(spreadsheet::Workbook& book, const ListCourse& course, const ListProgress& progress);

}  // namespace zemra::pg_admission
