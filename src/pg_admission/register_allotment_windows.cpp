/*
 * Binds four window names to factories; each factory builds a new window of its class when called,
 * and all four go into the shell's window registry.
 */
#include "pg_admission/allot_intake_window.h"
#include "pg_admission/allot_iterative_window.h"
#include "pg_admission/allot_quota_window.h"
#include "pg_admission/display_window.h"
#include "pg_admission/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

void registerAllotmentWindows() {
  auto& registry = shell::WindowRegistry::instance();
  registry.registerWindow("PGASEATALLOT", [] { return new AllotIterativeWindow; });
  registry.registerWindow("PGASEATALLOTWQX", [] { return new AllotIntakeWindow; });
  registry.registerWindow("PGASEATALLOTQVH", [] { return new AllotQuotaWindow; });
  registry.registerWindow("frmdisplay1", [] { return new DisplayWindow; });
}

}  // namespace zemra::pg_admission
