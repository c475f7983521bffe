#include "support/other_server.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <sys/types.h>

namespace zemra::test {

OtherServer::OtherServer(Kind kind) {
  socket_ = QString::fromLocal8Bit(
      qgetenv(kind == RefusingLoads ? "ZEMRA_TEST_DB_REFUSING_SOCKET" : "ZEMRA_TEST_DB_STALL_SOCKET"));
  if (socket_.isEmpty() || !QFileInfo::exists(socket_)) {
    socket_.clear();
    return;
  }
  if (kind == Stallable) {
    // Tests run in parallel processes; the one that stops the server has it
    // to itself, or another's resume would end its stall early.
    lock_ = ::open(QFile::encodeName(QDir(QFileInfo(socket_).path()).filePath("tests.lock")).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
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
  if (lock_ >= 0) ::close(lock_);  // releases the lock
}

qint64 OtherServer::pid() const {
  QFile f(QDir(QFileInfo(socket_).path()).filePath("mysqld.pid"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().trimmed().toLongLong();
}

StoppedServer::StoppedServer(qint64 pid) : pid_(pid) {
  if (pid_ <= 0) return;
  ::kill(pid_t(pid_), SIGSTOP);
  // The signal stops the server's threads a moment later: wait until the
  // process shows as stopped, so nothing it answers slips in.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
    if (!stat.open(QIODevice::ReadOnly)) break;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close >= 0 && close + 2 < text.size() && (text[close + 2] == 'T' || text[close + 2] == 't')) break;
    QThread::msleep(10);
  }
}

StoppedServer::~StoppedServer() { resume(); }

void StoppedServer::resume() {
  if (pid_ > 0) ::kill(pid_t(pid_), SIGCONT);
  pid_ = 0;
}

}  // namespace zemra::test
