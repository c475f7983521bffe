#pragma once
// Runs a probe on the window thread at a steady pace while it lives, for tests
// that act on the screen during a wait for the web database (click the
// waiting window's Stop, note what it shows). Such a wait holds every timer
// back, so a QTimer would not fire inside it; the probe comes as a posted call
// from a thread of its own instead, which the wait's event processing runs.
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace zemra::test {

class GuiPoller {
 public:
  GuiPoller(int intervalMs, std::function<void()> probe);
  ~GuiPoller();
  GuiPoller(const GuiPoller&) = delete;
  GuiPoller& operator=(const GuiPoller&) = delete;

 private:
  struct Shared {
    std::atomic<bool> alive{true};
    std::function<void()> probe;
  };
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

// The waiting window of the web database while it is on screen, or null.
QWidget* visibleWaitWindow();
// Clicks the waiting window's Stop button when the window is on screen.
void stopVisibleWait();

}  // namespace zemra::test
