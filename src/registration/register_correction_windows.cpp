#include "registration/application_correction_window.h"
#include "registration/qp_indent_window.h"
#include "registration/reference_subject_window.h"
#include "registration/register_windows.h"
#include "registration/student_subject_window.h"
#include "shell/window_registry.h"

namespace zemra::registration {

// The correction windows of "&Before Exam": the QP indent, the student-subject
// and application-correction grids, and the registrations from a reference
// subject (opened by its button-menu key only).
void registerCorrectionWindows() {
  auto& registry = shell::WindowRegistry::instance();
  registry.registerWindow("FRMQPINDENT", [] { return new QpIndentWindow; });
  registry.registerWindow("STUDSUB", [] { return new StudentSubjectWindow; });
  registry.registerWindow("STUDSUBAPP", [] { return new ApplicationCorrectionWindow; });
  registry.registerWindow("FRMMISC", [] { return new ReferenceSubjectWindow; });
}

}  // namespace zemra::registration
