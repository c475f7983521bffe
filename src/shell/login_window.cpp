/*
 * Builds the sign-in window, fills it from the institution's control table and checks the typed
 * user and password against masuser on the shared connection. A successful sign-in records the
 * user in the session, opens the main window, deletes report files left from earlier sessions and
 * closes the window. Cancel, or a close by the system, ends the program instead. The finished_
 * flag lets closeEvent tell these paths apart. Enter moves from the user field to the password
 * field, and in the password field it signs in.
 */
#include "shell/login_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "platform/encoding/codepage.h"
#include "shell/artwork.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/sql_error.h"

#ifndef ZEMRA_VERSION
// Builds without a version definition show 0.0.0 on the version label.
#define ZEMRA_VERSION "0.0.0"
#endif

namespace zemra::shell {

using dialogs::Dialogs;

// The second address line is skipped when it is a lone "."; "Main Road" with "." gives "Main Road"
// once the trailing space is trimmed.
QString institutionAddress(const QString& line1, const QString& line2) {
  QString a = line1 + QLatin1Char(' ');
  if (line2 != QLatin1String(".")) a += line2 + QLatin1Char(' ');
  return a.trimmed();
}

LoginWindow::LoginWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMLOGIN");
  setWindowTitle("Sign Up . . .");
  // A tool dialog with a title bar but no close button, so the window is normally left through
  // Login or Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* product = new QLabel("ZEMRA Utilities", this);
  product->setObjectName("lbproductname");
  QFont big = product->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  product->setFont(big);
  univName_ = new QLabel(this);
  univName_->setObjectName("lbunivname");
  univAdd_ = new QLabel(this);
  univAdd_->setObjectName("lbunivadd");
  version_ = new QLabel(this);
  version_->setObjectName("lblversion");

  auto* frame = new QFrame(this);
  frame->setObjectName("Shape1");
  frame->setFrameShape(QFrame::Box);
  auto* grid = new QGridLayout(frame);
  auto* userLabel = new QLabel("User", frame);
  userLabel->setObjectName("Label1(0)");
  auto* passLabel = new QLabel("Password", frame);
  passLabel->setObjectName("Label1(1)");
  user_ = new QLineEdit(frame);
  user_->setObjectName("text(1)");
  password_ = new QLineEdit(frame);
  password_->setObjectName("text(0)");
  password_->setEchoMode(QLineEdit::Password);
  grid->addWidget(userLabel, 0, 0);
  grid->addWidget(user_, 0, 1);
  grid->addWidget(passLabel, 1, 0);
  grid->addWidget(password_, 1, 1);

