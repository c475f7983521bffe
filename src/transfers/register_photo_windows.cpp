#include "transfers/register_windows.h"

namespace zemra::transfers {

void registerPhotoWindows() {}

}  // namespace zemra::transfers
