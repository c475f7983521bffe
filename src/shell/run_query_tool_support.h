#pragma once
// Window behaviours the two all-databases tools (run query, add field) share.
#include <QElapsedTimer>

class QLabel;
class QLayout;
class QWidget;

namespace zemra::shell::tools {

// Fixed dialog border without minimise and maximise boxes, font "Calibri" 11.25.
void dressToolWindow(QWidget* window);
// Centres the window on its screen.
void centreOnScreen(QWidget* window);
// Focus entering the box selects its whole text.
void selectAllOnFocus(QWidget* box);
// A status bar "StatusBar1" added at the bottom of the layout; returns its
// panel 1 ("Panel1").
QLabel* addStatusBar(QLayout* layout, QWidget* window);

// Hourglass cursor for the life of the object.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Lets the windows repaint during a run, about ten times a second at most;
// user input waits until the run is over.
class PacedRepaint {
 public:
  PacedRepaint() { clock_.start(); }
  void tick();

 private:
  QElapsedTimer clock_;
};

}  // namespace zemra::shell::tools
