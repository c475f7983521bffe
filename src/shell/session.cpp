/*
 * Holds one process-wide Session, created on first use. Its program folder is chosen in this
 * order: a value set through setProgramFolder, then ZEMRA_HOME, then the executable's folder.
 */
#include "shell/session.h"

#include <QCoreApplication>
#include <QDir>

namespace zemra::shell {

Session& session() {
  static Session s;
  return s;
}

QString Session::programFolder() const {
  if (!programFolder_.isEmpty()) return programFolder_;
  const QByteArray home = qgetenv("ZEMRA_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(home));
  return QCoreApplication::applicationDirPath();
}

QString Session::programPath(const QString& name) const {
  return QDir(programFolder()).filePath(name);
}

void Session::loadInstallSettings() {
  install = InstallSettings::load(programPath(InstallSettings::kFileName));
}

void Session::reset() {
  profile = {};
  user = {};
  // The program folder set through setProgramFolder is kept.
  install = {};
}

}  // namespace zemra::shell
