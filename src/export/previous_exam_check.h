#pragma once
// The previous-exam check of the application export: the web may hold
// registrations of one examination (year and exam type) per degree.
#include <QString>

#include "export/app_export_context.h"

namespace zemra::exporting {

// Looks for web registrations of each office degree of the run's range and
// letters from another examination (both year and type different). Returns
// the message to stop the run with, or an empty text to go on. Throws like a
// phase.
QString findPreviousExam(AppExportContext& ctx);

}  // namespace zemra::exporting
