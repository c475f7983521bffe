#pragma once
// Common-timetable file MASQPEXP.csv from MASQP.DBF (box chk(15)); ends the run (sets ctx.endRun).
#include "export/app_export_context.h"

namespace zemra::exporting {

// Writes one line per question paper with a code, loads the file into a
// temporary table that is dropped at once (what lasts is the file), closes the
// shared connection and reports "Updated Successfully". With no question paper
// it writes nothing, sends nothing and still reports "Updated Successfully".
void exportTimetable(AppExportContext& ctx);

}  // namespace zemra::exporting
