/*
 * Registers the number windows and then the correction windows.
 */
#include "registration/register_windows.h"

namespace zemra::registration {

void registerWindows() {
  registerNumberWindows();
  registerCorrectionWindows();
}

}  // namespace zemra::registration
