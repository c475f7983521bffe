/*
 * Helpers of the photo download: the local extension, the remote path, the log line of a transfer
 * state, and the FTP server read from the installation settings.
 */
#include "transfers/photo_download.h"

#include "shell/install_checks.h"
#include "shell/session.h"

namespace zemra::transfers {

QString photoExtension(const QString& photoPath) {
  // A path shorter than four characters is taken whole: 'ab' gives 'ab'.
  return photoPath.right(4).remove(QLatin1Char('.'));
}

QString photoRemotePath(const QString& shortCode, const QString& photoPath) {
  return QStringLiteral("httpdocs/") + shortCode + QLatin1Char('/') + photoPath;
}

QString ftpStateLine(int state, long responseCode, const QString& responseText) {
  static const char* const kNames[] = {"None",          "Resolving Host", "Host Resolved",     "Connecting",
                                       "Connected",     "Requesting",     "Request Sent",      "Receiving Response",
                                       "Response Received", "Disconnecting", "Disconnected"};
  // States 0 to 10 map straight onto kNames. State 11 puts the code and text on two indented
  // lines, and any other number, negative ones included, reads 'State = n'.
  if (state >= 0 && state <= 10) return QString::fromLatin1(kNames[state]);
  if (state == 11)
    return QStringLiteral("Error: ") + QStringLiteral("    ") + QString::number(responseCode) +
           QStringLiteral("\r\n") + QStringLiteral("    ") + responseText;
  if (state == 12) return responseText;
  return QStringLiteral("State = ") + QString::number(state);
}

net::FtpEndpoint photoFtpEndpoint() {
  const shell::InstallSettings& s = shell::session().install;
  net::FtpEndpoint e;
  e.host = s.value(QStringLiteral("PhotoFtp"), QStringLiteral("Host"));
  e.user = s.value(QStringLiteral("PhotoFtp"), QStringLiteral("User"));
  e.password = s.value(QStringLiteral("PhotoFtp"), QStringLiteral("Password"));
  // 60 is passed as the timeout to use when the setting is absent.
  e.timeoutSeconds = shell::settingSeconds(s, QStringLiteral("PhotoFtp"), QStringLiteral("TimeoutSeconds"), 60);
  return e;
}

}  // namespace zemra::transfers
