/*
 * Builds the FRMMISC window and runs it. It has six boxes that upper-case as typed (degree, exam
 * letter, reference subject, added subject, registration-number pattern, key) and an Update
 * button. Update checks that every box is filled, that the key matches the signed-in user's key,
 * and that the operator confirms. It then hands the first five boxes to createFromReferenceSubject
 * under a busy cursor. A running_ flag makes further Update calls return at once until the run
 * ends.
 */
#include "registration/reference_subject_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "registration/reference_subject_run.h"
#include "shell/connection.h"
#include "shell/run_query_tool_support.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"

namespace zemra::registration {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Dialogs;
using dialogs::Icon;

ReferenceSubjectWindow::ReferenceSubjectWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMMISC");
  setWindowTitle("Create Canddet based on reference subject");
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(grey);
  setAutoFillBackground(true);

  auto* frame = new QGroupBox(this);
  frame->setObjectName("Frame4");
  auto* grid = new QGridLayout(frame);
  const struct {
    const char* label;
    int maxLength;
  } boxes[] = {{"Degree", 5}, {"Exam", 1}, {"Sub. Ref", 4}, {"Sub. Add", 4}, {"Reg. No.", 20},
               {"Key", 4}};
  // Box i is named text(i). Boxes 0 to 4 go into the request in ReferenceSubjectRequest's field
  // order; box 5 is the key.
  for (int i = 0; i < 6; ++i) {
    auto* box = new QLineEdit(frame);
    box->setObjectName(QString("text(%1)").arg(i));
    box->setMaxLength(boxes[i].maxLength);
    shell::upperCaseAsTyped(box);
    text_[i] = box;
    grid->addWidget(new QLabel(boxes[i].label, frame), i, 0);
    grid->addWidget(box, i, 1);
  }
  text_[5]->setEchoMode(QLineEdit::Password);
  update_ = new QPushButton("&Update", frame);
  update_->setObjectName("cmdupd");
  update_->setAutoDefault(false);
  QFont bold("Calibri");
  bold.setPointSizeF(11.25);
  bold.setBold(true);
  update_->setFont(bold);
  grid->addWidget(update_, 6, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(2);
  setFixedSize(364, 200);

  connect(update_, &QPushButton::clicked, this, [this] { update(); });
}

bool ReferenceSubjectWindow::event(QEvent* e) {
  // Acts once the window is placed into an MDI sub-window: the frame then keeps only its title,
  // system menu and close button.
  if (e->type() == QEvent::ParentChange)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  return QWidget::event(e);
}

void ReferenceSubjectWindow::update() {
  if (running_) return;
  // The key box counts too. Trimming is used only for this test; the request receives each text
  // untrimmed.
  for (QLineEdit* box : text_)
    if (box->text().trimmed().isEmpty()) {
      Dialogs::message("Information should be entered before updating!!", {}, Icon::Warning);
      return;
    }
  // The key is compared exactly as typed.
  if (text_[5]->text() != shell::session().user.userKey) {
    Dialogs::message("Invalid User Key", {}, Icon::Warning);
    return;
  }
  if (Dialogs::message("Are you sure about creating records!!", {}, Icon::Question,
                       Buttons::YesNo) != Answer::Yes)
    return;
  // Set before the connection opens. It is cleared both when the connection fails and after the
  // run.
  running_ = true;
  shell::tools::BusyCursor cursor;
  if (!shell::openConnection()) {
    running_ = false;
    return;
  }
  // The key is not part of the request. A SqlFailure shows only its description, without the
  // number that reportError adds.
  try {
    createFromReferenceSubject(shell::mainConnection(),
                               {text_[0]->text(), text_[1]->text(), text_[2]->text(),
                                text_[3]->text(), text_[4]->text()});
    Dialogs::message("Updated!!", {}, Icon::Information);
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(e.description(), {}, Icon::Warning);
  }
  running_ = false;
}

}  // namespace zemra::registration
