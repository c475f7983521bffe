#include "support/viewer_record.h"

#include <QFile>
#include <QRegularExpression>

#include "shell/session.h"

namespace zemra::test {

QString recordViewerCalls(const QString& programFolder) {
  const QString record = programFolder + "/viewer.txt";
  QFile script(programFolder + "/viewer.sh");
  script.open(QIODevice::WriteOnly);
  script.write(QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '%1'\n").arg(record).toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile ini(programFolder + "/ZemraInstall.ini");
  ini.open(QIODevice::ReadOnly);
  QString text = QString::fromUtf8(ini.readAll());
  ini.close();
  text.replace(QRegularExpression("(?m)^\\[Viewer\\]\r?\n"), "[Viewer]\r\nCommand=" + script.fileName() + "\r\n");
  ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
  ini.write(text.toUtf8());
  ini.close();
  shell::session().loadInstallSettings();
  return record;
}

QStringList viewerCalls(const QString& record) {
  QFile f(record);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace zemra::test
