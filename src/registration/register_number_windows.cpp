#include "registration/reg_gen_window.h"
#include "registration/reg_range_window.h"
#include "registration/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::registration {

void registerNumberWindows() {
  auto& registry = shell::WindowRegistry::instance();
  registry.registerWindow("FRMREGRANGE", [] { return new RegRangeWindow; });
  registry.registerWindow("FRMREGGEN", [] { return new RegGenWindow; });
}

}  // namespace zemra::registration
