/*
 * Registers both groups of verification windows, the Verify-1 group first.
 */
#include "verification/register_windows.h"

namespace zemra::verification {

void registerWindows() {
  registerVerifyOneWindows();
  registerVerifyTwoWindows();
}

}  // namespace zemra::verification
