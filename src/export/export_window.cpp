/*
 * Builds and drives the export window: a type list, drive, folder and file lists, 11 text boxes
 * and 27 check boxes kept in index-addressed arrays, and four option frames stacked in one grid
 * cell. Choosing a type shows that type's frame, sets the file pattern, ticks its boxes and fills
 * its ranges. Pressing "&Update" dispatches on the type's text to one of the Export_Data_*
 * methods, and a running_ flag blocks nested runs while the export pumps events. The window is
 * also the ProgressSink the exports report through: caption, progress bar, a counted wait cursor
 * and processEvents. Each activation resets the window to "Application Form".
 */
#include "export/export_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/app_export_run.h"
#include "export/phases/photos.h"
#include "export/results/results_run.h"
#include "export/setup/setup_window.h"
#include "platform/dialogs/dialogs.h"
#include "shell/folder_lists.h"
#include "shell/session.h"
#include "shell/text_boxes.h"

namespace zemra::exporting {

using dialogs::Dialogs;

namespace {

// Also the caption AppExportRun restores when an export finishes.
const char* const kCaption = "Export Utility . . .";

QLabel* label(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  return l;
}

}  // namespace

// The size is fixed to the layout's natural size once every control exists.
ExportWindow::ExportWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMEXP"));
  setWindowTitle(QString::fromLatin1(kCaption));
  build();
  setFixedSize(sizeHint());
}

// Each setBusy(true) pushes one override cursor onto the application; popping the rest here keeps
// a wait cursor from outliving the window if a run ended without balancing its calls.
ExportWindow::~ExportWindow() {
  while (busyDepth_ > 0) setBusy(false);
}

