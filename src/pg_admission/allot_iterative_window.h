#pragma once
// PGASEATALLOT, "Seat Allotment . . .": the iterative seat allotment of one
// round, quota and university over a range of courses (installation "026").
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::pg_admission {

class AllotIterativeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AllotIterativeWindow(QWidget* parent = nullptr);
  // "&Allot".
  void allotSeats();
  // Procedures no control runs: the trial re-allotment after its question.
  void confirmReallot();
  void trialReallot();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QLineEdit* box(int i) const { return text_[i]; }

  QLineEdit* text_[5];
  QCheckBox* reset_;
  QPushButton* allot_;
  QGroupBox* frame_;
  bool busy_ = false;
};

}  // namespace zemra::pg_admission
