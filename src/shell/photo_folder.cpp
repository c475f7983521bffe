/*
 * Resolves the photo folder and its Adm store by walking each sub-path part through
 * findOfficeEntry, so photoStoreFolder builds on the path photoFolder resolved.
 */
#include "shell/photo_folder.h"

#include "shell/session.h"
#include "shell/typed_paths.h"

namespace zemra::shell {

QString existingSubfolder(const QString& folder, const QString& subPath) {
  QString current = folder;
  for (const QString& part : subPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    const QString found = findOfficeEntry(current, part);
    // An empty result means no entry matched this part, so the part is appended as given and the
    // later parts are looked up under that path.
    current = found.isEmpty() ? current + QLatin1Char('/') + part : found;
  }
  return current;
}

QString photoFolder() { return existingSubfolder(session().programFolder(), QStringLiteral("photos")); }

QString photoStoreFolder() { return existingSubfolder(photoFolder(), QStringLiteral("Adm")); }

}  // namespace zemra::shell
