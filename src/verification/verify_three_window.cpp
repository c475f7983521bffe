/*
 * Builds the "Verify - 3" window: four range boxes and an Upload button in a frame whose title
 * also serves as the progress line. The window opens the shared connection each time it becomes
 * active, either through its MDI sub-window's activation or, when it stands alone, through its own
 * activation event. Upload writes the despatch rows to a staging CSV, loads that file through the
 * main connection and reports each kind of failure. The running_ flag, set only during an upload,
 * blocks a second upload and a reconnect until the first one ends.
 */
#include "verification/verify_three_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/dbase/error.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "shell/unreadable_note.h"
#include "verification/despatch_upload.h"

namespace zemra::verification {

using namespace verify_three;
using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

const QString kCaption = QStringLiteral("Upload AB Despatch Details");

// Shows the wait cursor for as long as the object lives, so the cursor is restored on every return
// and on an escaping exception.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

VerifyThreeWindow::VerifyThreeWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMVERIFY3");
  setWindowTitle("Verify - 3");
  frame_ = new QGroupBox(kCaption, this);
  frame_->setObjectName("Frame1");
  auto* g = new QGridLayout(frame_);
  const int typed[] = {4, 4, 5, 5};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QLineEdit(frame_);
    b->setObjectName(QStringLiteral("text(%1)").arg(i));
    // The typing limit applies to what is typed only: the range fill may put
    // a longer run of "Z" into a "to" box.
    const int limit = typed[i];
    // The limit hangs on textEdited, which setText never emits, so this handler's own setText does
    // not call it again; typing "12345" into text(0) leaves "1234".
    connect(b, &QLineEdit::textEdited, b, [b, limit](const QString& t) {
      if (t.size() > limit) b->setText(t.left(limit));
    });
    shell::upperCaseAsTyped(b);
    text_[size_t(i)] = b;
  }
  g->addWidget(new QLabel("College", frame_), 0, 0);
  g->addWidget(text_[0], 0, 1);
  g->addWidget(new QLabel("-", frame_), 0, 2);
  g->addWidget(text_[1], 0, 3);
  g->addWidget(new QLabel("QP Code", frame_), 1, 0);
  g->addWidget(text_[2], 1, 1);
  g->addWidget(new QLabel("-", frame_), 1, 2);
  g->addWidget(text_[3], 1, 3);
  upload_ = new QPushButton("&Upload", frame_);
  upload_->setObjectName("cmdUpload");
  upload_->setAutoDefault(false);
  g->addWidget(upload_, 2, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  setFixedSize(sizeHint().expandedTo(QSize(420, 160)));
  setTabOrder(text_[0], text_[1]);
  setTabOrder(text_[1], text_[2]);
  setTabOrder(text_[2], text_[3]);
  setTabOrder(text_[3], upload_);

  connect(upload_, &QPushButton::clicked, this, [this] { cmdUpload_Click(); });
  // focusChanged is application-wide, so focusMoved also sees focus moves in other windows and
  // ignores any widget outside its own order.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) { focusMoved(from, to); });
}

void VerifyThreeWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The hook is made once; a window not hosted in a QMdiSubWindow is left to event() instead.
  if (activationHooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    activationHooked_ = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    // This window keeps the top-left place of a new child window.
    QTimer::singleShot(0, sub, [sub] { sub->move(0, 0); });
    if (QMdiArea* area = sub->mdiArea()) {
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) activate();
      });
      // subWindowActivated may have fired before this connection existed, so a sub-window that is
      // already active is activated here.
      if (area->activeSubWindow() == sub) activate();
    }
  }
}

bool VerifyThreeWindow::event(QEvent* e) {
  // Only a stand-alone window reacts to its own activation; inside an MDI area the sub-window
  // signal does it, so the connection is not opened twice.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) activate();
  return QWidget::event(e);
}

void VerifyThreeWindow::activate() {
  if (running_) return;
  shell::openConnection();
}