void ExportWindow::build() {
  auto* root = new QVBoxLayout(this);

  // Criteria: the type list.
  auto* framcrit = new QGroupBox(QStringLiteral("Criteria"), this);
  framcrit->setObjectName(QStringLiteral("framcrit"));
  auto* critLayout = new QHBoxLayout(framcrit);
  // Index 0 must stay "Application Form": build and activate select it by index.
  type_ = new QComboBox(framcrit);
  type_->setObjectName(QStringLiteral("CMB(0)"));
  type_->setEditable(false);
  type_->addItems({"Application Form", "I.A. Marks", "Practical Marks", "Theory Marks",
                   "Results / RV", "Photos"});
  critLayout->addWidget(label(QStringLiteral("Export Type"), framcrit));
  critLayout->addWidget(type_, 1);
  root->addWidget(framcrit);

  // The three lists.
  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* lists = new QGridLayout(frame1);
  drive_ = new shell::DriveList(frame1);
  drive_->setObjectName(QStringLiteral("Drive1"));
  dir_ = new shell::FolderList(frame1);
  dir_->setObjectName(QStringLiteral("Dir1"));
  file_ = new shell::FileList(frame1);
  file_->setObjectName(QStringLiteral("File1"));
  // This pattern is replaced by applyType at the end of build.
  file_->setPattern(QStringLiteral("*.IA, *.PR, *.NET"));
  lists->addWidget(label(QStringLiteral("Select Drive"), frame1), 0, 0);
  lists->addWidget(drive_, 1, 0);
  lists->addWidget(label(QStringLiteral("Select Folder"), frame1), 2, 0);
  lists->addWidget(dir_, 3, 0);
  lists->addWidget(label(QStringLiteral("IA Files"), frame1), 0, 1);
  lists->addWidget(file_, 1, 1, 3, 1);
  root->addWidget(frame1);

  // The text boxes and check boxes, one array each as the handlers expect.
  const int maxLength[11] = {5, 5, 10, 15, 4, 4, 8, 8, 1, 20, 20};
  for (int i = 0; i < 11; ++i) {
    text_[i] = new QLineEdit(this);
    text_[i]->setObjectName(QStringLiteral("text(%1)").arg(i));
    text_[i]->setMaxLength(maxLength[i]);
    shell::upperCaseAsTyped(text_[i]);
    // The filter lets eventFilter see each box's focus-out and call leaveBox.
    text_[i]->installEventFilter(this);
  }
  // A box is known by its index, not its caption: "&Degree" at 1, 5 and 18 names three different
  // boxes in different frames.
  const char* const captions[27] = {
      "C&ollege", "&Degree", "&Subject", "S&tudent", "&I.A. Marks",                    // 0-4
      "&Degree", "&Subject", "C&ollege", "&Student", "&Candsum", "&Canddet",           // 5-10
      "&Update Photo", "&Folderwise", "Results Only?", "&Odd / Even?",                 // 11-14
      "&Common Time table", "&MP", "C&ollege", "&Degree", "&Subject", "S&tudent",      // 15-20
      "&Pract. Master", "&Pract. Marks", "&Active", "&Push to SP", "RV Only",          // 21-25
      "&Update for Fee Paid"};                                                         // 26
  for (int i = 0; i < 27; ++i) {
    chk_[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
    chk_[i]->setObjectName(QStringLiteral("chk(%1)").arg(i));
  }
  chk_[26]->setLayoutDirection(Qt::RightToLeft);  // caption at the left of its box

  // The four option frames share one place; only the current type's shows.
  auto* options = new QGridLayout;
  framapp_ = new QGroupBox(QStringLiteral("Application Form"), this);
  framapp_->setObjectName(QStringLiteral("framapp"));
  {
    auto* g = new QGridLayout(framapp_);
    g->addWidget(label(QStringLiteral("Degree"), framapp_), 0, 0);
    g->addWidget(text_[0], 0, 1);
    g->addWidget(label(QStringLiteral("-"), framapp_), 0, 2);
    g->addWidget(text_[1], 0, 3);
    g->addWidget(label(QStringLiteral("Exam"), framapp_), 0, 4);
    g->addWidget(text_[2], 0, 5);
    g->addWidget(label(QStringLiteral("Reg. Range"), framapp_), 1, 0);
    g->addWidget(text_[9], 1, 1);
    g->addWidget(label(QStringLiteral("-"), framapp_), 1, 2);
    g->addWidget(text_[10], 1, 3);
    lbodd_ = label(QStringLiteral("Odd / Even Sem (PG Only)"), framapp_);
    lbodd_->setObjectName(QStringLiteral("lbodd"));
    g->addWidget(lbodd_, 1, 4);
    g->addWidget(text_[8], 1, 5);
    // Laid out four to a row, each spanning two columns: the sixth entry (n = 5, box 10) lands at
    // row 3, column 2.
    const int boxes[] = {5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 23, 24, 26};
    int n = 0;
    for (int b : boxes) {
      g->addWidget(chk_[b], 2 + n / 4, n % 4 * 2, 1, 2);
      ++n;
    }
  }
  framia_ = new QGroupBox(QStringLiteral("I.A. Marks"), this);
  framia_->setObjectName(QStringLiteral("framia"));
  {
    auto* g = new QHBoxLayout(framia_);
    for (int b = 0; b <= 4; ++b) g->addWidget(chk_[b]);
  }
  frampr_ = new QGroupBox(QStringLiteral("Practical Marks"), this);
  frampr_->setObjectName(QStringLiteral("frampr"));
  {
    auto* g = new QGridLayout(frampr_);
    // Three to a row: box 20 gives (b - 17) = 3, so row 1, column 0.
    for (int b = 17; b <= 22; ++b) g->addWidget(chk_[b], (b - 17) / 3, (b - 17) % 3);
  }
  framrv_ = new QGroupBox(QStringLiteral("RV"), this);
  framrv_->setObjectName(QStringLiteral("framrv"));
  {
    auto* g = new QGridLayout(framrv_);
    g->addWidget(label(QStringLiteral("College"), framrv_), 0, 0);
    g->addWidget(text_[4], 0, 1);
    g->addWidget(text_[5], 0, 2);
    g->addWidget(label(QStringLiteral("Reg. No."), framrv_), 1, 0);
    g->addWidget(text_[6], 1, 1);
    g->addWidget(text_[7], 1, 2);
    g->addWidget(chk_[13], 2, 0);
    g->addWidget(chk_[25], 2, 1);
  }
  for (QGroupBox* f : {framapp_, framia_, frampr_, framrv_}) options->addWidget(f, 0, 0);
  root->addLayout(options);

  // Action row.
  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* action = new QHBoxLayout(frame2);
  // The "&Folderwise" box sits in the action row and is shown only for the folderwise types.
  action->addWidget(chk_[12]);
  action->addWidget(label(QStringLiteral("Alt Degree"), frame2));
  action->addWidget(text_[3]);
  update_ = new QPushButton(QStringLiteral("&Update"), frame2);
  update_->setObjectName(QStringLiteral("cmdupdate"));
  QFont bold = update_->font();
  bold.setBold(true);
  update_->setFont(bold);
  action->addWidget(update_);
  root->addWidget(frame2);
  pb_ = new QProgressBar(this);
  pb_->setObjectName(QStringLiteral("PB"));
  // A 0 to 100 range, because setProgress is given a percentage.
  pb_->setRange(0, 100);
  root->addWidget(pb_);

  // textActivated fires only on the user's choice; activate changes the index by code and so calls
  // applyType itself.
  connect(type_, &QComboBox::textActivated, this, &ExportWindow::applyType);
  connect(update_, &QPushButton::clicked, this, &ExportWindow::update);
  connect(drive_, &shell::DriveList::driveChanged, this, &ExportWindow::changeDrive);
  connect(dir_, &shell::FolderList::pathChanged, file_, &shell::FileList::setPath);
  // A clicked folder reaches the file list only when it exists on disk.
  connect(dir_, &QListWidget::itemClicked, this, [this] {
    if (QDir(dir_->path()).exists()) file_->setPath(dir_->path());
  });
  connect(dir_, &shell::FolderList::enterPressed, this, [this] {
    dir_->setPath(dir_->highlightedPath());
    file_->setPath(dir_->path());
  });

  // A fresh window starts on the program's folder, shown as type "Application Form".
  dir_->setPath(shell::session().programFolder());
  file_->setPath(dir_->path());
  applyType(type_->itemText(0));
}

void ExportWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // As a child of the main window: fixed size, no minimise or maximise button,
  // and the activation handler runs whenever its sub-window becomes active.
  if (activationHooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    activationHooked_ = true;
    // The flag list leaves out the minimise and maximise hints, so those buttons are not shown.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QMdiArea* area = sub->mdiArea()) {
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) activate();
      });
      // A sub-window that is already active when first shown gets no activation signal, so it is
      // activated here.
      if (area->activeSubWindow() == sub) activate();
    }
  }
}

