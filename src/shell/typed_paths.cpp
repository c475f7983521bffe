#include "shell/typed_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zemra::shell {

namespace {

// The entries of `dir` named `part`: the exact name first, then every other
// one that differs only in letter case.
QStringList entriesNamed(const QDir& dir, const QString& part) {
  QStringList out;
  if (QFileInfo::exists(dir.filePath(part))) out << dir.filePath(part);
  const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e != part && e.compare(part, Qt::CaseInsensitive) == 0) out << dir.filePath(e);
  return out;
}

// Walks the parts from `current`; where two entries differ only in case,
// the one under which the rest of the path exists (as a folder, when one is
// wanted) is taken.
QString walk(const QString& current, const QStringList& parts, int at, bool folder) {
  if (at == parts.size()) return !folder || QFileInfo(current).isDir() ? QDir::cleanPath(current) : QString();
  const QString& part = parts[at];
  if (part == QLatin1String(".")) return walk(current, parts, at + 1, folder);
  if (part == QLatin1String(".."))
    return walk(QDir::cleanPath(current + QStringLiteral("/..")), parts, at + 1, folder);
  const QDir dir(current);
  if (!dir.exists()) return {};
  for (const QString& next : entriesNamed(dir, part)) {
    const QString found = walk(next, parts, at + 1, folder);
    if (!found.isEmpty()) return found;
  }
  return {};
}

QString resolve(const QString& typed, bool folder) {
  QString path = typed;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.trimmed().isEmpty()) return {};
  const bool absolute = path.startsWith(QLatin1Char('/'));
  return walk(absolute ? QStringLiteral("/") : QDir::currentPath(), path.split(QLatin1Char('/'), Qt::SkipEmptyParts),
              0, folder);
}

// A plain name of a folder's entry: no separator, not "." or "..".
bool plainEntryName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

QString resolveOfficePath(const QString& typed) { return resolve(typed, false); }

QString resolveOfficeFolder(const QString& typed) { return resolve(typed, true); }

QString findOfficeEntry(const QString& folder, const QString& name) {
  if (folder.isEmpty() || !plainEntryName(name)) return {};
  const QStringList found = entriesNamed(QDir(folder), name);
  return found.isEmpty() ? QString() : found.first();
}

QString findOfficeFile(const QString& folder, const QString& fileName) {
  if (folder.isEmpty() || !plainEntryName(fileName)) return {};
  for (const QString& path : entriesNamed(QDir(folder), fileName))
    if (QFileInfo(path).isFile()) return path;
  return {};
}

}  // namespace zemra::shell
