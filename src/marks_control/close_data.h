#pragma once
// Close Data: when an examination is finished, its rows on the portal (marks,
// admissions, registrations, results, absentees) are removed from the
// institution database, after being copied into the backup database when the
// operator asks for it, and the portal's entry services are set for the next
// examination.
//
// The run works on the shared connection while it points at the backup
// database; every institution table is named <DbName>.<table>, every backup
// table <DbName>_bkp.<table>, and only the log rows (`userlog`) go unqualified,
// so they land in the backup database. Values from the window are bound.
//
// Where a category copies rows and then deletes them, the copies and the
// deletes run in one transaction: a failure between them, or a portal row
// arriving between them, cannot leave live rows deleted that the backup never
// received. The copies read the live rows with locks, so the deletes remove
// exactly what was copied or already held.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

#include "marks_control/services_flags.h"
#include "shell/transaction.h"

namespace zemra::marks_control {

using CloseTransaction = shell::Transaction;

// The values of the "&Close Data" frame, as typed.
struct CloseDataInputs {
  QString degree;    // pattern of "fdegree like"
  QString examFrom;  // exam letters, inclusive range
  QString examTo;
  QString year;
  QString examType;
  bool iaMarks = false;
  bool practicalMarks = false;
  bool admission = false;
  bool examRegistration = false;
  bool resultsRv = false;
  bool backup = false;
  bool absent = false;
  bool resetTimetable = false;

  // Absent, Reset Time table and Backup alone do not make a close.
  bool anyCategory() const {
    return iaMarks || practicalMarks || admission || examRegistration || resultsRv;
  }
};

// How a run ended when no statement failed.
enum class CloseOutcome { Completed, FieldsDiffer };

class CloseDataRun {
 public:
  // askResetFees answers "Do you want to reset the RV / RT fee structure?".
  CloseDataRun(QSqlDatabase db, QString dbName, CloseDataInputs inputs, QString userName,
               std::function<bool()> askResetFees);

  // Runs the ticked categories in their fixed order: I.A. marks, practical
  // marks, admissions, examination registrations, results and revaluation,
  // absentees, timetable reset. Throws SqlFailure for a failed statement and
  // CloseFailure for a close that cannot go on; categories before stay done.
  CloseOutcome run();
  // The field comparison's error text when run() ended with FieldsDiffer.
  const QString& fieldsDifference() const { return fieldsDifference_; }
  // What a completed run left in the live database because the backup held
  // other contents under the same key ("1 admissions (BA1 A C01 7)", "2
  // subject options"); empty when nothing.
  const QStringList& kept() const { return kept_; }

  // The categories, each complete on its own (public for tests).
  void closeIaMarks();
  void closePracticalMarks();
  void closeAdmissions();
  void closeExamRegistrations();
  void closeResults();
  // False when the absentee tables' fields differ (nothing done then).
  bool closeAbsentees();
  void resetTimetable();

 private:
  // A condition on a table's columns, each column prefixed with `prefix`
  // ("" or "y.").
  BoundSql marksSelection(const QString& prefix) const;
  BoundSql examLetterSelection(const QString& prefix) const;
  BoundSql registrationSelection(const QString& prefix) const;
  BoundSql resultSelection() const;
  // The candidates' question papers of the matching degrees and exam letters:
  // concat(fregno, fqpcode) in(...).
  BoundSql absenteeSelection() const;

  // Copies the selected live rows of `table` into the backup table, leaving
  // out those whose key the backup already holds within the same selection.
  void copyToBackup(const QString& table, const QStringList& keys,
                    const std::function<BoundSql(const QString&)>& selection);
  // Reopens the tokens of the exam range in one token list for every college
  // of the matching degrees.
  void reopenTokens(const QString& column);
  // The columns of a live table, checked to be those of its backup table
  // and fit to be named in a statement; CloseFailure otherwise.
  QStringList checkedColumns(const QString& table);
  // Deletes the selected live rows that the backup holds with the same
  // contents (`selection` is given the prefix "x.").
  void deleteBackedUp(const QString& table, const std::function<BoundSql(const QString&)>& selection);
  // Notes in kept() the admissions of the closed exam letters still live
  // (the backup holds other contents under their keys), by their keys, and
  // the subject options still live.
  void noteKeptAdmissions();
  void exec(const QString& sql, const QVariantList& params = {});
  void exec(const BoundSql& st) { exec(st.sql, st.params); }
  void logRow(const QString& prefix, const QString& type);

  QString live(const QString& table) const { return dbName_ + QLatin1Char('.') + table; }
  QString backup(const QString& table) const { return dbName_ + QStringLiteral("_bkp.") + table; }

  QSqlDatabase db_;
  QString dbName_;
  CloseDataInputs in_;
  QString userName_;
  std::function<bool()> askResetFees_;
  QString fieldsDifference_;
  QStringList kept_;
};

}  // namespace zemra::marks_control