bool ExportWindow::event(QEvent* e) {
  // Outside an MDI area, window activation takes the place of the sub-window signal.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget()))
    activate();
  return QWidget::event(e);
}

void ExportWindow::closeEvent(QCloseEvent* e) {
  // A close asked for while running_ is ignored, so the window the export works on stays open.
  if (running_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

void ExportWindow::activate() {
  // Every activation resets the type and ticks boxes 5 to 10 again; ticks the user cleared come
  // back.
  drive_->refresh();
  drive_->setDriveOf(shell::session().programFolder());
  type_->setCurrentIndex(0);
  applyType(type_->itemText(0));
  const bool pg = shell::session().profile.instCode == QLatin1String("003");
  // When hidden, Export_Data_App does not move the focus to box 8, because it checks visibility
  // first.
  lbodd_->setVisible(pg);
  text_[8]->setVisible(pg);
}

// Ticks are only ever set here, never cleared; "Results / RV" has the range -1 to -2, so its loop
// ticks nothing.
void ExportWindow::applyType(const QString& type) {
  struct Kind {
    const char* name;
    QGroupBox* frame;
    bool folderwise;
    const char* pattern;
    int tickFrom, tickTo;
  };
  const Kind kinds[] = {
      {"Application Form", framapp_, false, "*.DBF", 5, 10},
      {"I.A. Marks", framia_, true, "*.IA", 0, 4},
      {"Practical Marks", frampr_, true, "*.PR", 17, 22},
      {"Results / RV", framrv_, false, "*.NET", -1, -2},
      {"Photos", framapp_, false, "*.*", 5, 10},
  };
  const Kind* kind = nullptr;
  for (const Kind& k : kinds)
    if (type == QLatin1String(k.name)) kind = &k;
  // "Photos" shares the application frame and its ticks but gets the "*.*" pattern; its ranges are
  // not reset, because only the exact "Application Form" text fills them.
  if (!kind) return;  // "Theory Marks" leaves the window as it is

  for (QGroupBox* f : {framapp_, framia_, frampr_, framrv_}) {
    f->setVisible(f == kind->frame);
    // The hidden frames are also disabled, so their controls cannot take the focus.
    f->setEnabled(f == kind->frame);
  }
  chk_[12]->setVisible(kind->folderwise);
  file_->setPattern(QString::fromLatin1(kind->pattern));
  for (int i = kind->tickFrom; i <= kind->tickTo; ++i) chk_[i]->setChecked(true);
  if (type == QLatin1String("Application Form")) {
    text_[0]->setText(QStringLiteral("0"));
    text_[1]->setText(QStringLiteral("ZZZZZ"));
    text_[9]->setText(QStringLiteral("0"));
    text_[10]->setText(QStringLiteral("ZZZZZZZZ"));
  } else if (type == QLatin1String("Results / RV")) {
    text_[4]->setText(QStringLiteral("0"));
    text_[5]->setText(QStringLiteral("ZZZZ"));
    text_[6]->setText(QStringLiteral("0"));
    text_[7]->setText(QStringLiteral("ZZZZZZZZ"));
  }
}

bool ExportWindow::eventFilter(QObject* watched, QEvent* e) {
  // Leaving a box is moving to another control of the window; another window
  // taking the focus (a message, another program) leaves the box as it is.
  const auto leftForWindow = [e] {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  };
  // The event type is tested first; the && ensures the lambda's cast to QFocusEvent runs only on a
  // focus event.
  if (e->type() == QEvent::FocusOut && !leftForWindow()) {
    for (int i = 0; i < 11; ++i)
      if (watched == text_[i]) leaveBox(i);
  }
  return QWidget::eventFilter(watched, e);
}

// For example, leaving text_[4] holding "105" sets text_[5] to "105"; a "0" leaves the "ZZZZ"
// default in place.
void ExportWindow::leaveBox(int index) {
  // Leaving a "from" box of the results ranges fills its "to" box, unless "0".
  if ((index == 4 || index == 6) && text_[index]->text() != QLatin1String("0"))
    text_[index + 1]->setText(text_[index]->text());
}

void ExportWindow::changeDrive(const QString& drive) {
  // The cursor is released on both paths, on the failure path before the message, so the message
  // appears with the normal cursor.
  setBusy(true);
  if (!QDir(drive).exists() || !QDir(drive).isReadable()) {
    setBusy(false);
    Dialogs::message(QStringLiteral("The divice is not ready!!"), {}, dialogs::Icon::Warning);
    // After a failure the folder list is cleared rather than left on the old drive.
    dir_->setPath(QString());
    return;
  }
  dir_->setPath(drive);
  setBusy(false);
}

bool ExportWindow::ticked(int index) const { return chk_[index]->isChecked(); }

// The check box indices here must match the captions array: 5 to 10 are the data sets, 15 the
// timetable and 16 the malpractice box.
AppExportInputs ExportWindow::appInputs() const {
  AppExportInputs in;
  in.folder = dir_->path();
  in.degreeFrom = text_[0]->text();
  in.degreeTo = text_[1]->text();
  in.examLetters = text_[2]->text();
  in.altDegree = text_[3]->text();
  in.oddEvenLetter = text_[8]->text();
  in.regFrom = text_[9]->text();
  in.regTo = text_[10]->text();
  in.degrees = ticked(5);
  in.subjects = ticked(6);
  in.colleges = ticked(7);
  in.students = ticked(8);
  in.candsum = ticked(9);
  in.canddet = ticked(10);
  in.updatePhoto = ticked(11);
  in.oddEven = ticked(14);
  in.timetable = ticked(15);
  in.malpractice = ticked(16);
  in.active = ticked(23);
  in.push = ticked(24);
  in.feePaid = ticked(26);
  return in;
}

void ExportWindow::update() {
  // The window loop runs while an export writes its files; a second press of
  // "&Update" then must not start another export inside the first.
  if (running_) return;
  running_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{running_};

  // "I.A. Marks", "Practical Marks" and "Theory Marks" all fall to the last branches, where box 12
  // chooses between the single folder and the folder walk.
  const QString type = type_->currentText();
  if (type == QLatin1String("Application Form"))
    Export_Data_App();
  else if (type == QLatin1String("Results / RV"))
    Export_Data_RV();
  else if (type == QLatin1String("Photos"))
    Export_Data_Photosupd();
  else if (ticked(12))
    Export_Data_Quick_Single_Folder();
  else
    Export_Data_Quick();
}

void ExportWindow::Export_Data_App() {
  // The file list is refreshed to the chosen folder before the run reads it.
  file_->setPath(dir_->path());
  // The window is passed as the progress sink; the run shows its own messages.
  AppExportRun run(appInputs(), *this);
  run.run();
  // The focus moves only to a visible box.
  if (run.focusBox() >= 0 && text_[run.focusBox()]->isVisible()) text_[run.focusBox()]->setFocus();
}

void ExportWindow::Export_Data_Photosupd() {
  // Text box 3, the alternative degree, is passed along with the folder.
  updatePhotos(PhotoUpdateInputs{dir_->path(), text_[3]->text()}, *this);
}

void ExportWindow::Export_Data_Photos() { listPhotos(*this); }

void ExportWindow::Export_Data_Quick() { exportMarksSetup(*this, *this, SetupVariant::FolderWalk); }
void ExportWindow::Export_Data_Quick_Single_Folder() {
  exportMarksSetup(*this, *this, SetupVariant::SingleFolder);
}
void ExportWindow::Export_Data_RV() {
  file_->setPath(dir_->path());
  // Only the ND*.NET files are listed, and that list is what ResultsRun processes.
  file_->setPattern(QStringLiteral("ND*.NET"));
  results::ResultsInputs in;
  in.folder = dir_->path();
  in.collegeFrom = text_[4]->text();
  in.collegeTo = text_[5]->text();
  in.regFrom = text_[6]->text();
  in.regTo = text_[7]->text();
  in.resultsOnly = ticked(13);
  in.rvOnly = ticked(25);
  in.altDegreeTyped = text_[3]->text();
  // The callback selects the file's row in the list as the run reaches it.
  results::ResultsRun run(in, *this, file_->files(), [this](int row) { file_->setCurrentRow(row); });
  run.run();
}
void ExportWindow::Export_Data() { exportMarksSetupRowByRow(*this, *this); }

void ExportWindow::setCaption(const QString& caption) { setWindowTitle(caption); }
QString ExportWindow::caption() const { return windowTitle(); }
void ExportWindow::setProgressVisible(bool visible) { pb_->setVisible(visible); }
void ExportWindow::setProgress(int percent) { pb_->setValue(percent); }

// The depth counts the cursors pushed; a call with busy false at depth 0 pops nothing, so
// unbalanced calls cannot restore a cursor this window never set.
void ExportWindow::setBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

// Letting events run mid-export is why update() has the running_ guard and closeEvent refuses to
// close.
void ExportWindow::yieldToWindow() { QCoreApplication::processEvents(); }

}  // namespace zemra::exporting
