#include "export/phases/photos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "export/phases/photos_store.h"
#include "export/work_tables.h"
#include "platform/dbase/error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/encoding/codepage.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

using dialogs::Dialogs;

// Busy cursor from the start of the update to every end of it.
class BusyWhile {
 public:
  explicit BusyWhile(shell::ProgressSink& p) : p_(p) { p_.setBusy(true); }
  ~BusyWhile() { p_.setBusy(false); }

 private:
  shell::ProgressSink& p_;
};

// A place the installation names under [PhotoStore]. The office's own form
// ("d:\student_photos") names no absolute place on this system: such a path is
// taken below the program's folder, never below whatever folder the program
// happened to be started from. Empty when the setting is blank.
QString installedFolder(const QString& key, const QString& fallback) {
  QString path = shell::session().install.value(QStringLiteral("PhotoStore"), key, fallback);
  if (path.trimmed().isEmpty()) return {};
  path = QDir::fromNativeSeparators(path.trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (QDir::isRelativePath(path)) path = shell::session().programPath(path);
  return QDir::cleanPath(path);
}

// A path below `base` in the office's form, folders joined by "\".
QString officeRelative(const QString& base, const QString& path) {
  return QDir(base).relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

struct PhotoScan {
  qint64 files = 0;
  qint64 folders = 0;
  qint64 bytes = 0;
};

// Scan_Photo_Folder: lists the files of one folder (hidden, system and
// read-only ones too), then walks its subfolders. Each line is the file's path
// below the root's parent, a comma, and the same path with the root replaced
// by "student_photos\wexlin".
PhotoScan scanPhotoFolder(const QString& folder, const QString& root, QFile& out, shell::ProgressSink& progress) {
  PhotoScan scan;
  const QDir dir(folder);
  const QFileInfoList files =
      dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  const QString rootParent = QFileInfo(root).absolutePath();
  for (const QFileInfo& f : files) {
    scan.bytes += f.size();
    ++scan.files;
    const QString line = officeRelative(rootParent, f.absoluteFilePath()) + QLatin1Char(',') +
                         QStringLiteral("student_photos\\wexlin\\") + officeRelative(root, f.absoluteFilePath()) +
                         QStringLiteral("\r\n");
    if (out.write(encoding::toCodePage(line)) < 0)
      throw shell::RunError(QStringLiteral("The photo list could not be written: ") +
                        QDir::toNativeSeparators(out.fileName()));
    progress.yieldToWindow();
  }
  progress.setCaption(QStringLiteral("Searching \n") + QDir::toNativeSeparators(folder) + QStringLiteral("..."));
  ++scan.folders;
  const QFileInfoList subfolders =
      dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : subfolders) {
    progress.yieldToWindow();
    if (sub.isSymLink()) continue;  // a link could lead the walk out of the tree, or round in a circle
    const PhotoScan inner = scanPhotoFolder(sub.absoluteFilePath(), root, out, progress);
    scan.files += inner.files;
    scan.folders += inner.folders;
    scan.bytes += inner.bytes;
  }
  return scan;
}

void copyPhoto(const QString& from, const QString& to) {
  // A source folder inside the store may hold the very file: replacing it by
  // itself would delete the photo.
  const QString realFrom = QFileInfo(from).canonicalFilePath();
  if (!realFrom.isEmpty() && realFrom == QFileInfo(to).canonicalFilePath()) return;
  if (QFile::exists(to) && !QFile::remove(to))
    throw shell::RunError(QStringLiteral("The photo could not be replaced: ") + QDir::toNativeSeparators(to));
  if (!QFile::copy(from, to))
    throw shell::RunError(QStringLiteral("The photo could not be copied to ") + QDir::toNativeSeparators(to));
}

void runUpdate(const QStringList& files, const QString& sourceFolder, const PhotoStorePath& store,
               shell::ProgressSink& progress) {
  // The store's folder first: a folder that cannot be made, or that leads out
  // of the store, stops the update before anything is written.
  QString why;
  if (!files.isEmpty() && !store.createLocalFolder(&why)) throw shell::RunError(why);

  const QSqlDatabase db = shell::mainConnection();
  dropTemporaryTable(db, QStringLiteral("tmpphotos_tmp"));
  createTemporaryWithColumns(db, QStringLiteral("tmpphotos_tmp"), QStringLiteral("student"),
                             QStringLiteral("fregno, fphotopath, fdeleted"));
  createIndex(db, QStringLiteral("tmpphotos_tmp_idx"), QStringLiteral("tmpphotos_tmp"),
              QStringLiteral("fregno"));

  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("phupd.csv")));
  progress.setProgressVisible(true);
  progress.setProgress(0);
  RowProgress rows(progress, files.size());
  const QString caption = progress.caption();
  for (const QString& name : files) {
    out.writeRow(QStringList{photoRegisterNumber(name), store.webPath(name), QStringLiteral("P")});
    copyPhoto(QDir(sourceFolder).filePath(name), store.localCopy(name));
    rows.step(caption);
  }
  out.close();
  rows.finish();

  shell::loadPipeFile(db, out.path(), QStringLiteral("tmpphotos_tmp"), QStringLiteral("fregno,fphotopath,fdeleted"));
  shell::runSql(db, QStringLiteral("update student, tmpphotos_tmp x set student.fphotopath = x.fphotopath "
                                   "where student.fregno = x.fregno"));
  dropTemporaryTable(db, QStringLiteral("tmpphotos_tmp"));
}

}  // namespace

