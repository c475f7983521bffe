/*
 * Wraps the allotment engine's run in its live variant, mapping the window's input field by field
 * into AllotmentInput; heldBackCourses copies the live variant's list into a function-local static
 * on first call.
 */
#include "pg_admission/allot_iterative.h"

namespace zemra::pg_admission {

IterativeAllotment::IterativeAllotment(QSqlDatabase db, IterativeAllotmentInput in,
                                       std::function<void(const QString&)> caption)
    : run_(std::move(db), liveVariant(),
           AllotmentInput{in.univ, in.round, in.quota, in.firstCourse, in.lastCourse, in.resetAll},
           std::move(caption)) {}

const QStringList& IterativeAllotment::heldBackCourses() {
  static const QStringList courses = liveVariant().heldBack;
  return courses;
}

IterativeAllotment::Outcome IterativeAllotment::run() { return run_.run(); }

}  // namespace zemra::pg_admission
