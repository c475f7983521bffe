/*
 * Lays out four text boxes with "&Update" buttons in a 2×2 grid. Index i ties together a box, its
 * button, the frame and box names, and the board key from messageBoards(). Inside an MDI
 * sub-window the boards load when the sub-window turns active; as a window of its own they load
 * when shown. Saving writes the box's plain text, then reports success or the SQL error with its
 * number.
 */
#include "shell/message_board_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/message_board.h"
#include "shell/sql_error.h"

namespace zemra::shell {

using dialogs::Dialogs;

MessageBoardWindow::MessageBoardWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMMESSAGE");
  setWindowTitle("Message Board . . .");
  QFont font("Calibri");
  font.setPointSizeF(11.25);
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);

  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 4; ++i) {
    const MessageBoard& board = messageBoards()[size_t(i)];
    auto* frame = new QGroupBox(QString::fromUtf8(board.caption), this);
    frame->setObjectName(QStringLiteral("Frame(%1)").arg(i));
    auto* box = new QTextEdit(frame);
    box->setObjectName(QStringLiteral("RTB(%1)").arg(i));
    // Rich text is accepted on paste, but both loading and saving use plain text, so formatting is
    // dropped.
    box->setAcceptRichText(true);
    auto* button = new QPushButton("&Update", frame);
    button->setObjectName(QStringLiteral("cmdupdate(%1)").arg(i));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setAutoDefault(false);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(box);
    inner->addWidget(button, 0, Qt::AlignRight);
    grid->addWidget(frame, i / 2, i % 2);  // Flash, Main above; Result, Exam App below
    boxes_[size_t(i)] = box;
    buttons_[size_t(i)] = button;
    // i is captured by value, so each button saves its own board.
    connect(button, &QPushButton::clicked, this, [this, i] { saveBoard(i); });
  }
  setFixedSize(760, 520);
}

bool MessageBoardWindow::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) {
    // Fixed dialog border without minimise or maximise box, set before the
    // sub-window is first shown.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  } else if (e->type() == QEvent::WindowStateChange) {
    // As a child of the main window's area the window is activated when its
    // sub-window becomes the active one (the area tells it by a state change).
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool active = sub && sub->windowState().testFlag(Qt::WindowActive);
    // Reloads only on the change from inactive to active; further state changes while active leave
    // edits in place.
    if (active && !active_) loadBoards();
    active_ = active;
  } else if (e->type() == QEvent::Show && !qobject_cast<QMdiSubWindow*>(parentWidget())) {
    loadBoards();  // a window of its own loads when shown
  }
  return QWidget::event(e);
}

void MessageBoardWindow::loadBoards() {
  if (!openConnection()) return;
  try {
    for (size_t i = 0; i < boxes_.size(); ++i) {
      const auto text = readBoardText(mainConnection(), QString::fromUtf8(messageBoards()[i].key));
      // A board with no row keeps whatever its box already shows.
      if (text) boxes_[i]->setPlainText(*text);  // shown as stored, letter for letter
    }
  } catch (const SqlFailure& e) {
    // A failure stops the remaining boards; those already read stay filled.
    Dialogs::critical(describeWithNumber(e.error()));
  }
}

void MessageBoardWindow::saveBoard(int index) {
  // An index outside 0..3 is ignored.
  if (index < 0 || index >= int(boxes_.size())) return;
  if (!openConnection()) return;
  const QString key = QString::fromUtf8(messageBoards()[size_t(index)].key);
  try {
    saveBoardText(mainConnection(), key, boxes_[size_t(index)]->toPlainText());
  } catch (const SqlFailure& e) {
    Dialogs::critical(describeWithNumber(e.error()));
    return;
  }
  // Reached only when the save threw nothing.
  Dialogs::message(QStringLiteral("Updated Successfully"), {}, dialogs::Icon::Information);
}

}  // namespace zemra::shell
