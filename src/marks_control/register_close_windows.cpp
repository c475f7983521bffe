#include "marks_control/register_windows.h"

namespace zemra::marks_control {

void registerCloseWindows() {}

}  // namespace zemra::marks_control
