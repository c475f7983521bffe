#pragma once
// Registration summary through TMPEXPST.DBF into candsum (box chk(9)).
#include "export/app_export_context.h"

namespace zemra::exporting {

void exportCandsum(AppExportContext& ctx);

}  // namespace zemra::exporting
