#pragma once
// The service flags of `colldeg` that the portal obeys, and the force freeze
// of I.A. entry lists in `collia`.
//
// The token lists fiastop and fprstop hold one token per exam letter: the
// letter and "*" when entry is stopped (A*), its character code and "*" when
// entry is open (65*). A writer only swaps a token in place with replace(),
// one assignment per letter; a token that is not in a list stays absent.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace zemra::marks_control {

// A statement text with the values bound to its placeholders, in order.
struct BoundSql {
  QString sql;
  QVariantList params;
};

// A text value to bind: an empty box binds as '' (a null text would bind as NULL).
inline QVariant bound(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// An operation that cannot go on for a reason of its own (not a failed
// statement); the text is shown to the operator.
class CloseFailure : public std::runtime_error {
 public:
  explicit CloseFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// One "<column> = replace(<column>, ?, ?)" per character code from the first
// character of examFrom up to the first character of examTo, each preceded
// by ", ". open swaps "A*" for "65*", otherwise "65*" for "A*". Throws
// CloseFailure when either exam box is empty (there is no letter to start
// or end the range).
void appendTokenAssignments(BoundSql& list, const QString& column, const QString& examFrom,
                            const QString& examTo, bool open);

// Ranges of the "Start / Stop Services . . ." frame and its ticked services.
struct ServiceRange {
  QString degreeFrom, degreeTo;
  QString examFrom, examTo;
  QString collegeFrom, collegeTo;
};
struct ServiceTicks {
  bool admission = false;
  bool examRegistration = false;
  bool iaMarks = false;
  bool practicalMarks = false;
  bool hallTicket = false;
  bool any() const { return admission || examRegistration || iaMarks || practicalMarks || hallTicket; }
};

// The update of colldeg for Start (open = true) or Stop, built as the services
// ask: token swaps of fiastop, then fprstop, then the three stop flags ('' for
// Start, 'T' for Stop). Empty sql when nothing is to be assigned.
BoundSql serviceUpdate(const ServiceRange& range, const ServiceTicks& ticks, bool open);
// " Start Service : " / " Stop Service : " and the ranges, for the user log.
QString serviceLogText(const ServiceRange& range, bool open);
// "IAST", else "PRST", else "".
QString serviceLogType(const ServiceTicks& ticks);

// Runs the update (one statement: every selected row takes its flags at once)
// and then writes the user-log row. Throws SqlFailure; a failing log row
// leaves the update done.
void changeServices(const QSqlDatabase& db, const ServiceRange& range, const ServiceTicks& ticks,
                    bool open, const QString& userName);

// Ranges of the "Force Freeze I.A." frame.
struct FreezeRange {
  QString degreeFrom, degreeTo;
  QString examFrom, examTo;
  QString collegeFrom, collegeTo;
};
// Marks every still-open I.A. list of the ranges as force-frozen ('L'); lists
// already frozen ('T') or force-frozen keep their state. Returns the rows changed.
int forceFreeze(const QSqlDatabase& db, const FreezeRange& range);

}  // namespace zemra::marks_control
