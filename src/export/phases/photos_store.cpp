/*
 * Checks an operator-typed store path against the store root and, once it is accepted, derives the
 * local folder, local copy and web paths from it. Only parse fills root_ and relative_, so the
 * other methods expect an object that parse accepted. createLocalFolder makes the folder and
 * checks it on disk before localCopy paths are written to.
 */
#include "export/phases/photos_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zemra::exporting {

bool PhotoStorePath::parse(const QString& typed, const QString& storeRoot, PhotoStorePath* out,
                           QString* error) {
  // The path is trimmed and lower-cased before any check, so "BSC/2015 " and "bsc/2015" give the
  // same relative_.
  const QString rel = typed.trimmed().toLower();
  auto refuse = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (storeRoot.trimmed().isEmpty()) return refuse(QStringLiteral("The photo store folder is not set."));
  if (rel.isEmpty())
    return refuse(QStringLiteral("Enter the photo folder in Alt Degree (for example BSC/2015)"));
  if (rel.contains(QLatin1Char('\\')) || rel.contains(QLatin1Char(':')))
    return refuse(QStringLiteral("Invalid photo folder: use \"/\" between folder names"));
  const QStringList parts = rel.split(QLatin1Char('/'));
  for (const QString& p : parts) {
    // Splitting keeps empty parts, so a leading, trailing or doubled "/" (as in "bsc//2015") is
    // refused here, along with "." and "..".
    if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
      return refuse(QStringLiteral("Invalid photo folder: ") + typed.trimmed());
  }
  // The office form of the root ("d:\student_photos\") is accepted as well.
  QString root = storeRoot.trimmed();
  root.replace(QLatin1Char('\\'), QLatin1Char('/'));
  root = QDir::cleanPath(QDir(root).absolutePath());
  const QString folder = QDir::cleanPath(root + QLatin1Char('/') + rel);
  // This is a last check on the cleaned join: the folder must start with the root plus "/", so it
  // can be neither the root itself nor a place outside it.
  if (!folder.startsWith(root + QLatin1Char('/')))
    return refuse(QStringLiteral("Invalid photo folder: ") + typed.trimmed());
  out->root_ = root;
  out->relative_ = rel;
  return true;
}

QString PhotoStorePath::localFolder() const { return root_ + QLatin1Char('/') + relative_; }

bool PhotoStorePath::createLocalFolder(QString* error) const {
  auto refuse = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QString folder = localFolder();
  if (!QDir().mkpath(root_))
    return refuse(QStringLiteral("The photo folder could not be created: ") + QDir::toNativeSeparators(root_));
  // A folder of the store that is a link to another place must not take the
  // photos (nor new folders) out of the store: the folders that exist already
  // are checked, links followed, before anything is created below them.
  const QString realRoot = QFileInfo(root_).canonicalFilePath();
  auto inside = [&](const QString& path) {
    const QString real = QFileInfo(path).canonicalFilePath();
    return !real.isEmpty() && (real == realRoot || real.startsWith(realRoot + QLatin1Char('/')));
  };
  QString path = root_;
  // The loop walks the levels that already exist, for example root/bsc and then root/bsc/2015, and
  // checks each one before mkpath may create anything below it.
  for (const QString& part : relative_.split(QLatin1Char('/'))) {
    path += QLatin1Char('/') + part;
    if (!QFileInfo::exists(path)) break;  // what follows is created here, inside
    if (!inside(path)) return refuse(QStringLiteral("Invalid photo folder: ") + relative_);
  }
  if (!QDir().mkpath(folder))
    return refuse(QStringLiteral("The photo folder could not be created: ") + QDir::toNativeSeparators(folder));
  if (!inside(folder)) return refuse(QStringLiteral("Invalid photo folder: ") + relative_);
  return true;
}

QString PhotoStorePath::localCopy(const QString& fileName) const {
  return localFolder() + QLatin1Char('/') + fileName;
}

QString PhotoStorePath::webPath(const QString& fileName) const {
  return QStringLiteral("student_photos/") + relative_ + QLatin1Char('/') + fileName;
}

QString photoRegisterNumber(const QString& fileName) {
  // The name is cut at its first dot: "12ab.2.jpg" gives "12ab".
  const int dot = fileName.indexOf(QLatin1Char('.'));
  return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace zemra::exporting
