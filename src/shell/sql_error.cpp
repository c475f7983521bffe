#include "shell/sql_error.h"

namespace zemra::shell {

QSqlQuery runSql(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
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
  if (!ok) throw SqlFailure(q.lastError(), sql);
  return q;
}

}  // namespace zemra::shell
