/*
 * Takes a degree range, a college range and a starting number in a fixed-size window and runs a
 * numbering generation over them; the constructor is given the control column the window counts
 * with. On first show it reads that column from control and offers the next number. generate calls
 * runGeneration under a busy cursor, and setPhase processes pending events so each phase title
 * paints. Because clicks and close requests can then arrive mid-run, running_ makes generate
 * return and closeEvent refuse while it is set.
 */
#include "registration/range_numbering_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "shell/text_boxes.h"
#include "shell/window_registry.h"

namespace zemra::registration {

using dialogs::Dialogs;
using dialogs::Icon;

RangeNumberingWindow::RangeNumberingWindow(const QString& name, const QString& caption,
                                           const QString& counterColumn, QWidget* parent)
    : QWidget(parent), counterColumn_(counterColumn) {
  setObjectName(name);
  setWindowTitle(caption);

  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame(0)");
  // The fill values "ZZZZZ" and "ZZZZ" below have as many characters as the numbers given here for
  // the degree and college boxes.
  const int lengths[] = {5, 5, 4, 4, 8};
  for (int i = 0; i < 5; ++i) text_[i] = makeTextBox(frame_, i, lengths[i]);
  generate_ = new QPushButton("&Generate", frame_);
  generate_->setObjectName("cmdupdate");
  generate_->setAutoDefault(false);
  auto* status = new QLabel(this);
  status->setObjectName("lbstatus");

  grid_ = new QGridLayout(frame_);
  grid_->addWidget(new QLabel("Degree", frame_), 0, 0);
  grid_->addWidget(text_[0], 0, 1);
  grid_->addWidget(text_[1], 0, 2);
  grid_->addWidget(new QLabel("College Range", frame_), 1, 0);
  grid_->addWidget(text_[2], 1, 1);
  grid_->addWidget(text_[3], 1, 2);
  grid_->addWidget(new QLabel("Starting No.", frame_), 2, 0);
  grid_->addWidget(text_[4], 2, 1);
  grid_->addWidget(generate_, 3, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  layout->addWidget(status);
  setFixedSize(420, 175);

  // The helper handles the Enter and Up moves and the range filling between these boxes.
  auto* boxes = new shell::TextBoxes(this, shell::TextBoxes::Leave::SameWindow);
  for (QLineEdit* b : text_) boxes->add(b);
  boxes->enterMoves(text_[0], text_[1]);
  boxes->enterMoves(text_[1], text_[2]);
  boxes->enterMoves(text_[2], text_[3]);
  boxes->enterMoves(text_[3], generate_);
  boxes->upMoves(text_[1], text_[0]);
  boxes->upMoves(text_[2], text_[1]);
  boxes->fillRangeOnLeave(text_[0], text_[1], QStringLiteral("ZZZZZ"));
  boxes->fillRangeOnLeave(text_[2], text_[3], QStringLiteral("ZZZZ"));

  connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
}

void RangeNumberingWindow::closeEvent(QCloseEvent* e) {
  if (running_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

bool RangeNumberingWindow::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) useFixedChildBorder(this);
  return QWidget::event(e);
}

void RangeNumberingWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (loaded_) return;
  loaded_ = true;
  shell::centreInMain(this);
  load();
}

void RangeNumberingWindow::load() {
  // Read on the connection as the last operation left it. The column comes
  // from the two fixed counters.
  try {
    QSqlQuery q = shell::runSql(shell::mainConnection(), " select ifnull(" + counterColumn_ + ",0) as " +
                                                             counterColumn_ + " from control");
    if (!q.next()) {
      Dialogs::message("No Control Data!!", {}, Icon::Warning);
      return;
    }
    // Example: when leadingNumber gives 1500 for the stored value, the box offers 1501. The query
    // reads a null column as 0.
    const qlonglong last = static_cast<qlonglong>(leadingNumber(q.value(0).toString()));
    text_[4]->setText(QString::number(last + 1));
  } catch (const shell::SqlFailure& e) {
    reportError(e);
  }
}

RegGenRanges RangeNumberingWindow::ranges() const {
  return RegGenRanges{text_[0]->text(), text_[1]->text(), text_[2]->text(), text_[3]->text()};
}

void RangeNumberingWindow::setPhase(const QString& caption) {
  frame_->setTitle(caption);
  QCoreApplication::processEvents();
}

void RangeNumberingWindow::showOutcome(const QString& message, Icon icon, bool completed, bool startChanges,
                                       const QString& nextStart, int focus) {
  // An empty message means there is nothing to report, so no box, title or focus changes.
  if (message.isEmpty()) return;
  if (completed && startChanges) text_[4]->setText(nextStart);
  Dialogs::message(message, {}, icon);
  if (completed) frame_->setTitle(QString());
  // A focus index outside 0 to 4 falls back to box 0.
  text_[focus >= 0 && focus < 5 ? focus : 0]->setFocus();
}

void RangeNumberingWindow::generate() {
  if (running_) return;
  running_ = true;
  {
    const BusyCursor cursor;
    try {
      runGeneration();
    } catch (const shell::SqlFailure& e) {
      reportError(e);
    }
  }
  running_ = false;
}

}  // namespace zemra::registration
