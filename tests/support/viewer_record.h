#pragma once
// The installation's spreadsheet viewer replaced by a script that records the
// files it is given, for tests of the windows that produce workbooks.
#include <QString>
#include <QStringList>

namespace zemra::test {

// Points [Viewer] Command of the program folder's installation settings at a
// recording script, reloads the settings, and returns the record file.
QString recordViewerCalls(const QString& programFolder);
// Points [Viewer] Command at a viewer that, as xdg-open on a machine without
// a spreadsheet program, takes `seconds` and then ends with status 3.
QString useFailingViewer(const QString& programFolder, int seconds);
// The files the viewer was given, in order, once the viewers started have
// ended.
QStringList viewerCalls(const QString& record);

}  // namespace zemra::test