  login_ = new QPushButton("&Login", this);
  login_->setObjectName("cmd(0)");
  // Auto-default is off so that Enter in the fields reaches the event filter instead of pressing a
  // default button.
  login_->setAutoDefault(false);
  cancel_ = new QPushButton("&Cancel", this);
  cancel_->setObjectName("cmd(1)");
  cancel_->setAutoDefault(false);
  auto* by = new QLabel("Software By :", this);
  by->setObjectName("Label1(2)");
  // The maker's name and postal address under "Software By :".
  QList<QLabel*> maker;
  // Each pair is an object name and its shown text, giving one label per line under "Software By
  // :".
  const std::pair<const char*, const char*> makerLines[] = {
      {"Label1(3)", "Examination Office Systems Unit"},
      {"Label1(4)", "Computer Centre, Administrative Block"},
      {"Label1(5)", "University Campus"},
      {"Label1(6)", "Velmarch Road"},
      {"Label1(8)", "Velmarch"},
  };
  for (const auto& [name, text] : makerLines) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromUtf8(name));
    maker << l;
  }
  auto* picture = new QLabel(this);
  picture->setObjectName("Image1");
  picture->setPixmap(badge(40));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(login_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(product);
  layout->addWidget(univName_);
  layout->addWidget(univAdd_);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  layout->addWidget(version_);
  auto* makerRow = new QHBoxLayout;
  makerRow->addWidget(picture, 0, Qt::AlignTop);
  auto* makerText = new QVBoxLayout;
  makerText->setSpacing(0);
  makerText->addWidget(by);
  for (QLabel* l : maker) makerText->addWidget(l);
  makerRow->addLayout(makerText, 1);
  layout->addLayout(makerRow);

  // Background picture: a soft wash behind the window's controls.
  QPalette pal = palette();
  // ObjectMode makes 0 to 1 span the window's height, so the wash stretches as the window is
  // resized.
  QLinearGradient wash(0, 0, 0, 1);
  wash.setCoordinateMode(QGradient::ObjectMode);
  wash.setColorAt(0, QColor(0xE8, 0xEE, 0xF6));
  wash.setColorAt(1, QColor(0xC9, 0xD6, 0xE8));
  pal.setBrush(QPalette::Window, wash);
  setPalette(pal);
  setAutoFillBackground(true);

  user_->installEventFilter(this);
  password_->installEventFilter(this);
  connect(login_, &QPushButton::clicked, this, [this] { login(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
}

// Returns false with the numbered error when the control table cannot be read.
bool LoginWindow::load(QString* error) {
  user_->clear();
  QSqlQuery q(mainConnection());
  if (!q.exec("select * from control")) {
    *error = describeWithNumber(q.lastError());
    return false;
  }
  // An empty control table only warns and still returns true, which leaves the title, address and
  // version unset.
  if (!q.next()) {
    Dialogs::warning("No Control Data!!");
    return true;
  }
  univName_->setText(session().profile.instTitle);
  // Only the first control row is read; the address is kept in the session for later windows.
  session().user.instAddress =
      institutionAddress(q.value("funivadd1").toString(), q.value("funivadd2").toString());
  version_->setText(QStringLiteral("Version : ") + QStringLiteral(ZEMRA_VERSION));
  return true;
}

bool LoginWindow::validatePasswd() {
  const QString u = user_->text();
  // The user name is used exactly as typed, but the password is trimmed.
  const QString p = password_->text().trimmed();
  // With the master pass phrase, any existing user name signs in without a password comparison; a
  // pass phrase left empty in the settings never counts as one.
  const bool master = !session().install.masterPassPhrase().isEmpty() &&
                      p == session().install.masterPassPhrase();
  QString sql = "select * from masuser where fusername = ?";
  QVariantList params{u};
  if (!master) {
    // A name and password that cannot be encoded match no stored password.
    const auto encoded = encoding::encodeUserPassword(u, p);
    // An encoding failure returns false, which login reports as an invalid user name or password.
    if (!encoded) return false;
    sql += " and fpasswd = ?";
    params << *encoded;
  }
  // login catches a SqlFailure from this method and shows its description and number.
  QSqlQuery q = runSql(mainConnection(), sql, params);
  if (!q.next()) return false;
  // The first matching row supplies the key and the user type; the type is lowercased before it is
  // stored.
  session().user.userKey = q.value("fkey").toString();
  session().user.userType = q.value("fusertype").toString().toLower();
  return true;
}

void LoginWindow::login() {
  // The check trims, so a name made only of spaces is refused, yet the untrimmed name is what is
  // looked up and stored.
  if (user_->text().trimmed().isEmpty()) {
    Dialogs::info("User name should be selected");
    user_->setFocus();
    return;
  }
  if (password_->text().trimmed().isEmpty()) {
    Dialogs::info("Password should be entered");
    password_->setFocus();
    return;
  }
  bool ok = false;
  try {
    ok = validatePasswd();
  } catch (const SqlFailure& e) {
    Dialogs::warning(e.description() + QLatin1Char(' ') + e.number());
    return;
  }
  if (!ok) {
    Dialogs::warning("Invalid Username or Password");
    password_->setFocus();
    return;
  }
  session().user.userName = user_->text();
  MainWindow* main = MainWindow::showMain();
  // The title joins the fixed product text with the institution title.
  main->setWindowTitle(QStringLiteral("ZEMRA Utilities . . .") + session().profile.instTitle);
  // Report files of earlier sessions: numbered pending-list reports and the
  // word-processor copies printing made of them.
  QDir folder(session().programFolder());
  for (const QString& pattern : {QStringLiteral("*.prn"), QStringLiteral("REP*.doc")}) {
    folder.setNameFilters({pattern});
    folder.setFilter(QDir::Files);  // names match whatever their letter case
    // Removal failures are ignored, so a file that cannot be deleted stays until a later sign-in.
    for (const QFileInfo& f : folder.entryInfoList())
      QFile::remove(f.absoluteFilePath());
  }
  // finished_ is set before close() so that closeEvent lets the close through without ending the
  // program.
  finished_ = true;
  close();
}

void LoginWindow::cancel() {
  // Set first so that closeEvent, reached through close(), does not end the program a second time.
  finished_ = true;
  Dialogs::endProgram(0);
  close();
}

void LoginWindow::closeEvent(QCloseEvent* e) {
  // The window has no close box, but the system can still close it: without
  // a sign-in that leaves no window open, so it ends the program as Cancel does.
  if (!finished_) {
    finished_ = true;
    Dialogs::endProgram(0);
  }
  e->accept();
}

bool LoginWindow::eventFilter(QObject* obj, QEvent* e) {
  // Only key presses are examined; every other event goes to the base filter.
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(obj, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (obj == user_ && enter) {
    password_->setFocus();
    return true;
  }
  // Returning true keeps the password field itself from seeing the Enter key.
  if (obj == password_ && enter) {
    login();
    return true;
  }
  // The Up key in the password field moves back to the user field.
  if (obj == password_ && key == Qt::Key_Up) {
    user_->setFocus();
    return true;
  }
  return QWidget::eventFilter(obj, e);
}

}  // namespace zemra::shell
