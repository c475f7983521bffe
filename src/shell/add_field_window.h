#pragma once
// "Add Field in all databases . . .": adds, fills or removes one column of one
// table in every institution database of the server, guarded by the tools'
// keyword. Modal; opened from the main menu's "Add field in all DBs".
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemra::shell {

class AddFieldWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AddFieldWindow(QWidget* parent = nullptr);

  // The "&Process" button.
  void process();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* table_;     // text(0)
  QLineEdit* field_;     // text(1)
  QLineEdit* keyword_;   // text(2)
  QLineEdit* type_;      // text(3)
  QLineEdit* value_;     // text(4)
  QCheckBox* remove_;    // chk(0)
  QPushButton* process_; // Command1
  QLabel* panel1_;
  bool running_ = false;
};

}  // namespace zemra::shell
