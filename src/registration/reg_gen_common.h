#pragma once
// What the registration-number, student-identifier and main-system windows
// share: the institution switches, the number conversions the operator's
// boxes go through, the error report and the frame of each window.
#include <QApplication>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "shell/sql_error.h"

class QLineEdit;
class QWidget;

namespace zemra::registration {

// Whether the institution code followed by "*" occurs in a list such as
// "003*027*041*".
bool instCodeInList(const QString& list);

// The number at the start of a text, as the office's forms read a box:
// leading blanks skipped, digits with one decimal point; 0 when there is none.
double leadingNumber(const QString& text);
// The whole trimmed text as a whole number; false when it is not one.
bool wholeNumber(const QString& text, qlonglong* value);
// A number written with at least `width` digits, leading zeros added.
QString zeroPadded(qlonglong value, int width);
// The refusal of a run whose "Starting No." box is empty.
inline const QString kStartingNoMissing = QStringLiteral("Starting No. should be entered!!");
// The failure of a box that should hold a number and does not.
shell::SqlFailure typeMismatch();

// The refusal of a run whose last number, as `control` would keep it in
// `column` ("fregnolat" or "fstudid"), does not fit that column: a number cut
// to it would make the window propose numbers already issued. `what` names
// the number ("Reg. No. serial"). Empty when it fits.
QString controlCounterTooLong(const QSqlDatabase& db, const QString& column, const QString& what,
                              const QString& last);

// A box's text as a statement receives it: an empty box gives the empty
// text, never null (null would match nothing where the empty text matches).
QString nonNull(const QString& text);

// The error report of the registration windows: the description, a blank and
// the number, with the warning icon.
void reportError(const shell::SqlFailure& e);

// The hourglass while an action runs, the normal pointer again at every exit.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Shows the phase of a running action and lets the window paint it.
using PhaseCaption = std::function<void(const QString&)>;

// A text box of the window's `text` array.
QLineEdit* makeTextBox(QWidget* parent, int index, int maxLength);
// A child window of the main window: fixed border, no minimise or maximise box.
void useFixedChildBorder(QWidget* window);

}  // namespace zemra::registration
