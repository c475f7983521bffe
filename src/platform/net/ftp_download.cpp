/*
 * Downloads one file over FTP with libcurl, reporting the transfer-control states as it goes, and
 * runs that download on a worker thread for windows. Every callback given to the library shares
 * one Sink, which writes the body to a ".part" file, keeps the last reply line and reports states
 * in order. Without the curl header the download always fails with a message.
 */
#include "platform/net/ftp_download.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QUrl>

#if __has_include(<curl/curl.h>)
#include <curl/curl.h>
#include <sys/socket.h>
#define ZEMRA_HAVE_CURL 1
#endif

namespace zemra::net {

QString ftpBaseUrl(const QString& host) {
  QString h = host.trimmed();
  if (!h.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) h = QStringLiteral("ftp://") + h;
  while (h.endsWith(QLatin1Char('/'))) h.chop(1);
  return h;
}

namespace {

QString remoteUrl(const QString& host, const QString& remotePath) {
  QStringList parts;
  // Each segment is encoded on its own so the '/' between segments stays; empty segments are
  // dropped, so "/in//a b.txt" ends as "/in/a%20b.txt" after the base URL.
  for (const QString& part : remotePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
  return ftpBaseUrl(host) + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

#ifdef ZEMRA_HAVE_CURL
struct Sink {
  QFile* file = nullptr;
  bool failed = false;
  QString lastReply;
  const FtpStateReport* report = nullptr;
  int state = 0;  // the last state reported

  // Reports the states from the last one up to `to`, each once and in order.
  void enter(int to) {
    while (state < to) pass(state + 1);
  }
  // Reports one state, skipping those a failed transfer never reached.
  void pass(int to) {
    // Unlike enter, this sets the state directly, so the disconnect states can follow whichever
    // state a failed transfer stopped at.
    state = to;
    if (report && *report) (*report)(state);
  }
};

// The library has resolved the host and opens the socket it connects with.
curl_socket_t openSocket(void* user, curlsocktype, struct curl_sockaddr* address) {
  // Entering Connecting also reports HostResolved, which has no callback of its own.
  static_cast<Sink*>(user)->enter(FtpConnecting);
  return ::socket(address->family, address->socktype, address->protocol);
}

// The connection stands (the login done) and the request goes out.
int beforeRequest(void* user, char*, char*, int, int) {
  // This also reports Connected and Requesting; reaching this callback is what later counts as
  // having connected.
  static_cast<Sink*>(user)->enter(FtpRequestSent);
  return CURL_PREREQFUNC_OK;
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  sink->enter(FtpReceivingResponse);
  const qint64 n = static_cast<qint64>(size * count);
  if (sink->file->write(data, n) != n) {
    sink->failed = true;
    // Returning fewer bytes than were given makes the library stop the transfer with an error; the
    // flag tells that case apart from a network failure.
    return 0;
  }
  return size * count;
}

// Keeps the server's last reply line (the library hands replies through here).
size_t readReply(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const QString line = QString::fromLatin1(data, static_cast<qsizetype>(size * count)).trimmed();
  if (!line.isEmpty()) sink->lastReply = line;
  return size * count;
}

struct CurlGlobal {
  // Held in a function-local static, so the library is set up once, on the first download.
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
#endif

}  // namespace

FtpResult ftpDownload(const FtpEndpoint& endpoint, const QString& remotePath, const QString& localPath,
                      const FtpStateReport& report) {
  FtpResult result;
#ifdef ZEMRA_HAVE_CURL
  static CurlGlobal global;
  const QString partPath = localPath + QStringLiteral(".part");
  QFile file(partPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    result.responseText = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(localPath), file.errorString());
    return result;
  }
  Sink sink;
  sink.file = &file;
  sink.report = &report;
  CURL* curl = curl_easy_init();
  if (!curl) {
    file.remove();
    result.responseText = QStringLiteral("The FTP client could not be started.");
    return result;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  const QByteArray url = remoteUrl(endpoint.host, remotePath).toUtf8();
  const QByteArray user = endpoint.user.toUtf8();
  const QByteArray password = endpoint.password.toUtf8();
  // A time-out of 0 or less means 60 seconds; the same value bounds both the connection and the
  // whole transfer.
  const long timeout = endpoint.timeoutSeconds > 0 ? endpoint.timeoutSeconds : 60;
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  // Keeps the library from using signals for its time-outs, which matters because the download
  // runs on worker threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, readReply);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, beforeRequest);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &sink);
  sink.enter(FtpResolvingHost);
  const CURLcode code = curl_easy_perform(curl);
  long reply = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
  // Reports any states not yet reached, such as ReceivingResponse for an empty file, where the
  // write callback never runs.
  if (code == CURLE_OK) sink.enter(FtpResponseReceived);
  const bool connected = sink.state >= FtpConnected;
  if (connected) sink.pass(FtpDisconnecting);
  curl_easy_cleanup(curl);
  if (connected) sink.pass(FtpDisconnected);
  file.close();
  result.responseCode = reply;
  if (code == CURLE_OK && !sink.failed) {
    // The old file is removed first so that the rename can take its name.
    QFile::remove(localPath);
    if (QFile::rename(partPath, localPath)) {
      result.ok = true;
      result.responseText = sink.lastReply;
      return result;
    }
    result.responseText = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(localPath));
  } else if (sink.failed) {
    result.responseText = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(localPath));
  } else {
    const QString why = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
    // The server's reply line is preferred only for a code of 400 or more, such as "550 No such
    // file"; otherwise the library's error buffer is used, or its text for the code.
    result.responseText = sink.lastReply.isEmpty() || reply < 400 ? why : sink.lastReply;
  }
  // Reached by every failure after the library has started, so no ".part" file is left behind.
  QFile::remove(partPath);
#else
  Q_UNUSED(endpoint);
  Q_UNUSED(remotePath);
  Q_UNUSED(localPath);
  result.responseText = QStringLiteral("FTP transfers are not available in this build.");
#endif
  return result;
}

bool FtpTransfer::startDownload(const FtpEndpoint& endpoint, const QString& remotePath, const QString& localPath) {
  if (busy_) return false;
  busy_ = true;
  QPointer<FtpTransfer> self(this);
  // Shared with the worker and freed by the finished handler once the thread is done with it.
  auto* result = new FtpResult;
  // States reach this object's thread in order, before the result.
  const FtpStateReport report = [self](int state) {
    QMetaObject::invokeMethod(
        self.data(), [self, state] { if (self) emit self->stateChanged(state); }, Qt::QueuedConnection);
  };
  // The lambda copies the arguments, so the caller's strings need not outlive this call.
  QThread* worker = QThread::create([=] { *result = ftpDownload(endpoint, remotePath, localPath, report); });
  // The worker's finished signal crosses threads, so this runs in this object's thread; it frees
  // the result before checking that the object still exists.
  connect(worker, &QThread::finished, this, [self, worker, result] {
    worker->deleteLater();
    const FtpResult r = *result;
    delete result;
    if (!self) return;
    self->busy_ = false;
    emit self->finished(r);
  });
  worker->start();
  return true;
}

void FtpTransfer::waitUntilIdle() {
  if (!busy_) return;
  QEventLoop loop;
  connect(this, &FtpTransfer::finished, &loop, &QEventLoop::quit);
  // A window closed while it waits takes its transfer with it.
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  // The nested loop also processes other events, including user input, while it waits.
  if (busy_) loop.exec();
}

}  // namespace zemra::net
