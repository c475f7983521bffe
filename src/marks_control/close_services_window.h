#pragma once
// FRMPURGE, "Close / Services . . .": the office's switchboard for the services
// the portal offers to colleges. "Start / Stop Services . . ." rewrites the
// service flags of `colldeg` for ranges of degrees, exam letters and colleges;
// "&Close Data" closes a finished examination's data into the backup database;
// "Force Freeze I.A." freezes every still-open I.A. entry list of a range.
#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemra::marks_control {

class CloseServicesWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CloseServicesWindow(QWidget* parent = nullptr);

  // Activation: the range boxes back to their defaults.
  void activate();
  // Click of cmdstop(0) / cmdstop(1).
  void startStop(int index);
  // Click of cmdfreeze.
  void forceFreeze();
  // Click of cmdpurge.
  void closeData();

  // Makes the shared connection one to the backup database.
  void Connect_MySql_Bkp();
  // The field list of table1, or "Error : " and the fields of table2 it lacks.
  QString table_str(const QString& ltmptable1, const QString& ltmptable2);

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* box(int index) const { return text_.value(index); }
  bool ticked(int index) const;
  // Refuses an exam range whose first letter comes after its last (it names
  // no exam letter): says so and puts the focus in the "from" box. False when
  // the range is in order or a box is empty.
  bool refuseReversedExamRange(int fromBox, int toBox);

  QHash<int, QLineEdit*> text_;
  QHash<int, QCheckBox*> chk_;
  QPushButton* start_;
  QPushButton* stop_;
  QPushButton* purge_;
  QPushButton* freeze_;
  QLabel* status_;
  // Position of each control in the tab order.
  QHash<QWidget*, int> tabIndex_;
  bool activationHooked_ = false;
  bool running_ = false;
};

}  // namespace zemra::marks_control
