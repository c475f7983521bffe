#pragma once
// The registration-number generation: every waiting admission of a degree
// range and a college range receives the block prefix of its degree and
// college followed by the block's next serials, after the checks that every
// pair has a block and that no block is still locked. Also the lateral-entry
// generation, which numbers lateral admissions from the institution's one
// lateral counter.
#include <QString>
#include <functional>

#include "platform/dialogs/dialogs.h"
#include "registration/reg_gen_common.h"

namespace zemra::registration {

// The ranges as the window's boxes hold them (untrimmed).
struct RegGenRanges {
  QString degreeFrom;
  QString degreeTo;
  QString collegeFrom;
  QString collegeTo;
};

// How a generation ended: the message to show (none when the program was
// ended by a failed connection) and, for the lateral one, the next start.
struct RegGenOutcome {
  QString message;
  dialogs::Icon icon = dialogs::Icon::Warning;
  bool completed = false;
  QString nextStart;  // lateral generation only, after a completed run
  int focus = 0;      // the box that takes the focus afterwards
};

// The total length of a regular register number at the signed-in institution.
int regNoLength();

// Regular generation. Reconnects first; statements run on the shared
// connection. Throws shell::SqlFailure (earlier pairs stay numbered).
RegGenOutcome generateRegularNumbers(const RegGenRanges& ranges, const PhaseCaption& phase,
                                     const std::function<void()>& yield);

// Lateral-entry generation from `startingNo`. Throws shell::SqlFailure.
RegGenOutcome generateLateralNumbers(const RegGenRanges& ranges, const QString& startingNo,
                                     const PhaseCaption& phase);

}  // namespace zemra::registration
