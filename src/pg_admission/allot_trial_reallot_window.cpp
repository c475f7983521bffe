// The trial re-allotment as procedures of the seat-allotment window.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>

#include "pg_admission/allot_common.h"
#include "pg_admission/allot_iterative_window.h"
#include "pg_admission/allot_trial_reallot.h"
#include "pg_admission/allot_window_support.h"
#include "pg_admission/bounded_yield.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

using dialogs::Dialogs;
using dialogs::Icon;

namespace {
constexpr int kFirst = 0, kLast = 1, kRound = 2;
const QStringList kTrialRounds{"M", "1", "2", "3"};
}  // namespace

void AllotIterativeWindow::confirmReallot() {
  if (Dialogs::message("Reallot", {}, Icon::None, dialogs::Buttons::YesNo) == dialogs::Answer::Yes)
    trialReallot();
}

void AllotIterativeWindow::trialReallot() {
  if (busy_) return;
  const QString round = text_[kRound]->text();
  if (!kTrialRounds.contains(round)) {
    Dialogs::message("Invalid Round!!", {}, Icon::Warning);
    text_[kRound]->setFocus();
    return;
  }
  busy_ = true;
  AllotBusyCursor cursor;
  const auto caption = [this](const QString& t) { frame_->setTitle(t); };
  // The trial lets the window loop in once per course.
  const auto yield = [] { QApplication::processEvents(); };
  caption("Connecting to DB...");
  if (!shell::openConnection()) {
    busy_ = false;
    return;
  }
  try {
    TrialReallotment run(shell::mainConnection(), {round, text_[kFirst]->text(), text_[kLast]->text()}, caption,
                         yield);
    if (run.run() == TrialReallotment::Outcome::NoCourses) {
      Dialogs::message("No records found!!", {}, Icon::Warning);
      cursor.restore();
      text_[kFirst]->setFocus();
      busy_ = false;
      return;
    }
  } catch (const shell::SqlFailure& e) {
    cursor.restore();
    reportAllotError(e);
    busy_ = false;
    return;
  }
  Dialogs::message("Seat Allotment Completed!!", {}, Icon::Information);
  cursor.restore();
  frame_->setTitle(QString());
  text_[kFirst]->setFocus();
  busy_ = false;
}

}  // namespace zemra::pg_admission
