#include "shell/sql_error.h"

#include <algorithm>

#include "shell/connection.h"
#include "shell/server_wait.h"

namespace zemra::shell {

QSqlQuery runSql(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  renewWhenSpent(db);
  server_wait::clear();
  if (!db.isOpen()) {
    // Said in words: the driver's own answer for a closed connection is empty.
    const QSqlError why = db.lastError();
    if (why.isValid() && !errorDescription(why).isEmpty()) throw SqlFailure(why, sql);
    throw SqlFailure(QSqlError(QStringLiteral("The connection to the web database is not open."), {},
                               QSqlError::ConnectionError),
                     sql);
  }
  QSqlQuery q(db);
  q.setForwardOnly(true);
  bool ok;
  if (params.isEmpty()) {
    ok = q.exec(sql);
  } else {
    ok = q.prepare(sql);
    if (ok) {
      for (const QVariant& v : params) q.addBindValue(v);
      ok = q.exec();
    }
  }
  if (!ok) {
    // A server that stopped answering (or a wait the operator stopped) is said
    // as such, not as the client library's lost connection.
    const QString waited = server_wait::failureMessage();
    if (!waited.isEmpty())
      throw SqlFailure(QSqlError(waited, waited, QSqlError::ConnectionError, q.lastError().nativeErrorCode()), sql);
    throw SqlFailure(q.lastError(), sql);
  }
  return q;
}

void insertRows(const QSqlDatabase& db, const QString& head, int width, const std::vector<QVariantList>& rows) {
  constexpr size_t kRowsPerStatement = 400;
  const QString one = "(" + QStringList(width, QStringLiteral("?")).join(", ") + ")";
  for (size_t start = 0; start < rows.size(); start += kRowsPerStatement) {
    const size_t end = std::min(rows.size(), start + kRowsPerStatement);
    QStringList groups;
    QVariantList values;
    for (size_t i = start; i < end; ++i) {
      groups << one;
      values << rows[i];
    }
    runSql(db, head + " values " + groups.join(", "), values);
  }
}

}  // namespace zemra::shell
