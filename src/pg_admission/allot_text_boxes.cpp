/*
 * One event filter serves every box added to it. A box's typing limit is kept as a widget property
 * and read back by typingLimit. The Enter, Up and leave actions are looked up per box at each
 * event, so boxes without entries keep their ordinary behaviour. BoundedYield lets caption updates
 * reach the screen without paying for processEvents on every call.
 */
#include "pg_admission/allot_text_boxes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "shell/text_boxes.h"

namespace zemra::pg_admission {

void AllotTextBoxes::add(QLineEdit* box, int limit) {
  shell::upperCaseAsTyped(box);
  box->setProperty("typingLimit", limit);
  box->installEventFilter(this);
}

bool AllotTextBoxes::eventFilter(QObject* watched, QEvent* e) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return false;
  switch (e->type()) {
    case QEvent::FocusIn:
      // The selection is posted to run after the focus event is done. The timer is tied to the
      // box, so it is dropped if the box is destroyed first.
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
      break;
    case QEvent::FocusOut: {
      // Switching to another program or opening a menu does not leave the box.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      if (auto it = leave_.find(watched); it != leave_.end()) it.value()();
      break;
    }
    case QEvent::KeyPress: {
      const auto* k = static_cast<QKeyEvent*>(e);
      // Returning true swallows the key, so the box never receives a space.
      if (k->key() == Qt::Key_Space) return true;
      const int limit = typingLimit(box);
      // Limit 5, text "ABCDE" with "BC" selected: 5 - 2 = 3 < 5, so a printable key passes and
      // replaces the selection. With nothing selected, 5 >= 5 and the key is swallowed. Keys
      // without printable text, such as Backspace, always pass.
      if (limit > 0 && !k->text().isEmpty() && k->text().at(0).isPrint() &&
          box->text().size() - box->selectedText().size() >= limit)
        return true;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (QWidget* next = enter_.value(watched)) {
          next->setFocus();
          return true;
        }
      }
      if (k->key() == Qt::Key_Up) {
        if (QWidget* prev = up_.value(watched)) prev->setFocus();
        // Up is swallowed even when no target is registered.
        return true;
      }
      break;
    }
    default:
      break;
  }
  return false;
}

int AllotTextBoxes::typingLimit(const QLineEdit* box) { return box->property("typingLimit").toInt(); }

void BoundedYield::operator()() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // The first call always yields because last_ starts at -1. Later calls within 100 ms of the last
  // yield return at once.
  if (last_ >= 0 && now - last_ < 100) return;
  last_ = now;
  QCoreApplication::processEvents();
}

}  // namespace zemra::pg_admission
