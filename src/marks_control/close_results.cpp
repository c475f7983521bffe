// Close Data categories of results and revaluation, absentees and the
// timetable reset.
#include "marks_control/backup_database.h"
#include "marks_control/close_data.h"

namespace zemra::marks_control {

void CloseDataRun::closeResults() {
  const BoundSql sel = resultSelection();
  CloseTransaction tx(db_);
  if (in_.backup) {
    // A candidate whose service applications of this selection (the same
    // degrees, exam letters, year and examination type) are already in the
    // backup has none copied again, so a repeated close adds no second copy.
    // Applications of other years or types in the backup do not stop this
    // selection's rows from being copied: they are deleted below, and would
    // otherwise be lost. A null register number in the backup does not stop
    // every other candidate's rows.
    QVariantList params = sel.params;
    params << sel.params;
    exec(QStringLiteral("insert ignore into ") + backup(QStringLiteral("res_stud")) +
             QStringLiteral(" select * from ") + live(QStringLiteral("res_stud")) + QStringLiteral(" where ") +
             sel.sql + QStringLiteral(" and ifnull(fregno not in(select distinct fregno from ") +
             backup(QStringLiteral("res_stud")) + QStringLiteral(" where ") + sel.sql +
             QStringLiteral(" and fregno is not null), 1)"),
         params);
  }
  for (const char* table : {"resmarks", "resmarksdet", "res_fee", "res_stud"})
    exec(QStringLiteral("delete from ") + live(QLatin1String(table)) + QStringLiteral(" where ") + sel.sql,
         sel.params);
  // Committed before the question: the operator's answer must not hold locks.
  tx.commit();

  if (askResetFees_ && askResetFees_())
    exec(QStringLiteral("update ") + live(QStringLiteral("degree")) +
             QStringLiteral(" set fresultdate = null, fresultorder = null, frvfee = 0, frtfee = 0,"
                            " fxeroxfee = 0, fcvfee = 0 where fdegree like ? and fexamno between ? and ?"),
         {bound(in_.degree), bound(in_.examFrom), bound(in_.examTo)});
  logRow(QStringLiteral("RV Purge"), QStringLiteral("RV"));
}

BoundSql CloseDataRun::absenteeSelection() const {
  return {QStringLiteral("concat(fregno, fqpcode) in(select concat(s.fregno, u.fqpcode) from ") +
              live(QStringLiteral("student")) + QStringLiteral(" s, ") + live(QStringLiteral("subject")) +
              QStringLiteral(" u where s.fdegree = u.fdegree and u.fdegree like ? and u.fexamno between ? and ?)"
                             " and fyear = ? and fexamtype = ?"),
          {bound(in_.degree), bound(in_.examFrom), bound(in_.examTo), bound(in_.year), bound(in_.examType)}};
}

bool CloseDataRun::closeAbsentees() {
  const QString columns = tableFieldList(db_, live(QStringLiteral("absent")), backup(QStringLiteral("absent")));
  if (columns.startsWith(QStringLiteral("Error"))) {
    fieldsDifference_ = columns;
    return false;
  }
  const QString checked = checkedColumns(QStringLiteral("absent")).join(QStringLiteral(", "));

  const BoundSql sel = absenteeSelection();
  CloseTransaction tx(db_);
  exec(QStringLiteral("insert ignore into ") + backup(QStringLiteral("absent")) + QLatin1Char('(') + checked +
           QStringLiteral(") select ") + checked + QStringLiteral(" from ") + live(QStringLiteral("absent")) +
           QStringLiteral(" where ") + sel.sql,
       sel.params);
  exec(QStringLiteral("delete from ") + live(QStringLiteral("absent")) + QStringLiteral(" where ") + sel.sql,
       sel.params);
  tx.commit();
  logRow(QStringLiteral("Absent Purge"), QStringLiteral("RV"));
  return true;
}

void CloseDataRun::resetTimetable() {
  const BoundSql sel = examLetterSelection(QString());
  exec(QStringLiteral("update ") + live(QStringLiteral("subject")) +
           QStringLiteral(" set fdoe = null, fsession = null where ") + sel.sql,
       sel.params);
}

}  // namespace zemra::marks_control
