/*
 * Adds the export window to the window registry under FRMEXP, with a factory that makes a new
 * ExportWindow.
 */
#include "export/register_windows.h"

#include "export/export_window.h"
#include "shell/window_registry.h"

namespace zemra::exporting {

void registerWindows() {
  shell::WindowRegistry::instance().registerWindow("FRMEXP", [] { return new ExportWindow; });
}

}  // namespace zemra::exporting
