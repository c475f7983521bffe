#include "verification/application_corrections.h"

#include <QSqlError>
#include <functional>

#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::verification {
using shell::inOneTransaction;

void changeApplicationSubject(const QSqlDatabase& db, const ApplicationRange& r, const QString& oldSub,
                              const QString& newSub) {
  inOneTransaction(db, [&] {
    for (const char* table : {"appcanddet", "canddet"})
      shell::runSql(db,
                    QStringLiteral("update %1 set fsubcode = ? where fdegree = ? and fcollcode like ? and "
                                   "fregno between ? and ? and fsubcode = ? and ifnull(fpassmth,'') = ''")
                        .arg(QLatin1String(table)),
                    {newSub, r.degree, r.college, r.regFrom, r.regTo, oldSub});
  });
}

void removeApplicationSubject(const QSqlDatabase& db, const ApplicationRange& r, const QString& subject) {
  const QString exam = subject.left(1);
  inOneTransaction(db, [&] {
    for (const char* table : {"canddet", "appcanddet"})
      shell::runSql(db,
                    QStringLiteral("delete from %1 where fdegree = ? and fexamno = ? and fcollcode like ? and "
                                   "fregno between ? and ? and fsubcode = ? and ifnull(fpassmth,'') = ''")
                        .arg(QLatin1String(table)),
                    {r.degree, exam, r.college, r.regFrom, r.regTo, subject});
  });
}

void setExamApplicationBlock(const QSqlDatabase& db, const ApplicationRange& r, bool block) {
  shell::runSql(db,
                QStringLiteral("update student set fexamappblk = %1 where fdegree = ? and fcollcode like ? "
                               "and fregno between ? and ?")
                    .arg(block ? QStringLiteral("'T'") : QStringLiteral("null")),
                {r.degree, r.college, r.regFrom, r.regTo});
}

}  // namespace zemra::verification
