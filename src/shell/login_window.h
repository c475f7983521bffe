#pragma once
// "Sign Up . . .": checks an office user's name and password against masuser
// and opens the main window.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zemra::shell {

class LoginWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LoginWindow(QWidget* parent = nullptr);

  // Fills the window from the institution profile and table control. False,
  // with the error's description and number, when the statement fails.
  bool load(QString* error);
  // True when an account matches the two boxes; sets the user's key and type.
  bool validatePasswd();
  void login();
  void cancel();

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QLabel* univName_;
  QLabel* univAdd_;
  QLabel* version_;
  QLineEdit* user_;
  QLineEdit* password_;
  QPushButton* login_;
  QPushButton* cancel_;
  bool finished_ = false;  // signed in or cancelled
};

// Institution address from the first row's two address lines.
QString institutionAddress(const QString& line1, const QString& line2);

}  // namespace zemra::shell
