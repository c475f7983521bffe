#pragma once
// FRMREGRANGE, "Generate Reg. No.": the blocks of serials of one degree and
// admission type in a grid, loaded with "&Details" and saved with "&Save" by
// administrators. Unticking "Lock ?" and saving releases a block that a
// generation has used.
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::grid {
class SpreadGrid;
}
namespace zemra::shell {
class TextBoxes;
}

namespace zemra::registration {

class RegRangeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RegRangeWindow(QWidget* parent = nullptr);

  // "&Details" (index 0) and "&Save" (index 1).
  void details();
  void save();
  // Moves the grid's cursor on from `row` (1-based), or appends the one blank
  // row at the grid's end when `row` is its last data row or beyond.
  void SetNextAddRow(const int& row);
  // The number of the last grid row that holds any data, 0 for none.
  int lastDataRow() const;

 protected:
  bool event(QEvent* e) override;
  // The window stays open while its work runs: the work writes to it.
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool adminOnly() const;
  void lookUpPrefix(QWidget* next);
  void cellLeft(int rowEntered, int colEntered, int rowLeft, int colLeft);
  void setNextAddRow(int row, int activeCol);
  // Makes a row's cells what the grid's columns expect (display-only name and
  // last serial, an unticked "Lock ?" box).
  void prepareRow(int row);
  void clearGridRows();
  void setPhase(const QString& caption);

  QLineEdit* degree_;
  QLineEdit* admType_;
  QLineEdit* prefix_;
  QPushButton* details_;
  QPushButton* save_;
  QGroupBox* frame_;
  grid::SpreadGrid* spread_;
  shell::TextBoxes* boxes_;
  bool busy_ = false;
};

}  // namespace zemra::registration
