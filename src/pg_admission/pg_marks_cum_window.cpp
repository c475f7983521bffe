/*
 * Lays out the cumulative-marks upload form: an export-type box with one entry, drive, folder and
 * file lists for picking the office folder, a register-number range, and an Upload button above a
 * progress bar. Upload hands the folder and range to CumMarksUpload, whose callbacks set the
 * window title, show or hide the bar and process pending events. Because events are processed
 * mid-run, running_ keeps activation and a second click from acting until the run returns. Each
 * activation refreshes the drives and resets the type and the range to 0 through ZZZZZZZZ.
 */
#include "pg_admission/pg_marks_cum_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "pg_admission/pg_marks_cum_upload.h"
#include "platform/dialogs/dialogs.h"
#include "shell/folder_lists.h"
#include "shell/session.h"
#include "shell/text_boxes.h"
#include "shell/unreadable_note.h"

namespace zemra::pg_admission {

namespace {
// The resting title, restored after a finished upload. During a run the title shows the progress
// captions.
const QString kCaption = QStringLiteral("Export Utility . . .");
// The only export type; a click uploads only while it is selected.
const QString kType = QStringLiteral("Cummarks");
}  // namespace

CumMarksWindow::CumMarksWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PGAUPDCUMMARKS"));
  setWindowTitle(kCaption);

  auto* framcrit = new QGroupBox(QStringLiteral("Criteria"), this);
  framcrit->setObjectName(QStringLiteral("framcrit"));
  type_ = new QComboBox(framcrit);
  type_->setObjectName(QStringLiteral("CMB(0)"));
  type_->addItem(kType);
  auto* critLayout = new QGridLayout(framcrit);
  critLayout->addWidget(new QLabel(QStringLiteral("Export Type"), framcrit), 0, 0);
  critLayout->addWidget(type_, 0, 1);

  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  drive_ = new shell::DriveList(frame1);
  drive_->setObjectName(QStringLiteral("Drive1"));
  dir_ = new shell::FolderList(frame1);
  dir_->setObjectName(QStringLiteral("Dir1"));
  file_ = new shell::FileList(frame1);
  file_->setObjectName(QStringLiteral("File1"));
  auto* listLayout = new QGridLayout(frame1);
  listLayout->addWidget(new QLabel(QStringLiteral("Select Drive"), frame1), 0, 0);
  listLayout->addWidget(drive_, 1, 0);
  listLayout->addWidget(new QLabel(QStringLiteral("Select Folder"), frame1), 2, 0);
  listLayout->addWidget(dir_, 3, 0);
  listLayout->addWidget(new QLabel(QStringLiteral("DBF Files"), frame1), 0, 1);
  listLayout->addWidget(file_, 1, 1, 3, 1);

  framrv_ = new QGroupBox(this);
  framrv_->setObjectName(QStringLiteral("framrv"));
  from_ = new QLineEdit(framrv_);
  from_->setObjectName(QStringLiteral("text(6)"));
  to_ = new QLineEdit(framrv_);
  to_->setObjectName(QStringLiteral("text(7)"));
  // Eight characters, the length of the ZZZZZZZZ upper bound; input is upper-cased as it is typed.
  for (QLineEdit* box : {from_, to_}) {
    box->setMaxLength(8);
    shell::upperCaseAsTyped(box);
  }
  // Watched for focus-out, which copies the first box into the second.
  from_->installEventFilter(this);
  auto* rangeLayout = new QHBoxLayout(framrv_);
  rangeLayout->addWidget(new QLabel(QStringLiteral("Reg. No."), framrv_));
  rangeLayout->addWidget(from_);
  rangeLayout->addWidget(new QLabel(QStringLiteral("-"), framrv_));
  rangeLayout->addWidget(to_);

  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  update_ = new QPushButton(QStringLiteral("&Upload"), frame2);
  update_->setObjectName(QStringLiteral("cmdupdate"));
  update_->setAutoDefault(false);
  QFont bold = update_->font();
  bold.setBold(true);
  update_->setFont(bold);
  auto* buttonLayout = new QHBoxLayout(frame2);
  buttonLayout->addWidget(update_);

