/*
 * Builds a fixed-size window of seven upper-case text boxes, an annual-scheme check box,
 * "&Generate" and a one-panel status bar, and runs an upload with what was typed. Each box's
 * events pass through eventFilter, which moves the focus along kChain on Enter and Up, drops typed
 * spaces, selects the text on entry and fills the "to" register number when the "from" box is
 * left. A run passes inputs() and a callback that writes progress into the status panel to one of
 * the two upload functions. It then shows the outcome and places the focus by its kind. running_
 * keeps a second run from starting while one is in progress.
 */
#include "transfers/ssp_upload_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "shell/text_boxes.h"
#include "shell/unreadable_note.h"

namespace zemra::transfers {

using dialogs::Dialogs;

namespace {

// Enter walks Path, Degree, Exam, From, To, Aca. Year, then "&Generate";
// UG/PG is in no chain.
constexpr int kChain[] = {5, 0, 1, 2, 3, 4};
// Computed from the array so the chain can change without a second edit; here it is 6.
constexpr int kChainLength = int(sizeof kChain / sizeof kChain[0]);

}  // namespace

// build() comes before setFixedSize so that sizeHint() already reflects the laid-out children.
SspUploadWindow::SspUploadWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SSPUPLOAD"));
  setWindowTitle(QStringLiteral("SSP Marks Upload . . ."));
  QFont f(QStringLiteral("Calibri"));
  f.setPointSizeF(11.25);
  setFont(f);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);
  build();
  setFixedSize(sizeHint());
}

void SspUploadWindow::build() {
  auto* root = new QVBoxLayout(this);
  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("Frame(0)"));
  auto* g = new QGridLayout(frame_);
  // Indexed by box number: Degree 5, Exam 1, From and To 8, Aca. Year 4, UG/PG 4; 0 for Path
  // leaves its length unlimited.
  const int maxLength[7] = {5, 1, 8, 8, 4, 0, 4};
  for (int i = 0; i < 7; ++i) {
    text_[i] = new QLineEdit(frame_);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    if (maxLength[i] > 0) text_[i]->setMaxLength(maxLength[i]);
    shell::upperCaseAsTyped(text_[i]);
    // eventFilter recognises the boxes through indexOf, so only these seven are handled there.
    text_[i]->installEventFilter(this);
  }
  text_[5]->setToolTip(QStringLiteral("Enter OU / JXV"));
  text_[6]->setToolTip(QStringLiteral("Type UG or PG"));
  auto label = [this](const char* caption) { return new QLabel(QString::fromLatin1(caption), frame_); };
  g->addWidget(label("Path"), 0, 0);
  g->addWidget(text_[5], 0, 1, 1, 3);
  g->addWidget(label("Degree"), 1, 0);
  g->addWidget(text_[0], 1, 1);
  g->addWidget(label("Exam"), 1, 2);
  g->addWidget(text_[1], 1, 3);
  g->addWidget(label("Reg. No. Range"), 2, 0);
  g->addWidget(text_[2], 2, 1);
  g->addWidget(label("-"), 2, 2);
  g->addWidget(text_[3], 2, 3);
  g->addWidget(label("Aca. Year"), 3, 0);
  g->addWidget(text_[4], 3, 1);
  g->addWidget(label("UG/PG"), 3, 2);
  g->addWidget(text_[6], 3, 3);
  annual_ = new QCheckBox(QStringLiteral("&Annual Scheme ?"), frame_);
  annual_->setObjectName(QStringLiteral("chk(0)"));
  g->addWidget(annual_, 4, 0, 1, 2);
  generate_ = new QPushButton(QStringLiteral("&Generate"), frame_);
  generate_->setObjectName(QStringLiteral("cmdupdate"));
  g->addWidget(generate_, 4, 2, 1, 2);
  root->addWidget(frame_);

  bar_ = new QStatusBar(this);
  bar_->setObjectName(QStringLiteral("StatusBar1"));
  bar_->setSizeGripEnabled(false);
  panel1_ = new QLabel(bar_);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  bar_->addWidget(panel1_, 1);
  root->addWidget(bar_);

  // Only generate is wired to a control; Gen_SSP_Data_Credit is reached from code alone.
  connect(generate_, &QPushButton::clicked, this, &SspUploadWindow::generate);
}

void SspUploadWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A fixed-size child of the main window without minimise or maximise.
  if (flagsSet_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    flagsSet_ = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  }
}

// Gives -1 for any object that is not one of the seven boxes.
int SspUploadWindow::indexOf(QObject* box) const {
  for (int i = 0; i < 7; ++i)
    if (box == text_[i]) return i;
  return -1;
}

