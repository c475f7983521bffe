#pragma once
// FRMSTUDIDGEN, "Generate Student Id...": numbers the admissions of a degree
// range and a college range that have a registration number with student
// identifiers from "Starting No.", and proposes the next start.
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::registration {

class StudentIdWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StudentIdWindow(QWidget* parent = nullptr);

  // "&Generate". Ignored while a run is going on.
  void generate();

 protected:
  bool event(QEvent* e) override;
  // The window stays open while its work runs: the work writes to it.
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void load();
  void setPhase(const QString& caption);

  QLineEdit* text_[5];
  QPushButton* generate_;
  QGroupBox* frame_;
  bool loaded_ = false;
  bool running_ = false;
};

}  // namespace zemra::registration