  pb_ = new QProgressBar(this);
  pb_->setObjectName(QStringLiteral("PB"));
  pb_->setRange(0, 100);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(framcrit);
  layout->addWidget(frame1);
  layout->addWidget(framrv_);
  layout->addWidget(frame2);
  layout->addWidget(pb_);
  // The window keeps the size its contents need.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Choosing the type again resets the range and the file pattern.
  connect(type_, &QComboBox::textActivated, this, [this] { chooseType(); });
  connect(update_, &QPushButton::clicked, this, [this] {
    if (type_->currentText() == kType) exportData();
  });
  connect(drive_, &shell::DriveList::driveChanged, this, &CumMarksWindow::changeDrive);
  connect(dir_, &shell::FolderList::pathChanged, file_, &shell::FileList::setPath);
  // A click shows only the chosen folder's CUMMARKS.DBF, and only if the folder exists.
  connect(dir_, &QListWidget::itemClicked, this, [this] {
    if (QDir(dir_->path()).exists()) {
      file_->setPath(dir_->path());
      file_->setPattern(QStringLiteral("CUMMARKS.DBF"));
    }
  });
  // Enter opens the highlighted folder and points the file list at it, keeping the current
  // pattern.
  connect(dir_, &shell::FolderList::enterPressed, this, [this] {
    dir_->setPath(dir_->highlightedPath());
    file_->setPath(dir_->path());
  });
  // Starts in the program folder before chooseType sets the pattern.
  dir_->setPath(shell::session().programFolder());
  file_->setPath(dir_->path());
  chooseType();
}

void CumMarksWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Hooks activation only once, on the first show inside an MDI sub-window.
  if (activationHooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    activationHooked_ = true;
    // With CustomizeWindowHint, only the listed hints show, so the sub-window gets a title, a
    // system menu and a close button, but no minimize or maximize button.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QMdiArea* area = sub->mdiArea()) {
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) activate();
      });
      // The signal reports only later activations, so a sub-window that is already active gets its
      // reset here.
      if (area->activeSubWindow() == sub) activate();
    }
  }
}

bool CumMarksWindow::event(QEvent* e) {
  // Outside an MDI area, window activation triggers the reset instead.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) activate();
  return QWidget::event(e);
}

bool CumMarksWindow::eventFilter(QObject* watched, QEvent* e) {
  // Leaving the first box: "0" opens the range to every register number,
  // anything else selects exactly that one.
  if (watched == from_ && e->type() == QEvent::FocusOut)
    to_->setText(from_->text() == QLatin1String("0") ? QStringLiteral("ZZZZZZZZ") : from_->text());
  return QWidget::eventFilter(watched, e);
}

void CumMarksWindow::activate() {
  // Ignored during a run, so events processed mid-upload cannot reset the form.
  if (running_) return;
  drive_->refresh();
  drive_->setDriveOf(shell::session().programFolder());
  type_->setCurrentIndex(0);
  chooseType();
}

void CumMarksWindow::chooseType() {
  if (type_->currentText() != kType) return;
  framrv_->setVisible(true);
  framrv_->setEnabled(true);
  // Shows every .DBF entry; the upload narrows it to CUMMARKS.DBF.
  file_->setPattern(QStringLiteral(".DBF"));
  from_->setText(QStringLiteral("0"));
  to_->setText(QStringLiteral("ZZZZZZZZ"));
}

void CumMarksWindow::changeDrive(const QString& drive) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The wait cursor covers only the readiness check.
  const bool ready = QDir(drive).exists() && QDir(drive).isReadable();
  QApplication::restoreOverrideCursor();
  if (!ready) {
    dialogs::Dialogs::message(QStringLiteral("The divice is not ready!!"), {}, dialogs::Icon::Warning);
    // An unready drive empties the folder list.
    dir_->setPath(QString());
    return;
  }
  dir_->setPath(drive);
}

void CumMarksWindow::exportData() { runUpload(false); }

void CumMarksWindow::exportDataOld() { runUpload(true); }

void CumMarksWindow::runUpload(bool earlier) {
  // The yield callback processes events and can deliver another click, so running_ and the
  // disabled button keep a second run from starting.
  if (running_) return;
  running_ = true;
  update_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The file list shows the folder's CUMMARKS.DBF, the entry the upload works on.
  file_->setPath(dir_->path());
  file_->setPattern(QStringLiteral("CUMMARKS.DBF"));
  if (file_->count() > 0) file_->setCurrentRow(0);
  // The caption goes to the window title, -1 hides the bar, and yield processes pending events.
  CumMarksUpload upload({[this](const QString& text) { setWindowTitle(text); },
                         [this](int value) {
                           pb_->setVisible(value >= 0);
                           if (value >= 0) pb_->setValue(value);
                         },
                         [] { QApplication::processEvents(); }});
  // earlier selects runEarlier, which is reached through exportDataOld.
  const CumMarksOutcome outcome = earlier ? upload.runEarlier(dir_->path(), from_->text(), to_->text())
                                          : upload.run(dir_->path(), from_->text(), to_->text());
  QApplication::restoreOverrideCursor();
  update_->setEnabled(true);
  running_ = false;
  // When a failed reconnect has ended the program, no message is shown.
  if (outcome.programEnded) return;
  dialogs::Dialogs::message(outcome.message, {}, outcome.icon);
  // Unreadable values and the title reset follow only a finished run; after a warning the title
  // keeps its last caption.
  if (outcome.finished) shell::showUnreadableValues(outcome.unreadable);
  if (outcome.finished) setWindowTitle(kCaption);
}

}  // namespace zemra::pg_admission
