#pragma once
// A tiny HTTP server on loopback for tests of the features that post to web
// pages: it records every request (method, target, headers, body) and answers
// each with the status and body set for it. It runs in the test's own thread;
// the client's wait loop serves its sockets.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <vector>

namespace zemra::test {

struct RecordedRequest {
  QByteArray method;
  QByteArray target;  // path and query as sent
  QHash<QByteArray, QByteArray> headers;  // names lower-cased
  QByteArray body;
};

class HttpTestServer : public QObject {
 public:
  HttpTestServer();
  quint16 port() const { return server_.serverPort(); }

  // The answer for requests whose path (before "?") is the one given; other
  // paths get 404 with an empty body.
  void answer(const QByteArray& path, const QByteArray& body, int status = 200);
  // Stops answering at all: connections are taken and left open.
  void setSilent(bool silent) { silent_ = silent; }

  const std::vector<RecordedRequest>& requests() const { return requests_; }

 private:
  void serve(QTcpSocket* socket);

  struct Reply {
    int status;
    QByteArray body;
  };
  QTcpServer server_;
  QHash<QByteArray, Reply> replies_;
  std::vector<RecordedRequest> requests_;
  bool silent_ = false;
};

}  // namespace zemra::test
