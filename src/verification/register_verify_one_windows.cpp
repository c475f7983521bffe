/*
 * Binds the window keys FRMVERIFY and FRMVERIFY3 in the shared window registry to factories that
 * build a new VerifyOneWindow or VerifyThreeWindow on each call.
 */
#include "shell/window_registry.h"
#include "verification/register_windows.h"
#include "verification/verify_one_window.h"
#include "verification/verify_three_window.h"

namespace zemra::verification {

void registerVerifyOneWindows() {
  auto& registry = shell::WindowRegistry::instance();
  registry.registerWindow("FRMVERIFY", [] { return new VerifyOneWindow; });
  registry.registerWindow("FRMVERIFY3", [] { return new VerifyThreeWindow; });
}

}  // namespace zemra::verification
