#pragma once
// The marks set-up exports as the export window starts them: their inputs
// are read from the window's controls by name (CMB(0), Dir1, File1, text(3),
// chk(i)) as they stand when "&Update" is pressed, and the window shows the
// progress.
#include "export/setup/row_by_row_export.h"
#include "export/setup/setup_export_run.h"

class QWidget;

namespace zemra::exporting {

SetupExportInputs setupInputsOf(QWidget& window);
RowByRowInputs rowByRowInputsOf(QWidget& window);

// Export_Data_Quick (FolderWalk) and Export_Data_Quick_Single_Folder.
SetupExportEnd exportMarksSetup(QWidget& window, shell::ProgressSink& progress, SetupVariant variant);
// Export_Data.
RowByRowEnd exportMarksSetupRowByRow(QWidget& window, shell::ProgressSink& progress);

}  // namespace zemra::exporting
