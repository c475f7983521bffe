#pragma once
// "Run Query...": runs one typed statement in every institution database of
// the server, guarded by the tools' keyword. Modal; opened from the main
// menu's "&Run Query".
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zemra::shell {

class RunQueryWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RunQueryWindow(QWidget* parent = nullptr);

  // The "&Process" button.
  void process();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* statement_;
  QLineEdit* keyword_;
  QPushButton* process_;
  QLabel* panel1_;
  bool running_ = false;
};

}  // namespace zemra::shell
