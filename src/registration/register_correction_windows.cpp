#include "registration/register_windows.h"

namespace zemra::registration {

void registerCorrectionWindows() {}

}  // namespace zemra::registration
