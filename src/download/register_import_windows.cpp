/*
 * Registers ImportWindow under FRMIMP, through a lambda that builds a new window on each call.
 */
#include "download/import_window.h"
#include "download/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::download {

void registerImportWindows() {
  shell::WindowRegistry::instance().registerWindow("FRMIMP", [] { return new ImportWindow; });
}

}  // namespace zemra::download
