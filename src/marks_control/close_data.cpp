/*
 * Closes an exam session's data on a connection, copying chosen rows of the institution database
 * into its backup and removing them from the live tables. run() first checks the database name,
 * the connection and the exam letters. It then calls each chosen category's step in a fixed order,
 * returning FieldsDiffer early when the absentee step fails. The selection methods give a
 * where-clause with its bound values (BoundSql), and their column prefix lets one selection serve
 * the plain table and the x. or y. aliases of a join. copyToBackup adds only rows whose keys the
 * backup lacks, deleteBackedUp removes live rows the backup holds identically, and reopenTokens
 * updates colldeg.
 */
#include "marks_control/close_data.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "marks_control/backup_database.h"
#include "shell/sql_error.h"
#include "shell/user_log.h"

namespace zemra::marks_control {

CloseDataRun::CloseDataRun(QSqlDatabase db, QString dbName, CloseDataInputs inputs, QString userName,
                           std::function<bool()> askResetFees)
    : db_(std::move(db)),
      dbName_(std::move(dbName)),
      in_(std::move(inputs)),
      userName_(std::move(userName)),
      askResetFees_(std::move(askResetFees)) {}

CloseOutcome CloseDataRun::run() {
  // The names are placed into the statements; nothing else from outside is.
  if (!validDatabaseName(dbName_)) throw CloseFailure(QStringLiteral("Invalid DB short name"));
  // A backup database that could not be opened fails at the first statement.
  if (!db_.isOpen()) throw shell::SqlFailure(db_.lastError(), QStringLiteral("open ") + backup(QString()));
  // The marks categories reopen the entry of the exam letters: without both
  // letters nothing may change, not even the marks.
  if ((in_.iaMarks || in_.practicalMarks) && (in_.examFrom.isEmpty() || in_.examTo.isEmpty()))
    throw CloseFailure(QStringLiteral("Exam letters from and to are needed to set the marks entry"));
  // Cleared here so that a second run() on the same object starts from nothing.
  kept_.clear();
  if (in_.iaMarks) closeIaMarks();
  if (in_.practicalMarks) closePracticalMarks();
  if (in_.admission) closeAdmissions();
  if (in_.examRegistration) closeExamRegistrations();
  if (in_.resultsRv) closeResults();
  // Returning here skips the timetable reset, while the categories already closed stay closed.
  if (in_.absent && !closeAbsentees()) return CloseOutcome::FieldsDiffer;
  if (in_.resetTimetable) resetTimetable();
  return CloseOutcome::Completed;
}

void CloseDataRun::exec(const QString& sql, const QVariantList& params) { shell::runSql(db_, sql, params); }

// With prefix "P", degree "BSC", exams "1" to "3", year "YR" and type "R", the logged text is "P :
// BSC, 1 - 3, YR, R".
void CloseDataRun::logRow(const QString& prefix, const QString& type) {
  const QString text = prefix + QStringLiteral(" : ") + in_.degree + QStringLiteral(", ") + in_.examFrom +
                       QStringLiteral(" - ") + in_.examTo + QStringLiteral(", ") + in_.year +
                       QStringLiteral(", ") + in_.examType;
  shell::writeUserLog(db_, userName_, text, type);
}

// The prefix is put before every column: "" gives "fdegree like ?" and "y." gives "y.fdegree like
// ?". The degree is compared with like, so a "%" in it selects several degrees. The exam letters
// are an inclusive text range.
BoundSql CloseDataRun::marksSelection(const QString& p) const {
  return {QStringLiteral("%1fdegree like ? and %1fexamno between ? and ? and %1fyear = ? and %1fexamtype = ?")
              .arg(p),
          {bound(in_.degree), bound(in_.examFrom), bound(in_.examTo), bound(in_.year), bound(in_.examType)}};
}

// The same degree and exam range, without the year and exam type.
BoundSql CloseDataRun::examLetterSelection(const QString& p) const {
  return {QStringLiteral("%1fdegree like ? and %1fexamno between ? and ?").arg(p),
          {bound(in_.degree), bound(in_.examFrom), bound(in_.examTo)}};
}

// The degree, year and exam type, with no exam range.
BoundSql CloseDataRun::registrationSelection(const QString& p) const {
  return {QStringLiteral("%1fdegree like ? and %1fyear = ? and %1fexamtype = ?").arg(p),
          {bound(in_.degree), bound(in_.year), bound(in_.examType)}};
}

BoundSql CloseDataRun::resultSelection() const { return marksSelection(QString()); }

void CloseDataRun::copyToBackup(const QString& table, const QStringList& keys,
                                const std::function<BoundSql(const QString&)>& selection) {
  // With dbName_ "inst_x" and table "iamarks", the work table is "inst_x.tmpiamarks_tmp",
  // qualified with the institution database.
  const QString work = dbName_ + QStringLiteral(".tmp") + table + QStringLiteral("_tmp");
  const BoundSql s = selection(QString());
  const BoundSql sy = selection(QStringLiteral("y."));
  // Temporary tables: they belong to this connection alone and do not end
  // the transaction the copy runs in.
  exec(QStringLiteral("drop temporary table if exists ") + work);
  exec(QStringLiteral("create temporary table ") + work + QStringLiteral(" like ") + live(table));
  exec(QStringLiteral("insert into ") + work + QStringLiteral(" select * from ") + live(table) +
           QStringLiteral(" where ") + s.sql,
       s.params);
  QStringList keyMatch;
  for (const QString& k : keys) keyMatch << QStringLiteral("x.%1 = y.%1").arg(k);
  // Marks each work row whose key matches a backup row within the selection. The delete that
  // follows then leaves only rows the backup lacks, so rerunning the copy adds no duplicates by
  // key.
  exec(QStringLiteral("update ") + work + QStringLiteral(" x, ") + backup(table) +
           QStringLiteral(" y set x.fdeleted = 'C' where ") + keyMatch.join(QStringLiteral(" and ")) +
           QStringLiteral(" and ") + sy.sql,
       sy.params);
  exec(QStringLiteral("delete from ") + work + QStringLiteral(" where fdeleted = 'C'"));
  // select * fills the backup table with the live table's columns by position.
  exec(QStringLiteral("insert into ") + backup(table) + QStringLiteral(" select * from ") + work +
           QStringLiteral(" where ") + s.sql,
       s.params);
}

QStringList CloseDataRun::checkedColumns(const QString& table) {
  // Names in the backup table that occur nowhere in the live table's list stop the close before
  // anything is deleted.
  const QString columns = tableFieldList(db_, live(table), backup(table));
  if (columns.startsWith(QStringLiteral("Error")))
    throw CloseFailure(QStringLiteral("Difference in Fields") + QLatin1Char('\n') + columns);
  // The list is made of the server's column names; each is checked before it
  // is placed into a statement.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]+$"));
  // The list was joined with ", ", so splitting on it gives back each column name.
  const QStringList list = columns.split(QStringLiteral(", "));
  for (const QString& column : list)
    if (!name.match(column).hasMatch()) throw CloseFailure(QStringLiteral("Invalid field name ") + column);
  return list;
}

void CloseDataRun::deleteBackedUp(const QString& table,
                                  const std::function<BoundSql(const QString&)>& selection) {
  QStringList same;
  // `<=>` treats two NULLs as equal, so a live row is deleted only when a backup row matches it in
  // every column, NULLs included.
  for (const QString& c : checkedColumns(table)) same << QStringLiteral("x.%1 <=> y.%1").arg(c);
  const BoundSql sx = selection(QStringLiteral("x."));
  // The selection uses the x. prefix so its columns refer to the live table in this aliased
  // delete.
  exec(QStringLiteral("delete x from ") + live(table) + QStringLiteral(" x where ") + sx.sql +
           QStringLiteral(" and exists(select 1 from ") + backup(table) + QStringLiteral(" y where ") +
           same.join(QStringLiteral(" and ")) + QLatin1Char(')'),
       sx.params);
}

void CloseDataRun::reopenTokens(const QString& column) {
  BoundSql list;
  appendTokenAssignments(list, column, in_.examFrom, in_.examTo, true);
  if (list.sql.isEmpty()) return;  // an exam range from a later letter to an earlier one
  // The degree is bound last, matching the "like ?" after the assignments. mid(1) drops the first
  // character of the assignment text before "set".
  QVariantList params = list.params;
  params << bound(in_.degree);
  exec(QStringLiteral("update ") + live(QStringLiteral("colldeg")) + QStringLiteral(" set ") + list.sql.mid(1) +
           QStringLiteral(" where fdegree like ?"),
       params);
}

}  // namespace zemra::marks_control
