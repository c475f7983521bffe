#pragma once
// The hand-over of a report workbook, one way for every spreadsheet report:
// the workbook is saved as <stem>nnn.xlsx in the program folder; the run's
// closing message names the file; then the installation's viewer
// ([Viewer] Command) is started on it without the program waiting for it. A
// viewer that cannot open the file is a note after the message, never the
// run's outcome: the report is written either way.
#include <QString>

#include "platform/dialogs/dialogs.h"
#include "platform/spreadsheet/workbook.h"

namespace zemra::shell {

// Saves the workbook under the first free name <stem>001.xlsx, <stem>002.xlsx,
// ... of the program folder and returns its path. Throws
// spreadsheet::WriteFailure when the file cannot be written.
QString saveReport(const spreadsheet::Workbook& book, const QString& stem);

// Shows the run's closing message (a success message, or the error that
// ended the run after some sheets were written) with the saved file named
// under it, and starts the viewer on the file. A viewer that cannot be
// started, or ends with a failure, gives a note after the message, also when
// it fails long after. Without a path (no workbook was begun, or it could
// not be written) only the message is shown.
void handOverReport(const QString& path, const QString& message, dialogs::Icon icon);

}  // namespace zemra::shell
