#pragma once
// FRMMISC, "Create Canddet based on reference subject": adds a subject to the
// registrations of every candidate present in a reference subject, guarded by
// the signed-in user's key and a confirmation.
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zemra::registration {

class ReferenceSubjectWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ReferenceSubjectWindow(QWidget* parent = nullptr);

  // What "&Update" does.
  void update();

 protected:
  bool event(QEvent* e) override;

 private:
  QLineEdit* text_[6];
  QPushButton* update_;
  bool running_ = false;
};

}  // namespace zemra::registration
