#include "registration/register_windows.h"

namespace zemra::registration {

void registerNumberWindows() {}

}  // namespace zemra::registration
