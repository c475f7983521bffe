// The trial re-allotment as procedures of the seat-allotment window.
#include "pg_admission/allot_iterative_window.h"
#include "pg_admission/allot_trial_reallot.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"

namespace zemra::pg_admission {

using dialogs::Dialogs;

void AllotIterativeWindow::confirmReallot() {
  // Only a Yes answer starts the trial.
  if (Dialogs::message("Reallot", {}, dialogs::Icon::None, dialogs::Buttons::YesNo) == dialogs::Answer::Yes)
    trialReallot();
}

void AllotIterativeWindow::trialReallot() {
  // Each run builds a fresh TrialReallotment on the main connection, so its work copies are made
  // again every time.
  runProcedure(TrialReallotment::kRounds, true, [](const AllotmentInput& in, const AllotmentRun::Caption& caption) {
    return TrialReallotment(shell::mainConnection(), in, caption).run();
  });
}

}  // namespace zemra::pg_admission
