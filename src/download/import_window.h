#pragma once
// FRMIMP, "Import Utility . . .": brings back what colleges and students
// entered on the web portals as dated import files for the office system, and
// imports the post office's payment files. The operator fills the ranges,
// ticks the sections and presses "&Import"; the run (runImport) walks the
// ticked sections in a fixed order. The window keeps the state that lets one
// import file collect several courses across runs.
#include <QWidget>

#include "download/import_run.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zemra::download {

class ImportWindow : public QWidget, public ImportSink {
  Q_OBJECT
 public:
  explicit ImportWindow(QWidget* parent = nullptr);
  ~ImportWindow() override;

  // The whole run; ignored while a run is in progress.
  void Import_Data();
  // Activation: the four "from" boxes to "0" and "&All" selected.
  void activate();
  bool running() const { return running_; }
  ImportInputs inputs() const;
  const ImportState& state() const { return state_; }

  // ImportSink
  void setCaption(const QString& caption) override;
  QString caption() const override;
  void setProgressVisible(bool visible) override;
  void setProgress(int percent) override;
  void setBusy(bool busy) override;
  void yieldToWindow() override;
  void clearStatus() override;
  void focusFirstBox() override;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void build();
  void leaveBox(int index, QWidget* next, Qt::FocusReason reason);
  void openCsvFolder();

  QLineEdit* text_[10] = {};
  QCheckBox* chk_[13] = {};
  QRadioButton* opt_[4] = {};
  QPushButton* folder_ = nullptr;
  QPushButton* import_ = nullptr;
  QProgressBar* pb_ = nullptr;
  QLabel* status_ = nullptr;
  QList<QWidget*> tabOrder_;
  ImportState state_;
  bool running_ = false;
  int busyDepth_ = 0;
  bool activationHooked_ = false;
};

}  // namespace zemra::download
