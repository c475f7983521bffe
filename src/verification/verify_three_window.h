#pragma once
// FRMVERIFY3, the window "Verify - 3": the answer-book despatch upload. Its
// frame's caption "Upload AB Despatch Details" doubles as the progress line.
// The college and QP-code ranges are offered but the upload takes every row.
#include <QWidget>
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::verification {

class VerifyThreeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit VerifyThreeWindow(QWidget* parent = nullptr);

  QLineEdit* box(int index) const { return text_.at(size_t(index)); }

  void cmdUpload_Click();
  // Copies every student into the student portal's table; nothing invokes it.
  void Push_Stud_Portal();
  // The window becomes active: a fresh shared connection.
  void activate();

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void focusMoved(QWidget* from, QWidget* to);

  std::array<QLineEdit*, 4> text_{};
  QGroupBox* frame_ = nullptr;
  QPushButton* upload_ = nullptr;
  bool activationHooked_ = false;
  bool running_ = false;
};

}  // namespace zemra::verification
