#pragma once
// Colleges of a marks set-up (IACOLL / PRCOLL): new colleges are added to
// `college` (an existing college keeps its row), and before the load every
// college already on the web that has no "admin" portal login gets one.
#include "export/setup/setup_table.h"

namespace zemra::exporting {

SetupTable collegeSetup();

}  // namespace zemra::exporting
