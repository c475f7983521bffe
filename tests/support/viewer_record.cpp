#include "support/viewer_record.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest/QTest>

#include "platform/process/viewer.h"
#include "shell/session.h"

namespace zemra::test {

namespace {

// Writes the viewer script and points [Viewer] Command of the program
// folder's installation settings at it.
QString useViewerScript(const QString& programFolder, const QString& name, const QString& body) {
  QFile script(programFolder + "/" + name);
  script.open(QIODevice::WriteOnly);
  script.write(("#!/bin/sh\n" + body).toUtf8());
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
  return script.fileName();
}

}  // namespace

QString recordViewerCalls(const QString& programFolder) {
  const QString record = programFolder + "/viewer.txt";
  useViewerScript(programFolder, "viewer.sh", QString("for a in \"$@\"; do echo \"$a\"; done >> '%1'\n").arg(record));
  return record;
}

QString useFailingViewer(const QString& programFolder, int seconds) {
  return useViewerScript(programFolder, "failing-viewer.sh", QString("sleep %1\nexit 3\n").arg(seconds));
}

QStringList viewerCalls(const QString& record) {
  // The viewer is not waited for by the program: its record is complete once
  // every viewer started has ended.
  (void)QTest::qWaitFor([] { return process::viewersRunning() == 0; }, 15000);
  QFile f(record);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace zemra::test
