#include "transfers/register_windows.h"

namespace zemra::transfers {

void registerScholarshipWindows() {}

}  // namespace zemra::transfers
