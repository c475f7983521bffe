#pragma once
// Practical and viva-voce pairs of a practical set-up (PRVV): loaded straight
// into `practical_master`; an existing pair keeps its viva-voce paper.
#include "export/setup/setup_table.h"

namespace zemra::exporting {

SetupTable practicalPairSetup();

}  // namespace zemra::exporting
