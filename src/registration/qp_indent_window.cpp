/*
 * Collects a degree range and a college range in a fixed-size window and runs runQpIndent on them.
 * Boxes 0 and 1 hold the degree bounds, 2 and 3 the college bounds, and 4 the degree group. The
 * event filter selects a box's text on entry, fills a range's upper bound when its lower box is
 * left, blocks blanks, and moves focus on Enter and Up. running_ blocks a second run while one is
 * in progress.
 */
#include "registration/qp_indent_window.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "registration/qp_indent_run.h"
#include "shell/connection.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "shell/window_registry.h"

namespace zemra::registration {

using dialogs::Dialogs;
using dialogs::Icon;

QpIndentWindow::QpIndentWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMQPINDENT");
  setWindowTitle("QP Indent . . .");

  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame(0)");
  auto* grid = new QGridLayout(frame_);
  // Each box is stored at its index in text_ and filtered by this window, so eventFilter can find
  // it by index.
  auto box = [this](int index, int maxLength) {
    auto* b = new QLineEdit(frame_);
    b->setObjectName(QString("text(%1)").arg(index));
    b->setMaxLength(maxLength);
    text_[index] = b;
    b->installEventFilter(this);
    shell::upperCaseAsTyped(b);
    return b;
  };
  grid->addWidget(new QLabel("Degree Group", frame_), 0, 0);
  grid->addWidget(box(4, 5), 0, 1);
  grid->addWidget(new QLabel("Degree", frame_), 1, 0);
  grid->addWidget(box(0, 5), 1, 1);
  grid->addWidget(box(1, 5), 1, 2);
  grid->addWidget(new QLabel("College Range", frame_), 2, 0);
  grid->addWidget(box(2, 4), 2, 1);
  grid->addWidget(box(3, 4), 2, 2);
  opt_[0] = new QRadioButton("Centrewise", frame_);
  opt_[0]->setObjectName("opt(0)");
  opt_[1] = new QRadioButton("Total", frame_);
  opt_[1]->setObjectName("opt(1)");
  grid->addWidget(opt_[0], 3, 1);
  grid->addWidget(opt_[1], 3, 2);
  generate_ = new QPushButton("&Generate", frame_);
  generate_->setObjectName("cmdupdate");
  generate_->setAutoDefault(false);
  grid->addWidget(generate_, 4, 2);

  status_ = new QLabel(this);
  status_->setObjectName("lbstatus");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  layout->addWidget(status_);
  setFixedSize(420, 240);

  connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
}

bool QpIndentWindow::event(QEvent* e) {
  // Fixed border without minimise or maximise box.
  if (e->type() == QEvent::ParentChange)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  return QWidget::event(e);
}

void QpIndentWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Centring and the control check happen on the first show only.
  if (loaded_) return;
  loaded_ = true;
  shell::centreInMain(this);
  checkControlRow();
}

void QpIndentWindow::checkControlRow() {
  // Only a missing control row is reported; what it holds is not needed here.
  QSqlDatabase db = shell::mainConnection();
  try {
    QSqlQuery q = shell::runSql(db, " select fstudid from control");
    if (!q.next()) Dialogs::message("No Control Data!!", {}, Icon::Warning);
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(shell::describeWithNumber(e.error()), {}, Icon::Warning);
  }
}

void QpIndentWindow::fillPartner(int index) {
  // Leaving a "from" box fills its "to" box: "0" means the whole range.
  if (index != 0 && index != 2) return;
  const QString value = text_[index]->text();
  // Example: "0" in box 0 gives "ZZZZZ" in box 1, filling its five characters, while "AB" gives
  // "AB", a range of one degree. Box 2 fills box 3 the same way, with four characters.
  text_[index + 1]->setText(value == "0" ? QString(index == 0 ? "ZZZZZ" : "ZZZZ") : value);
}

bool QpIndentWindow::eventFilter(QObject* obj, QEvent* e) {
  int index = -1;
  // Maps the watched object to its box index; other objects go to the base filter.
  for (int i = 0; i < 5; ++i)
    if (obj == text_[i]) index = i;
  if (index < 0) return QWidget::eventFilter(obj, e);

  if (e->type() == QEvent::FocusIn) {
    QLineEdit* b = text_[index];
    // Queued to run after the focus change completes, so the event that gave the focus does not
    // undo the selection.
    QTimer::singleShot(0, b, [b] { b->selectAll(); });
  } else if (e->type() == QEvent::FocusOut) {
    fillPartner(index);
  } else if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Space) return true;  // codes hold no blanks
    if (index == 4) return false;                // the degree group only upper-cases
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Enter moves along boxes 0, 1, 2 and 3, then to the Generate button, and the range is
      // filled from the box's text.
      if (index < 3)
        text_[index + 1]->setFocus();
      else
        generate_->setFocus();
      if (index == 0 || index == 2) fillPartner(index);
      return true;
    }
    // Up goes back only from the upper degree bound or the lower college bound; boxes 0 and 3 let
    // it through.
    if (k->key() == Qt::Key_Up && (index == 1 || index == 2)) {
      text_[index - 1]->setFocus();
      return true;
    }
  }
  // Other events of the boxes are passed on without the base filter.
  return false;
}

void QpIndentWindow::generate() {
  if (running_) return;  // a second click while the run goes
  running_ = true;
  // Titles on the frame mark the phase. They stay after a failure or a run with no records, and
  // only a completed run clears them.
  frame_->setTitle("Connecting to DB...");
  if (!shell::openConnection()) {
    running_ = false;
    return;
  }
  frame_->setTitle("Pushing data to Main System...");
  // Only the four range boxes are passed, with their text as typed and untrimmed.
  const QpIndentRanges ranges{text_[0]->text(), text_[1]->text(), text_[2]->text(),
                              text_[3]->text()};
  try {
    const QpIndentOutcome outcome = runQpIndent(shell::mainConnection(), ranges);
    if (outcome == QpIndentOutcome::NoRecords) {
      Dialogs::message("No records found!!", {}, Icon::Warning);
    } else {
      Dialogs::message("Update to Main System Completed!!", {}, Icon::Information);
      frame_->setTitle(QString());
    }
    text_[0]->setFocus();
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(shell::describeWithNumber(e.error()), {}, Icon::Warning);
  }
  running_ = false;
}

}  // namespace zemra::registration
