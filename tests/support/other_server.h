#pragma once
// The further private servers scripts/test starts beside the main one, each
// reached by its socket only:
//   RefusingLoads  client-side loads are off ("set global local_infile=0"),
//                  so every LOAD DATA LOCAL is refused: the tests of work that
//                  removes rows and then loads their replacement;
//   Stallable      one test at a time (a lock held while the OtherServer
//                  lives, across the test processes) stops it (SIGSTOP) and
//                  resumes it: a web database that stops answering.
// While an OtherServer lives, the test database fixture (TestDatabase, the
// installation settings it writes) uses that server; the main server comes
// back when it goes.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace zemra::test {

class OtherServer {
 public:
  enum Kind { RefusingLoads, Stallable };
  explicit OtherServer(Kind kind);
  ~OtherServer();
  OtherServer(const OtherServer&) = delete;
  OtherServer& operator=(const OtherServer&) = delete;

  // False when scripts/test did not start this server (the test then skips).
  bool given() const { return !socket_.isEmpty(); }
  QString socket() const { return socket_; }
  // The server's process id (from the pid file beside its socket), or 0.
  qint64 pid() const;

 private:
  QString socket_;
  QByteArray savedSocket_;
  int lock_ = -1;
};

// Stops a server's process for as long as it lives and always resumes it,
// whatever way the test leaves the scope.
class StoppedServer {
 public:
  explicit StoppedServer(qint64 pid);
  ~StoppedServer();
  void resume();

 private:
  qint64 pid_ = 0;
};

// A fixture of the tests whose database lives on the server that refuses
// client-side loads: the fixture's database is made there, and the test is
// skipped when scripts/test did not start that server.
template <class Fixture>
class OnRefusingServer : public Fixture {
 protected:
  void SetUp() override {
    server_ = std::make_unique<OtherServer>(OtherServer::RefusingLoads);
    if (!server_->given()) GTEST_SKIP() << "no server refusing loads (run the tests with scripts/test)";
    Fixture::SetUp();
  }
  void TearDown() override {
    Fixture::TearDown();
    server_.reset();
  }

 private:
  std::unique_ptr<OtherServer> server_;
};

}  // namespace zemra::test
