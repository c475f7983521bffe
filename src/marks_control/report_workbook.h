#pragma once
// The page set-up every printed report sheet of the spreadsheet reports
// takes (the hand-over of a finished workbook is shell/report_files.h).
#include <QString>

#include "platform/spreadsheet/workbook.h"

namespace zemra::marks_control {

// A4, institution title and address over the report's title line, "&P of &N"
// below, narrow margins, gridlines printed, centred across the page.
spreadsheet::PageSetup reportPageSetup(const QString& titleLine);

}  // namespace zemra::marks_control
