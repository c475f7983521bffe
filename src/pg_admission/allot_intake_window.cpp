/*
 * Builds the intake allotment window: round, degree range, college range and a reset check on the
 * left, and on the right an intake box whose value is split into NHK and HK counts per category
 * plus three special counts. Leaving the intake box refills the category boxes through
 * splitIntake. A confirmed Allot rebuilds the seat matrix from those boxes, checks the round, then
 * runs the college-wise allotment over the ranges with the Intake048 scheme, while busy_ blocks
 * re-entry and closing.
 */
#include "pg_admission/allot_intake_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <cmath>
#include <optional>

#include "pg_admission/allot_collegewise.h"
#include "pg_admission/allot_common.h"
#include "pg_admission/allot_window_support.h"
#include "pg_admission/progress_caption.h"
#include "pg_admission/seat_matrix_intake.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

using dialogs::Dialogs;
using dialogs::Icon;

namespace {
// Indices into text_ for the left-frame boxes and the intake box; boxes from 6 up hold the
// category pairs and specials and are addressed by number.
constexpr int kCollFrom = 0, kCollTo = 1, kCourseFrom = 2, kRound = 3, kCourseTo = 4, kIntake = 5;
}

AllotIntakeWindow::AllotIntakeWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("PGASEATALLOTWQX");
  setWindowTitle("Seat Allotment . . .");

  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame(0)");
  auto* grid = new QGroupBox(this);
  grid->setObjectName("Frame(1)");
  auto* boxes = new shell::TextBoxes(this);
  boxes->swallowUp();
  // Boxes 0 to 4 go into the left frame and 5 to 24 into the intake grid. Round and intake are 3
  // characters wide, the course boxes and boxes 6 and 7 are 5 wide, and the rest are 4 wide; box 6
  // is 5 wide but box 8 is 4 wide.
  for (int i = 0; i < 25; ++i) {
    text_[i] = new QLineEdit(i < 5 ? frame_ : grid);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    int width = 4;
    if (i == kRound || i == kIntake) width = 3;
    if (i == kCourseFrom || i == kCourseTo || i == 6 || i == 7) width = 5;
    boxes->add(text_[i], shell::TextBoxes::Keys::NoSpaceUpperCase, width);
  }
  // The split is defined for whole intakes from 0 up; a minus sign is refused.
  text_[kIntake]->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), text_[kIntake]));
  reset_ = new QCheckBox("&Reset All", frame_);
  reset_->setObjectName("chk(0)");
  allot_ = new QPushButton("&Allot", grid);
  allot_->setObjectName("cmdupdate");
  allot_->setAutoDefault(false);

  auto* left = new QGridLayout(frame_);
  left->addWidget(new QLabel("Round", frame_), 0, 0);
  left->addWidget(text_[kRound], 0, 1);
  left->addWidget(new QLabel("Degree", frame_), 1, 0);
  left->addWidget(text_[kCourseFrom], 1, 1);
  left->addWidget(text_[kCourseTo], 1, 2);
  left->addWidget(new QLabel("College", frame_), 2, 0);
  left->addWidget(text_[kCollFrom], 2, 1);
  left->addWidget(text_[kCollTo], 2, 2);
  left->addWidget(reset_, 3, 1);

  auto* right = new QGridLayout(grid);
  right->addWidget(new QLabel("Intake", grid), 0, 0);
  right->addWidget(text_[kIntake], 0, 1);
  right->addWidget(new QLabel("NHK", grid), 1, 1);
  right->addWidget(new QLabel("HK", grid), 1, 2);
  int row = 2;
  // Category i uses box 6+2i for NHK and 7+2i for HK, so category 0 takes boxes 6 and 7 and
  // category 1 takes 8 and 9; the specials below start at box 22.
  for (size_t i = 0; i < splitCategories().size(); ++i, ++row) {
    right->addWidget(new QLabel(splitCategories()[i].code, grid), row, 0);
    right->addWidget(text_[6 + 2 * i], row, 1);
    right->addWidget(text_[7 + 2 * i], row, 2);
  }
  const char* specials[] = {"PH", "NSS", "Ex. Serv"};
  for (int i = 0; i < 3; ++i, ++row) {
    right->addWidget(new QLabel(specials[i], grid), row, 0);
    right->addWidget(text_[22 + i], row, 1);
  }
  right->addWidget(allot_, row, 1, 1, 2);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(frame_);
  layout->addWidget(grid);
  setFixedSize(sizeHint());

  boxes->fillRangeOnLeave(text_[kCollFrom], text_[kCollTo], QStringLiteral("ZZZZZ"));
  boxes->onLeave(text_[kIntake], [this] { Split_Intake(); });
  connect(allot_, &QPushButton::clicked, this, [this] { allot(); });
  shell::centreInMain(this);
}

