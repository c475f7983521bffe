/*
 * A fixed-size window collects a degree range, a college range, a year and an examination type
 * plus the lateral-entry choice, and hands them to updateMainSystem when Update is pressed. While
 * the work runs, each phase caption it reports becomes the frame's title through setPhase.
 * running_ keeps a second run from starting and keeps the window open until the first run returns,
 * and loaded_ makes the first show centre the window and check the control table once. The
 * outcome's message, icon and focus box decide what the operator sees afterwards, and a SqlFailure
 * goes to reportError.
 */
#include "registration/update_main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "registration/reg_gen_common.h"
#include "shell/text_boxes.h"
#include "registration/update_main_run.h"
#include "shell/connection.h"
#include "shell/window_registry.h"

namespace zemra::registration {

using dialogs::Dialogs;
using dialogs::Icon;

UpdateMainWindow::UpdateMainWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMUPDMAINSYS");
  setWindowTitle("Update to Main System . . .");

  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame(0)");
  // Widths by box index, in the order UpdateMainInputs::text reads them: five for each degree box
  // and four for each college, year and type box.
  const int lengths[] = {5, 5, 4, 4, 4, 4};
  for (int i = 0; i < 6; ++i) text_[i] = makeTextBox(frame_, i, lengths[i]);
  chk_ = new QCheckBox("Lateral Entry", frame_);
  chk_->setObjectName("chk");
  update_ = new QPushButton("&Update", frame_);
  update_->setObjectName("cmdupdate");
  update_->setAutoDefault(false);
  auto* status = new QLabel(this);
  status->setObjectName("lbstatus");

  auto* grid = new QGridLayout(frame_);
  grid->addWidget(new QLabel("Degree", frame_), 0, 0);
  grid->addWidget(text_[0], 0, 1);
  grid->addWidget(text_[1], 0, 3);
  grid->addWidget(new QLabel("College Range", frame_), 1, 0);
  grid->addWidget(text_[2], 1, 1);
  grid->addWidget(text_[3], 1, 3);
  grid->addWidget(new QLabel("Year / Ex. Type", frame_), 2, 0);
  grid->addWidget(text_[4], 2, 1);
  grid->addWidget(new QLabel("/", frame_), 2, 2);
  grid->addWidget(text_[5], 2, 3);
  grid->addWidget(chk_, 3, 1);
  grid->addWidget(update_, 3, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  layout->addWidget(status);
  setFixedSize(440, 175);

  // Enter walks degree from, degree to, college from, college to and then the Update button; the
  // year and type boxes are not in that chain.
  auto* boxes = new shell::TextBoxes(this, shell::TextBoxes::Leave::SameWindow);
  for (QLineEdit* b : text_) boxes->add(b);
  boxes->enterMoves(text_[0], text_[1]);
  boxes->enterMoves(text_[1], text_[2]);
  boxes->enterMoves(text_[2], text_[3]);
  boxes->enterMoves(text_[3], update_);
  boxes->upMoves(text_[1], text_[0]);
  boxes->upMoves(text_[2], text_[1]);
  // Each fill text is as long as its boxes: five Z's for the 5-wide degree boxes, four for the
  // 4-wide college boxes.
  boxes->fillRangeOnLeave(text_[0], text_[1], QStringLiteral("ZZZZZ"));
  boxes->fillRangeOnLeave(text_[2], text_[3], QStringLiteral("ZZZZ"));

  // Inside the class, update() names this class's own member, which hides QWidget's repaint
  // overloads of the same name.
  connect(update_, &QPushButton::clicked, this, [this] { update(); });
}

void UpdateMainWindow::closeEvent(QCloseEvent* e) {
  // setPhase pumps events during a run, so a close request can arrive mid-run; ignoring it keeps
  // the window alive for the captions and the final dialog.
  if (running_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

bool UpdateMainWindow::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) useFixedChildBorder(this);
  return QWidget::event(e);
}

void UpdateMainWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Centring and the control check happen only on the first show, not each time the window is
  // shown again.
  if (loaded_) return;
  loaded_ = true;
  shell::centreInMain(this);
  load();
}

void UpdateMainWindow::load() {
  // Only tells the operator when the institution has no control row. Read on
  // the connection as the last operation left it.
  try {
    QSqlQuery q = shell::runSql(shell::mainConnection(), " select fstudid from control");
    if (!q.next()) Dialogs::message("No Control Data!!", {}, Icon::Warning);
  } catch (const shell::SqlFailure& e) {
    reportError(e);
  }
}

void UpdateMainWindow::setPhase(const QString& caption) {
  frame_->setTitle(caption);
  // Lets the new caption paint while the statements block the thread; it also delivers clicks and
  // closes, hence the running_ checks.
  QCoreApplication::processEvents();
}

void UpdateMainWindow::update() {
  // A click delivered through setPhase's event pumping would otherwise start a nested run.
  if (running_) return;
  running_ = true;
  {
    // The inner scope restores the cursor before running_ is cleared.
    const BusyCursor cursor;
    UpdateMainInputs in;
    for (int i = 0; i < 6; ++i) in.text[i] = text_[i]->text();
    in.lateral = chk_->isChecked();
    try {
      const UpdateMainOutcome out =
          updateMainSystem(in, [this](const QString& c) { setPhase(c); });
      // An empty message means there is nothing to show, so focus stays where it is.
      if (!out.message.isEmpty()) {
        Dialogs::message(out.message, {}, out.icon);
        // Only a completed run clears the last phase caption from the frame.
        if (out.completed) frame_->setTitle(QString());
        text_[out.focusBox]->setFocus();
      }
    } catch (const shell::SqlFailure& e) {
      reportError(e);
    }
  }
  running_ = false;
}

}  // namespace zemra::registration
