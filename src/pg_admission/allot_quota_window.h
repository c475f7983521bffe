#pragma once
// PGASEATALLOTQVH, "Seat Allotment (QVH) . . ." of installation "042": the
// college-wise allotment of one course and round, quota "N" seats before "P".
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::pg_admission {

class AllotQuotaWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AllotQuotaWindow(QWidget* parent = nullptr);
  void allot();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QLineEdit* text_[5];
  QCheckBox* reset_;
  QPushButton* allot_;
  QGroupBox* frame_;
  bool busy_ = false;
};

}  // namespace zemra::pg_admission
