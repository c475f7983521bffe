#include "transfers/photo_rename.h"

#include <QDir>

namespace zemra::transfers {

QString renameSourcePath(const QString& storedPath, const QString& programFolder) {
  QString path = storedPath;
  path.replace(QLatin1Char('/'), QLatin1Char('\\'));
  path.replace(QStringLiteral("student_photos\\"),
               QDir::toNativeSeparators(programFolder).replace(QLatin1Char('/'), QLatin1Char('\\')) +
                   QStringLiteral("\\Photos\\Adm\\"));
  path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
  return path;
}

QString renameTargetName(const QString& number, const QString& storedPath) {
  const int dot = storedPath.lastIndexOf(QLatin1Char('.'));
  return number + QLatin1Char('.') + (dot < 0 ? QString() : storedPath.mid(dot + 1));
}

QString existingSubfolder(const QString& folder, const QString& subPath) {
  QString current = folder;
  for (const QString& part : subPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    QString found = part;
    const QStringList entries = QDir(current).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (!entries.contains(part)) {
      for (const QString& e : entries) {
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
          found = e;
          break;
        }
      }
    }
    current += QLatin1Char('/') + found;
  }
  return current;
}

}  // namespace zemra::transfers
