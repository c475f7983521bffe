/*
 * Turns folder and file names typed the office's way into existing paths. resolveOfficePath tries
 * the text as given, then walks it part by part through findEntry. The folder and file lookups
 * only add a type check on its result.
 */
#include "download/office_students_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zemra::download {

namespace {

// The entry of `dir` named `part`, exactly or else without regard to case.
QString findEntry(const QDir& dir, const QString& part) {
  // An exact name wins even when another entry differs from it only in case. Otherwise the first
  // entry in the listing's order that matches ignoring case is taken, hidden and system entries
  // included.
  if (QFileInfo::exists(dir.filePath(part))) return dir.filePath(part);
  const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(part, Qt::CaseInsensitive) == 0) return dir.filePath(e);
  return {};
}

}  // namespace

QString resolveOfficePath(const QString& typed) {
  QString path = typed;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.trimmed().isEmpty()) return {};
  if (QFileInfo::exists(path)) return QDir::cleanPath(QFileInfo(path).absoluteFilePath());

  const bool absolute = path.startsWith(QLatin1Char('/'));
  QString current = absolute ? QStringLiteral("/") : QDir::currentPath();
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      current = QDir::cleanPath(current + QStringLiteral("/.."));
      continue;
    }
    const QDir dir(current);
    if (!dir.exists()) return {};
    // Example: "SRV\EXAM" with only "/srv/exam" on disk. The walk starts at "/", "SRV" matches
    // "srv", then "EXAM" matches "exam", giving "/srv/exam".
    current = findEntry(dir, part);
    if (current.isEmpty()) return {};
  }
  return QDir::cleanPath(current);
}

QString resolveOfficeFolder(const QString& typed) {
  const QString path = resolveOfficePath(typed);
  return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

QString findOfficeFile(const QString& folder, const QString& fileName) {
  if (folder.isEmpty()) return {};
  const QString path = findEntry(QDir(folder), fileName);
  return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

}  // namespace zemra::download
