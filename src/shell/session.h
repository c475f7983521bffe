#pragma once
// The state the whole program shares: the institution profile filled at
// start-up, the signed-in user, the installation settings and the program
// folder. One instance, reached through session().
#include <QSqlDatabase>
#include <QString>

#include "shell/install_settings.h"

namespace zemra::shell {

struct InstitutionProfile {
  QString iniPath;
  QString dbType;
  QString serverSetting;
  QString saPassword;
  QString instCode;
  QString instVariant;
  QString instTitle;
  QString instShortCode;
  QString dbName;
  QString dbUser;
  QString dbPassword;
  QString instPassword2;
  QString dbServer;
  // The installation settings key that names dbServer ("Hosted" or "Fixed").
  QString dbServerKey;
};

struct SignedInUser {
  QString userName;  // as typed, not trimmed
  QString userType;  // lower case
  QString userKey;
  QString instAddress;
};

class Session {
 public:
  InstitutionProfile profile;
  SignedInUser user;
  InstallSettings install;

  // The executable's folder, or ZEMRA_HOME when set (tests and installations).
  QString programFolder() const;
  void setProgramFolder(const QString& folder) { programFolder_ = folder; }
  // programFolder() + "/" + name.
  QString programPath(const QString& name) const;
  // Reloads the installation settings from the program folder.
  void loadInstallSettings();

  // Back to the state of a program that has just started (tests).
  void reset();

 private:
  QString programFolder_;
};

Session& session();

}  // namespace zemra::shell
