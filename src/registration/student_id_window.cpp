#include "registration/student_id_window.h"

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
#include "registration/student_id_run.h"
#include "shell/connection.h"
#include "shell/window_registry.h"

namespace zemra::registration {

using dialogs::Dialogs;
using dialogs::Icon;

StudentIdWindow::StudentIdWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMSTUDIDGEN");
  setWindowTitle("Generate Student Id...");

  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame(0)");
  const int lengths[] = {5, 5, 4, 4, 8};
  for (int i = 0; i < 5; ++i) text_[i] = makeTextBox(frame_, i, lengths[i]);
  generate_ = new QPushButton("&Generate", frame_);
  generate_->setObjectName("cmdupdate");
  generate_->setAutoDefault(false);
  auto* status = new QLabel(this);
  status->setObjectName("lbstatus");

  auto* grid = new QGridLayout(frame_);
  grid->addWidget(new QLabel("Degree", frame_), 0, 0);
  grid->addWidget(text_[0], 0, 1);
  grid->addWidget(text_[1], 0, 2);
  grid->addWidget(new QLabel("College Range", frame_), 1, 0);
  grid->addWidget(text_[2], 1, 1);
  grid->addWidget(text_[3], 1, 2);
  grid->addWidget(new QLabel("Starting No.", frame_), 2, 0);
  grid->addWidget(text_[4], 2, 1);
  grid->addWidget(generate_, 3, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  layout->addWidget(status);
  setFixedSize(420, 175);

  auto* boxes = new shell::TextBoxes(this, shell::TextBoxes::Leave::SameWindow);
  for (QLineEdit* b : text_) boxes->add(b);
  boxes->enterMoves(text_[0], text_[1]);
  boxes->enterMoves(text_[1], text_[2]);
  boxes->enterMoves(text_[2], text_[3]);
  boxes->enterMoves(text_[3], generate_);
  boxes->upMoves(text_[1], text_[0]);
  boxes->upMoves(text_[2], text_[1]);
  boxes->fillRangeOnLeave(text_[0], text_[1], QStringLiteral("ZZZZZ"));
  boxes->fillRangeOnLeave(text_[2], text_[3], QStringLiteral("ZZZZ"));

  connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
}

void StudentIdWindow::closeEvent(QCloseEvent* e) {
  if (running_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

bool StudentIdWindow::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) useFixedChildBorder(this);
  return QWidget::event(e);
}

void StudentIdWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (loaded_) return;
  loaded_ = true;
  shell::centreInMain(this);
  load();
}

void StudentIdWindow::load() {
  // Read on the connection as the last operation left it; a closed one is
  // opened again first.
  if (!shell::mainConnection().isOpen() && !shell::openConnection()) return;
  try {
    QSqlQuery q = shell::runSql(shell::mainConnection(),
                                " select ifnull(fstudid,0) as fstudid from control");
    if (!q.next()) {
      Dialogs::message("No Control Data!!", {}, Icon::Warning);
      return;
    }
    const qlonglong last = static_cast<qlonglong>(leadingNumber(q.value(0).toString()));
    text_[4]->setText(QString::number(last + 1));
  } catch (const shell::SqlFailure& e) {
    reportError(e);
  }
}

void StudentIdWindow::setPhase(const QString& caption) {
  frame_->setTitle(caption);
  QCoreApplication::processEvents();
}

void StudentIdWindow::generate() {
  if (running_) return;
  running_ = true;
  {
    const BusyCursor cursor;
    const RegGenRanges ranges{text_[0]->text(), text_[1]->text(), text_[2]->text(),
                              text_[3]->text()};
    try {
      const StudentIdOutcome out = generateStudentIds(ranges, text_[4]->text(),
                                                      [this](const QString& c) { setPhase(c); });
      if (!out.message.isEmpty()) {
        if (out.completed) text_[4]->setText(out.nextStart);
        Dialogs::message(out.message, {}, out.icon);
        if (out.completed) frame_->setTitle(QString());
        text_[0]->setFocus();
      }
    } catch (const shell::SqlFailure& e) {
      reportError(e);
    }
  }
  running_ = false;
}

}  // namespace zemra::registration
