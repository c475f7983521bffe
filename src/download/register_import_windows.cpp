#include "download/register_windows.h"

namespace zemra::download {

void registerImportWindows() {}

}  // namespace zemra::download
