#pragma once
// The iterative seat allotment of one round, quota and university (the
// window's "&Allot"): the live form of the allotment engine. Eligible
// applicants, the optional reset of the round, two phases of passes over the
// courses of a range (the held-back courses join in the second), moves to
// better options with the undo of displaced allotments, and the copy-back of
// the round's allotments onto the applicant rows. A failing statement throws
// shell::SqlFailure, a run that cannot go on AllotmentError; what was written
// before stays.
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "pg_admission/allot_engine.h"

namespace zemra::pg_admission {

struct IterativeAllotmentInput {
  QString univ;         // "Type": university code of the run
  QString round;        // as typed; "M" is carried as "0"
  QString quota;        // "GEN", "SS" or another quota code
  QString firstCourse;  // course range, both ends included
  QString lastCourse;
  bool resetAll = false;
};

class IterativeAllotment {
 public:
  using Outcome = AllotmentRun::Outcome;
  // `caption` receives the progress texts; it may yield to the window loop.
  IterativeAllotment(QSqlDatabase db, IterativeAllotmentInput input,
                     std::function<void(const QString&)> caption);
  Outcome run();

  // Courses held back from the first phase.
  static const QStringList& heldBackCourses();

 private:
  AllotmentRun run_;
};

}  // namespace zemra::pg_admission
