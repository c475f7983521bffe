#pragma once
// STUDSUB, "Student Subjects . . .": the examination-registration subjects of
// one candidate in a grid; an administrator ticks subjects for removal,
// corrects pass month, presence and theory/practical indicator, or types
// further subjects, and saves.
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zemra::grid {
class SpreadGrid;
}

namespace zemra::registration {

class StudentSubjectWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StudentSubjectWindow(QWidget* parent = nullptr);

  // Moves on to, or appends, one empty row (called when a cell is left).
  void SetNextAddRow(int row);
  // What leaving the number box does.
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
  grid::SpreadGrid* spread_;
  QPushButton* save_;
  QString loadedDegree_;
  QString loadedCollege_;
  QString loadedRegNo_;  // the number the grid's rows were loaded for
  bool busy_ = false;
};

}  // namespace zemra::registration
