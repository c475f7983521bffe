#include "shell/startup.h"

#include <QFileInfo>
#include <QSqlError>

#include "platform/dialogs/dialogs.h"
#include "platform/encoding/codepage.h"
#include "platform/ini/profile_file.h"
#include "shell/connection.h"
#include "shell/install_checks.h"
#include "shell/login_window.h"
#include "shell/settings_dialog.h"
#include "shell/sql_error.h"
#include "shell/window_registry.h"

namespace zemra::shell {

using dialogs::Dialogs;

void resolveInstitution(InstitutionProfile& p, const InstallSettings& install) {
  p.instCode = p.serverSetting.left(3);
  p.instVariant = p.serverSetting.size() > 3 ? p.serverSetting.right(1) : QString();
  p.dbServer = install.fixedServer();
  p.dbServerKey = QStringLiteral("Fixed");
  if (auto row = install.findInstitution(p.instCode, p.instVariant)) {
    if (row->full) {
      p.dbUser = row->user;
      p.dbName = QStringLiteral("tarnova3_") + row->stem;
      p.dbPassword = row->password;
      p.instPassword2 = row->password2;
      p.instShortCode = row->shortCode;
    }
    p.instTitle = row->title;
  }
  // The table's accounts never reach the connection: one code uses the
  // fixed-address server with its account, every other the hosted server.
  p.dbUser = install.fixedUser();
  p.dbPassword = install.fixedPassword();
  if (p.instCode != install.fixedServerCode()) {
    p.dbServer = install.hostedServer();
    p.dbServerKey = QStringLiteral("Hosted");
    p.dbUser = install.hostedUser();
    p.dbPassword = install.hostedPassword();
  }
}

namespace {

void showSettingsDialogAndEnd() {
  // Every way out of the settings dialog ends the program.
  auto* dlg = new SettingsDialog();
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  centreOnScreen(dlg);
  if (Dialogs::scripted()) {
    dlg->show();  // tests drive it without a nested loop
  } else {
    dlg->exec();
  }
}

// Start-up to the sign-in window; false when it has ended the program.
bool runStartup() {
  Session& s = session();
  s.loadInstallSettings();
  InstitutionProfile& p = s.profile;
  p.iniPath = s.programPath(kSettingsFileName);
  if (!QFileInfo::exists(p.iniPath)) {
    showSettingsDialogAndEnd();
    return false;
  }
  const ini::ProfileText file = ini::ProfileText::load(p.iniPath);
  p.dbType = file.value("APATH", "DBASEPATH");
  p.serverSetting = file.value("APATH", "SERVERNAME");
  const QString stored = file.value("APATH", "PASSWORD");
  auto plain = encoding::unscramble(stored);
  if (!plain) {
    Dialogs::warning(QStringLiteral("Invalid procedure call or argument 5"));
    Dialogs::endProgram(1);
    return false;
  }
  p.saPassword = *plain;

  if (p.dbType.isEmpty()) {
    if (Dialogs::askYesNo(QStringLiteral("Database type not specified. Define database type?"),
                          QStringLiteral("Velmarch"))) {
      showSettingsDialogAndEnd();
    } else {
      Dialogs::endProgram(0);
    }
    return false;
  }

  resolveInstitution(p, s.install);
  if (const QString problem = installSettingsProblem(s.programPath(InstallSettings::kFileName)); !problem.isEmpty()) {
    // The connection cannot be made without the installation's servers and
    // accounts: say which file is wrong, then end as a failed connection does.
    Dialogs::message(problem, {}, dialogs::Icon::Critical);
    Dialogs::message(QStringLiteral("Error in connecting to database!!"), {}, dialogs::Icon::Critical);
    Dialogs::endProgram(1);
    return false;
  }
  if (!openConnection()) return false;

  auto* login = new LoginWindow();
  QString error;
  if (!login->load(&error)) {
    delete login;
    Dialogs::warning(error);
    Dialogs::endProgram(1);
    return false;
  }
  centreOnScreen(login);
  login->show();
  return true;
}

}  // namespace

bool startProgram() {
  // Every error of start-up, the sign-in window's loading included, is shown
  // with its description and number; then the program ends with no window.
  try {
    return runStartup();
  } catch (const SqlFailure& e) {
    Dialogs::warning(e.description() + QLatin1Char(' ') + e.number());
  } catch (const std::exception& e) {
    Dialogs::warning(QString::fromLocal8Bit(e.what()));
  }
  Dialogs::endProgram(1);
  return false;
}

}  // namespace zemra::shell
