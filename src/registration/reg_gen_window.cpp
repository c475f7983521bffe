/*
 * Builds the generation window on RangeNumberingWindow by adding a "Lateral Entry" box, tabbed
 * between the fifth box and "&Generate". The box decides which generation "&Generate" runs. Both
 * runs report through showOutcome, and the lateral run also passes the next starting number and
 * the box to focus.
 */
#include "registration/reg_gen_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "registration/reg_gen_run.h"

namespace zemra::registration {

RegGenWindow::RegGenWindow(QWidget* parent)
    : RangeNumberingWindow("FRMREGGEN", "Generate Reg. No.", "fregnolat", parent) {
  chk_ = new QCheckBox("Lateral Entry", frame_);
  chk_->setObjectName("chk");
  grid_->addWidget(chk_, 2, 2);
  setTabOrder(text_[4], chk_);
  setTabOrder(chk_, generate_);
}

void RegGenWindow::runGeneration() {
  // A ticked box runs the lateral generation, which catches its own SQL failures.
  if (chk_->isChecked()) {
    Gen_RegNo_Lateral();
    return;
  }
  // A SqlFailure from the regular run is not caught here and leaves runGeneration. The yield
  // callback processes pending events while the run goes on.
  const RegGenOutcome out = generateRegularNumbers(
      ranges(), [this](const QString& c) { setPhase(c); }, [] { QCoreApplication::processEvents(); });
  showOutcome(out.message, out.icon, out.completed, false, QString());
}

void RegGenWindow::Gen_RegNo_Lateral() {
  try {
    const RegGenOutcome out =
        generateLateralNumbers(ranges(), text_[4]->text(), [this](const QString& c) { setPhase(c); });
    // The fourth argument marks the lateral run, whose next starting number and focus box come
    // from the outcome.
    showOutcome(out.message, out.icon, out.completed, true, out.nextStart, out.focus);
  } catch (const shell::SqlFailure& e) {
    reportError(e);
  }
}

}  // namespace zemra::registration
