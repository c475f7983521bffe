/*
 * A window that downloads students' photos over FTP, one file at a time. download reads the
 * student rows matching the degree, college range and registration-number range typed into text_,
 * and builds a remote path and a local file name for each row. It skips files already present and
 * starts each transfer only after the previous one is idle. State changes and results of the
 * transfer object are appended to txtResults_. After every event-loop call a QPointer check
 * returns quietly if the window was deleted; every other exit goes through endRun.
 */
#include "transfers/photo_download_window.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTextCursor>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/photo_folder.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "transfers/photo_download.h"

namespace zemra::transfers {

namespace {

constexpr int kTwip = 15;  // twips per pixel

// Converts twip geometry to pixels by integer division, so a left edge of 1290 becomes 86.
QRect twips(int left, int top, int width, int height) {
  return QRect(left / kTwip, top / kTwip, width / kTwip, height / kTwip);
}

struct StudentPhoto {
  QString regno;
  QString path;  // ftest
};

// A registration number becomes a file name in the photos folder: it must not
// name another folder.
bool plainFileStem(const QString& regno) {
  // Rejects names that would leave the photos folder or name a folder: 'A/12', '..' and '' fail,
  // while 'R1' passes.
  return !regno.isEmpty() && !regno.contains(QLatin1Char('/')) && !regno.contains(QLatin1Char('\\')) &&
         regno != QLatin1String(".") && regno != QLatin1String("..");
}

}  // namespace

PhotoDownloadWindow::PhotoDownloadWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMDOWNLOAD"));
  setWindowTitle(QStringLiteral("Download Photos . . ."));
  setFixedSize(4920 / kTwip, 5715 / kTwip);

  // Each field gets a label on the left and its edit at twip column 1290, both 285 twips high at
  // the given top.
  auto box = [this](const char* name, const char* label, int top) {
    auto* l = new QLabel(QString::fromLatin1(label), this);
    l->setGeometry(twips(120, top, 1150, 285));
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(twips(1290, top, 3495, 285));
    return e;
  };
  txtHost_ = box("txtHost", "Host", 120);
  txtUserName_ = box("txtUserName", "User Name", 480);
  txtPassword_ = box("txtPassword", "Password", 840);
  txtPassword_->setEchoMode(QLineEdit::Password);
  txtLocalFile_ = box("txtLocalFile", "Local File", 1200);
  txtLocalFile_->setText(QStringLiteral("C:\\test.txt"));
  txtRemoteFile_ = box("txtRemoteFile", "Remote File", 1560);
  txtRemoteFile_->setText(QStringLiteral("test.txt"));
  const char* labels[5] = {"Degree", "From College", "To College", "From Reg. No.", "To Reg. No."};
  // The five filter fields follow 360 twips apart, from top 1920 to 3360; their order is the order
  // of the query's bound values.
  for (int i = 0; i < 5; ++i) {
    const QByteArray name = QStringLiteral("text(%1)").arg(i).toLatin1();
    text_[i] = box(name.constData(), labels[i], 1920 + 360 * i);
  }

  cmdUpload_ = new QPushButton(QStringLiteral("Upload"), this);
  cmdUpload_->setObjectName(QStringLiteral("cmdUpload"));
  cmdUpload_->setGeometry(twips(1290, 3750, 1500, 375));
  cmdUpload_->setEnabled(false);  // the single-file upload is not offered
  cmdDownload_ = new QPushButton(QStringLiteral("Download"), this);
  cmdDownload_->setObjectName(QStringLiteral("cmdDownload"));
  cmdDownload_->setGeometry(twips(3285, 3750, 1500, 375));

  txtResults_ = new QPlainTextEdit(this);
  txtResults_->setObjectName(QStringLiteral("txtResults"));
  txtResults_->setGeometry(twips(90, 4230, 4695, 1335));
  txtResults_->setReadOnly(true);
  txtResults_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette grey = txtResults_->palette();
  grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  txtResults_->setPalette(grey);

  inetFTP_ = new net::FtpTransfer(this);
  inetFTP_->setObjectName(QStringLiteral("inetFTP"));
  // Each state of a transfer is logged as it passes through it.
  connect(inetFTP_, &net::FtpTransfer::stateChanged, this,
          [this](int state) {
            // Intermediate states carry no response code, hence 0.
            AppendResultLine(ftpStateLine(state, 0, QString()));
            // Any state change enables the window again while the run goes on; running_ still
            // stops a second run from starting.
            setEnabled(true);
          });
  connect(inetFTP_, &net::FtpTransfer::finished, this, &PhotoDownloadWindow::transferFinished);
  connect(cmdDownload_, &QPushButton::clicked, this, &PhotoDownloadWindow::download);
}

void PhotoDownloadWindow::AppendResultLine(const QString& line) {
  // The whole text is rebuilt and set for each line, then the cursor moves to the end so the
  // newest line is where it sits.
  txtResults_->setPlainText(txtResults_->toPlainText() + QStringLiteral("\r\n") + line);
  txtResults_->moveCursor(QTextCursor::End);
}

