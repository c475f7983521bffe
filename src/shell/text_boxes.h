#pragma once
// Behaviours the windows' text boxes share: the whole text selected when a
// box gets the focus, letters upper-cased as typed (spaces dropped where the
// box wants no blanks, and an optional limit on what the operator can type),
// Enter and Up moving along the window's own order, and actions when a box is
// left, among them the "from" box filling its "to" box.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace zemra::shell {

// Turns what is typed into upper case as it is typed.
void upperCaseAsTyped(QLineEdit* box);

// The value a "to" box receives when its "from" box is left: "0" gives the
// run of Z (the widest value the "to" box takes), any other value is copied.
QString rangeFill(const QString& from, const QString& zRun);

class TextBoxes : public QObject {
 public:
  // What a box does with the keys typed into it.
  enum class Keys {
    UpperCase,         // letters upper-cased as typed
    NoSpaceUpperCase,  // the same, and a typed space is dropped
  };
  // Which leaving of a box runs its leave actions. Switching to another
  // program or opening a menu never leaves a box.
  enum class Leave {
    AnyControl,  // any other control, or none, takes the focus
    SameWindow,  // another control of `form` takes the focus
  };
  // `form` is the window whose boxes these are (and the owner of this object).
  explicit TextBoxes(QWidget* form, Leave leave = Leave::AnyControl);

  // Selects the whole text on focus and treats typed keys as `keys` says.
  // `typingLimit` is the longest text the operator can type (0: no limit);
  // texts the window puts into the box, such as "ZZZZZ", are not cut.
  void add(QLineEdit* box, Keys keys = Keys::NoSpaceUpperCase, int typingLimit = 0);
  static int typingLimit(const QLineEdit* box);

  // Enter in `from` moves the focus to `to`; Up in `from` moves it to `to`.
  void enterMoves(QWidget* from, QWidget* to) { enter_.insert(from, to); }
  void upMoves(QWidget* from, QWidget* to) { up_.insert(from, to); }
  // Up is swallowed by every box, also one that has nowhere to move.
  void swallowUp() { swallowUp_ = true; }

  // Called when the box is left (see Leave); `next` is the control that
  // receives the focus, null where none does.
  void onLeave(QLineEdit* box, std::function<void(QWidget* next)> handler) {
    leave_.insert(box, std::move(handler));
  }
  void onLeave(QLineEdit* box, std::function<void()> handler) {
    leave_.insert(box, [h = std::move(handler)](QWidget*) { h(); });
  }
  // Leaving `from` fills `to` with rangeFill(from, zRun).
  void fillRangeOnLeave(QLineEdit* from, QLineEdit* to, const QString& zRun);
  // The same, only when the focus moves forward: not when it goes to a
  // control that stands before `from` in `order` (the window's order).
  void fillRangeForward(QLineEdit* from, QLineEdit* to, const QString& zRun, QList<QWidget*> order);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* form_;
  Leave leave_scope_;
  bool swallowUp_ = false;
  QHash<QObject*, QPointer<QWidget>> enter_;
  QHash<QObject*, QPointer<QWidget>> up_;
  QHash<QObject*, std::function<void(QWidget*)>> leave_;
};

}  // namespace zemra::shell
