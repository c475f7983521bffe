/*
 * Applies subject corrections and application blocks to a range of candidates with bound UPDATE
 * and DELETE statements. The two subject corrections run the same statement on both candidate
 * tables inside one transaction and sum the affected-row counts. The block is a single statement
 * on student.
 */
#include "verification/application_corrections.h"

#include <QSqlError>
#include <functional>

#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::verification {
using shell::inOneTransaction;

qint64 changeApplicationSubject(const QSqlDatabase& db, const ApplicationRange& r, const QString& oldSub,
                              const QString& newSub) {
  qint64 matched = 0;
  inOneTransaction(db, [&] {
    // If the statement on the second table throws inside inOneTransaction, the change to the first
    // table is not kept either.
    for (const char* table : {"appcanddet", "canddet"})
      matched += shell::runSql(db,
                    QStringLiteral("update %1 set fsubcode = ? where fdegree = ? and fcollcode like ? and "
                                   "fregno between ? and ? and fsubcode = ? and ifnull(fpassmth,'') = ''")
                        .arg(QLatin1String(table)),
                    {newSub, r.degree, r.college, r.regFrom, r.regTo, oldSub})
                     .numRowsAffected();
  });
  return matched;
}

qint64 removeApplicationSubject(const QSqlDatabase& db, const ApplicationRange& r, const QString& subject) {
  // For example, subject "A12" deletes only rows whose fexamno is "A".
  const QString exam = subject.left(1);
  qint64 removed = 0;
  inOneTransaction(db, [&] {
    for (const char* table : {"canddet", "appcanddet"})
      removed += shell::runSql(db,
                    QStringLiteral("delete from %1 where fdegree = ? and fexamno = ? and fcollcode like ? and "
                                   "fregno between ? and ? and fsubcode = ? and ifnull(fpassmth,'') = ''")
                        .arg(QLatin1String(table)),
                    {r.degree, exam, r.college, r.regFrom, r.regTo, subject})
                     .numRowsAffected();
  });
  return removed;
}

void setExamApplicationBlock(const QSqlDatabase& db, const ApplicationRange& r, bool block) {
  // The flag is spliced in as one of two fixed literals, 'T' or null; the range values stay bound.
  shell::runSql(db,
                QStringLiteral("update student set fexamappblk = %1 where fdegree = ? and fcollcode like ? "
                               "and fregno between ? and ?")
                    .arg(block ? QStringLiteral("'T'") : QStringLiteral("null")),
                {r.degree, r.college, r.regFrom, r.regTo});
}

}  // namespace zemra::verification
