/*
 * Builds the iterative allotment window, with type, round, quota and course range boxes, and runs
 * one form of the allotment engine per procedure. Each allotSeats method passes its
 * AllotmentVariant to runAllotment, which gives runProcedure a work function that builds an
 * AllotmentRun for that variant. runProcedure checks the round, opens the connection, assembles
 * the input, runs the work and reports the outcome, keeping busy_ set meanwhile.
 */
#include "pg_admission/allot_iterative_window.h"
#include "pg_admission/allot_variants_more.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pg_admission/allot_common.h"
#include "pg_admission/allot_window_support.h"
#include "pg_admission/progress_caption.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

using dialogs::Dialogs;
using dialogs::Icon;

namespace {
// Indices into text_; the layout places the boxes by these names, not in index order.
constexpr int kFirst = 0, kLast = 1, kRound = 2, kType = 3, kQuota = 4;
}

AllotIterativeWindow::AllotIterativeWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("PGASEATALLOT");
  setWindowTitle("Seat Allotment . . .");
  QFont f("Calibri");
  f.setPointSizeF(11.25);
  setFont(f);

  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame(0)");
  // Widths by index: the course boxes are 5 characters wide, round is 2, and type and quota are 3.
  const int widths[] = {5, 5, 2, 3, 3};
  auto* boxes = new shell::TextBoxes(this);
  boxes->swallowUp();
  for (int i = 0; i < 5; ++i) {
    text_[i] = new QLineEdit(frame_);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    boxes->add(text_[i], shell::TextBoxes::Keys::NoSpaceUpperCase, widths[i]);
  }
  reset_ = new QCheckBox("&Reset All", frame_);
  reset_->setObjectName("chk(0)");
  allot_ = new QPushButton("&Allot", frame_);
  allot_->setObjectName("cmdupdate");
  allot_->setAutoDefault(false);
  QFont bold = allot_->font();
  bold.setBold(true);
  allot_->setFont(bold);

  auto* grid = new QGridLayout(frame_);
  grid->addWidget(new QLabel("Type", frame_), 0, 0);
  grid->addWidget(text_[kType], 0, 1);
  grid->addWidget(new QLabel("Round", frame_), 1, 0);
  grid->addWidget(text_[kRound], 1, 1);
  grid->addWidget(new QLabel("Quota", frame_), 0, 2);
  grid->addWidget(text_[kQuota], 1, 2);
  grid->addWidget(new QLabel("Course Range", frame_), 2, 0);
  grid->addWidget(text_[kFirst], 2, 1);
  grid->addWidget(new QLabel("-", frame_), 2, 2);
  grid->addWidget(text_[kLast], 2, 3);
  grid->addWidget(reset_, 3, 1);
  grid->addWidget(allot_, 3, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  setFixedSize(sizeHint().expandedTo(QSize(420, 200)));

  // Enter walks down through type, round, quota, first and last course to Allot, and the up key
  // walks back. Tab follows the same path, with the reset check before Allot.
  boxes->enterMoves(text_[kType], text_[kRound]);
  boxes->enterMoves(text_[kRound], text_[kQuota]);
  boxes->enterMoves(text_[kQuota], text_[kFirst]);
  boxes->enterMoves(text_[kFirst], text_[kLast]);
  boxes->enterMoves(text_[kLast], allot_);
  boxes->upMoves(text_[kLast], text_[kFirst]);
  boxes->upMoves(text_[kFirst], text_[kQuota]);
  boxes->upMoves(text_[kQuota], text_[kRound]);
  boxes->upMoves(text_[kRound], text_[kType]);
  boxes->fillRangeOnLeave(text_[kFirst], text_[kLast], QStringLiteral("ZZZZZ"));
  setTabOrder(text_[kType], text_[kRound]);
  setTabOrder(text_[kRound], text_[kQuota]);
  setTabOrder(text_[kQuota], text_[kFirst]);
  setTabOrder(text_[kFirst], text_[kLast]);
  setTabOrder(text_[kLast], reset_);
  setTabOrder(reset_, allot_);

  connect(allot_, &QPushButton::clicked, this, [this] { allotSeats(); });
  shell::centreInMain(this);
}

bool AllotIterativeWindow::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) useFixedChildBorder(this);
  if (e->type() == QEvent::Show) shell::centreInMain(this);
  return QWidget::event(e);
}

