/*
 * Builds the upload window and runs one examination-database upload per click of Upload.
 * exportData puts the Db. box, the two check boxes and the session's institution code into
 * ExamUploadOptions. It creates a fresh ExamDatabase through the replaceable factory and hands it
 * to an ExamMarksUpload, whose progress callback drives the bar. The outcome decides the caption
 * and the closing message. The connection object stays in exam_ until the next upload or the end
 * of the window.
 */
#include "pg_admission/pg_marks_exam_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "pg_admission/pg_marks_exam_upload.h"
#include "platform/dialogs/dialogs.h"
#include "shell/session.h"
#include "shell/text_boxes.h"

namespace zemra::pg_admission {

namespace {
const QString kCaption = QStringLiteral("Export Utility . . .");

// A function-local static, so the factory exists on first use; while it is empty the ODBC
// connection is used.
ExamMarksWindow::DatabaseFactory& databaseFactory() {
  static ExamMarksWindow::DatabaseFactory factory;
  return factory;
}
}  // namespace

void ExamMarksWindow::setDatabaseFactory(DatabaseFactory factory) { databaseFactory() = std::move(factory); }

ExamMarksWindow::ExamMarksWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PGAUPDCUMMARKSWIN"));
  setWindowTitle(kCaption);
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(11.25);
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("framrv"));
  db_ = new QLineEdit(frame);
  db_->setObjectName(QStringLiteral("text(0)"));
  // At most eight characters, upper-cased as typed, before the upload checks the name.
  db_->setMaxLength(8);
  shell::upperCaseAsTyped(db_);
  attemptsOnly_ = new QCheckBox(QStringLiteral("&Attempts Only"), frame);
  attemptsOnly_->setObjectName(QStringLiteral("chk(1)"));
  reset_ = new QCheckBox(QStringLiteral("&Reset"), frame);
  reset_->setObjectName(QStringLiteral("chk(0)"));
  update_ = new QPushButton(QStringLiteral("&Upload"), frame);
  update_->setObjectName(QStringLiteral("cmdupdate"));
  update_->setAutoDefault(false);
  pb_ = new QProgressBar(this);
  pb_->setObjectName(QStringLiteral("PB"));
  pb_->setRange(0, 100);
  pb_->setVisible(false);

  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel(QStringLiteral("Db."), frame), 0, 0);
  grid->addWidget(db_, 0, 1);
  grid->addWidget(attemptsOnly_, 1, 1);
  grid->addWidget(reset_, 2, 1);
  grid->addWidget(update_, 3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(pb_);
  // The fixed-size constraint keeps the window at the layout's size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));

  connect(update_, &QPushButton::clicked, this, &ExamMarksWindow::exportData);
}

ExamMarksWindow::~ExamMarksWindow() = default;

void ExamMarksWindow::exportData() {
  // Guards against re-entry: the upload yields to the event loop while writing staging files, so a
  // second click can arrive mid-run.
  if (running_) return;
  running_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  exam_.reset();  // the previous connection closes with its temporary tables
  exam_ = databaseFactory() ? databaseFactory()() : std::make_unique<OdbcExamDatabase>();
  ExamMarksUpload upload(*exam_, [this](int value) {
    if (value < 0) {
      pb_->setVisible(false);
      return;
    }
    pb_->setVisible(true);
    pb_->setValue(value);
  });
  ExamUploadOptions options;
  options.marksDatabase = db_->text();
  options.attemptsOnly = attemptsOnly_->isChecked();
  options.reset = reset_->isChecked();
  options.instCode = shell::session().profile.instCode;
  const ExamUploadOutcome outcome = upload.run(options);
  // When run reports programEnded, no message is shown; only the cursor and the flag are restored.
  if (outcome.programEnded) {
    QApplication::restoreOverrideCursor();
    running_ = false;
    return;
  }
  if (outcome.finished) {
    setWindowTitle(QStringLiteral("Export Utility...Uploading Finished..."));
    // Paints the finished caption before the modal message blocks.
    QApplication::processEvents();
  }
  dialogs::Dialogs::message(outcome.message, {}, outcome.icon);
  // The plain caption returns once the message is closed.
  if (outcome.finished) setWindowTitle(kCaption);
  QApplication::restoreOverrideCursor();
  running_ = false;
}

}  // namespace zemra::pg_admission
