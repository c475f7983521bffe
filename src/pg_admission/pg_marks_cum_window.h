#pragma once
// PGAUPDCUMMARKS: the qualifying-marks upload from the office system's
// dBASE files (institution 026).
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zemra::shell {
class DriveList;
class FolderList;
class FileList;
}  // namespace zemra::shell

namespace zemra::pg_admission {

class CumMarksWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CumMarksWindow(QWidget* parent = nullptr);

  // The upload (Export_Data); a second start while one runs is ignored.
  void exportData();
  // The earlier form of the upload (Export_Data_Old); no control starts it.
  void exportDataOld();

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void activate();
  void runUpload(bool earlier);
  void chooseType();
  void changeDrive(const QString& drive);

  QComboBox* type_;
  shell::DriveList* drive_;
  shell::FolderList* dir_;
  shell::FileList* file_;
  QGroupBox* framrv_;
  QLineEdit* from_;
  QLineEdit* to_;
  QPushButton* update_;
  QProgressBar* pb_;
  bool activationHooked_ = false;
  bool running_ = false;
};

}  // namespace zemra::pg_admission
