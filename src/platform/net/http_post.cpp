/*
 * Sends one POST with Qt's network classes and blocks in a local event loop until the reply ends
 * or a timer aborts it. It then packs the status, body and error into an HttpAnswer.
 */
#include "platform/net/http_post.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace zemra::net {

HttpAnswer postAndWait(const QUrl& url, const QByteArray& body, const HttpPostOptions& options) {
  HttpAnswer answer;
  // A URL without a host, or with a scheme other than http or https, fails before anything is
  // sent, with ProtocolUnknownError.
  if (!url.isValid() || url.isEmpty() || url.host().isEmpty() ||
      (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
    answer.errorCode = QNetworkReply::ProtocolUnknownError;
    answer.errorText = QStringLiteral("The URL is not valid: \"%1\"").arg(url.toString());
    return answer;
  }

  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, options.contentType);
  // No redirects followed and no cache: the answer of this very page counts.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                       QNetworkRequest::AlwaysNetwork);
  if (options.timeoutMs > 0) request.setTransferTimeout(options.timeoutMs);

  QNetworkReply* reply = manager.post(request, body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A second guard in case the transfer timeout does not fire (no data at all).
  QTimer guard;
  guard.setSingleShot(true);
  if (options.timeoutMs > 0) {
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    // Fires one second after the transfer limit: 30000 ms gives an abort at 31000 ms.
    guard.start(options.timeoutMs + 1000);
  }
  // The loop is skipped when the reply has already finished, because its finished signal would not
  // come again.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  guard.stop();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  answer.status = status.isValid() ? status.toInt() : 0;
  // Any HTTP status, 404 included, counts as an answer and leaves errorCode at 0.
  answer.answered = answer.status > 0;
  if (reply->isOpen()) answer.body = reply->readAll();
  if (!answer.answered) {
    // A reply that has no status but also no error still gets a nonzero error code.
    answer.errorCode = reply->error() == QNetworkReply::NoError ? QNetworkReply::UnknownNetworkError
                                                                 : reply->error();
    // An abort by the guard timer ends as OperationCanceledError, which is described as the time
    // limit.
    answer.errorText = reply->error() == QNetworkReply::OperationCanceledError
                           ? QStringLiteral("The server did not answer in time")
                           : reply->errorString();
  }
  reply->deleteLater();
  return answer;
}

}  // namespace zemra::net
