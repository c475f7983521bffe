/*
 * Builds the rank generation window and runs the generation from it. The three upper-case boxes
 * hold the first course, the last course and the first rank. The event filter moves focus between
 * them with Enter and Up, selects a box's text on entry and fills the last course when the first
 * box is left. Generate hands the three texts to RankGeneration, with callbacks that put its
 * progress on the frame title and pump events, then shows the outcome's message unless the program
 * ended.
 */
#include "pg_admission/rank_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "pg_admission/rank_generation.h"
#include "platform/dialogs/dialogs.h"
#include "shell/text_boxes.h"

namespace zemra::pg_admission {

RankWindow::RankWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PGAGENMERIT"));
  setWindowTitle(QStringLiteral("Rank Generation . . ."));
  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("Frame(0)"));
  // Each box takes at most five characters and sends its focus and key events to eventFilter.
  for (int i = 0; i < 3; ++i) {
    text_[i] = new QLineEdit(frame_);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    text_[i]->setMaxLength(5);
    shell::upperCaseAsTyped(text_[i]);
    text_[i]->installEventFilter(this);
  }
  update_ = new QPushButton(QStringLiteral("&Generate"), frame_);
  update_->setObjectName(QStringLiteral("cmdupdate"));
  update_->setAutoDefault(false);

  auto* grid = new QGridLayout(frame_);
  grid->addWidget(new QLabel(QStringLiteral("Course Range"), frame_), 0, 0);
  grid->addWidget(text_[0], 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("-"), frame_), 0, 2);
  grid->addWidget(text_[1], 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Rank Starts From"), frame_), 1, 0);
  grid->addWidget(text_[2], 1, 1);
  grid->addWidget(update_, 2, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));

  text_[2]->setText(QStringLiteral("1"));
  connect(update_, &QPushButton::clicked, this, &RankWindow::generate);
}

bool RankWindow::eventFilter(QObject* watched, QEvent* e) {
  int index = -1;
  for (int i = 0; i < 3; ++i)
    if (watched == text_[i]) index = i;
  if (index < 0) return QWidget::eventFilter(watched, e);
  QLineEdit* box = text_[index];
  switch (e->type()) {
    case QEvent::FocusIn:
      // Selecting on the next event-loop pass makes the selection after the box has handled the
      // focus change itself.
      QTimer::singleShot(0, box, &QLineEdit::selectAll);
      break;
    // Leaving the first box with MSC copies MSC into the second box, replacing whatever it held.
    case QEvent::FocusOut:
      // Leaving the first box: "0" means every course, anything else one course.
      if (index == 0) text_[1]->setText(box->text() == QLatin1String("0") ? QStringLiteral("ZZZZZ") : box->text());
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(e);
      // Spaces are swallowed, so no box can contain one.
      if (key->text() == QLatin1String(" ")) return true;
      // Enter moves to the next box, and from the rank box moves to Generate without clicking it.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (index < 2) text_[index + 1]->setFocus();
        else update_->setFocus();
        return true;
      }
      // Up goes back one box; in the first box it falls through to the default handling.
      if (key->key() == Qt::Key_Up && index > 0) {
        text_[index - 1]->setFocus();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, e);
}

void RankWindow::generate() {
  // processEvents during the run can deliver another click, and this flag turns it away.
  if (running_) return;
  running_ = true;
  update_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RankGeneration ranks({[this](const QString& text) { frame_->setTitle(text); },
                        [] { QApplication::processEvents(); }});
  const RankOutcome outcome = ranks.run(text_[0]->text(), text_[1]->text(), text_[2]->text());
  QApplication::restoreOverrideCursor();
  update_->setEnabled(true);
  running_ = false;
  // When the run reports the program ended, nothing more is touched: no message, no title reset,
  // no focus change.
  if (outcome.programEnded) return;
  dialogs::Dialogs::message(outcome.message, {}, outcome.icon);
  frame_->setTitle(QString());
  text_[0]->setFocus();
}

}  // namespace zemra::pg_admission
