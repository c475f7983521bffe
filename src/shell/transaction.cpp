/*
 * Wraps QSqlDatabase's transaction calls. The constructor begins one or throws, and open_ records
 * whether commit, rollback or the destructor still has to end it. failureOf turns a refusal into
 * the QSqlError that SqlFailure carries.
 */
#include "shell/transaction.h"

#include <QSqlDriver>
#include <QSqlError>

#include "shell/connection.h"
#include "shell/sql_error.h"

namespace zemra::shell {
namespace {

QSqlError failureOf(const QSqlDatabase& db, const char* what) {
  QSqlError e = db.lastError();
  if (e.isValid() && e.type() != QSqlError::NoError) return e;
  // The driver may refuse without a server error (a closed connection).
  return QSqlError(QStringLiteral("The web database could not %1 a transaction.").arg(QLatin1String(what)),
                   QString(), QSqlError::TransactionError);
}

}  // namespace

Transaction::Transaction(const QSqlDatabase& db) : db_(db) {
  renewWhenSpent(db_);
  if (!db_.transaction()) throw SqlFailure(failureOf(db_, "start"));
  open_ = true;
}

Transaction::~Transaction() {
  if (open_) db_.rollback();
}

void Transaction::commit() {
  if (!open_) return;
  // Cleared before committing, so after a failed commit, which is rolled back here, the destructor
  // does not roll back again.
  open_ = false;
  if (!db_.commit()) {
    // The error is captured before rollback(), which may replace lastError.
    const QSqlError e = failureOf(db_, "commit");
    db_.rollback();
    throw SqlFailure(e);
  }
}

void Transaction::rollback() {
  if (!open_) return;
  open_ = false;
  db_.rollback();
}

}  // namespace zemra::shell
