#pragma once
// The portal notification request: after results are published, some
// institutions have the student portal prepare ("RE1") and then send ("RE2")
// result text messages. The request posts to one of two portal pages and
// returns the page's answer text exactly as received. The portal's scheme,
// host and port are installation settings ([Portal] in ZemraInstall.ini).
#include <QString>
#include <QUrl>
#include <stdexcept>

namespace zemra::shell {

// Where the request goes and what it names; filled from the session by
// PortalTarget::fromSession().
struct PortalTarget {
  QString scheme = QStringLiteral("http");
  QString host;
  int port = -1;  // -1: the scheme's own port
  int timeoutMs = 60000;
  QString instCode;
  QString dbName;

  static PortalTarget fromSession();
};

// The portal could not be asked: no host set, an unknown action, a server that
// cannot be reached or did not answer in time. The callers show it in their
// own error handling.
class PortalRequestError : public std::runtime_error {
 public:
  PortalRequestError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  int number() const { return number_; }
  const QString& description() const { return description_; }

 private:
  int number_;
  QString description_;
};

// The page address of an action: "RE1" prepares the result messages of the
// institution and database, "RE2" sends the prepared ones. Any other action,
// or a target without host or with a scheme other than http/https, gives an
// empty URL. The query values are URL-encoded.
QUrl portalUrl(const PortalTarget& target, const QString& action);

// Posts the request of the action with the URL's full text as its body and
// returns the answer's body as text (not trimmed, not case-folded). Throws
// PortalRequestError when there is no answer.
QString postPortalRequest(const PortalTarget& target, const QString& action);

// The request as the results export calls it: the action, a "*"-separated list
// the request does not use, and the asynchronous flag (no caller asks for it;
// the request is answered the same way). Target from the session.
QString portalHttpRequest(const QString& action, const QString& list = {}, bool async = false);

// The completion step of an asynchronous request: it keeps the answer and the
// text that starts 12 characters after the first "GUID GUID" and runs to the
// next double quote (empty for a blank answer or one without it). Nothing
// reads them further.
struct PortalCompletion {
  QString response;
  QString guid;
};
QString portalResponseGuid(const QString& response);
const PortalCompletion& lastPortalCompletion();

}  // namespace zemra::shell
