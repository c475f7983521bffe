#pragma once
// FRMEXP, "Export Utility . . .": the one place from which the office system's
// data is sent to the web database. The operator picks an export type, a drive
// and a folder of office files, fills the ranges and ticks the data sets, and
// presses "&Update"; the window dispatches to the export of that type. The
// window holds the controls and handlers; the exports' work lives in plain
// classes (AppExportRun and its phases) that get the window's inputs as a
// struct.
#include <QWidget>

#include "export/app_export_context.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zemra::shell {
class DriveList;
class FolderList;
class FileList;
}  // namespace zemra::shell

namespace zemra::exporting {

class ExportWindow : public QWidget, public shell::ProgressSink {
  Q_OBJECT
 public:
  explicit ExportWindow(QWidget* parent = nullptr);
  ~ExportWindow() override;

  // Activation: drive of the program's folder, type "Application Form" with
  // its defaults, the odd/even box shown for institution "003" only.
  void activate();
  // Applies the type chosen in CMB(0) (frames, pattern, ticks, ranges).
  void applyType(const QString& type);
  // "&Update": dispatch by type. Ignored while an export is running.
  void update();
  bool running() const { return running_; }

  // The exports the window carries. They read the window themselves. Virtual
  // so that a window built on this one (and tests) can stand in for them.
  virtual void Export_Data_App();
  virtual void Export_Data_Photosupd();
  virtual void Export_Data_Photos();
  // Marks set-up and results exports: "I.A. Marks", "Practical Marks" and
  // "Theory Marks" per subfolder or for the folder alone, "Results / RV", and
  // the row-by-row set-up export that no command runs.
  virtual void Export_Data_Quick();
  virtual void Export_Data_Quick_Single_Folder();
  virtual void Export_Data_RV();
  virtual void Export_Data();

  // The application export's inputs as the controls hold them now.
  AppExportInputs appInputs() const;

  // shell::ProgressSink: caption, progress bar, cursor and window loop.
  void setCaption(const QString& caption) override;
  QString caption() const override;
  void setProgressVisible(bool visible) override;
  void setProgress(int percent) override;
  void setBusy(bool busy) override;
  void yieldToWindow() override;

 protected:
  bool event(QEvent* e) override;
  // The window stays open while an export runs: the export works on it.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void build();
  void changeDrive(const QString& drive);
  void leaveBox(int index);
  QLineEdit* box(int index) const { return text_[index]; }
  bool ticked(int index) const;

  QComboBox* type_;
  shell::DriveList* drive_;
  shell::FolderList* dir_;
  shell::FileList* file_;
  QGroupBox* framapp_;
  QGroupBox* framia_;
  QGroupBox* frampr_;
  QGroupBox* framrv_;
  QLabel* lbodd_;
  QLineEdit* text_[11] = {};
  QCheckBox* chk_[27] = {};
  QPushButton* update_;
  QProgressBar* pb_;
  bool running_ = false;
  int busyDepth_ = 0;
  bool activationHooked_ = false;
};

}  // namespace zemra::exporting
