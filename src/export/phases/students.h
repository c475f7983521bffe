#pragma once
// Students from STUDENT.DBF into student; admission and photo links when ctx.in.updatePhoto (box chk(8)).
#include "export/app_export_context.h"

namespace zemra::exporting {

// Stages the office students of the degree and register-number ranges in
// STUDENTEXP.csv, refreshes the personal data, college, identifier and
// deletion flag of the students of the run's degree list and register range,
// and adds the new students. With "&Update Photo" the student file carries
// each student's admission serial (from the office's studimp, read once), and
// the web admissions, serials and admission photo paths are linked, each only
// where the target is still empty. Needs the degree list of the run: without
// one it stops before it changes anything.
void exportStudents(AppExportContext& ctx);

}  // namespace zemra::exporting
