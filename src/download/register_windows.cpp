/*
 * Registers this folder's windows and operations by calling both registration functions in turn.
 */
#include "download/register_windows.h"

namespace zemra::download {

void registerWindows() {
  registerImportWindows();
  registerOfficeStudentWindows();
}

}  // namespace zemra::download
