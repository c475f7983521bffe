#pragma once
// Malpractice flags from WITHHELD.DBF into canddet, candsum and student (box chk(16)).
#include "export/app_export_context.h"

namespace zemra::exporting {

void exportMalpractice(AppExportContext& ctx);

// Bars again the subjects of the pairs the malpractice phase withheld earlier
// in this run, after a later phase of the run has reloaded the subject rows
// (their "X") or refreshed the summary letters (their "M"): the rows that
// phase barred, whatever they read now, and the pairs' active rows. Nothing
// when the malpractice phase withheld nobody.
void reapplyMalpracticeBars(AppExportContext& ctx);

}  // namespace zemra::exporting
