#pragma once
// PGCANDLIST, "Candidate List . . .": the merit list of the post-graduate
// courses of a range. "&Generate" computes each course's merit and writes a
// sheet per course; with "&Open Round" / "&Open Round - 2" it lists the
// stored candidate list for the open round instead; with "&Update Rank" it
// stores the candidate list and numbers the ranks instead of writing sheets.
#include <QHash>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::pg_admission::merit {

class MeritListWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MeritListWindow(QWidget* parent = nullptr);

  // Click of cmdupdate.
  void generate();
  // The earlier one-pass routine: merit list sheets and ranks together
  // (no control runs it).
  void GenerateMeritListWithRanks();

  // The workbook file of the last run that wrote one.
  QString lastWorkbookPath() const { return workbookPath_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void run(bool earlier);
  QLineEdit* box(int i) const { return text_.value(i); }

  QHash<int, QLineEdit*> text_;
  QHash<int, QCheckBox*> chk_;
  QGroupBox* frame_ = nullptr;
  QPushButton* update_ = nullptr;
  QString workbookPath_;
  bool running_ = false;
  bool centred_ = false;
};

}  // namespace zemra::pg_admission::merit
