/*
 * The window's three text boxes take the file folder, the MRESULT folder and the year/exam type.
 * View fills the PDF list from the folder, and Upload hands all of it to runPcUpload. During the
 * run the hooks write per-file progress into the title and keep the window responsive. The outcome
 * is reported in a message box.
 */
#include "transfers/cloud_upload_window.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "shell/folder_lists.h"
#include "shell/text_boxes.h"
#include "shell/typed_paths.h"
#include "shell/unreadable_note.h"
#include "transfers/cloud_upload.h"

namespace zemra::transfers {

CloudUploadWindow::CloudUploadWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMUPDPC"));
  setWindowTitle(QStringLiteral("Upload PC Files . . ."));

  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("Frame(0)"));
  auto* grid = new QGridLayout(frame_);
  const char* labels[3] = {"File Path", "MRESULT Path", "Year / Exam Type"};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), frame_), i, 0);
    text_[i] = new QLineEdit(frame_);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    grid->addWidget(text_[i], i, 1, 1, 2);
  }
  text_[0]->setMinimumWidth(320);
  // Five characters let pcObjectKey take a four-character year and a one-character type without
  // overlap.
  text_[2]->setMaxLength(5);
  cmdview_ = new QPushButton(QStringLiteral("&View"), frame_);
  cmdview_->setObjectName(QStringLiteral("cmdview"));
  cmdupdate_ = new QPushButton(QStringLiteral("&Upload"), frame_);
  cmdupdate_->setObjectName(QStringLiteral("cmdupdate"));
  grid->addWidget(cmdview_, 3, 1);
  grid->addWidget(cmdupdate_, 3, 2);
  Fileimg_ = new shell::FileList(frame_);
  Fileimg_->setObjectName(QStringLiteral("Fileimg"));
  Fileimg_->setPattern(QStringLiteral("*.pdf"));
  grid->addWidget(Fileimg_, 4, 0, 1, 3);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame_);
  // A fixed size, which fitInMain keeps fixed when it must shrink the window.
  setFixedSize(sizeHint());

  auto* boxes = new shell::TextBoxes(this);
  for (QLineEdit* box : text_) boxes->add(box);
  // Enter in the MRESULT box goes straight to Upload.
  boxes->enterMoves(text_[0], text_[1]);
  boxes->enterMoves(text_[1], cmdupdate_);
  boxes->upMoves(text_[1], text_[0]);

  connect(cmdview_, &QPushButton::clicked, this, &CloudUploadWindow::view);
  connect(cmdupdate_, &QPushButton::clicked, this, &CloudUploadWindow::upload);
}

void CloudUploadWindow::view() {
  // The folder as typed, found whatever the case of its letters; one that
  // does not exist gives an empty list.
  Fileimg_->setPath(shell::resolveOfficeFolder(text_[0]->text()));
}

void CloudUploadWindow::upload() {
  // The hooks process events during the run, so a click on Upload could otherwise start a second
  // run inside the first.
  if (running_) return;  // a second start while a run goes on is ignored
  running_ = true;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  const QString kept = windowTitle();
  PcUploadInputs in;
  in.filePath = text_[0]->text();
  in.mresultPath = text_[1]->text();
  in.yearExamType = text_[2]->text();
  in.files = Fileimg_->files();
  PcUploadHooks hooks;
  // The index is zero-based: the first of three files adds "Copying File...", its name and ", 0 /
  // 3" to the kept title.
  hooks.fileStarted = [this, kept](int index, const QString& file) {
    setWindowTitle(kept + QStringLiteral("Copying File...") + file + QStringLiteral(", ") + QString::number(index) +
                   QStringLiteral(" / ") + QString::number(Fileimg_->count()));
  };
  hooks.yield = [] { QApplication::processEvents(); };
  hooks.pause = [this] { DELAY(); };
  try {
    const QList<dbase::UnreadableValue> unreadable = runPcUpload(in, hooks);
    setWindowTitle(kept);
    dialogs::Dialogs::message(QStringLiteral("Uploading completed!!"), {}, dialogs::Icon::Information);
    shell::showUnreadableValues(unreadable);
    text_[0]->setFocus();
  } catch (const PcUploadFailure& e) {
    dialogs::Dialogs::message(e.description + QLatin1Char(' ') + e.number, {}, dialogs::Icon::Warning);
  }
  // Reached after success and after a PcUploadFailure, so in both cases the cursor and the guard
  // are reset.
  QApplication::restoreOverrideCursor();
  running_ = false;
}

// Waits one second while handling events in slices of at most 50 ms, so the window keeps
// repainting between files.
void CloudUploadWindow::DELAY() {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace zemra::transfers
