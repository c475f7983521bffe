/*
 * Implements the shared box behaviours as one event filter that each added box carries. Focus-in
 * selects the text, a typed space is swallowed, and Enter or Up look the box up in their move
 * tables and pass the focus on. Focus-out runs the box's handler from leave_, and fillRangeOnLeave
 * is simply one such handler. The filter is installed only by add, so a box's moves and leave
 * handler act only once that box has been added.
 */
#include "registration/reg_gen_text_boxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "shell/text_boxes.h"

namespace zemra::registration {

// "0" stands for the whole range: rangeFill("0", "ZZZZ") gives "ZZZZ", while any other text, empty
// included, is copied as it is.
QString rangeFill(const QString& from, const QString& zRun) {
  return from == QLatin1String("0") ? zRun : from;
}

RegTextBoxes::RegTextBoxes(QWidget* form) : QObject(form), form_(form) {}

void RegTextBoxes::add(QLineEdit* box) {
  shell::upperCaseAsTyped(box);
  box->installEventFilter(this);
}

void RegTextBoxes::fillRangeOnLeave(QLineEdit* from, QLineEdit* to, const QString& zRun) {
  // The handler reads the from box's text when the box is left, not when it is registered, and
  // ignores the control that takes the focus.
  onLeave(from, [from, to, zRun](QWidget*) { to->setText(rangeFill(from->text(), zRun)); });
}

bool RegTextBoxes::eventFilter(QObject* watched, QEvent* e) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QObject::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::FocusIn:
      // After a click the line edit places its cursor; select once that is done.
      QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) box->selectAll();
      });
      // Selecting at once as well covers focus that arrives without a click, where nothing moves
      // the cursor afterwards.
      box->selectAll();
      break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Returning true consumes the space, so the box never receives it.
      if (k->text() == QLatin1String(" ")) return true;
      QHash<QObject*, QPointer<QWidget>>* moves = nullptr;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) moves = &enter_;
      if (k->key() == Qt::Key_Up) moves = &up_;
      if (moves) {
        const auto it = moves->constFind(watched);
        // The QPointer is null once the target has been destroyed; the key then falls through to
        // the box as usual.
        if (it != moves->constEnd() && *it) {
          (*it)->setFocus(Qt::TabFocusReason);
          return true;
        }
      }
      break;
    }
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      // Losing the focus to another window or to a popup such as a message does not count as
      // leaving.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      QWidget* next = QApplication::focusWidget();
      // Only a move to a control inside the form runs the leave handler.
      if (!next || !form_->isAncestorOf(next)) break;
      const auto it = leave_.constFind(watched);
      if (it != leave_.constEnd()) (*it)(next);
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace zemra::registration
