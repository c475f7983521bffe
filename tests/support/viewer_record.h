#pragma once
// The installation's spreadsheet viewer replaced by a script that records the
// files it is given, for tests of the windows that produce workbooks.
#include <QString>
#include <QStringList>

namespace zemra::test {

// Points [Viewer] Command of the program folder's installation settings at a
// recording script, reloads the settings, and returns the record file.
QString recordViewerCalls(const QString& programFolder);
// The files the viewer was given, in order.
QStringList viewerCalls(const QString& record);

}  // namespace zemra::test
