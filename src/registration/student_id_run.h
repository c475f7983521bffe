#pragma once
// Student identifiers: the admissions of a degree range and a college range
// that have a registration number and no identifier are numbered one after
// another from a starting number, degree by degree, college by college, in
// registration-number order; the last identifier may be kept in control.
#include <QString>

#include "platform/dialogs/dialogs.h"
#include "registration/reg_gen_common.h"
#include "registration/reg_gen_run.h"

namespace zemra::registration {

struct StudentIdOutcome {
  QString message;  // none when the program was ended by a failed connection
  dialogs::Icon icon = dialogs::Icon::Warning;
  bool completed = false;
  QString nextStart;  // after a completed run
  int focus = 0;      // the box that takes the focus afterwards
};

// Reconnects first; asks whether control is to be updated. Throws
// shell::SqlFailure (identifiers already written stay written).
StudentIdOutcome generateStudentIds(const RegGenRanges& ranges, const QString& startingNo,
                                    const PhaseCaption& phase);

}  // namespace zemra::registration
