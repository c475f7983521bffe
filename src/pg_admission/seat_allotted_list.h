#pragma once
// The statement of students admitted: for every college and course of the
// chosen ranges with paid, not cancelled seat allotments, one sheet listing
// those applicants (serial number, application number, name, gender,
// category, Aadhaar number, fee paid, phone number). Each group's rows are
// numbered by the database into the work table tmpseatallotlist, the only
// table the list writes.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <vector>

#include "pg_admission/list_sheet_layout.h"

namespace zemra::pg_admission {

// The typed ranges: course codes and college codes, both ends included.
struct SeatAllottedRanges {
  QString courseFrom, courseTo, collegeFrom, collegeTo;
};

// One college and course with at least one paid, uncancelled allotment.
struct SeatAllottedGroup {
  QString course;       // the course master's code
  QString description;
  QString college;
  QString collegeName;
};

// The groups in the order the run takes them: descending college code, then
// descending course display order and code (each sheet goes in front of the
// last, so the workbook reads them ascending). An allotment counts for the
// course whose code equals its own without the character "1".
std::vector<SeatAllottedGroup> seatAllottedGroups(const QSqlDatabase& db, const SeatAllottedRanges& ranges);

// Makes tmpseatallotlist afresh with the group's applicants, numbered 1, 2,
// 3 ... in application-number order, and returns its rows in that order (the
// eight columns as the table holds them).
std::vector<QVariantList> seatAllottedRows(const QSqlDatabase& db, const SeatAllottedGroup& group);

// The group's sheet, named "<college>_<course>": the college name and the
// course description over columns A to H, the column headings in row 3, the
// rows from row 4 on.
void writeSeatAllottedSheet(spreadsheet::Workbook& book, const SeatAllottedGroup& group,
                            const std::vector<QVariantList>& rows);

}  // namespace zemra::pg_admission
