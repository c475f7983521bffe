#include "shell/photo_folder.h"

#include <QDir>

#include "shell/session.h"

namespace zemra::shell {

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

QString photoFolder() { return existingSubfolder(session().programFolder(), QStringLiteral("photos")); }

QString photoStoreFolder() { return existingSubfolder(photoFolder(), QStringLiteral("Adm")); }

}  // namespace zemra::shell
