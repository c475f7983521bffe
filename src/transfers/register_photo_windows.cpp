/*
 * Adds entries to the shared window registry: one operation that calls upload_mcf directly, and
 * three windows keyed by their object names. Each window factory returns a new window every time
 * it runs.
 */
#include "shell/window_registry.h"
#include "transfers/cloud_upload_window.h"
#include "transfers/daylog_upload.h"
#include "transfers/photo_download_window.h"
#include "transfers/photo_rename_window.h"
#include "transfers/register_windows.h"

namespace zemra::transfers {

void registerPhotoWindows() {
  shell::WindowRegistry& reg = shell::WindowRegistry::instance();
  reg.registerOperation(QStringLiteral("upload_mcf"), [] { upload_mcf(); });
  reg.registerWindow(QStringLiteral("FRMDOWNLOAD"), [] { return new PhotoDownloadWindow; });
  reg.registerWindow(QStringLiteral("FRMRENAMEPHOTOS"), [] { return new PhotoRenameWindow; });
  reg.registerWindow(QStringLiteral("FRMUPDPC"), [] { return new CloudUploadWindow; });
}

}  // namespace zemra::transfers
