#pragma once
// Students of a marks set-up (IASTUD / PRSTUD): a student already on the web
// under the same degree takes the file's name and college through the work
// table tmpstudent, then new students are loaded.
#include "export/setup/setup_table.h"

namespace zemra::exporting {

SetupTable studentSetup();

}  // namespace zemra::exporting
