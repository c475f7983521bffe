#pragma once
// IMPSTUDDATA, "Import Student Data (First Sem / Year) . . .": the operator
// names the folder of the office system's tables, a degree, an exam letter,
// a college range and a register-number range, and "&Import" adds the new
// students of the web database to the office system's tables
// (OfficeStudentImport). Panel 1 of the status bar shows the progress.
#include <QWidget>

#include "download/office_students_import.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace zemra::download {

class OfficeStudentsWindow : public QWidget, public OfficeStudentProgress {
  Q_OBJECT
 public:
  explicit OfficeStudentsWindow(QWidget* parent = nullptr);
  ~OfficeStudentsWindow() override;

  // Activation: the college and register-number ranges back to their widest.
  void activate();
  // "&Import". Ignored while an import is running.
  void import();
  bool running() const { return running_; }

  OfficeStudentInputs inputs() const;

  // OfficeStudentProgress: hourglass and status panel.
  void setBusy(bool busy) override;
  void setStatus(const QString& text) override;
  void yieldToWindow() override;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void build();
  int indexOf(QObject* box) const;
  void leaveBox(int index);
  void moveFocus(int index, int step);

  QGroupBox* frame_;
  QLineEdit* text_[8] = {};
  QPushButton* import_;
  QLabel* status_;
  QLabel* panel1_;
  QStatusBar* bar_;
  bool running_ = false;
  int busyDepth_ = 0;
  bool activationHooked_ = false;
};

}  // namespace zemra::download
