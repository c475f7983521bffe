/*
 * Turns the ticked services of a degree, exam and college range into one bound update of colldeg,
 * runs it, and logs the change; a separate statement force-freezes open I.A. lists in collia.
 * serviceUpdate gathers every assignment as ", x = …" text with its values in placeholder order,
 * then adds the range condition, whose four bounds come last. changeServices needs nothing run
 * before it and writes the log row after the update.
 */
#include "marks_control/services_flags.h"

#include <QSqlQuery>

#include "shell/sql_error.h"
#include "shell/user_log.h"

namespace zemra::marks_control {

void appendTokenAssignments(BoundSql& list, const QString& column, const QString& examFrom,
                            const QString& examTo, bool open) {
  if (examFrom.isEmpty() || examTo.isEmpty())
    throw CloseFailure(QStringLiteral("Exam letters from and to are needed to set the marks entry"));
  // The column is one of the two token lists, never text from outside.
  Q_ASSERT(column == QLatin1String("fiastop") || column == QLatin1String("fprstop"));
  // Only the first character of each box counts: "A" to "C" gives codes 65 to 67, so three
  // assignments; a first letter after the last gives none.
  const int first = examFrom.at(0).unicode();
  const int last = examTo.at(0).unicode();
  for (int c = first; c <= last; ++c) {
    const QString letterToken = QString(QChar(c)) + QLatin1Char('*');
    const QString codeToken = QString::number(c) + QLatin1Char('*');
    list.sql += QStringLiteral(", %1 = replace(%1, ?, ?)").arg(column);
    // The two values follow the two placeholders: the token searched for, then its replacement.
    list.params << (open ? letterToken : codeToken) << (open ? codeToken : letterToken);
  }
}

BoundSql serviceUpdate(const ServiceRange& range, const ServiceTicks& ticks, bool open) {
  BoundSql list;
  if (ticks.iaMarks) appendTokenAssignments(list, QStringLiteral("fiastop"), range.examFrom, range.examTo, open);
  if (ticks.practicalMarks)
    appendTokenAssignments(list, QStringLiteral("fprstop"), range.examFrom, range.examTo, open);
  const QString flag = open ? QStringLiteral("") : QStringLiteral("T");
  const auto addFlag = [&](const char* column) {
    list.sql += QStringLiteral(", %1 = ?").arg(QLatin1String(column));
    list.params << flag;
  };
  if (ticks.admission) addFlag("fadmstop");
  if (ticks.examRegistration) addFlag("fexregstop");
  if (ticks.hallTicket) addFlag("fhtstop");
  // With nothing ticked, the caller skips the statement but still logs.
  if (list.sql.isEmpty()) return {};
  BoundSql st;
  // mid(1) drops the comma that leads the first assignment.
  st.sql = QStringLiteral("update colldeg set ") + list.sql.mid(1) +
           QStringLiteral(" where fdegree between ? and ? and fcollcode between ? and ?");
  st.params = list.params;
  st.params << bound(range.degreeFrom) << bound(range.degreeTo) << bound(range.collegeFrom)
            << bound(range.collegeTo);
  return st;
}

QString serviceLogText(const ServiceRange& r, bool open) {
  return (open ? QStringLiteral(" Start Service : ") : QStringLiteral(" Stop Service : ")) + r.degreeFrom +
         QStringLiteral(" - ") + r.degreeTo + QStringLiteral(", ") + r.examFrom + QStringLiteral(" - ") +
         r.examTo + QStringLiteral(", ") + r.collegeFrom + QStringLiteral(" - ") + r.collegeTo;
}

QString serviceLogType(const ServiceTicks& ticks) {
  if (ticks.iaMarks) return QStringLiteral("IAST");
  if (ticks.practicalMarks) return QStringLiteral("PRST");
  return QStringLiteral("");
}

void changeServices(const QSqlDatabase& db, const ServiceRange& range, const ServiceTicks& ticks,
                    bool open, const QString& userName) {
  const BoundSql st = serviceUpdate(range, ticks, open);
  if (!st.sql.isEmpty()) shell::runSql(db, st.sql, st.params);
  // The log row is written even when no update ran.
  shell::writeUserLog(db, userName, serviceLogText(range, open), serviceLogType(ticks));
}

int forceFreeze(const QSqlDatabase& db, const FreezeRange& r) {
  // Both a null and an empty ffreezed count as open, so only those rows change.
  QSqlQuery q = shell::runSql(
      db,
      QStringLiteral("update collia set ffreezed = 'L'"
                     " where fdegree between ? and ? and fexamno between ? and ?"
                     " and fcollcode between ? and ? and ifnull(ffreezed,'') = ''"),
      {bound(r.degreeFrom), bound(r.degreeTo), bound(r.examFrom), bound(r.examTo), bound(r.collegeFrom),
       bound(r.collegeTo)});
  return q.numRowsAffected();
}

}  // namespace zemra::marks_control
