/*
 * A scoped transaction. The constructor starts it or throws SqlFailure; commit and rollback each
 * close it once; the destructor rolls back one that is still open.
 */
#include "shell/sql_transaction.h"

#include <QSqlDriver>
#include <QSqlError>

#include "shell/sql_error.h"

namespace zemra::shell {
namespace {

QSqlError failureOf(const QSqlDatabase& db, const char* what) {
  QSqlError e = db.lastError();
  // A valid error whose type is NoError counts as no error, and falls through to the worded
  // message.
  if (e.isValid() && e.type() != QSqlError::NoError) return e;
  // The driver may refuse without a server error (a closed connection).
  return QSqlError(QStringLiteral("The web database could not %1 a transaction.").arg(QLatin1String(what)),
                   QString(), QSqlError::TransactionError);
}

}  // namespace

SqlTransaction::SqlTransaction(const QSqlDatabase& db) : db_(db) {
  if (!db_.transaction()) throw SqlFailure(failureOf(db_, "start"));
  open_ = true;
}

SqlTransaction::~SqlTransaction() {
  if (open_) db_.rollback();
}

void SqlTransaction::commit() {
  if (!open_) return;
  // Cleared before the commit, so a failed commit is rolled back once here and not again by the
  // destructor.
  open_ = false;
  if (!db_.commit()) {
    // Read before the rollback, which could replace the connection's last error.
    const QSqlError e = failureOf(db_, "commit");
    db_.rollback();
    throw SqlFailure(e);
  }
}

void SqlTransaction::rollback() {
  if (!open_) return;
  open_ = false;
  db_.rollback();
}

}  // namespace zemra::shell
