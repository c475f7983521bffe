/*
 * Runs student-identifier generation for the range window: the ranges and the fifth box's text as
 * starting number go to generateStudentIds, which reports its phases through setPhase, and
 * showOutcome displays the result.
 */
#include "registration/student_id_window.h"

#include <QLineEdit>

#include "registration/student_id_run.h"

namespace zemra::registration {

StudentIdWindow::StudentIdWindow(QWidget* parent)
    : RangeNumberingWindow("FRMSTUDIDGEN", "Generate Student Id...", "fstudid", parent) {}

void StudentIdWindow::runGeneration() {
  const StudentIdOutcome out =
      generateStudentIds(ranges(), text_[4]->text(), [this](const QString& c) { setPhase(c); });
  showOutcome(out.message, out.icon, out.completed, true, out.nextStart, out.focus);
}

}  // namespace zemra::registration
