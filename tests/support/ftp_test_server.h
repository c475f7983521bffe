#pragma once
// A real FTP server on 127.0.0.1 for tests of the photo download: Debian's
// pyftpdlib, anonymous and read-only, serving one folder. Started on a free
// port and stopped when the object goes.
#include <QProcess>
#include <QString>

namespace zemra::test {

class FtpTestServer {
 public:
  FtpTestServer() = default;
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  // Starts serving `folder`; false (with the reason in *why) when the server
  // did not come up.
  bool start(const QString& folder, QString* why);
  int port() const { return port_; }
  // "127.0.0.1:<port>", the host setting of the download.
  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

 private:
  QProcess process_;
  int port_ = 0;
};

}  // namespace zemra::test
