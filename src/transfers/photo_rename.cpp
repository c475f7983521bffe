/*
 * Turns a stored photo path into the office path of its admission copy, and builds the target file
 * name from a number; both work on strings only and never touch a file.
 */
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
  // Example: number 1234 and stored path "student_photos/p1.jpg" give "1234.jpg".
  const int dot = storedPath.lastIndexOf(QLatin1Char('.'));
  return number + QLatin1Char('.') + (dot < 0 ? QString() : storedPath.mid(dot + 1));
}

}  // namespace zemra::transfers
