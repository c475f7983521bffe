#include "verification/register_windows.h"

namespace zemra::verification {

void registerVerifyOneWindows() {}

}  // namespace zemra::verification
