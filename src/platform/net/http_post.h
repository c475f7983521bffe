#pragma once
// A plain HTTP POST that waits for its answer: the portal pages and other
// servers the office talks to answer quickly, and the callers want the
// answer's text before they go on. The window stays painted while it waits
// (user input is held back), and a time limit ends a request that hangs.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace zemra::net {

struct HttpAnswer {
  // True when the server answered (whatever its status code).
  bool answered = false;
  int status = 0;       // HTTP status code, 0 without an answer
  QByteArray body;      // the answer's body exactly as received
  int errorCode = 0;    // QNetworkReply::NetworkError of a failed request
  QString errorText;    // its description
};

struct HttpPostOptions {
  QByteArray contentType = "text/plain;charset=UTF-8";
  int timeoutMs = 30000;
};

// Sends the body by POST to the URL and waits for the answer or the time limit.
// An HTTP error status (404, 500, ...) still counts as answered; a refused
// connection, an unknown host, a refused URL or the time limit do not.
HttpAnswer postAndWait(const QUrl& url, const QByteArray& body, const HttpPostOptions& options = {});

}  // namespace zemra::net
