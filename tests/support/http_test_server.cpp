/*
 * The constructor listens on loopback at a port the system chooses. Each new socket it accepts is
 * parented to the server object and has readyRead routed to serve. serve gathers bytes until the
 * request is whole, parses and records it, and then, unless silent, writes the reply set by answer
 * for the path and closes. Calling answer again for the same path replaces the earlier reply.
 */
#include "support/http_test_server.h"

#include <QTcpSocket>

namespace zemra::test {

HttpTestServer::HttpTestServer() {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      s->setParent(this);
      connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
    }
  });
}

void HttpTestServer::answer(const QByteArray& path, const QByteArray& body, int status) {
  replies_.insert(path, {status, body});
}

void HttpTestServer::serve(QTcpSocket* socket) {
  // Collects the request until its head and the body its length announces are in.
  QByteArray data = socket->property("pending").toByteArray() + socket->readAll();
  socket->setProperty("pending", data);
  const int headEnd = data.indexOf("\r\n\r\n");
  if (headEnd < 0) return;
  RecordedRequest r;
  const QList<QByteArray> lines = data.left(headEnd).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  r.method = first.value(0);
  r.target = first.value(1);
  for (int i = 1; i < lines.size(); ++i) {
    const int colon = lines[i].indexOf(':');
    if (colon > 0)
      r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
  }
  const int length = r.headers.value("content-length", "0").toInt();
  // The body must be fully in: with the head ending at 100 and a content-length of 10, data needs
  // at least 114 bytes.
  if (data.size() - headEnd - 4 < length) return;
  r.body = data.mid(headEnd + 4, length);
  socket->setProperty("pending", QByteArray());
  requests_.push_back(r);
  if (silent_) return;

  // The query is cut off before lookup, so "/a?b=1" is looked up as "/a".
  const QByteArray path = r.target.left(r.target.indexOf('?') < 0 ? r.target.size()
                                                                   : r.target.indexOf('?'));
  const Reply reply = replies_.value(path, Reply{404, {}});
  // Any status other than 200 is sent with the reason "Error"; Connection: close matches the
  // disconnect that follows.
  QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) +
                   (reply.status == 200 ? " OK" : " Error") + "\r\nContent-Type: text/html\r\n" +
                   "Content-Length: " + QByteArray::number(reply.body.size()) +
                   "\r\nConnection: close\r\n\r\n" + reply.body;
  socket->write(out);
  socket->disconnectFromHost();
}

}  // namespace zemra::test
