/*
 * Registers the office students window under IMPSTUDDATA, and the teacher import as imp_teach, an
 * operation with no window.
 */
#include "download/office_students_window.h"
#include "download/register_windows.h"
#include "download/teacher_import.h"
#include "shell/window_registry.h"

namespace zemra::download {

void registerOfficeStudentWindows() {
  shell::WindowRegistry& reg = shell::WindowRegistry::instance();
  reg.registerWindow("IMPSTUDDATA", [] { return new OfficeStudentsWindow; });
  reg.registerOperation("imp_teach", [] { importTeachers(); });
}

}  // namespace zemra::download