QString photoStoreRoot() {
  return installedFolder(QStringLiteral("Root"), QStringLiteral("d:\\student_photos"));
}

void updatePhotos(const PhotoUpdateInputs& in, shell::ProgressSink& progress) {
  PhotoStorePath store;
  QString why;
  if (!PhotoStorePath::parse(in.storePath, photoStoreRoot(), &store, &why)) {
    Dialogs::warning(why);
    return;
  }
  QDir source(in.folder);
  if (in.folder.trimmed().isEmpty() || !source.exists()) {
    Dialogs::warning(QStringLiteral("Error in file path"));
    return;
  }
  // The files of the folder as its file list shows them ("*.*"), in list order.
  const QStringList files =
      source.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

  BusyWhile busy(progress);
  if (!shell::openConnection()) return;
  try {
    runUpdate(files, source.absolutePath(), store, progress);
  } catch (const shell::SqlFailure& e) {
    Dialogs::warning(e.description());
    return;
  } catch (const shell::RunError& e) {
    Dialogs::warning(e.message());
    return;
  }
  shell::closeConnection();
  Dialogs::warning(QStringLiteral("Updated!!"));
}

void listPhotos(shell::ProgressSink& progress) {
  const QString root = installedFolder(QStringLiteral("ListingRoot"), QStringLiteral("e:\\student_photos"));
  const QString listPath = installedFolder(QStringLiteral("ListingFile"), QStringLiteral("e:\\photos.csv"));
  if (root.isEmpty() || listPath.isEmpty()) {
    Dialogs::warning(QStringLiteral("The photo listing's folder or list file is not set up."));
    return;
  }
  BusyWhile busy(progress);
  if (QFile::exists(listPath) && !QFile::remove(listPath)) {
    Dialogs::warning(QStringLiteral("The photo list could not be replaced: ") + QDir::toNativeSeparators(listPath));
    return;
  }
  QFile out(listPath);
  if (!out.open(QIODevice::WriteOnly)) {
    Dialogs::warning(QStringLiteral("The photo list could not be created: ") + QDir::toNativeSeparators(listPath));
    return;
  }
  try {
    if (QFileInfo(root).isDir()) scanPhotoFolder(root, root, out, progress);
  } catch (const shell::RunError& e) {
    Dialogs::warning(e.message());
  }
  out.close();
}

}  // namespace zemra::exporting
