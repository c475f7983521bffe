#pragma once
// Fetching one file from an FTP server, in place of the Internet transfer
// control's "Get" command.
//
// The download is blocking and bounded by a time-out; callers that must keep a
// window responsive run it on a worker thread (FtpTransfer below does that).
// The password is handed to the FTP library only: it is never part of a URL,
// a message or a log line.
#include <QObject>
#include <QString>
#include <functional>

namespace zemra::net {

struct FtpEndpoint {
  QString host;  // "host", "host:port", or the same with "ftp://" in front
  QString user;
  QString password;
  int timeoutSeconds = 60;
};

struct FtpResult {
  bool ok = false;
  long responseCode = 0;  // the server's last reply code (226 after a transfer), 0 when none came
  QString responseText;   // the server's last reply line, or the failure's description
};

// "ftp://" put in front of the host unless it already begins with it (in any case).
QString ftpBaseUrl(const QString& host);

// The states a transfer passes through, numbered as the transfer control
// numbered them; 11 (error) and 12 (response completed) come with the result.
enum FtpState {
  FtpResolvingHost = 1,
  FtpHostResolved = 2,
  FtpConnecting = 3,
  FtpConnected = 4,
  FtpRequesting = 5,
  FtpRequestSent = 6,
  FtpReceivingResponse = 7,
  FtpResponseReceived = 8,
  FtpDisconnecting = 9,
  FtpDisconnected = 10,
};
// Called, on the thread of the download, as the transfer enters each state.
using FtpStateReport = std::function<void(int state)>;

// Downloads remotePath (relative to the account's home folder, "/"-separated)
// into localPath. The file is written under a temporary name and renamed on
// success, so a failed transfer leaves no partial file at localPath.
FtpResult ftpDownload(const FtpEndpoint& endpoint, const QString& remotePath, const QString& localPath,
                      const FtpStateReport& report = {});

// One download run on a worker thread; finished() is delivered through the
// event loop of the thread that started it.
class FtpTransfer : public QObject {
  Q_OBJECT
 public:
  explicit FtpTransfer(QObject* parent = nullptr) : QObject(parent) {}
  // Starts a download; false when one is still running.
  bool startDownload(const FtpEndpoint& endpoint, const QString& remotePath, const QString& localPath);
  bool busy() const { return busy_; }
  // Processes events until the running transfer (if any) has finished.
  void waitUntilIdle();

 signals:
  // Each state the transfer enters, in order, before finished().
  void stateChanged(int state);
  void finished(const zemra::net::FtpResult& result);

 private:
  bool busy_ = false;
};

}  // namespace zemra::net
