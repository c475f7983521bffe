#include "verification/register_windows.h"

namespace zemra::verification {

void registerVerifyTwoWindows() {}

}  // namespace zemra::verification
