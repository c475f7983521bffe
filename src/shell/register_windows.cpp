#include "shell/register_windows.h"

#include "shell/window_registry.h"

namespace zemra::shell {

void registerWindows() {}

}  // namespace zemra::shell
