#include "shell/text_boxes.h"

#include <QLineEdit>

namespace zemra::shell {

void upperCaseAsTyped(QLineEdit* box) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int pos = box->cursorPosition();
    box->setText(upper);
    box->setCursorPosition(pos);
  });
}

}  // namespace zemra::shell
