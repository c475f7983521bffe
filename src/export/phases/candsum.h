#pragma once
// Registration summary through TMPEXPST.DBF into candsum (box chk(9)).
#include "export/app_export_context.h"

namespace zemra::exporting {

void exportCandsum(AppExportContext& ctx);
// Starts the phase's office work (the work table TMPEXPST.DBF, built, marked
// and read back) ahead, on a folder connection of its own, as
// ctx.summaryAhead: the phase then takes it over instead of starting it.
// Nothing may change the tables it reads between this call and the phase.
void startCandsumWorkAhead(AppExportContext& ctx);

}  // namespace zemra::exporting
