/*
 * A fixed-size MDI form whose two radio choices share one place: a create frame (name, type) and a
 * password frame (old, new, confirm). Toggling a choice shows and enables its frame and hides and
 * disables the other. Save opens the connection and calls createUser or changePassword, which run
 * the shell functions of the same name and turn each outcome into a message and a focus move. A
 * non-administrator gets only the password frame. The window's own event filter selects text on
 * focus, drops spaces, and moves the focus on Enter and Up.
 */
#include "shell/user_accounts_window.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/user_accounts.h"

namespace zemra::shell {

using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// Puts the label in column 0 and the box in column 1 of the given row. setBuddy lets the label's
// mnemonic focus the box. Every box is capped at 10 characters.
QLineEdit* addBox(QGridLayout* grid, QWidget* parent, int row, const QString& label,
                  const QString& name, bool secret) {
  auto* l = new QLabel(label, parent);
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(10);
  if (secret) box->setEchoMode(QLineEdit::Password);
  l->setBuddy(box);
  grid->addWidget(l, row, 0);
  grid->addWidget(box, row, 1);
  return box;
}

// Compared in upper case, so any spelling of admin counts.
bool isAdmin() { return session().user.userType.toUpper() == QLatin1String("ADMIN"); }

}  // namespace

UserAccountsWindow::UserAccountsWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMPASS");
  setWindowTitle("Change Password . . .");
  QFont font("Calibri");
  font.setPointSizeF(11.25);
  setFont(font);

  optCreate_ = new QRadioButton("&Create User ", this);
  optCreate_->setObjectName("opt(0)");
  optChange_ = new QRadioButton("&Change Password", this);
  optChange_->setObjectName("opt(1)");

  userFrame_ = new QFrame(this);
  userFrame_->setObjectName("Frame(0)");
  userFrame_->setFrameShape(QFrame::Box);
  auto* userGrid = new QGridLayout(userFrame_);
  userName_ = addBox(userGrid, userFrame_, 0, "User name", "text(3)", false);
  auto* typeLabel = new QLabel("User Type", userFrame_);
  userType_ = new QComboBox(userFrame_);
  userType_->setObjectName("cmb(0)");
  userType_->addItems({"admin", "user"});
  // With index -1 no type is chosen, so an untouched combo gives an empty currentText and
  // createUser reports EmptyType.
  userType_->setCurrentIndex(-1);
  userType_->setEditable(false);
  userGrid->addWidget(typeLabel, 1, 0);
  userGrid->addWidget(userType_, 1, 1);

  passwordFrame_ = new QFrame(this);
  passwordFrame_->setObjectName("Frame(1)");
  passwordFrame_->setFrameShape(QFrame::Box);
  auto* passGrid = new QGridLayout(passwordFrame_);
  oldPassword_ = addBox(passGrid, passwordFrame_, 0, "Old Password", "text(0)", true);
  newPassword_ = addBox(passGrid, passwordFrame_, 1, "New Password", "text(1)", true);
  confirmPassword_ = addBox(passGrid, passwordFrame_, 2, "Confirm Password", "text(2)", true);

  save_ = new QPushButton("&Save", this);
  save_->setObjectName("cmdupdate");
  save_->setAutoDefault(false);

  // The two frames lie in the same place; only the chosen one is shown.
  auto* frames = new QWidget(this);
  auto* stack = new QGridLayout(frames);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(userFrame_, 0, 0);
  stack->addWidget(passwordFrame_, 0, 0);
  // Both frames start hidden; nothing is shown until a choice is toggled.
  userFrame_->hide();
  passwordFrame_->hide();

  auto* choices = new QHBoxLayout;
  choices->addWidget(optCreate_);
  choices->addWidget(optChange_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(frames);
  layout->addLayout(buttons);
  setFixedSize(420, 260);

  // Only these four boxes are filtered; the combo and buttons keep their default key handling.
  for (QLineEdit* box : {userName_, oldPassword_, newPassword_, confirmPassword_})
    box->installEventFilter(this);
  // toggled fires on both buttons when the choice switches, and only the one turned on acts.
  connect(optCreate_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) chooseCreate();
  });
  connect(optChange_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) chooseChange();
  });
  connect(save_, &QPushButton::clicked, this, [this] { save(); });

  // The connections are already made, so setChecked(true) below runs chooseChange. The radio
  // buttons are disabled so the choice cannot be switched back.
  if (!isAdmin()) {
    // Such a user can only change their own password.
    optCreate_->hide();
    optChange_->hide();
    optCreate_->setEnabled(false);
    optChange_->setChecked(true);
    optChange_->setEnabled(false);
    userFrame_->hide();
    passwordFrame_->show();
  }
}

bool UserAccountsWindow::event(QEvent* e) {
  // Fixed dialog border without minimise or maximise box, set on the main
  // window's sub-window before it is first shown.
  if (e->type() == QEvent::ParentChange)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  return QWidget::event(e);
}

void UserAccountsWindow::chooseCreate() {
  userFrame_->show();
  userFrame_->setEnabled(true);
  passwordFrame_->hide();
  passwordFrame_->setEnabled(false);
  userName_->setFocus();
}

