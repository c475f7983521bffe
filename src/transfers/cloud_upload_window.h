#pragma once
// The window FRMUPDPC ("Upload PC Files . . ."): the PDF copies of answer
// scripts in one folder sent to the cloud bucket and recorded on the paid
// photocopy applications.
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::shell {
class FileList;
}  // namespace zemra::shell

namespace zemra::transfers {

class CloudUploadWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CloudUploadWindow(QWidget* parent = nullptr);

  // Waits one second while the window keeps processing its events.
  void DELAY();

 private:
  void view();
  void upload();

  QGroupBox* frame_;
  QLineEdit* text_[3];
  QPushButton* cmdview_;
  QPushButton* cmdupdate_;
  shell::FileList* Fileimg_;
  bool running_ = false;
};

}  // namespace zemra::transfers
