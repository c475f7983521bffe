#include "pg_admission/register_windows.h"

namespace zemra::pg_admission {

void registerMarksWindows() {}

}  // namespace zemra::pg_admission
