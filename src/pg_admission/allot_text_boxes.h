#pragma once
// Text-box behaviours of the seat-allotment windows: focus selects the whole
// text, a typed space is swallowed and everything else turned to upper case;
// optional Enter/Up moves between controls and actions on leaving a box.
#include <QHash>
#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

namespace zemra::pg_admission {

class AllotTextBoxes : public QObject {
 public:
  explicit AllotTextBoxes(QObject* parent) : QObject(parent) {}
  // `limit` is the longest text the operator can type (0: no limit); texts
  // the window puts into the box, such as "ZZZZZ", are not cut.
  void add(QLineEdit* box, int limit = 0);
  static int typingLimit(const QLineEdit* box);
  void enterMoves(QLineEdit* from, QWidget* to) { enter_.insert(from, to); }
  void upMoves(QLineEdit* from, QWidget* to) { up_.insert(from, to); }
  void onLeave(QLineEdit* box, std::function<void()> action) { leave_.insert(box, std::move(action)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QHash<QObject*, QWidget*> enter_;
  QHash<QObject*, QWidget*> up_;
  QHash<QObject*, std::function<void()>> leave_;
};

// Makes a progress caption yield to the window loop at most about ten times a
// second.
class BoundedYield {
 public:
  void operator()();

 private:
  qint64 last_ = -1;
};

}  // namespace zemra::pg_admission
