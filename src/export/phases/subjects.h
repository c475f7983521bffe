#pragma once
// Subjects from SUBJECT.DBF into subject (box chk(6)).
#include "export/app_export_context.h"

namespace zemra::exporting {

// Stages the office subject rows of the degree range and exam letters in
// SUBJECTEXP.csv, refreshes the web rows of the run's degree list (dates and
// times excepted) and adds the new rows with their dates and times. Needs the
// degree list of the run: without one it stops before it changes anything.
void exportSubjects(AppExportContext& ctx);

}  // namespace zemra::exporting
