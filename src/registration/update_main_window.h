#pragma once
// FRMUPDMAINSYS, "Update to Main System . . .": moves the admissions of a
// degree range and a college range into the examination tables and the
// student portal for the year and examination type given ("Lateral Entry"
// for the lateral admissions of exam letter C).
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::registration {

class UpdateMainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit UpdateMainWindow(QWidget* parent = nullptr);

  // "&Update". Ignored while a run is going on.
  void update();

 protected:
  bool event(QEvent* e) override;
  // The window stays open while its work runs: the work writes to it.
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void load();
  void setPhase(const QString& caption);

  QLineEdit* text_[6];
  QCheckBox* chk_;
  QPushButton* update_;
  QGroupBox* frame_;
  bool loaded_ = false;
  bool running_ = false;
};

}  // namespace zemra::registration
