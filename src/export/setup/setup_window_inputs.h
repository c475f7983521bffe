#pragma once
// The marks set-up exports' inputs as the export window's controls hold them
// when "&Update" is pressed, read by the controls' names (CMB(0), Dir1, File1,
// text(3), chk(i)).
#include "export/setup/setup_export_run.h"

class QWidget;

namespace zemra::exporting {

SetupExportInputs setupInputsOf(QWidget& window);

}  // namespace zemra::exporting
