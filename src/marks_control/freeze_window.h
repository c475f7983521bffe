#pragma once
// FRMFREEZE, "Freeze / Unfreeze Marks . . .": shows which marks lists of a
// college are frozen on the portal and lets the office freeze and unfreeze
// them. Three modes, each with its own boxes and grid: I.A. subjects (collia),
// practical batches (practical_entry_freeze, marks and print apart) and
// theory valuation packets (tabhead). Leaving the last box of a mode forward
// loads its grid; "&Save" writes the whole list back and logs every changed
// tick. A Save needs a loaded list and the keys it was loaded for.
#include <QHash>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zemra::grid {
class SpreadGrid;
}

namespace zemra::marks_control {

class FreezeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FreezeWindow(QWidget* parent = nullptr);

  // Click of opt(index): 0 I.A., 1 Practical, 2 Theory.
  void switchMode(int index);
  // The grid loads of the three modes.
  void loadIaGrid();
  void loadPracticalGrid();
  void loadTheoryGrid();
  // Click of cmdupdate.
  void save();

  // Empties a grid down to one row, bold, with its state column hidden.
  static void resetFreezeGrid(grid::SpreadGrid* grid);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* box(int index) const { return text_.value(index); }
  void leaveBox(int index, QWidget* now);
  bool emptyBox(int index, const char* warning);
  // Each returns false when the program ended while reconnecting.
  bool saveIa();
  bool savePractical();
  bool saveTheory();
  void showFailure(const QString& text);
  // The boxes of a mode (0 I.A., 1 Practical, 2 Theory), as typed.
  QStringList modeKeys(int mode) const;

  QHash<int, QLineEdit*> text_;
  QRadioButton* opt_[3] = {};
  QGroupBox* frame_[3] = {};
  grid::SpreadGrid* spread_ = nullptr;   // I.A.
  grid::SpreadGrid* spread1_ = nullptr;  // Theory
  grid::SpreadGrid* spread2_ = nullptr;  // Practical
  QPushButton* save_ = nullptr;
  QHash<QWidget*, int> tabIndex_;
  // Per mode, the keys its grid was loaded for; empty while no list is loaded.
  QStringList loadedKeys_[3];
  bool hooked_ = false;
  bool running_ = false;
};

}  // namespace zemra::marks_control