void PhotoDownloadWindow::transferFinished(const net::FtpResult& result) {
  // A failed result is logged as state 11 with its code and text; a good result logs only the
  // response text.
  AppendResultLine(result.ok ? ftpStateLine(12, result.responseCode, result.responseText)
                             : ftpStateLine(11, result.responseCode, result.responseText));
  // The first state change makes the window usable again while the run goes on.
  setEnabled(true);
}

// Undoes what download set up: restores the cursor, enables the window and lets a new run start.
void PhotoDownloadWindow::endRun() {
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  running_ = false;
}

void PhotoDownloadWindow::download() {
  if (running_) return;  // a second start while a run goes on is ignored
  running_ = true;
  setEnabled(false);
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  txtResults_->setPlainText(QStringLiteral("Working"));
  // Lets 'Working' and the disabled window paint before the query runs.
  QApplication::processEvents();
  // Watches the window across the event-loop calls below; a null pointer afterwards means the
  // window is gone, so only the cursor is restored.
  QPointer<PhotoDownloadWindow> self(this);

  if (!shell::openConnection()) {
    endRun();
    return;
  }
  // The photo folder in whatever case the office made it.
  const QString photos = shell::photoFolder();
  try {
    if (!QDir().mkpath(photos)) {
      dialogs::Dialogs::message(QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(photos),
                                {}, dialogs::Icon::Warning);
      endRun();
      return;
    }
    // The degree, college range and registration range are bound in text_ order, and rows come
    // sorted by college and number.
    QSqlQuery q = shell::runSql(
        shell::mainConnection(),
        QStringLiteral("select fregno, fname, concat(fphotopath,'') as ftest, fexamno from student "
                       "where fdegree = ? and fcollcode between ? and ? and fregno between ? and ? "
                       "and ifnull(fphotopath,'') <> '' order by fcollcode, fregno"),
        {text_[0]->text(), text_[1]->text(), text_[2]->text(), text_[3]->text(), text_[4]->text()});
    // All rows are read before the first transfer, so the query is finished before the loop runs
    // the event loop.
    std::vector<StudentPhoto> rows;
    while (q.next()) rows.push_back({q.value(0).toString(), q.value(2).toString()});

    // The server comes from the installation settings, not from the Host, User Name and Password
    // fields.
    const net::FtpEndpoint endpoint = photoFtpEndpoint();
    const QString shortCode = shell::session().profile.instShortCode;
    int done = 0;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (const StudentPhoto& row : rows) {
      // Counts the rows not yet started: with 3 rows the caption shows 3, 2, 1, and skipped rows
      // count down too.
      setWindowTitle(QStringLiteral("Download Photos || Remaining records . . .") +
                     QString::number(static_cast<int>(rows.size()) - done));
      ++done;
      if (sinceEvents.elapsed() >= 100) {  // keep the caption painted on long runs
        QApplication::processEvents();
        sinceEvents.restart();
        if (!self) {
          QApplication::restoreOverrideCursor();
          return;
        }
      }
      if (row.path.trimmed().isEmpty()) continue;
      const QString remote = photoRemotePath(shortCode, row.path);
      // The local name is the registration number plus the stored path's extension: R1 with
      // 'p/x.jpg' becomes photos/R1.jpg.
      const QString local = photos + QLatin1Char('/') + row.regno + QLatin1Char('.') + photoExtension(row.path);
      txtRemoteFile_->setText(remote);
      txtLocalFile_->setText(QDir::toNativeSeparators(local));
      // An unfit name is logged as an error line and its photo is skipped.
      if (!plainFileStem(row.regno)) {
        AppendResultLine(ftpStateLine(11, 0, QStringLiteral("Registration number unfit for a file name: ") + row.regno));
        continue;
      }
      // An existing file is never fetched again, so a rerun fetches only the missing photos.
      if (QFile::exists(local)) continue;
      // At most one transfer at a time: wait for the previous one to end.
      inetFTP_->waitUntilIdle();
      if (!self) {
        QApplication::restoreOverrideCursor();
        return;
      }
      // Its states and result arrive later through the connected signals.
      inetFTP_->startDownload(endpoint, remote, local);
    }
    setWindowTitle(QStringLiteral("Download Photos"));
    // The last transfer is waited for too, so that the run always ends with
    // the window enabled and the pointer restored.
    inetFTP_->waitUntilIdle();
    if (!self) {
      QApplication::restoreOverrideCursor();
      return;
    }
  } catch (const shell::SqlFailure& e) {
    // Only SqlFailure is caught; endRun below still restores the window.
    dialogs::Dialogs::message(e.description() + QLatin1Char(' ') + e.number(), {}, dialogs::Icon::Warning);
  }
  endRun();
}

void PhotoDownloadWindow::DELAY() {
  // Each processEvents call spends at most 50 ms, so the wait ends close to 1000 ms.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace zemra::transfers
