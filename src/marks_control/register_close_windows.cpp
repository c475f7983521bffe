/*
 * Registers the FRMPURGE window by name; its factory creates a new CloseServicesWindow on each
 * call.
 */
#include "marks_control/close_services_window.h"
#include "marks_control/register_windows.h"
#include "shell/window_registry.h"

namespace zemra::marks_control {

void registerCloseWindows() {
  shell::WindowRegistry::instance().registerWindow(QStringLiteral("FRMPURGE"),
                                                   [] { return new CloseServicesWindow; });
}

}  // namespace zemra::marks_control
