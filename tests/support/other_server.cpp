#include "support/other_server.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <csignal>
#include <sys/types.h>

namespace zemra::test {

OtherServer::OtherServer(Kind kind) {
  socket_ = QString::fromLocal8Bit(
      qgetenv(kind == RefusingLoads ? "ZEMRA_TEST_DB_REFUSING_SOCKET" : "ZEMRA_TEST_DB_STALL_SOCKET"));
  if (socket_.isEmpty() || !QFileInfo::exists(socket_)) {
    socket_.clear();
    return;
  }
  savedSocket_ = qgetenv("ZEMRA_TEST_DB_SOCKET");
  qputenv("ZEMRA_TEST_DB_SOCKET", QFile::encodeName(socket_));
  // The accounts connect by the socket: the servers have no network.
  qputenv("ZEMRA_TEST_DB_HOST", "localhost");
}

OtherServer::~OtherServer() {
  if (!given()) return;
  qputenv("ZEMRA_TEST_DB_SOCKET", savedSocket_);
  qunsetenv("ZEMRA_TEST_DB_HOST");
}

qint64 OtherServer::pid() const {
  QFile f(QDir(QFileInfo(socket_).path()).filePath("mysqld.pid"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().trimmed().toLongLong();
}

StoppedServer::StoppedServer(qint64 pid) : pid_(pid) {
  if (pid_ > 0) ::kill(pid_t(pid_), SIGSTOP);
}

StoppedServer::~StoppedServer() { resume(); }

void StoppedServer::resume() {
  if (pid_ > 0) ::kill(pid_t(pid_), SIGCONT);
  pid_ = 0;
}

}  // namespace zemra::test
