#pragma once
// FRMSTUDIDGEN, "Generate Student Id...": numbers the admissions of a degree
// range and a college range that have a registration number with student
// identifiers from "Starting No.", and proposes the next start.
#include "registration/range_numbering_window.h"

namespace zemra::registration {

class StudentIdWindow : public RangeNumberingWindow {
  Q_OBJECT
 public:
  explicit StudentIdWindow(QWidget* parent = nullptr);

 protected:
  void runGeneration() override;
};

}  // namespace zemra::registration
