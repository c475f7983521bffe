#pragma once
// STUDSUBAPP, "Application Correction. . .": the subjects of a candidate's
// paid online examination applications; an administrator ticks subjects for
// removal, corrects pass month, presence and theory/practical indicator, or
// types further subjects of the selected application, and saves.
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zemra::grid {
class SpreadGrid;
}

namespace zemra::registration {

class ApplicationCorrectionWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ApplicationCorrectionWindow(QWidget* parent = nullptr);

  // Moves on to, or appends, one empty row (called when a cell is left).
  void SetNextAddRow(int row);
  // What leaving the number box does.
  void loadNumber();
  // What a click on an application line does.
  void loadSubjects();
  // What "&Save" does.
  void save();

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void leaveCell(int oldColumn, int oldRow, int newColumn, int newRow);

  QLineEdit* regNo_;
  QLabel* name_;
  QListWidget* applications_;
  grid::SpreadGrid* spread_;
  QPushButton* save_;
  QString degree_;
  QString college_;
  QString listRegNo_;  // the number the application list was loaded for
  // The application number of the line the operator clicked, whose subjects
  // the grid shows; empty until a line of the list is clicked. A line made
  // current by the focus entering the list is not chosen.
  QString chosenApp_;
  bool busy_ = false;
};

}  // namespace zemra::registration
