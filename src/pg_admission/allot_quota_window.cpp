/*
 * Builds the QVH allotment window, with round, one course and a college range, and runs the
 * college-wise allotment with the Quota042 scheme for that single course. The second course box is
 * read-only and is copied from the first when the course box is left, so both ends of the course
 * range are the same course. allot() asks for confirmation, checks the round, asks again when
 * Reset All is ticked, then runs, while busy_ blocks re-entry and closing.
 */
#include "pg_admission/allot_quota_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "pg_admission/allot_collegewise.h"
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
// Indices into text_; kCourseCopy is the read-only mirror of kCourse.
constexpr int kCollFrom = 0, kCollTo = 1, kCourse = 2, kRound = 3, kCourseCopy = 4;
}

AllotQuotaWindow::AllotQuotaWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("PGASEATALLOTQVH");
  setWindowTitle("Seat Allotment (QVH) . . .");

  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame(0)");
  const int widths[] = {4, 4, 5, 3, 5};
  auto* boxes = new shell::TextBoxes(this);
  boxes->swallowUp();
  for (int i = 0; i < 5; ++i) {
    text_[i] = new QLineEdit(frame_);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    boxes->add(text_[i], shell::TextBoxes::Keys::NoSpaceUpperCase, widths[i]);
  }
  // The second course box only ever mirrors the first: one course per run.
  text_[kCourseCopy]->setReadOnly(true);
  reset_ = new QCheckBox("&Reset All", frame_);
  reset_->setObjectName("chk(0)");
  // Allot belongs to the window, placed centred below the frame rather than inside it.
  allot_ = new QPushButton("&Allot", this);
  allot_->setObjectName("cmdupdate");
  allot_->setAutoDefault(false);

  auto* grid = new QGridLayout(frame_);
  grid->addWidget(new QLabel("Round", frame_), 0, 0);
  grid->addWidget(text_[kRound], 0, 1);
  grid->addWidget(new QLabel("Degree", frame_), 1, 0);
  grid->addWidget(text_[kCourse], 1, 1);
  grid->addWidget(text_[kCourseCopy], 1, 2);
  grid->addWidget(new QLabel("College", frame_), 2, 0);
  grid->addWidget(text_[kCollFrom], 2, 1);
  grid->addWidget(text_[kCollTo], 2, 2);
  grid->addWidget(reset_, 3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  layout->addWidget(allot_, 0, Qt::AlignHCenter);
  setFixedSize(sizeHint().expandedTo(QSize(360, 220)));

  boxes->fillRangeOnLeave(text_[kCollFrom], text_[kCollTo], QStringLiteral("ZZZZZ"));
  // The mirror updates only when focus leaves the course box, so allot() reads the course as it
  // stood then.
  boxes->onLeave(text_[kCourse], [this] { text_[kCourseCopy]->setText(text_[kCourse]->text()); });
  connect(allot_, &QPushButton::clicked, this, [this] { allot(); });
  shell::centreInMain(this);
}

bool AllotQuotaWindow::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) useFixedChildBorder(this);
  if (e->type() == QEvent::Show) shell::centreInMain(this);
  return QWidget::event(e);
}

void AllotQuotaWindow::closeEvent(QCloseEvent* e) {
  if (busy_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

void AllotQuotaWindow::allot() {
  if (busy_) return;
  if (!Dialogs::askYesNo("Are you sure!!")) return;
  const QString round = text_[kRound]->text();
  // The round is checked before busy_ or the cursor is set, so a rejected round needs no clean-up.
  if (!roundAccepted(round, kRoundsThreeToTen)) {
    Dialogs::message("Invalid Round!!", {}, Icon::Warning);
    text_[kRound]->setFocus();
    return;
  }
  busy_ = true;
  std::optional<AllotBusyCursor> running(std::in_place);
  ProgressCaption progress(frame_);
  const auto caption = [&progress](const QString& t) { progress(t); };
  caption("Connecting to DB...");
  // This second question comes with the cursor already running; any answer but Yes releases it and
  // clears busy_ without touching the data.
  if (reset_->isChecked() &&
      Dialogs::message("Are you sure about deleting all records for the given input!!", {}, Icon::Critical,
                       dialogs::Buttons::YesNo, true) != dialogs::Answer::Yes) {
    running.reset();
    busy_ = false;
    return;
  }
  try {
    CollegeAllotmentInput in;
    in.scheme = CollegeAllotmentInput::Scheme::Quota042;
    in.round = round;
    // Both course ends come from the course box and its mirror, so the range covers exactly one
    // course when the two agree.
    in.firstCourse = text_[kCourse]->text();
    in.lastCourse = text_[kCourseCopy]->text();
    in.firstCollege = text_[kCollFrom]->text();
    in.lastCollege = text_[kCollTo]->text();
    in.resetAll = reset_->isChecked();
    CollegeAllotment run(shell::mainConnection(), in, caption);
    if (run.run() == CollegeAllotment::Outcome::NoPairs) {
      progress.flush();
      Dialogs::message("No Records Found!!", {}, Icon::Warning);
      running.reset();
      text_[kRound]->setFocus();
      busy_ = false;
      return;
    }
    Dialogs::message("Seat Allotment Completed!!", {}, Icon::Information);
    running.reset();
    frame_->setTitle(QString());
    text_[kCourse]->setFocus();
  } catch (const shell::SqlFailure& e) {
    progress.flush();
    running.reset();
    reportAllotError(e);
  }
  busy_ = false;
}

}  // namespace zemra::pg_admission
