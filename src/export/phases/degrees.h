#pragma once
// Degrees from DEGREE.DBF into degree; fills ctx.degreeList (box chk(5)).
#include "export/app_export_context.h"

namespace zemra::exporting {

// Stages the office degree rows of the degree range in DEGREEEXP.csv, updates
// the web rows of the listed degrees for the run's exam letters, adds the rows
// that are new (every exam letter), marks the listed degrees "D" and leaves
// the degree list of the run in ctx.degreeList (the quoted Alt Degree alone
// when one is given).
void exportDegrees(AppExportContext& ctx);

}  // namespace zemra::exporting