void VerifyThreeWindow::focusMoved(QWidget* from, QWidget* to) {
  // Only a move forward in the tab order fills the "to" box.
  const QList<QWidget*> order{text_[0], text_[1], text_[2], text_[3], upload_};
  const int a = order.indexOf(from);
  const int b = order.indexOf(to);
  // indexOf gives -1 for widgets outside the order: Tab from text(0) (a=0) to text(1) (b=1) fills,
  // while Shift+Tab back (b<a) or a click from outside (a=-1) does not.
  if (a < 0 || b <= a) return;
  // "0" means the whole range, so text(0) "0" gives text(1) "ZZZZZ"; any other value is copied
  // across as a one-item range.
  if (from == text_[0]) text_[1]->setText(text_[0]->text() == QLatin1String("0") ? QStringLiteral("ZZZZZ") : text_[0]->text());
  if (from == text_[2]) text_[3]->setText(text_[2]->text() == QLatin1String("0") ? QStringLiteral("ZZZZ") : text_[2]->text());
}

void VerifyThreeWindow::cmdUpload_Click() {
  if (running_) return;
  running_ = true;
  // Done clears running_ on every exit, including the cancelled prompt and an exception not caught
  // below.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{running_};
  BusyCursor busy;
  const shell::Session& s = shell::session();
  const QString dbfs = QDir::toNativeSeparators(s.programPath("DBFS"));
  QDir().mkpath(s.programPath("CSV"));
  if (Dialogs::message("Copy ABREC.DBF to " + dbfs + " Folder and Click OK to proceed", {}, Icon::None,
                       Buttons::OkCancel) != Answer::Ok)
    return;
  // Found in any letter case, as every office table is.
  if (!despatchTableFound(s.programFolder()))
    Dialogs::message("ABREC.dbf not found in " + dbfs + QDir::separator(), {}, Icon::None, Buttons::Ok);
  QFile::remove(s.programPath("CSV/ABREC.csv"));
  QList<dbase::UnreadableValue> unreadable;
  try {
    // The writer reports progress through the callback, which shows it as the frame title; values
    // it cannot read are collected for the closing note.
    const qint64 rows = writeDespatchStagingFile(
        s.programFolder(), [this](const QString& caption) { frame_->setTitle(caption); }, &unreadable);
    // With no rows nothing is loaded and focus returns to the first box.
    if (rows == 0) {
      Dialogs::message("No Records Found!!", {}, Icon::Warning);
      text_[0]->setFocus();
      return;
    }
    frame_->setTitle("CSV uploading in progress...");
    loadDespatchStagingFile(shell::mainConnection(), shell::stagingFilePath("tmpabrec.csv"));
  } catch (const shell::SqlFailure& e) {
    Dialogs::message("Unspecified Error : " + e.number() + " : " + e.description());
    return;
  } catch (const dbase::Error& e) {
    Dialogs::message("Unspecified Error : -1 : " + e.message());
    return;
  } catch (const shell::RunError& e) {
    Dialogs::message("Unspecified Error : -1 : " + e.message());
    return;
  }
  frame_->setTitle("CSV uploading completed...");
  Dialogs::message("Uploaded Successfully!!", {}, Icon::Information);
  // The unreadable values are listed only after a successful load, since each failure returns
  // above.
  shell::showUnreadableValues(unreadable);
  frame_->setTitle(kCaption);
}

void VerifyThreeWindow::Push_Stud_Portal() {
  try {
    // The session's institution code is passed through; only an SQL failure is caught, and it is
    // shown with its description first and its number after.
    pushStudentsToPortal(shell::mainConnection(), shell::session().profile.instCode);
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(e.description() + QLatin1Char(' ') + e.number(), {}, Icon::Warning);
    return;
  }
  Dialogs::message("Completed!!", {}, Icon::Information);
}

}  // namespace zemra::verification
