#include "shell/window_registry.h"
#include "transfers/daylog_upload.h"
#include "transfers/register_windows.h"

namespace zemra::transfers {

void registerPhotoWindows() {
  shell::WindowRegistry::instance().registerOperation(QStringLiteral("upload_mcf"), [] { upload_mcf(); });
}

}  // namespace zemra::transfers
