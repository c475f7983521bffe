#include "pg_admission/register_windows.h"

namespace zemra::pg_admission {

void registerListWindows() {}

}  // namespace zemra::pg_admission
