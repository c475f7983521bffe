#pragma once
// The window FRMDOWNLOAD ("Download Photos . . ."): the photos of a degree,
// college range and registration-number range fetched from the photo FTP
// server into the folder "photos", with the transfers logged in txtResults.
#include <QWidget>

#include "platform/net/ftp_download.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zemra::transfers {

class PhotoDownloadWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PhotoDownloadWindow(QWidget* parent = nullptr);

  // Waits one second while the window keeps processing its events.
  void DELAY();
  bool running() const { return running_; }

 private:
  void download();
  void transferFinished(const net::FtpResult& result);
  void AppendResultLine(const QString& line);
  void endRun();

  QLineEdit* txtHost_;
  QLineEdit* txtUserName_;
  QLineEdit* txtPassword_;
  QLineEdit* txtLocalFile_;
  QLineEdit* txtRemoteFile_;
  QLineEdit* text_[5];
  QPushButton* cmdUpload_;
  QPushButton* cmdDownload_;
  QPlainTextEdit* txtResults_;
  net::FtpTransfer* inetFTP_;
  bool running_ = false;
};

}  // namespace zemra::transfers
