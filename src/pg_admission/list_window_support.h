#pragma once
// What the PG list windows share: their look (Calibri 11.25 on grey, a fixed
// size of 5865 x 2625 twips), a fixed border in the main window, centring on
// the first show, twips to pixels, and the busy state of a run.
#include <QRect>
#include <QString>

#include "platform/spreadsheet/workbook.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace zemra::shell {
class TextBoxes;
}

namespace zemra::pg_admission {

// Twips of the window's layout to pixels (96 dots per inch).
inline QRect listTwips(int left, int top, int width, int height) {
  return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Names, captions and styles a list window.
void styleListWindow(QWidget* window, const QString& name, const QString& caption);

// On the first show: a fixed border without minimise or maximise box in the
// main window, and centred in it.
void placeListWindow(QWidget* window);

// A five-letter box "text(index)" of a list window's frame, at `place`, with
// the shared box behaviours.
QLineEdit* addListBox(QWidget* frame, shell::TextBoxes& boxes, int index, QRect place);

// The bold "&Generate" button "cmdupdate" of a list window's frame.
QPushButton* addGenerateButton(QWidget* frame, QRect place);

// The keys of the University box, the course range and "&Generate": Enter
// moves University, first course, last course, Generate; Up moves back (and
// stays in the University box); leaving the first course box puts "ZZZZZ"
// for "0", or a copy of it, into the last one.
void wireCourseRange(shell::TextBoxes& boxes, QLineEdit* university, QLineEdit* from, QLineEdit* to,
                     QWidget* generate);

// The hourglass and the running flag of a run, both undone at every end.
class ListRunGuard {
 public:
  explicit ListRunGuard(bool& running);
  ~ListRunGuard() { restore(); }
  void restore();

 private:
  bool& running_;
};

}  // namespace zemra::pg_admission
