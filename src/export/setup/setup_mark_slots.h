#pragma once
// Mark slots of a marks set-up: IAMARKS fills `marks` (IA), PRMARKS fills
// `marks_pr` (practicals; its second pass makes the viva-voce slots from
// fvvsub). A slot is born with the mark -1; while its mark is not entered a
// re-export moves it to the candidate's current college, once entered it is
// left alone. Institution "002" marks repeaters, whose IA slots are removed.
#include "export/setup/setup_table.h"

namespace zemra::exporting {

// The table pieces for IAMARKS or PRMARKS, in the layout of the institution.
SetupTable iaMarkSlotSetup(const QString& instCode);
SetupTable practicalMarkSlotSetup(const QString& instCode);

// Run after every load of the marks set-up export: removes every IA slot
// still marked as a repeater's.
void removeRepeaterSlots(const QSqlDatabase& web);

}  // namespace zemra::exporting
