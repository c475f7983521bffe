#pragma once
// PGSEATALLOTLIST, "Candidate List . . .": the statement of students admitted,
// one sheet per college and course of the typed course and college ranges,
// from the paid, not cancelled seat allotments.
#include <QHash>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::pg_admission {

class SeatAllottedListWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SeatAllottedListWindow(QWidget* parent = nullptr);

  // Click of cmdupdate. A second click while a run goes on is ignored.
  void generate();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* box(int index) const { return text_.value(index); }
  QHash<int, QLineEdit*> text_;
  QGroupBox* frame_ = nullptr;
  QCheckBox* chk_ = nullptr;
  QPushButton* update_ = nullptr;
  bool running_ = false;
  bool placed_ = false;
};

}  // namespace zemra::pg_admission
