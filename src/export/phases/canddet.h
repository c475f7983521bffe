#pragma once
// Registration detail and subject options into canddet and coptions (box chk(10)).
#include <QString>

#include "export/app_export_context.h"

namespace zemra::exporting {

void exportCanddet(AppExportContext& ctx);
// Starts the phase's office query ahead, on a folder connection of its own,
// as ctx.detailAhead: the phase then takes it over instead of starting it.
// Nothing may change the tables it reads (OPTIONS, DEGREE, STUDENT) between
// this call and the phase.
void startCanddetQueryAhead(AppExportContext& ctx);

// Part-pass code of an options row: empty for a passed subject (a pass
// month); otherwise "T" when the theory part is passed, "F" when the
// practical part is (both passed gives "F"). The part flags are the texts of
// logical fields, tested by their first letter.
QString partPassCode(const QString& passMonth, const QString& theoryPassed, const QString& practicalPassed);

}  // namespace zemra::exporting
