#pragma once
// Odd/even-semester resets of candsum. Called at every run that reaches the
// last stage: asks its own confirmation when ctx.in.oddEven; for institution
// "003" the resets by ctx.in.oddEvenLetter run whatever the box or the answer.
#include "export/app_export_context.h"

namespace zemra::exporting {

void oddEvenResets(AppExportContext& ctx);

}  // namespace zemra::exporting
