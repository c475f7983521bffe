/*
 * Gives the allotment windows three shared pieces: a fixed, non-resizable child-window frame, a
 * wait cursor that is restored exactly once, and a warning box that joins a failure's description
 * and number with a blank.
 */
#include "pg_admission/allot_window_support.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "platform/dialogs/dialogs.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

void useFixedChildBorder(QWidget* window) {
  // Only a window hosted in an MDI sub-window changes; any other parent leaves it untouched.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

AllotBusyCursor::AllotBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

AllotBusyCursor::~AllotBusyCursor() { restore(); }

void AllotBusyCursor::restore() {
  // A restore before the destructor clears the flag, so the override cursor is popped once.
  if (!active_) return;
  active_ = false;
  QApplication::restoreOverrideCursor();
}

void reportAllotError(const shell::SqlFailure& e) { reportAllotError(e.description(), e.number()); }

void reportAllotError(const QString& description, const QString& number) {
  dialogs::Dialogs::message(description + QLatin1Char(' ') + number, {}, dialogs::Icon::Warning);
}

}  // namespace zemra::pg_admission
