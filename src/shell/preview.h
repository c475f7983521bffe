#pragma once
// The report preview that features call: a feature writes its report as a text
// file (pages separated by form feeds) and hands the path to showPreview, which
// shows it in the preview window, where the operator pages, saves and prints it.
// The feature's file is neither changed nor removed.
#include <QString>

namespace zemra::shell {

// Path of the report being previewed; "" whenever no preview is open.
QString reportFilePath();

// Shows the report modally and returns once the preview has closed. In the
// scripted mode of the dialogs (tests) the window is shown without waiting and
// the call returns at once; closing the window ends the preview as usual.
void showPreview(const QString& path);

}  // namespace zemra::shell
