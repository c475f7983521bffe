#include "pg_admission/register_windows.h"

namespace zemra::pg_admission {

void registerAllotmentWindows() {}

}  // namespace zemra::pg_admission
