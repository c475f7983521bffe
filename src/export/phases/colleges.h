#pragma once
// Colleges from COLLEGE.DBF into college and their portal logins (box chk(7)).
#include <QString>

#include "export/app_export_context.h"

namespace zemra::exporting {

// Adds the office colleges that are new to college (existing rows stay as
// they are), gives every college with a code its "admin" portal login in
// s_sysdb (a college that has one keeps it, key included), and, when the run
// has a degree list, copies the students' college codes into their
// registrations of the listed degrees and the register-number range.
void exportColleges(AppExportContext& ctx);


}  // namespace zemra::exporting
