/*
 * Runs the four registration groups in turn: allotment, list, merit, marks.
 */
#include "pg_admission/register_windows.h"

namespace zemra::pg_admission {

void registerWindows() {
  registerAllotmentWindows();
  registerListWindows();
  registerMeritWindows();
  registerMarksWindows();
}

}  // namespace zemra::pg_admission
