/*
 * Builds and posts the portal notification request. fromSession fills a PortalTarget from the
 * [Portal] install settings and the profile, and portalUrl turns the target and an action into the
 * page address. postPortalRequest posts to it and turns a missing answer or a bad address into
 * PortalRequestError. portalHttpRequest ties these together and, in asynchronous mode, stores the
 * answer and its extracted text in one shared PortalCompletion.
 */
#include "shell/portal_request.h"

#include "platform/net/http_post.h"
#include "shell/session.h"

namespace zemra::shell {

PortalTarget PortalTarget::fromSession() {
  const Session& s = session();
  PortalTarget t;
  t.scheme = s.install.value("Portal", "Scheme", "http").toLower();
  t.host = s.install.value("Portal", "Host");
  bool ok = false;
  const int port = s.install.value("Portal", "Port").toInt(&ok);
  // "8080" gives 8080; a non-number, "0" or "70000" gives -1, the scheme's own port.
  t.port = ok && port > 0 && port < 65536 ? port : -1;
  const int seconds = s.install.value("Portal", "TimeoutSeconds", "60").toInt(&ok);
  // "30" gives 30000 ms; a non-number, zero or a negative value falls back to 60 s.
  t.timeoutMs = (ok && seconds > 0 ? seconds : 60) * 1000;
  t.instCode = s.profile.instCode;
  t.dbName = s.profile.dbName;
  return t;
}

QUrl portalUrl(const PortalTarget& target, const QString& action) {
  // fromSession lowercases the scheme, so "HTTPS" there is accepted; a target built by hand must
  // already be lowercase.
  if (target.scheme != QLatin1String("http") && target.scheme != QLatin1String("https")) return {};
  const auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
  QString page;
  if (action == QLatin1String("RE1"))
    page = "/result_sms_push.php?funivcode=" + encoded(target.instCode) + "&fdbname=" +
           encoded(target.dbName);
  else if (action == QLatin1String("RE2"))
    page = "/cronjob_sendsms.php?funivcode=" + encoded(target.instCode);
  else
    return {};
  QUrl server;
  server.setScheme(target.scheme);
  // StrictMode makes a host with invalid characters leave the URL invalid, so the check below
  // returns an empty URL.
  server.setHost(target.host, QUrl::StrictMode);
  if (target.port > 0) server.setPort(target.port);
  if (!server.isValid() || server.host().isEmpty()) return {};
  const QUrl url(server.toString(QUrl::FullyEncoded) + page, QUrl::StrictMode);
  return url.isValid() ? url : QUrl();
}

QString postPortalRequest(const PortalTarget& target, const QString& action) {
  const QUrl url = portalUrl(target, action);
  // The reason is worked out again from the inputs: an unknown action first, then an empty host;
  // anything else, such as a bad scheme, is reported as an invalid address.
  if (url.isEmpty()) {
    QString why;
    if (action != QLatin1String("RE1") && action != QLatin1String("RE2"))
      why = QStringLiteral("The portal request \"%1\" is not known").arg(action);
    else if (target.host.isEmpty())
      why = QStringLiteral("The portal host is not set in the installation settings");
    else
      why = QStringLiteral("The portal address in the installation settings is not valid");
    // These setup errors carry -1, while post failures carry the answer's own error code.
    throw PortalRequestError(-1, why);
  }
  // The body repeats the page address, as the portal pages expect.
  const QByteArray urlText = url.toString(QUrl::FullyEncoded).toUtf8();
  net::HttpPostOptions options;
  options.timeoutMs = target.timeoutMs;
  const net::HttpAnswer answer = net::postAndWait(url, urlText, options);
  if (!answer.answered) throw PortalRequestError(answer.errorCode, answer.errorText);
  return QString::fromUtf8(answer.body);
}

QString portalResponseGuid(const QString& response) {
  if (response.trimmed().isEmpty()) return {};
  const int at = response.indexOf(QLatin1String("GUID GUID"));
  if (at < 0) return {};
  // Example: "GUID GUID" found at index 5 gives from 17. When the marker sits too near the end,
  // from passes the size and the result is empty.
  const int from = at + 12;
  if (from > response.size()) return {};
  const int quote = response.indexOf(QLatin1Char('"'), from);
  // Without a closing quote, the rest of the answer is taken.
  return response.mid(from, quote < 0 ? -1 : quote - from);
}

namespace {
PortalCompletion& completion() {
  // A function-local static, so there is one completion per process, overwritten by each
  // asynchronous request.
  static PortalCompletion c;
  return c;
}
}  // namespace

const PortalCompletion& lastPortalCompletion() { return completion(); }

QString portalHttpRequest(const QString& action, const QString& list, bool async) {
  // The list is part of the request's interface but changes nothing in what is
  // sent. The request is always answered before it returns; in the
  // asynchronous mode the completion step then keeps the answer and the text
  // it names.
  Q_UNUSED(list);
  const QString answer = postPortalRequest(PortalTarget::fromSession(), action);
  if (async) completion() = PortalCompletion{answer, portalResponseGuid(answer)};
  return answer;
}

}  // namespace zemra::shell
