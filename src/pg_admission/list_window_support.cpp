/*
 * Sets up what the PG list windows share: their look and fixed size, their frame inside the main
 * window, the text boxes and Generate button of their frames, the Enter and Up moves between those
 * boxes, and the busy state of a run. ListRunGuard ties the wait cursor and the caller's running
 * flag to one scope.
 */
#include "pg_admission/list_window_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>

#include "shell/text_boxes.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission {

void styleListWindow(QWidget* window, const QString& name, const QString& caption) {
  window->setObjectName(name);
  window->setWindowTitle(caption);
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(11.25);
  window->setFont(font);
  window->setAutoFillBackground(true);
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  window->setPalette(pal);
  // The twips are divided by 15 as in listTwips, which gives 391 by 175 pixels.
  window->setFixedSize(5865 / 15, 2625 / 15);
}

void placeListWindow(QWidget* window) {
  // Only a window hosted in an MDI sub-window gets the border flags; any other window is only
  // centred.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    sub->adjustSize();
  }
  shell::centreInMain(window);
}

void wireCourseRange(shell::TextBoxes& boxes, QLineEdit* university, QLineEdit* from, QLineEdit* to,
                     QWidget* generate) {
  boxes.swallowUp();
  boxes.enterMoves(university, from);
  boxes.enterMoves(from, to);
  boxes.enterMoves(to, generate);
  boxes.upMoves(to, from);
  boxes.upMoves(from, university);
  boxes.fillRangeOnLeave(from, to, QStringLiteral("ZZZZZ"));
}

ListRunGuard::ListRunGuard(bool& running) : running_(running) {
  running_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ListRunGuard::restore() {
  // Returning early when the flag is already false stops an explicit restore followed by the
  // destructor from popping the cursor twice.
  if (!running_) return;
  QApplication::restoreOverrideCursor();
  running_ = false;
}

QLineEdit* addListBox(QWidget* frame, shell::TextBoxes& boxes, int index, QRect place) {
  auto* b = new QLineEdit(frame);
  b->setObjectName(QStringLiteral("text(%1)").arg(index));
  b->setMaxLength(5);
  b->setGeometry(place);
  boxes.add(b);
  return b;
}

QPushButton* addGenerateButton(QWidget* frame, QRect place) {
  auto* b = new QPushButton(QStringLiteral("&Generate"), frame);
  b->setObjectName(QStringLiteral("cmdupdate"));
  b->setGeometry(place);
  b->setAutoDefault(false);
  QFont bold = frame->font();
  bold.setBold(true);
  b->setFont(bold);
  return b;
}

}  // namespace zemra::pg_admission
