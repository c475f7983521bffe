/*
 * Binds the four number windows to their keys in the shared WindowRegistry; each factory builds a
 * new parentless window on every call.
 */
#include "registration/reg_gen_window.h"
#include "registration/reg_range_window.h"
#include "registration/register_windows.h"
#include "registration/student_id_window.h"
#include "registration/update_main_window.h"
#include "shell/window_registry.h"

namespace zemra::registration {

void registerNumberWindows() {
  auto& registry = shell::WindowRegistry::instance();
  // Each key equals the object name its window sets for itself.
  registry.registerWindow("FRMREGRANGE", [] { return new RegRangeWindow; });
  registry.registerWindow("FRMREGGEN", [] { return new RegGenWindow; });
  registry.registerWindow("FRMSTUDIDGEN", [] { return new StudentIdWindow; });
  registry.registerWindow("FRMUPDMAINSYS", [] { return new UpdateMainWindow; });
}

}  // namespace zemra::registration
