#include "export/register_windows.h"

#include "shell/window_registry.h"

namespace zemra::exporting {

void registerWindows() {}

}  // namespace zemra::exporting
