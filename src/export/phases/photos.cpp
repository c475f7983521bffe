#include "export/phases/photos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "export/export_error.h"
#include "export/phases/photos_store.h"
#include "export/pipe_file.h"
#include "export/work_tables.h"
#include "platform/dbase/error.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

using dialogs::Dialogs;

// Busy cursor from the start of the update to every end of it.
class BusyWhile {
 public:
  explicit BusyWhile(ProgressSink& p) : p_(p) { p_.setBusy(true); }
  ~BusyWhile() { p_.setBusy(false); }

 private:
  ProgressSink& p_;
};

void copyPhoto(const QString& from, const QString& to) {
  // A source folder inside the store may hold the very file: replacing it by
  // itself would delete the photo.
  const QString realFrom = QFileInfo(from).canonicalFilePath();
  if (!realFrom.isEmpty() && realFrom == QFileInfo(to).canonicalFilePath()) return;
  if (QFile::exists(to) && !QFile::remove(to))
    throw ExportError(QStringLiteral("The photo could not be replaced: ") + QDir::toNativeSeparators(to));
  if (!QFile::copy(from, to))
    throw ExportError(QStringLiteral("The photo could not be copied to ") + QDir::toNativeSeparators(to));
}

void runUpdate(const QStringList& files, const QString& sourceFolder, const PhotoStorePath& store,
               ProgressSink& progress) {
  // The store's folder first: a folder that cannot be made, or that leads out
  // of the store, stops the update before anything is written.
  QString why;
  if (!files.isEmpty() && !store.createLocalFolder(&why)) throw ExportError(why);

  const QSqlDatabase db = shell::mainConnection();
  dropTemporaryTable(db, QStringLiteral("tmpphotos_tmp"));
  createTemporaryWithColumns(db, QStringLiteral("tmpphotos_tmp"), QStringLiteral("student"),
                             QStringLiteral("fregno, fphotopath, fdeleted"));
  createIndex(db, QStringLiteral("tmpphotos_tmp_idx"), QStringLiteral("tmpphotos_tmp"),
              QStringLiteral("fregno"));

  PipeFileWriter out(stagingFilePath(QStringLiteral("phupd.csv")));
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

  loadPipeFile(db, out.path(), QStringLiteral("tmpphotos_tmp"), QStringLiteral("fregno,fphotopath,fdeleted"));
  shell::runSql(db, QStringLiteral("update student, tmpphotos_tmp x set student.fphotopath = x.fphotopath "
                                   "where student.fregno = x.fregno"));
  dropTemporaryTable(db, QStringLiteral("tmpphotos_tmp"));
}

}  // namespace

QString photoStoreRoot() {
  QString root = shell::session().install.value(QStringLiteral("PhotoStore"), QStringLiteral("Root"),
                                                QStringLiteral("d:\\student_photos"));
  if (root.trimmed().isEmpty()) return {};
  // The office's own form ("d:\student_photos") names no absolute place on
  // this system: such a root is taken below the program's folder, never below
  // whatever folder the program happened to be started from.
  root = QDir::fromNativeSeparators(root.trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (QDir::isRelativePath(root)) root = shell::session().programPath(root);
  return QDir::cleanPath(root);
}

void updatePhotos(const PhotoUpdateInputs& in, ProgressSink& progress) {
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
  } catch (const ExportError& e) {
    Dialogs::warning(e.message());
    return;
  }
  shell::closeConnection();
  Dialogs::warning(QStringLiteral("Updated!!"));
}

// The photo listing of the window has no caller; it is kept as a no-op entry.
void listPhotos(ProgressSink&) {}

}  // namespace zemra::exporting
