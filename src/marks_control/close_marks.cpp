// Close Data categories of I.A. marks, practical marks and admissions.
#include "marks_control/close_data.h"

namespace zemra::marks_control {

namespace {
const QStringList kMarksKey{QStringLiteral("fdegree"), QStringLiteral("fregno"), QStringLiteral("fsubcode")};
}

void CloseDataRun::closeIaMarks() {
  const BoundSql sel = marksSelection(QString());
  // The category is whole or not at all: marks deleted with their entry
  // left stopped, or no log row for a close that ran, cannot happen.
  CloseTransaction tx(db_);
  if (in_.backup)
    copyToBackup(QStringLiteral("marks"), kMarksKey, [this](const QString& p) { return marksSelection(p); });
  exec(QStringLiteral("delete from ") + live(QStringLiteral("marks")) + QStringLiteral(" where ") + sel.sql,
       sel.params);
  reopenTokens(QStringLiteral("fiastop"));
  exec(QStringLiteral("delete from ") + live(QStringLiteral("collia")) + QStringLiteral(" where ") + sel.sql,
       sel.params);
  logRow(QStringLiteral("IA Purge"), QStringLiteral("IAPU"));
  tx.commit();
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
  reopenTokens(QStringLiteral("fprstop"));
  logRow(QStringLiteral("PR Purge"), QStringLiteral("PRPU"));
  tx.commit();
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
  const auto selection = [this](const QString& p) { return examLetterSelection(p); };
  CloseTransaction tx(db_);
  if (in_.backup) {
    copyUnlessHeld(QStringLiteral("studadm"), QStringLiteral("concat(fdegree, fexamno, fcollcode, fslno)"));
    copyUnlessHeld(QStringLiteral("options"),
                   QStringLiteral("concat(fdegree, fexamno, fcollcode, fslno, fsubcode)"));
    // A row whose key the backup held with other contents was not copied:
    // it stays, and the operator is told.
    deleteBackedUp(QStringLiteral("studadm"), selection, QStringLiteral("admissions"));
    deleteBackedUp(QStringLiteral("options"), selection, QStringLiteral("subject options"));
  } else {
    exec(QStringLiteral("delete from ") + live(QStringLiteral("studadm")) + QStringLiteral("  where ") + sel.sql,
         sel.params);
    exec(QStringLiteral("delete from ") + live(QStringLiteral("options")) + QStringLiteral("  where ") + sel.sql,
         sel.params);
  }
  logRow(QStringLiteral("ADM Purge"), QStringLiteral("ADPU"));
  tx.commit();
}

}  // namespace zemra::marks_control
