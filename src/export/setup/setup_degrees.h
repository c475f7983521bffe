#pragma once
// Degrees of a marks set-up (IADEG / PRDEG): merged into `degree` through the
// work table tmpdegree (existing degree and exam-letter rows take the file's
// values), then loaded so that new ones are added.
#include "export/setup/setup_table.h"

namespace zemra::exporting {

SetupTable degreeSetup();

}  // namespace zemra::exporting
