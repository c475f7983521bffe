#include "shell/settings_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "platform/encoding/codepage.h"
#include "platform/ini/profile_file.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "shell/text_boxes.h"

namespace zemra::shell {

using dialogs::Dialogs;

namespace {

// The settings file holds the administrator's password, only scrambled: it is
// its owner's alone before any value reaches it (a new file is made so, an
// older one every user could read is closed first; each write keeps the mode).
// False when that cannot be done; *made tells whether the file was made here.
bool ownerOnly(const QString& path, bool* made) {
  const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  *made = false;
  if (QFile::exists(path)) return QFile::setPermissions(path, mode);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, mode)) return false;
  *made = true;
  return true;
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("DbPathaccess");
  setWindowTitle("Database Path");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* frame = new QGroupBox(this);
  auto* grid = new QGridLayout(frame);
  auto* l0 = new QLabel("Database type", frame);
  l0->setObjectName("Label1(0)");
  type_ = new QComboBox(frame);
  type_->setObjectName("txtdbpath");
  type_->addItems({"ORACLE", "SQLSRVR", "MYSQL"});
  serverLabel_ = new QLabel("Server name", frame);
  serverLabel_->setObjectName("Label1(1)");
  server_ = new QLineEdit(frame);
  server_->setObjectName("txtSrvrname");
  server_->setMaxLength(15);
  passwordLabel_ = new QLabel("Password (For SA)", frame);
  passwordLabel_->setObjectName("Label1(2)");
  password_ = new QLineEdit(frame);
  password_->setObjectName("txtPassword");
  password_->setEchoMode(QLineEdit::Password);
  password_->setMaxLength(50);
  ok_ = new QPushButton("&Ok", frame);
  ok_->setObjectName("CmdOk");
  ok_->setAutoDefault(false);
  cancel_ = new QPushButton("&Cancel", frame);
  cancel_->setObjectName("CmdCancel");
  cancel_->setAutoDefault(false);
  grid->addWidget(l0, 0, 0);
  grid->addWidget(type_, 0, 1);
  grid->addWidget(serverLabel_, 1, 0);
  grid->addWidget(server_, 1, 1);
  grid->addWidget(passwordLabel_, 2, 0);
  grid->addWidget(password_, 2, 1);
  grid->addWidget(ok_, 3, 0);
  grid->addWidget(cancel_, 3, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame);
  server_->setMinimumWidth(160);
  // Fixed border: sized for every row, since the type switch shows and hides them.
  setFixedSize(sizeHint());
  serverLabel_->hide();
  server_->hide();
  passwordLabel_->hide();

  upperCaseAsTyped(server_);
  server_->installEventFilter(this);
  password_->installEventFilter(this);
  connect(type_, &QComboBox::currentIndexChanged, this, [this] { onTypeChosen(); });
  connect(ok_, &QPushButton::clicked, this, [this] { onOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { onCancel(); });
}

bool SettingsDialog::event(QEvent* e) {
  // The window becomes active when it is shown. It becomes active again when
  // one of its own message boxes closes; that must not reset the type and
  // the input the message was about.
  if (e->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    activate();
  } else if (e->type() == QEvent::Hide) {
    activated_ = false;
  }
  return QDialog::event(e);
}

void SettingsDialog::activate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  session().profile.iniPath = session().programPath(kSettingsFileName);
  const QSignalBlocker block(type_);
  type_->setCurrentIndex(0);
  onTypeChosen();
  type_->setFocus();
  QApplication::restoreOverrideCursor();
}

void SettingsDialog::onTypeChosen() {
  const QString t = type_->currentText().trimmed();
  serverLabel_->setText(t == "SQLSRVR" ? "Server name" : t == "MYSQL" ? "Univ. Code" : "Connection string");
  serverLabel_->show();
  server_->show();
  const bool sa = t == "SQLSRVR";
  passwordLabel_->setVisible(sa);
  password_->setVisible(sa);
}

bool SettingsDialog::eventFilter(QObject* obj, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(obj, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
  if (obj == server_) {
    if (forward) {
      if (type_->currentText() == "SQLSRVR" && password_->isEnabled()) password_->setFocus();
      return true;
    }
    if (key == Qt::Key_Up) {
      if (type_->isEnabled()) type_->setFocus();
      return true;
    }
  } else if (obj == password_) {
    if (forward) {
      if (ok_->isEnabled()) ok_->setFocus();
      return true;
    }
    if (key == Qt::Key_Up) {
      if (server_->isEnabled()) server_->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(obj, e);
}

void SettingsDialog::onOk() {
  InstitutionProfile& p = session().profile;
  p.dbType = type_->currentText().trimmed();
  p.serverSetting = server_->text().trimmed();
  p.saPassword = password_->text().trimmed();
  auto fail = [](const QString& text, QWidget* focus) {
    Dialogs::message(text, "Error", dialogs::Icon::Warning);
    focus->setFocus();
  };
  if (p.dbType.isEmpty()) return fail("Database type should be selected", type_);
  if (p.dbType == "SQLSRVR" && p.serverSetting.isEmpty())
    return fail("Server name should be entered", server_);
  if (p.dbType == "ORACLE" && p.serverSetting.isEmpty())
    return fail("Connectiion to the server should be entered", server_);
  // The password is scrambled as typed, blanks included.
  const auto scrambled = encoding::scramble(password_->text());
  if (!scrambled) return fail("The password has characters that cannot be stored", password_);

  bool made = false;
  bool written = ownerOnly(p.iniPath, &made);
  written = written && ini::writeValue(p.iniPath, "APATH", "DBASEPATH", p.dbType);
  written = written && ini::writeValue(p.iniPath, "APATH", "SERVERNAME", p.serverSetting);
  if (p.dbType == "SQLSRVR" && server_->isVisible())
    written = written && ini::writeValue(p.iniPath, "APATH", "PASSWORD", *scrambled);
  if (!written) {
    // Asking for a restart would be a lie when nothing reached the file; an
    // empty file made here would pass for one without a database type.
    if (made) QFile::remove(p.iniPath);
    Dialogs::message("The settings could not be written to " + p.iniPath, "Error",
                     dialogs::Icon::Warning);
    finish(1);
    return;
  }
  Dialogs::message("For the New changes to take Effect Restart the Application");
  finish(0);
}

void SettingsDialog::onCancel() {
  Dialogs::message("Application Terminated.", "Caution!", dialogs::Icon::Information);
  finish(0);
}

void SettingsDialog::reject() { onCancel(); }  // Esc anywhere in the window

void SettingsDialog::closeEvent(QCloseEvent* e) {
  if (!finished_) finish(0);
  e->accept();
}

void SettingsDialog::finish(int code) {
  if (finished_) return;
  finished_ = true;
  Dialogs::endProgram(code);
  hide();
}

}  // namespace zemra::shell