void UserAccountsWindow::chooseChange() {
  passwordFrame_->show();
  passwordFrame_->setEnabled(true);
  userFrame_->hide();
  userFrame_->setEnabled(false);
  if (session().user.userType == QLatin1String("admin")) oldPassword_->setFocus();
}

void UserAccountsWindow::save() {
  // If no connection can be opened, nothing is done and the boxes keep their text.
  if (!openConnection()) return;
  if (optCreate_->isChecked()) {
    createUser();
  } else if (optChange_->isChecked()) {
    changePassword();
  } else {
    emptyBoxes();
  }
}

void UserAccountsWindow::createUser() {
  // Assigned only inside the try. The catch returns, so the switch never reads it unset.
  CreateUserOutcome outcome;
  try {
    outcome = shell::createUser(mainConnection(), session().user.userType, userName_->text(),
                                userType_->currentText());
  } catch (const SqlFailure& e) {
    Dialogs::critical(describeWithNumber(e.error()));
    return;
  }
  switch (outcome) {
    case CreateUserOutcome::Created:
      Dialogs::message("User created sucessfully", {}, Icon::Information);
      // The boxes are emptied after a creation, ready for the next user.
      emptyBoxes();
      userName_->setFocus();
      return;
    case CreateUserOutcome::AlreadyExists:
      Dialogs::message("User already exist!!. Create with other name", {}, Icon::Warning);
      userName_->setFocus();
      return;
    case CreateUserOutcome::EmptyName:
      Dialogs::message("User name should be entered", {}, Icon::Information);
      userName_->setFocus();
      return;
    case CreateUserOutcome::EmptyType:
      Dialogs::message("User Type should be selected", {}, Icon::Information);
      userType_->setFocus();
      return;
    case CreateUserOutcome::CannotEncode:
      Dialogs::message("The user name holds a character that cannot be stored", {}, Icon::Warning);
      userName_->setFocus();
      return;
    case CreateUserOutcome::NotAllowed:
      Dialogs::message("Only an administrator can create users", {}, Icon::Warning);
      return;
  }
}

void UserAccountsWindow::changePassword() {
  ChangePasswordOutcome outcome;
  try {
    outcome = shell::changePassword(mainConnection(), session().user.userName,
                                    oldPassword_->text(), newPassword_->text(),
                                    confirmPassword_->text());
  } catch (const SqlFailure& e) {
    Dialogs::critical(describeWithNumber(e.error()));
    return;
  }
  switch (outcome) {
    // Changed and OldMismatch break to the shared ending, which empties every box and focuses Old
    // Password. The other cases return and keep what was typed.
    case ChangePasswordOutcome::Changed:
      Dialogs::message("Password changed sucessfully", {}, Icon::Information);
      break;
    case ChangePasswordOutcome::OldMismatch:
      Dialogs::message("Old Password does not match. Password not changed", {}, Icon::Warning);
      break;
    case ChangePasswordOutcome::ConfirmMismatch:
      Dialogs::message("New Password and Confirm Password do not match", {}, Icon::Warning);
      newPassword_->setFocus();
      return;
    case ChangePasswordOutcome::EmptyPassword:
      Dialogs::message("New Password should be entered", {}, Icon::Information);
      newPassword_->setFocus();
      return;
    case ChangePasswordOutcome::CannotEncode:
      Dialogs::message("The password holds a character that cannot be stored", {}, Icon::Warning);
      newPassword_->setFocus();
      return;
  }
  emptyBoxes();
  oldPassword_->setFocus();
}

void UserAccountsWindow::emptyBoxes() {
  for (QLineEdit* box : {userName_, oldPassword_, newPassword_, confirmPassword_}) box->clear();
  // The focus follows whichever choice is checked; with neither checked it stays where it is.
  if (optCreate_->isChecked()) userName_->setFocus();
  else if (optChange_->isChecked()) oldPassword_->setFocus();
}

bool UserAccountsWindow::eventFilter(QObject* obj, QEvent* e) {
  auto* box = qobject_cast<QLineEdit*>(obj);
  if (!box) return QWidget::eventFilter(obj, e);
  if (e->type() == QEvent::FocusIn) {
    // Select the whole text once the focus has settled (a click would undo it).
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return false;
  }
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(obj, e);
  auto* key = static_cast<QKeyEvent*>(e);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Checked before Enter and Up, so all four boxes, names included, refuse spaces.
  if (key->key() == Qt::Key_Space) return true;  // no blanks in names or passwords
  if (enter) {
    if (box == oldPassword_) newPassword_->setFocus();
    else if (box == newPassword_) confirmPassword_->setFocus();
    else save_->setFocus();  // Confirm Password and User name
    return true;
  }
  if (key->key() == Qt::Key_Up) {
    if (box == newPassword_) oldPassword_->setFocus();
    else if (box == confirmPassword_) newPassword_->setFocus();
    // Up is consumed only where the focus moved; in Old Password or User name the box receives it.
    return box == newPassword_ || box == confirmPassword_;
  }
  return QWidget::eventFilter(obj, e);
}

}  // namespace zemra::shell
