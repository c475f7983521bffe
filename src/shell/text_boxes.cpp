/*
 * Gives a form's QLineEdits shared behaviour through one event filter that the form owns. add()
 * connects upper-casing and stores per-box settings (typing limit, dropping spaces) as dynamic
 * properties on the box. enterMoves, upMoves and onLeave fill hashes keyed by the box, and
 * eventFilter consults them on key presses and on focus loss. The range helpers are leave handlers
 * that write rangeFill's result into the "to" box.
 */
#include "shell/text_boxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace zemra::shell {

namespace {
const char kTypingLimit[] = "typingLimit";
const char kDropsSpaces[] = "dropsSpaces";
}  // namespace

void upperCaseAsTyped(QLineEdit* box) {
  // setText does not emit textEdited, so the rewrite does not call this handler again. setText
  // moves the cursor to the end, so the old position is restored. Example: "ab|c" becomes "ABC"
  // with the cursor still after the second letter.
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int pos = box->cursorPosition();
    box->setText(upper);
    box->setCursorPosition(pos);
  });
}

QString rangeFill(const QString& from, const QString& zRun) {
  // Only the exact text "0" gives the run of Z; "00" or " 0" is copied as it is.
  return from == QLatin1String("0") ? zRun : from;
}

TextBoxes::TextBoxes(QWidget* form, Leave leave) : QObject(form), form_(form), leave_scope_(leave) {}

void TextBoxes::add(QLineEdit* box, Keys keys, int typingLimit) {
  upperCaseAsTyped(box);
  // Kept as properties, so the static typingLimit and the shared filter can read them from the box
  // alone.
  box->setProperty(kTypingLimit, typingLimit);
  box->setProperty(kDropsSpaces, keys == Keys::NoSpaceUpperCase);
  box->installEventFilter(this);
}

int TextBoxes::typingLimit(const QLineEdit* box) { return box->property(kTypingLimit).toInt(); }

void TextBoxes::fillRangeOnLeave(QLineEdit* from, QLineEdit* to, const QString& zRun) {
  onLeave(from, [from, to, zRun](QWidget*) { to->setText(rangeFill(from->text(), zRun)); });
}

void TextBoxes::fillRangeForward(QLineEdit* from, QLineEdit* to, const QString& zRun,
                                 QList<QWidget*> order) {
  onLeave(from, [from, to, zRun, order = std::move(order)](QWidget* next) {
    // A null next, or one missing from order, gives -1 and fills. Example: with order {a, from,
    // b}, moving to a (index 0, before from's index 1) skips the fill, and moving to b fills.
    const qsizetype at = next ? order.indexOf(next) : -1;
    if (at >= 0 && at < order.indexOf(from)) return;
    to->setText(rangeFill(from->text(), zRun));
  });
}

bool TextBoxes::eventFilter(QObject* watched, QEvent* e) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QObject::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::FocusIn:
      // After a click the line edit places its cursor; select once that is done.
      QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) box->selectAll();
      });
      box->selectAll();
      break;
    case QEvent::KeyPress: {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (box->property(kDropsSpaces).toBool() &&
          (k->key() == Qt::Key_Space || k->text() == QLatin1String(" ")))
        return true;
      const int limit = typingLimit(box);
      // Counts what would remain once the selection is replaced. Example: text of 5, 2 selected,
      // limit 5 gives 3 < 5, so the key is let through. Keys with empty or non-printable text,
      // such as Backspace, always pass.
      if (limit > 0 && !k->text().isEmpty() && k->text().at(0).isPrint() &&
          box->text().size() - box->selectedText().size() >= limit)
        return true;
      const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
      const bool up = k->key() == Qt::Key_Up;
      if (enter || up) {
        const auto& moves = enter ? enter_ : up_;
        const auto it = moves.constFind(watched);
        // A QPointer whose target was deleted is null, so the key falls through as if no move were
        // set.
        if (it != moves.constEnd() && *it) {
          (*it)->setFocus(Qt::TabFocusReason);
          return true;
        }
        if (up && swallowUp_) return true;
      }
      break;
    }
    case QEvent::FocusOut: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      QWidget* next = QApplication::focusWidget();
      // Under SameWindow, focus going nowhere or outside the form runs no leave handler.
      if (leave_scope_ == Leave::SameWindow && (!next || !form_->isAncestorOf(next))) break;
      const auto it = leave_.constFind(watched);
      if (it != leave_.constEnd()) (*it)(next);
      break;
    }
    default:
      break;
  }
  // Events not swallowed above still reach the box.
  return QObject::eventFilter(watched, e);
}

}  // namespace zemra::shell
