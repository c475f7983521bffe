#pragma once
// Malpractice flags from WITHHELD.DBF into canddet, candsum and student (box chk(16)).
#include "export/app_export_context.h"

namespace zemra::exporting {

void exportMalpractice(AppExportContext& ctx);

}  // namespace zemra::exporting