void AllotIterativeWindow::closeEvent(QCloseEvent* e) {
  // The run writes to the window while it yields.
  if (busy_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

// These procedures differ only in the variant they pass; allotSeats is the one the Allot button
// runs.
void AllotIterativeWindow::allotSeats() { runAllotment(liveVariant()); }
void AllotIterativeWindow::allotSeatsSsDi() { runAllotment(optionRoundVariant()); }
void AllotIterativeWindow::allotSeatsSsDiR6() { runAllotment(roundsToSixVariant()); }
void AllotIterativeWindow::allotSeatsSsRound() { runAllotment(ssRoundVariant()); }
void AllotIterativeWindow::allotSeatsCrExclR4() { runAllotment(crExclRound4Variant()); }
void AllotIterativeWindow::allotSeatsCrRound() { runAllotment(crRoundVariant()); }
void AllotIterativeWindow::allotSeatsDiRound() { runAllotment(diRoundVariant()); }
void AllotIterativeWindow::allotSeatsNoQuota() { runAllotment(noQuotaVariant()); }
void AllotIterativeWindow::allotSeatsFixedUniv() { runAllotment(fixedUnivVariant()); }
void AllotIterativeWindow::allotSeatsUnpaidOnly() { runAllotment(unpaidOnlyVariant()); }

void AllotIterativeWindow::runAllotment(const AllotmentVariant& variant) {
  // The lambda takes the input by value, so the fixed university replaces the university only in
  // this run's copy.
  runProcedure(variant.rounds, variant.wholeEntryRound, [&](AllotmentInput in, const AllotmentRun::Caption& caption) {
    if (variant.fixedUniv) in.univ = *variant.fixedUniv;
    AllotmentRun run(shell::mainConnection(), variant, in, caption);
    // The progress line shows a few option rows a second; the others need no text.
    QElapsedTimer clock;
    clock.start();
    // Worked: a row asking 30 ms after the last caption gets false; one asking at 55 ms gets true
    // and restarts the clock.
    run.setRowCaptionDue([&clock] {
      if (clock.elapsed() < 50) return false;
      clock.restart();
      return true;
    });
    return run.run();
  });
}

void AllotIterativeWindow::runProcedure(const char* rounds, bool wholeEntryRound, const Work& work) {
  if (busy_) return;
  // Input check.
  const QString round = text_[kRound]->text();
  // A rejected round returns before busy_ is set or any connection is opened.
  const bool accepted = wholeEntryRound ? roundIsWholeEntry(round, rounds) : roundAccepted(round, rounds);
  if (!accepted) {
    Dialogs::message("Invalid Round!!", {}, Icon::Warning);
    text_[kRound]->setFocus();
    return;
  }
  // Set before the connection opens, so the new round stays stored even when opening fails.
  storedRound_ = round == QLatin1String("M") ? QStringLiteral("0") : round;
  // Connection.
  busy_ = true;
  AllotBusyCursor cursor;
  ProgressCaption progress(frame_);
  const AllotmentRun::Caption caption = [&progress](const QString& t) { progress(t); };
  caption("Connecting to DB...");
  if (!shell::openConnection()) {
    busy_ = false;
    return;
  }
  // Positional: the type box supplies the university, followed by the stored round, quota, first
  // and last course, and the reset flag.
  const AllotmentInput in{text_[kType]->text(), storedRound_, text_[kQuota]->text(), text_[kFirst]->text(),
                          text_[kLast]->text(), reset_->isChecked()};
  // Finish and errors.
  const auto fail = [&](const QString& description, const QString& number) {
    progress.flush();
    cursor.restore();
    reportAllotError(description, number);
    busy_ = false;
  };
  // Both failure types go through fail, which flushes the progress line and restores the cursor
  // before reporting, so the error dialog shows with the normal cursor.
  try {
    // NoCourses ends with a warning and focus on the first course instead of the completion
    // message.
    if (work(in, caption) == AllotmentRun::Outcome::NoCourses) {
      progress.flush();
      Dialogs::message("No records found!!", {}, Icon::Warning);
      cursor.restore();
      text_[kFirst]->setFocus();
      busy_ = false;
      return;
    }
  } catch (const shell::SqlFailure& e) {
    fail(e.description(), e.number());
    return;
  } catch (const AllotmentError& e) {
    fail(e.description(), e.number());
    return;
  }
  Dialogs::message("Seat Allotment Completed!!", {}, Icon::Information);
  cursor.restore();
  // After success the frame title is cleared and focus returns to the first course, ready for the
  // next range.
  frame_->setTitle(QString());
  text_[kFirst]->setFocus();
  busy_ = false;
}

}  // namespace zemra::pg_admission
