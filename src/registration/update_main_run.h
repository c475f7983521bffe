#pragma once
// "Update to Main System": the numbered and identified admissions of a degree
// range and a college range become students with their examination
// registration (summary and subjects) for the year and type given, their
// colleges and exams are listed for the portal, and they are published to the
// student portal with their logins. Every statement adds only what is missing.
#include <QString>

#include "platform/dialogs/dialogs.h"
#include "registration/reg_gen_common.h"

namespace zemra::registration {

struct UpdateMainInputs {
  QString text[6];  // degree from, to, college from, to, year, examination type
  bool lateral = false;
};

struct UpdateMainOutcome {
  QString message;  // none when the program was ended by a failed connection
  dialogs::Icon icon = dialogs::Icon::Warning;
  int focusBox = 0;
  bool completed = false;
};

// Checks the boxes, reconnects and runs the statements on the shared
// connection. Throws shell::SqlFailure (statements already run stay done).
UpdateMainOutcome updateMainSystem(const UpdateMainInputs& in, const PhaseCaption& phase);

}  // namespace zemra::registration
