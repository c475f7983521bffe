#pragma once
// FRMREGGEN, "Generate Reg. No.": gives the waiting admissions of a degree
// range and a college range their register numbers from the blocks of
// serials, or, with "Lateral Entry" ticked, numbers the lateral-entry
// admissions from the institution's lateral counter ("Starting No.").
#include "registration/range_numbering_window.h"

class QCheckBox;

namespace zemra::registration {

class RegGenWindow : public RangeNumberingWindow {
  Q_OBJECT
 public:
  explicit RegGenWindow(QWidget* parent = nullptr);

  // The lateral-entry generation that "&Generate" runs when the box is ticked.
  void Gen_RegNo_Lateral();

 protected:
  void runGeneration() override;

 private:
  QCheckBox* chk_;
};

}  // namespace zemra::registration
