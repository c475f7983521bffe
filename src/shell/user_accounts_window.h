#pragma once
// FRMPASS: an administrator creates office users; every signed-in user changes
// their own password. A user who is not an administrator sees only the
// password boxes.
#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zemra::shell {

class UserAccountsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit UserAccountsWindow(QWidget* parent = nullptr);

  // What "&Save" does.
  void save();

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void chooseCreate();
  void chooseChange();
  void createUser();
  void changePassword();
  void emptyBoxes();

  QRadioButton* optCreate_;
  QRadioButton* optChange_;
  QFrame* userFrame_;
  QFrame* passwordFrame_;
  QLineEdit* userName_;
  QComboBox* userType_;
  QLineEdit* oldPassword_;
  QLineEdit* newPassword_;
  QLineEdit* confirmPassword_;
  QPushButton* save_;
};

}  // namespace zemra::shell
