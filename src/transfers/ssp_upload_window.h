#pragma once
// SSPUPLOAD, "SSP Marks Upload . . .": the operator names the folder of the
// office system's tables, a degree, the current exam letter, a register-number
// range, the academic year and UG/PG, and "&Generate" sends the previous
// year's marks to the scholarship portal's table (runSspMarksUpload).
#include <QWidget>

#include "transfers/ssp_marks_upload.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace zemra::transfers {

class SspUploadWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SspUploadWindow(QWidget* parent = nullptr);

  // "&Generate". Ignored while a run is going on.
  void generate();
  // The credit-based form of the upload (runSspCreditUpload); no control of
  // the window starts it.
  void Gen_SSP_Data_Credit();

  SspInputs inputs() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void build();
  void run(SspOutcome (*upload)(const SspInputs&, const SspStatus&));
  int indexOf(QObject* box) const;
  void moveFocus(int index, int step);
  void leaveBox(int index);

  QGroupBox* frame_;
  QLineEdit* text_[7] = {};
  QCheckBox* annual_;
  QPushButton* generate_;
  QStatusBar* bar_;
  QLabel* panel1_;
  bool running_ = false;
  bool flagsSet_ = false;
};

}  // namespace zemra::transfers
