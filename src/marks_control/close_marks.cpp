// Close Data categories of I.A. marks, practical marks and admissions.
#include "marks_control/close_data.h"

namespace zemra::marks_control {

namespace {
const QStringList kMarksKey{QStringLiteral("fdegree"), QStringLiteral("fregno"), QStringLiteral("fsubcode")};
}

void CloseDataRun::closeIaMarks() {
  const BoundSql sel = marksSelection(QString());
  CloseTransaction tx(db_);
  if (in_.backup)
    copyToBackup(QStringLiteral("marks"), kMarksKey, [this](const QString& p) { return marksSelection(p); });
  exec(QStringLiteral("delete from ") + live(QStringLiteral("marks")) + QStringLiteral(" where ") + sel.sql,
       sel.params);
  tx.commit();
  reopenTokens(QStringLiteral("fiastop"));
  exec(QStringLiteral("delete from ") + live(QStringLiteral("collia")) + QStringLiteral(" where ") + sel.sql,
       sel.params);
  logRow(QStringLiteral("IA Purge"), QStringLiteral("IAPU"));
}

void CloseDataRun::closePracticalMarks() {
  const BoundSql sel = marksSelection(QString());
  CloseTransaction tx(db_);
  if (in_.backup)
    copyToBackup(QStringLiteral("marks_pr"), kMarksKey, [this](const QString& p) { return marksSelection(p); });
  // The freeze records name the exam letter fexam; no year or type limits them.
  exec(QStringLiteral("delete from ") + live(QStringLiteral("practical_entry_freeze")) +
           QStringLiteral("  where fdegree like ? and fexam between ? and ?"),
       {bound(in_.degree), bound(in_.examFrom), bound(in_.examTo)});
  exec(QStringLiteral("delete from ") + live(QStringLiteral("marks_pr")) + QStringLiteral(" where ") + sel.sql,
       sel.params);
  tx.commit();
  reopenTokens(QStringLiteral("fprstop"));
  logRow(QStringLiteral("PR Purge"), QStringLiteral("PRPU"));
}

void CloseDataRun::closeAdmissions() {
  const BoundSql sel = examLetterSelection(QString());
  // A live row is copied unless its joined key is already anywhere in the
  // backup table. Rows with an empty (null) key part cannot be matched: they
  // are copied rather than lost, and a null key in the backup does not stop
  // the other rows from being copied.
  const auto copyUnlessHeld = [&](const QString& table, const QString& key) {
    exec(QStringLiteral("insert into ") + backup(table) + QStringLiteral(" select * from ") + live(table) +
             QStringLiteral(" where ") + sel.sql + QStringLiteral(" and ifnull(") + key +
             QStringLiteral(" not in(select distinct ") + key + QStringLiteral(" from ") + backup(table) +
             QStringLiteral(" where ") + key + QStringLiteral(" is not null), 1)"),
         sel.params);
  };
  CloseTransaction tx(db_);
  if (in_.backup) {
    copyUnlessHeld(QStringLiteral("studadm"), QStringLiteral("concat(fdegree, fexamno, fcollcode, fslno)"));
    copyUnlessHeld(QStringLiteral("options"),
                   QStringLiteral("concat(fdegree, fexamno, fcollcode, fslno, fsubcode)"));
  }
  exec(QStringLiteral("delete from ") + live(QStringLiteral("studadm")) + QStringLiteral("  where ") + sel.sql,
       sel.params);
  exec(QStringLiteral("delete from ") + live(QStringLiteral("options")) + QStringLiteral("  where ") + sel.sql,
       sel.params);
  tx.commit();
  logRow(QStringLiteral("ADM Purge"), QStringLiteral("ADPU"));
}

}  // namespace zemra::marks_control
