#include "transfers/photo_rename_window.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/photo_folder.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "transfers/photo_rename.h"

namespace zemra::transfers {

namespace {

constexpr int kTwip = 15;

// A failure of the run, shown as "number description".
struct RenameFailure {
  QString number;
  QString description;
};

// The office path of a source as a path of this machine: backslashes are
// separators; a relative path is taken from the program folder.
QString localPath(const QString& officePath, const QString& programFolder) {
  QString p = officePath;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::isAbsolutePath(p) ? p : programFolder + QLatin1Char('/') + p;
}

// True when `path` lies inside `folder` (after resolving "." and "..").
bool inside(const QString& path, const QString& folder) {
  const QString f = QDir::cleanPath(folder) + QLatin1Char('/');
  return QDir::cleanPath(path).startsWith(f);
}

}  // namespace

PhotoRenameWindow::PhotoRenameWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMRENAMEPHOTOS"));
  setWindowTitle(QStringLiteral("Rename Photos . . ."));
  setFixedSize(4560 / kTwip, 3030 / kTwip);
  Command1_ = new QPushButton(QStringLiteral("&Rename"), this);
  Command1_->setObjectName(QStringLiteral("Command1"));
  Command1_->setGeometry(1125 / kTwip, 945 / kTwip, 1995 / kTwip, 645 / kTwip);
  connect(Command1_, &QPushButton::clicked, this, &PhotoRenameWindow::rename);
}

void PhotoRenameWindow::rename() {
  if (running_) return;  // a second start while a run goes on is ignored
  running_ = true;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  try {
    renameRows();
  } catch (const shell::SqlFailure& e) {
    dialogs::Dialogs::message(e.number() + QLatin1Char(' ') + e.description(), {}, dialogs::Icon::Warning);
  } catch (const RenameFailure& e) {
    dialogs::Dialogs::message(e.number + QLatin1Char(' ') + e.description, {}, dialogs::Icon::Warning);
  }
  QApplication::restoreOverrideCursor();
  running_ = false;
}

void PhotoRenameWindow::renameRows() {
  if (!shell::openConnection()) return;
  const bool byRoll = shell::session().profile.instCode == QLatin1String("018");
  const QString number = byRoll ? QStringLiteral("frollno") : QStringLiteral("fregno");
  const QString table = byRoll ? QStringLiteral("studadm") : QStringLiteral("student");
  QSqlQuery q = shell::runSql(
      shell::mainConnection(),
      QStringLiteral("select fdegree, fexamno, fcollcode, fslno, fregno, ") + number +
          QStringLiteral(" as frollno, concat(fphotopath,'') as ftest from ") + table +
          QStringLiteral(" studadm where ifnull(fdeleted,'') <> 'T' and ifnull(") + number +
          QStringLiteral(",'') <> '' and ifnull(fphotopath,'') <> '' order by fcollcode, fdegree, ") + number);

  const QString program = shell::session().programFolder();
  // "Photos" and "Photos\Adm" of the program folder, whatever case they were made in.
  const QString target = shell::photoFolder();
  const QString store = shell::photoStoreFolder();
  const QString storeOffice = program + QStringLiteral("/Photos/Adm");
  bool anyRow = false;
  QElapsedTimer sinceEvents;
  sinceEvents.start();
  while (q.next()) {
    anyRow = true;
    const QString collCode = q.value(QStringLiteral("fcollcode")).toString();
    const QString num = q.value(QStringLiteral("frollno")).toString();
    const QString stored = q.value(QStringLiteral("ftest")).toString();

    QString source = localPath(renameSourcePath(stored, program), program);
    // A mapped path is read from the local photo store only.
    bool fromStore = source.startsWith(storeOffice + QLatin1Char('/'));
    if (fromStore) source = store + source.mid(storeOffice.size());
    const QString targetPath = target + QLatin1Char('/') + renameTargetName(num, stored);
    setWindowTitle(QStringLiteral("Rename Photos . . .") + collCode + QStringLiteral(", ") + num);
    if (sinceEvents.elapsed() >= 100) {
      QApplication::processEvents();
      sinceEvents.restart();
    }

    if (fromStore && !inside(source, store)) continue;
    // The number names a file of the photo folder, nothing beside it.
    if (QFileInfo(targetPath).absolutePath() != QFileInfo(target).absoluteFilePath()) continue;
    if (!QFileInfo(source).isFile() || QFileInfo::exists(targetPath)) continue;
    if (!QFileInfo(target).isDir()) throw RenameFailure{QStringLiteral("76"), QStringLiteral("Path not found")};
    QFile from(source);
    if (!from.copy(targetPath)) throw RenameFailure{QStringLiteral("75"), QStringLiteral("Path/File access error")};
  }
  if (anyRow) dialogs::Dialogs::message(QStringLiteral("Completed!!"), {}, dialogs::Icon::Information);
}

}  // namespace zemra::transfers
