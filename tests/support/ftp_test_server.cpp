/*
 * Runs pyftpdlib as a child process for tests. start first takes a free loopback port, then
 * launches python3 with the module on that port serving the folder, with its output discarded. It
 * then polls with TCP connects until the server accepts or the process ends. The destructor
 * terminates a running server and kills it if it has not finished within three seconds.
 */
#include "support/ftp_test_server.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace zemra::test {

namespace {

// Listening on port 0 lets the system choose a port; the probe closes when it returns, which
// leaves the number for the child. A failed listen gives 0, which start reports as no free port.
int freePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

}  // namespace

FtpTestServer::~FtpTestServer() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }
}

bool FtpTestServer::start(const QString& folder, QString* why) {
  const QString python = QStringLiteral("/usr/bin/python3");
  if (!QFile::exists(python)) {
    *why = QStringLiteral("no /usr/bin/python3");
    return false;
  }
  port_ = freePort();
  if (port_ == 0) {
    *why = QStringLiteral("no free port");
    return false;
  }
  process_.setStandardErrorFile(QProcess::nullDevice());
  process_.setStandardOutputFile(QProcess::nullDevice());
  process_.start(python, {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                          QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_),
                          QStringLiteral("-d"), folder});
  if (!process_.waitForStarted(5000)) {
    *why = QStringLiteral("pyftpdlib did not start: ") + process_.errorString();
    return false;
  }
  // Wait (at most about ten seconds) until the server accepts connections.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A process that has already exited will never accept, so waiting further is pointless.
    if (process_.state() == QProcess::NotRunning) break;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
    if (socket.waitForConnected(100)) return true;
    QThread::msleep(100);
  }
  *why = QStringLiteral("pyftpdlib did not come up (is python3-pyftpdlib installed?)");
  return false;
}

}  // namespace zemra::test
