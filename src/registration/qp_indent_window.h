#pragma once
// FRMQPINDENT, "QP Indent . . .": "&Generate" moves the verified and approved
// admissions of a degree range and a college range into the student master
// and registers the students of those ranges for the first examination.
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QLabel;

namespace zemra::registration {

class QpIndentWindow : public QWidget {
  Q_OBJECT
 public:
  explicit QpIndentWindow(QWidget* parent = nullptr);

  // What "&Generate" does.
  void generate();

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void checkControlRow();
  void fillPartner(int index);

  QGroupBox* frame_;
  QLineEdit* text_[5];
  QRadioButton* opt_[2];
  QPushButton* generate_;
  QLabel* status_;
  bool loaded_ = false;
  bool running_ = false;
};

}  // namespace zemra::registration
