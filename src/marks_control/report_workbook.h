#pragma once
// The spreadsheet reports' common ground: the page set-up every printed report
// sheet takes, and the hand-over of a finished workbook (saved in the program
// folder and opened with the installation's viewer).
#include <QString>

#include "platform/spreadsheet/workbook.h"

namespace zemra::marks_control {

// A4, institution title and address over the report's title line, "&P of &N"
// below, narrow margins, gridlines printed, centred across the page.
spreadsheet::PageSetup reportPageSetup(const QString& titleLine);

// Saves the workbook as <stem>nnn.xlsx in the program folder and opens it with
// the [Viewer] Command of the installation settings. Throws
// spreadsheet::WriteFailure.
QString showReportWorkbook(const spreadsheet::Workbook& book, const QString& stem);

}  // namespace zemra::marks_control
