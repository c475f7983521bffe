/*
 * Adds the operations ClusterUpdate and UploadValuationStatistics and the window SSPUPLOAD to the
 * shared window registry. The operations call their functions directly, and the factory returns a
 * new window every time it runs.
 */
#include "shell/window_registry.h"
#include "transfers/cluster_update.h"
#include "transfers/register_windows.h"
#include "transfers/ssp_upload_window.h"
#include "transfers/valuation_statistics.h"

namespace zemra::transfers {

void registerScholarshipWindows() {
  shell::WindowRegistry& reg = shell::WindowRegistry::instance();
  reg.registerOperation(QStringLiteral("ClusterUpdate"), [] { ClusterUpdate(); });
  reg.registerOperation(QStringLiteral("UploadValuationStatistics"), [] { UploadValuationStatistics(); });
  reg.registerWindow(QStringLiteral("SSPUPLOAD"), [] { return new SspUploadWindow; });
}

}  // namespace zemra::transfers
