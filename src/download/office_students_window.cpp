#include "download/office_students_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "shell/text_boxes.h"

namespace zemra::download {

namespace {

const char* const kCaption = "Import Student Data (First Sem / Year) . . .";

// The order Enter walks: Download Path, Degree, Exam, From college, To
// college, From reg. no., To reg. no., Aca. Year, then the Import button.
constexpr int kChain[] = {5, 0, 1, 6, 7, 2, 3, 4};
constexpr int kChainLength = int(sizeof kChain / sizeof kChain[0]);

}  // namespace

OfficeStudentsWindow::OfficeStudentsWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("IMPSTUDDATA"));
  setWindowTitle(QString::fromLatin1(kCaption));
  build();
  setFixedSize(sizeHint());
}

OfficeStudentsWindow::~OfficeStudentsWindow() {
  while (busyDepth_ > 0) setBusy(false);
}

void OfficeStudentsWindow::build() {
  auto* root = new QVBoxLayout(this);
  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("Frame1"));
  auto* g = new QGridLayout(frame_);

  const int maxLength[8] = {5, 1, 20, 20, 4, 0, 8, 8};
  for (int i = 0; i < 8; ++i) {
    text_[i] = new QLineEdit(frame_);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    if (maxLength[i] > 0) text_[i]->setMaxLength(maxLength[i]);
    shell::upperCaseAsTyped(text_[i]);
    text_[i]->installEventFilter(this);
  }
  auto label = [this](const char* caption) { return new QLabel(QString::fromLatin1(caption), frame_); };
  g->addWidget(label("Download Path"), 0, 0);
  g->addWidget(text_[5], 0, 1, 1, 3);
  g->addWidget(label("Degree"), 1, 0);
  g->addWidget(text_[0], 1, 1);
  g->addWidget(label("Exam"), 1, 2);
  g->addWidget(text_[1], 1, 3);
  g->addWidget(label("College Range"), 2, 0);
  g->addWidget(text_[6], 2, 1);
  g->addWidget(text_[7], 2, 2, 1, 2);
  g->addWidget(label("Reg. No. Range"), 3, 0);
  g->addWidget(text_[2], 3, 1);
  g->addWidget(text_[3], 3, 2, 1, 2);
  g->addWidget(label("Aca. Year"), 4, 0);
  g->addWidget(text_[4], 4, 1);
  import_ = new QPushButton(QStringLiteral("&Import"), frame_);
  import_->setObjectName(QStringLiteral("cmdupdate"));
  g->addWidget(import_, 4, 2, 1, 2);
  status_ = new QLabel(frame_);
  status_->setObjectName(QStringLiteral("lbstatus"));
  g->addWidget(status_, 5, 0, 1, 4);
  root->addWidget(frame_);

  bar_ = new QStatusBar(this);
  bar_->setObjectName(QStringLiteral("StatusBar1"));
  bar_->setSizeGripEnabled(false);
  panel1_ = new QLabel(bar_);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  bar_->addWidget(panel1_, 1);
  root->addWidget(bar_);

  connect(import_, &QPushButton::clicked, this, &OfficeStudentsWindow::import);
}

void OfficeStudentsWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // As a child of the main window: fixed size, no minimise or maximise button,
  // and the activation handler runs whenever its sub-window becomes active.
  if (activationHooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    activationHooked_ = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QMdiArea* area = sub->mdiArea()) {
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) activate();
      });
      if (area->activeSubWindow() == sub) activate();
    }
  }
}

bool OfficeStudentsWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) activate();
  return QWidget::event(e);
}

void OfficeStudentsWindow::closeEvent(QCloseEvent* e) {
  // The import works on the window's boxes and status panel until it ends.
  if (running_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

void OfficeStudentsWindow::activate() {
  if (running_) return;
  text_[6]->setText(QStringLiteral("0"));
  text_[7]->setText(QStringLiteral("ZZZZ"));
  text_[2]->setText(QStringLiteral("0"));
  text_[3]->setText(QStringLiteral("ZZZZZZZZ"));
}

int OfficeStudentsWindow::indexOf(QObject* box) const {
  for (int i = 0; i < 8; ++i)
    if (box == text_[i]) return i;
  return -1;
}

bool OfficeStudentsWindow::eventFilter(QObject* watched, QEvent* e) {
  const int index = indexOf(watched);
  if (index < 0) return QWidget::eventFilter(watched, e);
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      moveFocus(index, +1);
      return true;
    }
    if (key->key() == Qt::Key_Up) {
      moveFocus(index, -1);
      return true;
    }
    if (key->text() == QLatin1String(" ")) return true;  // spaces are never typed into these boxes
  } else if (e->type() == QEvent::FocusIn) {
    auto* box = text_[index];
    QMetaObject::invokeMethod(box, [box] { box->selectAll(); }, Qt::QueuedConnection);
  } else if (e->type() == QEvent::FocusOut) {
    // Leaving a box is moving to another control of the window; another
    // window taking the focus leaves the box as it is.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) leaveBox(index);
  }
  return QWidget::eventFilter(watched, e);
}

void OfficeStudentsWindow::moveFocus(int index, int step) {
  int pos = 0;
  while (pos < kChainLength && kChain[pos] != index) ++pos;
  if (step > 0) {
    if (pos + 1 < kChainLength)
      text_[kChain[pos + 1]]->setFocus(Qt::TabFocusReason);
    else
      import_->setFocus(Qt::TabFocusReason);
  } else if (pos >= 2) {
    // Up moves back from Exam onwards; Download Path and Degree keep the focus.
    text_[kChain[pos - 1]]->setFocus(Qt::BacktabFocusReason);
  }
}

void OfficeStudentsWindow::leaveBox(int index) {
  if (index == 6) {
    // From college: "0" opens the range to the last college, a code is copied.
    const QString from = text_[6]->text();
    text_[7]->setText(from == QLatin1String("0") ? QStringLiteral("ZZZZ") : from);
  } else if (index == 2) {
    // From reg. no.: "0" opens the range; a number fills only an empty "to".
    const QString from = text_[2]->text();
    if (from == QLatin1String("0"))
      text_[3]->setText(QStringLiteral("ZZZZZZZZ"));
    else if (text_[3]->text().isEmpty())
      text_[3]->setText(from);
  }
}

OfficeStudentInputs OfficeStudentsWindow::inputs() const {
  OfficeStudentInputs in;
  in.downloadPath = text_[5]->text();
  in.degree = text_[0]->text();
  in.exam = text_[1]->text();
  in.collegeFrom = text_[6]->text();
  in.collegeTo = text_[7]->text();
  in.regFrom = text_[2]->text();
  in.regTo = text_[3]->text();
  in.academicYear = text_[4]->text();
  return in;
}

void OfficeStudentsWindow::import() {
  // The window loop runs now and then while the import writes; a second
  // press of "&Import" then must not start another import inside the first.
  if (running_) return;
  running_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{running_};

  OfficeStudentImport run(inputs(), *this);
  run.run();
  if (run.focusBox() >= 0) text_[run.focusBox()]->setFocus(Qt::OtherFocusReason);
}

void OfficeStudentsWindow::setBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

void OfficeStudentsWindow::setStatus(const QString& text) { panel1_->setText(text); }

void OfficeStudentsWindow::yieldToWindow() { QCoreApplication::processEvents(); }

}  // namespace zemra::download
