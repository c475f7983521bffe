#pragma once
// The keyboard behaviours that the boxes of the registration-number,
// student-identifier and main-system windows share: the whole text selected
// on focus, spaces dropped and letters upper-cased as typed, Enter and Up
// moving along the window's own order, and a "from" box filling its "to" box
// when it is left.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QWidget;

namespace zemra::registration {

class RegTextBoxes : public QObject {
 public:
  // `form` is the window whose boxes these are.
  explicit RegTextBoxes(QWidget* form);

  // Selects all on focus; drops typed spaces and upper-cases the rest.
  void add(QLineEdit* box);
  // Enter in `from` moves the focus to `to`; Up in `from` moves it to `to`.
  void enterMoves(QWidget* from, QWidget* to) { enter_.insert(from, to); }
  void upMoves(QWidget* from, QWidget* to) { up_.insert(from, to); }
  // Called when the box loses the focus to another control of the same
  // window (not when a message or another window takes it, nor when the
  // focus goes nowhere); `next` is the control that receives the focus.
  void onLeave(QLineEdit* box, std::function<void(QWidget* next)> handler) {
    leave_.insert(box, std::move(handler));
  }
  // Leaving `from`: "0" gives `to` the run of Z, another value is copied.
  void fillRangeOnLeave(QLineEdit* from, QLineEdit* to, const QString& zRun);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* form_;
  QHash<QObject*, QPointer<QWidget>> enter_;
  QHash<QObject*, QPointer<QWidget>> up_;
  QHash<QObject*, std::function<void(QWidget*)>> leave_;
};

// The "from" box's value as its "to" box receives it.
QString rangeFill(const QString& from, const QString& zRun);

}  // namespace zemra::registration
