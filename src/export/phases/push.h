#pragma once
// Push of the institution's students to the common student portal (box chk(24)).
#include "export/app_export_context.h"

namespace zemra::exporting {

// Offers every row of student to tarnova3_comexam.pushstud, tagged with the
// institution code; a student the portal already knows keeps its row.
void pushToStudentPortal(AppExportContext& ctx);

}  // namespace zemra::exporting
