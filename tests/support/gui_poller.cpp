/*
 * The constructor starts a thread that sleeps for the interval, then posts the probe to the
 * application's thread as a queued call, and repeats until alive is cleared. The thread and every
 * posted call hold Shared, so it outlives the poller. The destructor clears alive and joins. The
 * wait-window helpers find the window by object name among visible top-level widgets.
 */
#include "support/gui_poller.h"

#include <QApplication>
#include <QPushButton>
#include <chrono>

#include "shell/server_wait.h"

namespace zemra::test {

GuiPoller::GuiPoller(int intervalMs, std::function<void()> probe) : shared_(std::make_shared<Shared>()) {
  shared_->probe = std::move(probe);
  thread_ = std::thread([shared = shared_, intervalMs] {
    while (shared->alive) {
      std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
      if (!shared->alive) break;
      // A call still queued when the poller goes finds it gone and does nothing.
      QMetaObject::invokeMethod(
          qApp, [shared] { if (shared->alive) shared->probe(); }, Qt::QueuedConnection);
    }
  });
}

// Joining may take up to one interval, since the thread is usually asleep when alive is cleared.
GuiPoller::~GuiPoller() {
  shared_->alive = false;
  thread_.join();
}

QWidget* visibleWaitWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == shell::server_wait::kWindowName && w->isVisible()) return w;
  return nullptr;
}

void stopVisibleWait() {
  if (QWidget* w = visibleWaitWindow()) w->findChild<QPushButton*>(shell::server_wait::kStopButtonName)->click();
}

}  // namespace zemra::test
