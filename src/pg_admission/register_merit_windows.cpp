/*
 * Adds the merit list window under PGCANDLIST, with a factory that makes a new one per call.
 */
#include "pg_admission/merit_list_window.h"
#include "pg_admission/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

void registerMeritWindows() {
  shell::WindowRegistry::instance().registerWindow(QStringLiteral("PGCANDLIST"),
                                                   [] { return new merit::MeritListWindow; });
}

}  // namespace zemra::pg_admission
