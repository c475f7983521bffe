/*
 * Adds two windows and two main-window operations to the shared registry by name. Each window
 * factory creates a new instance on every call, and the operations run the clash check and the
 * I.A. marks list directly.
 */
#include "marks_control/clash_check.h"
#include "marks_control/freeze_window.h"
#include "marks_control/ia_list_report.h"
#include "marks_control/pending_window.h"
#include "marks_control/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::marks_control {

void registerFreezeWindows() {
  shell::WindowRegistry& reg = shell::WindowRegistry::instance();
  reg.registerWindow(QStringLiteral("FRMFREEZE"), [] { return new FreezeWindow; });
  reg.registerWindow(QStringLiteral("FRMPENDLIST"), [] { return new PendingListWindow; });
  reg.registerOperation(QStringLiteral("ClashCheck"), [] { runClashCheck(); });
  reg.registerOperation(QStringLiteral("IaMarksList"), [] { runIaMarksList(); });
}

}  // namespace zemra::marks_control
