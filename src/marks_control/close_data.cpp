#include "marks_control/close_data.h"

#include <QSqlError>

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
  if (in_.iaMarks) closeIaMarks();
  if (in_.practicalMarks) closePracticalMarks();
  if (in_.admission) closeAdmissions();
  if (in_.examRegistration) closeExamRegistrations();
  if (in_.resultsRv) closeResults();
  if (in_.absent && !closeAbsentees()) return CloseOutcome::FieldsDiffer;
  if (in_.resetTimetable) resetTimetable();
  return CloseOutcome::Completed;
}

void CloseDataRun::exec(const QString& sql, const QVariantList& params) { shell::runSql(db_, sql, params); }

void CloseDataRun::logRow(const QString& prefix, const QString& type) {
  const QString text = prefix + QStringLiteral(" : ") + in_.degree + QStringLiteral(", ") + in_.examFrom +
                       QStringLiteral(" - ") + in_.examTo + QStringLiteral(", ") + in_.year +
                       QStringLiteral(", ") + in_.examType;
  shell::writeUserLog(db_, userName_, text, type);
}

BoundSql CloseDataRun::marksSelection(const QString& p) const {
  return {QStringLiteral("%1fdegree like ? and %1fexamno between ? and ? and %1fyear = ? and %1fexamtype = ?")
              .arg(p),
          {bound(in_.degree), bound(in_.examFrom), bound(in_.examTo), bound(in_.year), bound(in_.examType)}};
}

BoundSql CloseDataRun::examLetterSelection(const QString& p) const {
  return {QStringLiteral("%1fdegree like ? and %1fexamno between ? and ?").arg(p),
          {bound(in_.degree), bound(in_.examFrom), bound(in_.examTo)}};
}

BoundSql CloseDataRun::registrationSelection(const QString& p) const {
  return {QStringLiteral("%1fdegree like ? and %1fyear = ? and %1fexamtype = ?").arg(p),
          {bound(in_.degree), bound(in_.year), bound(in_.examType)}};
}

BoundSql CloseDataRun::resultSelection() const { return marksSelection(QString()); }

void CloseDataRun::copyToBackup(const QString& table, const QStringList& keys,
                                const std::function<BoundSql(const QString&)>& selection) {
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
  exec(QStringLiteral("update ") + work + QStringLiteral(" x, ") + backup(table) +
           QStringLiteral(" y set x.fdeleted = 'C' where ") + keyMatch.join(QStringLiteral(" and ")) +
           QStringLiteral(" and ") + sy.sql,
       sy.params);
  exec(QStringLiteral("delete from ") + work + QStringLiteral(" where fdeleted = 'C'"));
  exec(QStringLiteral("insert into ") + backup(table) + QStringLiteral(" select * from ") + work +
           QStringLiteral(" where ") + s.sql,
       s.params);
}

void CloseDataRun::reopenTokens(const QString& column) {
  BoundSql list;
  appendTokenAssignments(list, column, in_.examFrom, in_.examTo, true);
  if (list.sql.isEmpty()) return;  // an exam range from a later letter to an earlier one
  QVariantList params = list.params;
  params << bound(in_.degree);
  exec(QStringLiteral("update ") + live(QStringLiteral("colldeg")) + QStringLiteral(" set ") + list.sql.mid(1) +
           QStringLiteral(" where fdegree like ?"),
       params);
}

}  // namespace zemra::marks_control
