#include "pg_admission/allot_iterative_window.h"
#include "pg_admission/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

void registerAllotmentWindows() {
  auto& registry = shell::WindowRegistry::instance();
  registry.registerWindow("PGASEATALLOT", [] { return new AllotIterativeWindow; });
}

}  // namespace zemra::pg_admission
