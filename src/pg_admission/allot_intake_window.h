#pragma once
// PGASEATALLOTWQX, "Seat Allotment . . ." of installation "048": the intake
// grid of one course at one college, whose seat rows every confirmed
// "&Allot" rebuilds, and the college-wise allotment over the ranges.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::pg_admission {

class AllotIntakeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AllotIntakeWindow(QWidget* parent = nullptr);
  void allot();
  // Splits the intake of text(5) into the sixteen category boxes.
  void Split_Intake();
  // Rebuilds the seat rows of the grid's course and college.
  void Build_Seat_Matrix();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QLineEdit* text_[25];
  QCheckBox* reset_;
  QPushButton* allot_;
  QGroupBox* frame_;
  bool busy_ = false;
};

}  // namespace zemra::pg_admission
