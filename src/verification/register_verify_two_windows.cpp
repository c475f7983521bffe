/*
 * Binds the window key FRMVERIFY2 to a factory that builds a new VerifyTwoWindow on each call.
 */
#include "shell/window_registry.h"
#include "verification/register_windows.h"
#include "verification/verify_two_window.h"

namespace zemra::verification {

void registerVerifyTwoWindows() {
  shell::WindowRegistry::instance().registerWindow("FRMVERIFY2", [] { return new VerifyTwoWindow; });
}

}  // namespace zemra::verification
