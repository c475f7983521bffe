#include "shell/window_registry.h"
#include "transfers/cluster_update.h"
#include "transfers/register_windows.h"

namespace zemra::transfers {

void registerScholarshipWindows() {
  shell::WindowRegistry& reg = shell::WindowRegistry::instance();
  reg.registerOperation(QStringLiteral("ClusterUpdate"), [] { ClusterUpdate(); });
}

}  // namespace zemra::transfers
