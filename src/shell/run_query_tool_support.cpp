/*
 * Window helpers the all-databases tools share: a fixed dialog look, centring, select-all on
 * focus, and a status bar whose one stretching panel is handed back for messages. BusyCursor holds
 * the wait cursor until it is destroyed. PacedRepaint lets pending events other than user input
 * through at most once per 100 ms during a run.
 */
#include "shell/run_query_tool_support.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace zemra::shell::tools {
namespace {

class SelectAllFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      // After the click that gave the focus has placed the cursor.
      QTimer::singleShot(0, watched, [watched] {
        if (auto* line = qobject_cast<QLineEdit*>(watched)) line->selectAll();
        if (auto* text = qobject_cast<QPlainTextEdit*>(watched)) text->selectAll();
      });
    }
    // Returning false lets the focus event reach the box as usual; the filter only adds the
    // deferred selection.
    return false;
  }
};

}  // namespace

void dressToolWindow(QWidget* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(11.25);
  window->setFont(font);
}

void centreOnScreen(QWidget* window) {
  // Falls back to the primary screen while the window has none. With no screen at all, the window
  // is left where it is.
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  window->move(area.left() + area.width() / 2 - window->width() / 2,
               area.top() + area.height() / 2 - window->height() / 2);
}

// The filter is parented to the box, so it is deleted together with it.
void selectAllOnFocus(QWidget* box) { box->installEventFilter(new SelectAllFilter(box)); }

QLabel* addStatusBar(QLayout* layout, QWidget* window) {
  auto* bar = new QStatusBar(window);
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(false);
  auto* panel = new QLabel(bar);
  panel->setObjectName("Panel1");
  bar->addWidget(panel, 1);
  layout->addWidget(bar);
  return panel;
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

void PacedRepaint::tick() {
  // Calls within 100 ms of the last pass return at once, so a run of many short steps does not
  // spend its time in processEvents.
  if (clock_.elapsed() < 100) return;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  clock_.restart();
}

}  // namespace zemra::shell::tools
