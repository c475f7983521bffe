#pragma once
// Hands a file to a viewer program (the spreadsheet program that shows a
// report) without waiting for it: the program may take long to open the file,
// stay open until the operator closes the file, or, on a machine without a
// program for the file's type, fail after many seconds. Nothing of the run
// that wrote the file waits for it.
#include <QString>
#include <functional>

namespace zemra::process {

// Starts the viewer: the command line (program and arguments, split at
// blanks with double quotes grouping, never handed to a shell) with the file
// as its last argument. Returns "" when it started (or the command is empty:
// nothing to start), else a note saying why it could not be started. When
// the started viewer later ends with a failure, `failed` is called from the
// event loop with a note naming the file and the exit status. A viewer still
// open when the program ends keeps running.
QString startViewer(const QString& commandLine, const QString& file, std::function<void(const QString& note)> failed);

// Viewers started here that have not ended yet.
int viewersRunning();

}  // namespace zemra::process
