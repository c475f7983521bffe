#pragma once
// "Database Path": writes the database type, the institution code (or server)
// and the scrambled SQL Server password into Velmarch.INI, then ends the
// program so that it starts again with the new settings.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemra::shell {

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SettingsDialog(QWidget* parent = nullptr);

  void activate();  // what happens each time the window becomes active
  void onTypeChosen();
  void onOk();
  void onCancel();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void finish(int code);

  QComboBox* type_;
  QLabel* serverLabel_;
  QLineEdit* server_;
  QLabel* passwordLabel_;
  QLineEdit* password_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool finished_ = false;
  bool activated_ = false;
};

}  // namespace zemra::shell
