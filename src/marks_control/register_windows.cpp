/*
 * Registers every window and operation of this folder, the close group first.
 */
#include "marks_control/register_windows.h"

namespace zemra::marks_control {

void registerWindows() {
  registerCloseWindows();
  registerFreezeWindows();
}

}  // namespace zemra::marks_control
