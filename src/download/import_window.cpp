/*
 * Builds and drives the Import Utility window. It holds ten range boxes, thirteen section boxes,
 * four acknowledgement options, a folder button, the Import button, a progress bar and a status
 * line. Import_Data reads the controls into ImportInputs and passes them, with the window's own
 * ImportState, to runImport. The window itself serves as the ImportSink that shows caption,
 * progress and the busy cursor. Activation resets the four "from" boxes and the option. Leaving an
 * untouched "from" box forward fills its partner. running_ blocks a second run, and a close, while
 * the run lets the window loop turn.
 */
#include "download/import_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/session.h"
#include "shell/text_boxes.h"
#include "shell/window_registry.h"

namespace zemra::download {

ImportWindow::ImportWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMIMP"));
  setWindowTitle(QString::fromLatin1(kImportCaption));
  build();
  setFixedSize(sizeHint());
}

// Undoes every outstanding setBusy, so no wait cursor outlives the window.
ImportWindow::~ImportWindow() {
  while (busyDepth_ > 0) setBusy(false);
}

void ImportWindow::build() {
  auto* root = new QVBoxLayout(this);

  // The ranges, year and examination type.
  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* grid = new QGridLayout(frame1);
  // Box 0 takes five characters, boxes 1 to 7 take eight, the year box 8 takes four and the exam
  // type box 9 takes one.
  const int maxLength[10] = {5, 8, 8, 8, 8, 8, 8, 8, 4, 1};
  for (int i = 0; i < 10; ++i) {
    text_[i] = new QLineEdit(frame1);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    text_[i]->setMaxLength(maxLength[i]);
    shell::upperCaseAsTyped(text_[i]);
    text_[i]->installEventFilter(this);
  }
  text_[8]->setToolTip(QStringLiteral("Year"));
  text_[9]->setToolTip(QStringLiteral("Exam type"));
  const char* const labels[5] = {"Degree", "Exam", "College", "Subject", "Year / Exam"};
  for (int row = 0; row < 5; ++row) {
    auto* name = new QLabel(QString::fromLatin1(labels[row]), frame1);
    name->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(name, row, 0);
    // Row r holds box 2r as its "from" box and box 2r+1 as its "to" box. The last row pairs year
    // and exam type.
    grid->addWidget(text_[row * 2], row, 1);
    auto* dash = new QLabel(QStringLiteral("-"), frame1);
    dash->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(dash, row, 2);
    grid->addWidget(text_[row * 2 + 1], row, 3);
  }
  root->addWidget(frame1);

  // The sections.
  auto* frampr = new QGroupBox(this);
  frampr->setObjectName(QStringLiteral("frampr"));
  auto* checks = new QGridLayout(frampr);
  const char* const captions[13] = {"&I.A. Marks",
                                    "&Pract. Marks",
                                    "&Exam Registration",
                                    "&Admission",
                                    "&Absent",
                                    "&Malpractice",
                                    "&RV / RT / Xerox",
                                    "&Upd. Post Office details (RV)",
                                    "&Upd. Post Office details (App.)",
                                    "(Fresh Only)",
                                    "&Upd. Post Office details (DC)",
                                    "&Upd. Post Office details (PM)",
                                    "&Exam Registration (DDE)"};
  // Grid placement of the boxes: the nth entry goes to row n/3, column n%3. So "(Fresh Only)" (box
  // 9) sits beside box 0, and box 12 sits beside box 2.
  const int order[13] = {0, 9, 1, 3, 2, 12, 4, 5, 6, 7, 8, 10, 11};
  for (int i = 0; i < 13; ++i) {
    chk_[i] = new QCheckBox(QString::fromLatin1(captions[i]), frampr);
    chk_[i]->setObjectName(QStringLiteral("chk(%1)").arg(i));
    chk_[i]->setProperty("Tag", i == 0 || i == 9 ? QStringLiteral("IA") : QStringLiteral("AT"));
    // Any box click selects College Ack. while Exam Registration (box 2) is ticked. Unticking box
    // 2 leaves the option as it is.
    connect(chk_[i], &QCheckBox::clicked, this, [this] {
      if (chk_[2]->isChecked()) opt_[1]->setChecked(true);
    });
  }
  for (int n = 0; n < 13; ++n) checks->addWidget(chk_[order[n]], n / 3, n % 3);
  root->addWidget(frampr);

  // Acknowledgement options.
  auto* frmopt = new QFrame(this);
  frmopt->setObjectName(QStringLiteral("frmopt(0)"));
  frmopt->setFrameShape(QFrame::NoFrame);
  auto* opts = new QHBoxLayout(frmopt);
  const char* const optCaptions[4] = {"&Univ. Ack.", "&College Ack.", "&Stud. Ack.", "&All"};
  for (int i = 0; i < 4; ++i) {
    opt_[i] = new QRadioButton(QString::fromLatin1(optCaptions[i]), frmopt);
    opt_[i]->setObjectName(QStringLiteral("opt(%1)").arg(i));
    opts->addWidget(opt_[i]);
  }
  opt_[3]->setChecked(true);
  root->addWidget(frmopt);

  auto* actions = new QHBoxLayout;
  folder_ = new QPushButton(QStringLiteral("&Folder"), this);
  folder_->setObjectName(QStringLiteral("Command1"));
  import_ = new QPushButton(QStringLiteral("&Import"), this);
  import_->setObjectName(QStringLiteral("cmdupdate"));
  actions->addWidget(folder_);
  actions->addStretch(1);
  actions->addWidget(import_);
  root->addLayout(actions);
  pb_ = new QProgressBar(this);
  pb_->setObjectName(QStringLiteral("PB"));
  pb_->setRange(0, 100);
  pb_->setVisible(false);
  root->addWidget(pb_);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lbstatus"));
  root->addWidget(status_);

  // The window's own order of its controls (the "from" boxes fill their
  // partners only when the focus moves forward in it).
  for (QLineEdit* t : text_) tabOrder_ << t;
  // The tab order follows the grid placement of the section boxes, not their indexes.
  for (int b : order) tabOrder_ << chk_[b];
  for (QRadioButton* o : opt_) tabOrder_ << o;
  tabOrder_ << folder_ << import_;
  // leaveBox compares positions in this list to tell a forward move from a backward one.
  for (int i = 1; i < tabOrder_.size(); ++i) setTabOrder(tabOrder_[i - 1], tabOrder_[i]);

  connect(import_, &QPushButton::clicked, this, &ImportWindow::Import_Data);
  connect(folder_, &QPushButton::clicked, this, &ImportWindow::openCsvFolder);
}

void ImportWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The MDI hookup is done only once; later shows just pass the event on.
  if (activationHooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    activationHooked_ = true;
    // CustomizeWindowHint keeps only the listed decorations: title, system menu and close button.
    // There are no minimise or maximise buttons.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QMdiArea* area = sub->mdiArea()) {
      // Each activation of this subwindow inside the MDI area resets the boxes through activate().
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) activate();
      });
      // A subwindow that is already active when first shown gets no activation signal, so it is
      // activated here.
      if (area->activeSubWindow() == sub) activate();
    }
  }
}

bool ImportWindow::event(QEvent* e) {
  // Outside an MDI area, the window's own activation triggers the reset instead.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget()))
    activate();
  return QWidget::event(e);
}

void ImportWindow::closeEvent(QCloseEvent* e) {
  // The run works on the window; it stays open until the run ends.
  if (running_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

void ImportWindow::activate() {
  // Boxes 0, 2, 4 and 6 are the degree, exam, college and subject "from" boxes. Their "to" boxes
  // are not touched.
  for (int i : {0, 2, 4, 6}) text_[i]->setText(QStringLiteral("0"));
  opt_[3]->setChecked(true);
}

bool ImportWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    for (QLineEdit* t : text_)
      if (watched == t) QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
  } else if (e->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    // Another window taking the focus (a message, another program) is no leaving.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (int i = 0; i < 10; ++i)
        if (watched == text_[i]) leaveBox(i, QApplication::focusWidget(), reason);
    }
  }
  return QWidget::eventFilter(watched, e);
}

void ImportWindow::leaveBox(int index, QWidget* next, Qt::FocusReason reason) {
  // Only the "from" boxes 0, 2, 4 and 6 fill a partner, and only while they still hold "0".
  if (index % 2 != 0 || index > 6) return;
  if (text_[index]->text() != QLatin1String("0")) return;
  // Forward moves only: Tab, or a control not earlier in the window's order.
  bool forward = reason != Qt::BacktabFocusReason;
  if (forward && reason != Qt::TabFocusReason && next) {
    const int to = tabOrder_.indexOf(next);
    // A next control outside the list counts as forward. For example, leaving box 2 by clicking
    // box 0 is backward and leaves box 3 alone.
    forward = to < 0 || to >= tabOrder_.indexOf(text_[index]);
  }
  // The "to" box is overwritten even when it already held a value.
  if (forward) text_[index + 1]->setText(QStringLiteral("ZZZZZ"));
}

void ImportWindow::openCsvFolder() {
  QDesktopServices::openUrl(
      QUrl::fromLocalFile(shell::session().programFolder() + QStringLiteral("/CSV")));
}

ImportInputs ImportWindow::inputs() const {
  ImportInputs in;
  for (int i = 0; i < 10; ++i) in.text[i] = text_[i]->text();
  for (int i = 0; i < 13; ++i) {
    in.chk[i] = chk_[i]->isChecked();
    in.chkCaption[i] = chk_[i]->text();
  }
  // The loop keeps the last checked option; with none checked the value stays 3.
  in.option = 3;
  for (int i = 0; i < 4; ++i)
    if (opt_[i]->isChecked()) in.option = i;
  return in;
}

void ImportWindow::Import_Data() {
  // The window loop runs while a section writes; a second press of
  // "&Import" must not start another run inside the first.
  if (running_) return;
  running_ = true;
  struct Done {
    bool& flag;
    // Clears running_ on every way out of runImport, including an exception.
    ~Done() { flag = false; }
  } done{running_};
  runImport(inputs(), state_, *this);
}

void ImportWindow::setCaption(const QString& caption) { setWindowTitle(caption); }
QString ImportWindow::caption() const { return windowTitle(); }
void ImportWindow::setProgressVisible(bool visible) { pb_->setVisible(visible); }
void ImportWindow::setProgress(int percent) { pb_->setValue(percent); }

// Calls nest. Each true pushes an override cursor and counts it. Each false pops one only while
// the count is above zero, so surplus false calls do nothing.
void ImportWindow::setBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

// Lets pending events run, including a close attempt or an Import press, which closeEvent and
// Import_Data then refuse while running_ is set.
void ImportWindow::yieldToWindow() { QCoreApplication::processEvents(); }
void ImportWindow::clearStatus() { status_->clear(); }
void ImportWindow::focusFirstBox() { text_[0]->setFocus(); }

}  // namespace zemra::download
