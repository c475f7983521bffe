#include "download/register_windows.h"

namespace zemra::download {

void registerOfficeStudentWindows() {}

}  // namespace zemra::download