bool AllotIntakeWindow::event(QEvent* e) {
  // Reapplies the fixed border after reparenting and recentres on the main window every time the
  // window is shown.
  if (e->type() == QEvent::ParentChange) useFixedChildBorder(this);
  if (e->type() == QEvent::Show) shell::centreInMain(this);
  return QWidget::event(e);
}

void AllotIntakeWindow::closeEvent(QCloseEvent* e) {
  // A close during a run is refused, so the boxes the run reads and the frame that shows its
  // progress stay alive until allot() clears busy_.
  if (busy_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

void AllotIntakeWindow::Split_Intake() {
  // The intake is read as its leading number and rounded to the nearest whole value before
  // splitting; the validator lets at most three digits into the box.
  const IntakeSplit s = splitIntake(static_cast<int>(std::nearbyint(leadingNumber(text_[kIntake]->text()))));
  for (size_t i = 0; i < s.nhkCounts.size(); ++i) {
    text_[6 + 2 * i]->setText(QString::number(s.nhkCounts[i]));
    text_[7 + 2 * i]->setText(QString::number(s.hkCounts[i]));
  }
}

void AllotIntakeWindow::Build_Seat_Matrix() {
  // Nineteen rows: each category gives NHK at 2i and HK at 2i+1, then PH, NSS and EX, all as HK,
  // at 16 to 18. Only the first college and first course are passed, and the intake goes
  // unrounded.
  std::array<IntakeSeatRow, 19> rows;
  for (size_t i = 0; i < splitCategories().size(); ++i) {
    const QString code = splitCategories()[i].code;
    rows[2 * i] = {"NHK", code, leadingNumber(text_[6 + 2 * i]->text())};
    rows[2 * i + 1] = {"HK", code, leadingNumber(text_[7 + 2 * i]->text())};
  }
  rows[16] = {"HK", "PH", leadingNumber(text_[22]->text())};
  rows[17] = {"HK", "NSS", leadingNumber(text_[23]->text())};
  rows[18] = {"HK", "EX", leadingNumber(text_[24]->text())};
  buildSeatMatrix(shell::mainConnection(), text_[kCollFrom]->text(), text_[kCourseFrom]->text(),
                  leadingNumber(text_[kIntake]->text()), rows);
}

void AllotIntakeWindow::allot() {
  if (busy_) return;
  if (!Dialogs::askYesNo("Are you sure!!")) return;
  busy_ = true;
  std::optional<AllotBusyCursor> running;
  ProgressCaption progress(frame_);
  const auto caption = [&progress](const QString& t) { progress(t); };
  try {
    // The seat matrix is rebuilt before the round is checked, so a rejected round still leaves the
    // rebuilt rows written.
    Build_Seat_Matrix();
    const QString round = text_[kRound]->text();
    if (!roundAccepted(round, kRoundsOneToTen)) {
      Dialogs::message("Invalid Round!!", {}, Icon::Warning);
      text_[kRound]->setFocus();
      busy_ = false;
      return;
    }
    // The busy cursor starts only once the round is accepted, and it is reset before each closing
    // dialog.
    running.emplace();
    caption("Connecting to DB...");
    CollegeAllotmentInput in;
    in.scheme = CollegeAllotmentInput::Scheme::Intake048;
    in.round = round;
    in.firstCourse = text_[kCourseFrom]->text();
    in.lastCourse = text_[kCourseTo]->text();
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
    text_[kCollFrom]->setFocus();
  } catch (const shell::SqlFailure& e) {
    progress.flush();
    running.reset();
    reportAllotError(e);
  }
  busy_ = false;
}

}  // namespace zemra::pg_admission
