#pragma once
// FRMREGGEN, "Generate Reg. No.": gives the waiting admissions of a degree
// range and a college range their register numbers from the blocks of
// serials, or, with "Lateral Entry" ticked, numbers the lateral-entry
// admissions from the institution's lateral counter ("Starting No.").
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::registration {

class RegGenWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RegGenWindow(QWidget* parent = nullptr);

  // "&Generate". Ignored while a generation runs.
  void generate();
  // The lateral-entry generation that "&Generate" runs when the box is ticked.
  void Gen_RegNo_Lateral();

 protected:
  bool event(QEvent* e) override;
  // The window stays open while its work runs: the work writes to it.
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void load();
  void setPhase(const QString& caption);

  QLineEdit* text_[5];
  QCheckBox* chk_;
  QPushButton* generate_;
  QGroupBox* frame_;
  bool loaded_ = false;
  bool running_ = false;
};

}  // namespace zemra::registration
