/*
 * Registers a bare QWidget, named and captioned as the registry names it, for each known window
 * name that has no factory yet. closeTheProgram closes a test's windows, then its main window,
 * then its connection.
 */
#include "support/plain_windows.h"

#include <QWidget>

#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"

namespace zemra::test {

void registerPlainWindowsForTheRest() {
  shell::WindowRegistry& reg = shell::WindowRegistry::instance();
  for (const QString& name : shell::WindowRegistry::knownWindowNames())
    if (!reg.hasWindow(name))
      reg.registerWindow(name, [name] {
        // The name is captured by value, so each factory names its widget after its own registry
        // entry.
        auto* w = new QWidget;
        w->setObjectName(name);
        w->setWindowTitle(shell::WindowRegistry::captionOf(name));
        return w;
      });
}

void closeTheProgram() {
  shell::WindowRegistry::instance().closeAll();
  delete shell::MainWindow::instance();
  shell::closeConnection();
}

}  // namespace zemra::test