bool SspUploadWindow::eventFilter(QObject* watched, QEvent* e) {
  const int index = indexOf(watched);
  if (index < 0) return QWidget::eventFilter(watched, e);
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      moveFocus(index, +1);
      // Consuming the key keeps the box itself from handling Enter.
      return true;
    }
    if (key->key() == Qt::Key_Up) {
      moveFocus(index, -1);
      return true;
    }
    // Only a key whose text is exactly one space is swallowed; every other key reaches the box.
    if (key->text() == QLatin1String(" ")) return true;  // spaces are never typed into these boxes
  } else if (e->type() == QEvent::FocusIn) {
    auto* box = text_[index];
    // Queued so the selection is made after the focus-in has been fully handled; a mouse click
    // that placed the cursor would otherwise clear it.
    QMetaObject::invokeMethod(box, [box] { box->selectAll(); }, Qt::QueuedConnection);
  } else if (e->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    // Losing the focus to another window or to a popup, such as a context menu, does not count as
    // leaving the box.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) leaveBox(index);
  }
  return QWidget::eventFilter(watched, e);
}

// Finds the box's position in kChain. Enter in Exam (index 1, position 2) focuses From (index 2).
// Enter in Aca. Year (last position) focuses "&Generate". Up in Exam focuses Degree.
void SspUploadWindow::moveFocus(int index, int step) {
  int pos = 0;
  while (pos < kChainLength && kChain[pos] != index) ++pos;
  // Index 6 is not in kChain, so neither Enter nor Up moves the focus from it.
  if (pos == kChainLength) return;  // UG/PG
  if (step > 0) {
    if (pos + 1 < kChainLength)
      text_[kChain[pos + 1]]->setFocus(Qt::TabFocusReason);
    else
      generate_->setFocus(Qt::TabFocusReason);
  } else if (pos >= 2) {
    // Up moves back from Exam onwards; Path and Degree keep the focus.
    text_[kChain[pos - 1]]->setFocus(Qt::BacktabFocusReason);
  }
}

void SspUploadWindow::leaveBox(int index) {
  if (index != 2) return;
  // From reg. no.: "0" opens the range; a number fills only an empty "to".
  const QString from = text_[2]->text();
  // From "0" always overwrites To with eight Z's, the box's full length. From "12345" with an
  // empty To sets To to "12345"; a To already typed is kept.
  if (from == QLatin1String("0"))
    text_[3]->setText(QStringLiteral("ZZZZZZZZ"));
  else if (text_[3]->text().isEmpty())
    text_[3]->setText(from);
}

SspInputs SspUploadWindow::inputs() const {
  SspInputs in;
  in.folder = text_[5]->text();
  in.degree = text_[0]->text();
  in.exam = text_[1]->text();
  in.regFrom = text_[2]->text();
  in.regTo = text_[3]->text();
  in.acaYear = text_[4]->text();
  in.ugPg = text_[6]->text();
  in.annual = annual_->isChecked();
  return in;
}

void SspUploadWindow::generate() { run(&runSspMarksUpload); }

void SspUploadWindow::Gen_SSP_Data_Credit() { run(&runSspCreditUpload); }

// The status callback sets panel1_ directly during the call. The cursor and running_ are reset
// before any message box appears.
void SspUploadWindow::run(SspOutcome (*upload)(const SspInputs&, const SspStatus&)) {
  if (running_) return;
  running_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SspOutcome outcome = upload(inputs(), [this](const QString& text) { panel1_->setText(text); });
  QApplication::restoreOverrideCursor();
  running_ = false;
  switch (outcome.kind) {
    case SspOutcome::Done:
      // The unreadable-field note follows the message. The frame title is cleared and the focus
      // returns to Path for the next run.
      Dialogs::info(outcome.message);
      shell::showUnreadableValues(outcome.unreadable);
      frame_->setTitle(QString());
      text_[5]->setFocus(Qt::OtherFocusReason);
      break;
    case SspOutcome::Refused:
      Dialogs::warning(outcome.message);
      // SspBox values equal text_ indices, so the focus goes to the box the refusal names.
      text_[int(outcome.focus)]->setFocus(Qt::OtherFocusReason);
      break;
    // The focus is left where it was.
    case SspOutcome::Failed:
      // An empty message: the program has been ended on a failed reconnection.
      if (!outcome.message.isEmpty()) Dialogs::warning(outcome.message);
      break;
  }
}

}  // namespace zemra::transfers
