#pragma once
// Pieces the seat-allotment windows share: the fixed child-window border, the
// hourglass for a run and the error box of a failed statement.
#include <QString>

class QWidget;

namespace zemra::shell {
class SqlFailure;
}

namespace zemra::pg_admission {

// A child window without minimise or maximise button and not resizable.
void useFixedChildBorder(QWidget* window);

// The hourglass from the start of a run to every end of it.
class AllotBusyCursor {
 public:
  AllotBusyCursor();
  ~AllotBusyCursor();
  AllotBusyCursor(const AllotBusyCursor&) = delete;
  AllotBusyCursor& operator=(const AllotBusyCursor&) = delete;
  void restore();

 private:
  bool active_ = true;
};

// The warning box of a failed statement: its description, a blank and its number.
void reportAllotError(const shell::SqlFailure& e);
// The same box for an error that is not a statement's.
void reportAllotError(const QString& description, const QString& number);

}  // namespace zemra::pg_admission
