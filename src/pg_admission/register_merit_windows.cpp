#include "pg_admission/register_windows.h"

namespace zemra::pg_admission {

void registerMeritWindows() {}

}  // namespace zemra::pg_admission
