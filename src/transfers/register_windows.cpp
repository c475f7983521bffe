/*
 * Runs both registration functions in turn, registerScholarshipWindows first.
 */
#include "transfers/register_windows.h"

namespace zemra::transfers {

void registerWindows() {
  registerScholarshipWindows();
  registerPhotoWindows();
}

}  // namespace zemra::transfers
