#include "pg_admission/optionwise_list_window.h"
#include "pg_admission/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

void registerListWindows() {
  auto& registry = shell::WindowRegistry::instance();
  registry.registerWindow(QStringLiteral("PGCANDLISTCOLL"), [] { return new OptionwiseListWindow; });
}

}  // namespace zemra::pg_admission
