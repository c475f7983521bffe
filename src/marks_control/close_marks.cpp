// Close Data categories of I.A. marks, practical marks and admissions.
#include "marks_control/close_data.h"

#include <QSqlQuery>

#include "shell/sql_error.h"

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
  const auto copyUnlessHeld = [&](const QString& table, const QString& key, const BoundSql& rows) {
    exec(QStringLiteral("insert into ") + backup(table) + QStringLiteral(" select x.* from ") + live(table) +
             QStringLiteral(" x where ") + rows.sql + QStringLiteral(" and ifnull(") + key +
             QStringLiteral(" not in(select distinct ") + key + QStringLiteral(" from ") + backup(table) +
             QStringLiteral(" where ") + key + QStringLiteral(" is not null), 1)"),
         rows.params);
  };
  const auto admissions = [this](const QString& p) { return examLetterSelection(p); };
  // The options of an admission that stays live stay with it: neither copied
  // (the backup would file them under its older admission) nor deleted.
  const auto optionsOfClosed = [this](const QString& p) {
    BoundSql s = examLetterSelection(p);
    s.sql += QStringLiteral(" and not exists(select 1 from %1 a where a.fdegree <=> %2fdegree"
                            " and a.fexamno <=> %2fexamno and a.fcollcode <=> %2fcollcode"
                            " and a.fslno <=> %2fslno)")
                 .arg(live(QStringLiteral("studadm")), p);
    return s;
  };
  CloseTransaction tx(db_);
  if (in_.backup) {
    copyUnlessHeld(QStringLiteral("studadm"), QStringLiteral("concat(fdegree, fexamno, fcollcode, fslno)"),
                   admissions(QStringLiteral("x.")));
    // A row whose key the backup held with other contents was not copied:
    // it stays, and the operator is told.
    deleteBackedUp(QStringLiteral("studadm"), admissions);
    copyUnlessHeld(QStringLiteral("options"), QStringLiteral("concat(fdegree, fexamno, fcollcode, fslno, fsubcode)"),
                   optionsOfClosed(QStringLiteral("x.")));
    deleteBackedUp(QStringLiteral("options"), optionsOfClosed);
    noteKeptAdmissions();
  } else {
    exec(QStringLiteral("delete from ") + live(QStringLiteral("studadm")) + QStringLiteral("  where ") + sel.sql,
         sel.params);
    exec(QStringLiteral("delete from ") + live(QStringLiteral("options")) + QStringLiteral("  where ") + sel.sql,
         sel.params);
  }
  logRow(QStringLiteral("ADM Purge"), QStringLiteral("ADPU"));
  tx.commit();
}

void CloseDataRun::noteKeptAdmissions() {
  // At most this many admissions are named; the count covers them all.
  constexpr int kNamed = 10;
  const BoundSql sel = examLetterSelection(QString());
  QSqlQuery left = shell::runSql(db_,
                                 QStringLiteral("select concat_ws(' ', fdegree, fexamno, fcollcode, fslno) from ") +
                                     live(QStringLiteral("studadm")) + QStringLiteral(" where ") + sel.sql +
                                     QStringLiteral(" order by fdegree, fexamno, fcollcode, fslno"),
                                 sel.params);
  QStringList named;
  int count = 0;
  while (left.next())
    if (++count <= kNamed) named << left.value(0).toString();
  if (count > kNamed) named << QStringLiteral("...");
  if (count > 0) kept_ << QStringLiteral("%1 admissions (%2)").arg(count).arg(named.join(QStringLiteral("; ")));
  QSqlQuery options = shell::runSql(db_, QStringLiteral("select count(*) from ") + live(QStringLiteral("options")) +
                                             QStringLiteral(" where ") + sel.sql,
                                    sel.params);
  const qlonglong n = options.next() ? options.value(0).toLongLong() : 0;
  if (n > 0) kept_ << QStringLiteral("%1 subject options").arg(n);
}

}  // namespace zemra::marks_control
