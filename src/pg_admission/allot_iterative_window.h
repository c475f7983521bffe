#pragma once
// PGASEATALLOT, "Seat Allotment . . .": the iterative seat allotment of one
// round, quota and university over a range of courses (installation "026").
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

#include "pg_admission/allot_engine.h"

namespace zemra::pg_admission {

class AllotIterativeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AllotIterativeWindow(QWidget* parent = nullptr);
  // "&Allot".
  void allotSeats();
  // Procedures of the window that no control runs: the option-round
  // allotment and its forms.
  void allotSeatsSsDi();     // Allot_Seats_SS_DI
  void allotSeatsSsDiR6();   // Allot_Seats_SS_DI_R6
  void allotSeatsSsRound();  // Allot_Seats_SS_Round
  // Runs a form of the allotment from the window's inputs: Input check,
  // Connection, the engine's steps, Finish and errors.
  void runAllotment(const AllotmentVariant& variant);
  // A procedure of the window: Input check against the rounds given (whole
  // entries of the list), Connection, the work, Finish and errors.
  using Work = std::function<AllotmentRun::Outcome(const AllotmentInput&, const AllotmentRun::Caption&)>;
  void runProcedure(const char* rounds, bool wholeEntryRound, const Work& work);
  // The stored round the window's allotments share ("M" stored as "0").
  const QString& storedRound() const { return storedRound_; }
  // Procedures no control runs: the trial re-allotment after its question.
  void confirmReallot();
  void trialReallot();
  // The further option-round forms.
  void allotSeatsCrExclR4();    // Allot_Seats_CR_Excl_R4
  void allotSeatsCrRound();     // Allot_Seats_CR_Round
  void allotSeatsDiRound();     // Allot_Seats_DI_Round
  void allotSeatsNoQuota();     // Allot_Seats_No_Quota
  void allotSeatsFixedUniv();   // Allot_Seats_Fixed_Univ
  void allotSeatsUnpaidOnly();  // Allot_Seats_Unpaid_Only

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QLineEdit* box(int i) const { return text_[i]; }

  QLineEdit* text_[5];
  QCheckBox* reset_;
  QPushButton* allot_;
  QGroupBox* frame_;
  bool busy_ = false;
  QString storedRound_;
};

}  // namespace zemra::pg_admission
