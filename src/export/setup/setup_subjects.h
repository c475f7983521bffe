#pragma once
// Subjects of a marks set-up (IASUB / PRSUB): existing subjects take the
// file's names, maxima, flags and codes through the work table tmpsubject
// (their examination date and session stay), then new ones are loaded.
#include "export/setup/setup_table.h"

namespace zemra::exporting {

SetupTable subjectSetup();

}  // namespace zemra::exporting
