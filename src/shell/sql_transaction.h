#pragma once
// A transaction on a connection that rolls back unless committed, so an
// operation that fails half-way leaves its tables as they were. A start or a
// commit the server refuses is a failure like any failed statement.
#include <QSqlDatabase>
#include <QSqlError>

#include "shell/sql_error.h"

namespace zemra::shell {

class SqlTransaction {
 public:
  explicit SqlTransaction(QSqlDatabase db) : db_(std::move(db)) {
    if (!db_.transaction()) throw SqlFailure(db_.lastError(), QStringLiteral("start transaction"));
  }
  ~SqlTransaction() {
    if (open_) db_.rollback();
  }
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;

  void commit() {
    if (!db_.commit()) throw SqlFailure(db_.lastError(), QStringLiteral("commit"));
    open_ = false;
  }
  const QSqlDatabase& db() const { return db_; }

 private:
  QSqlDatabase db_;
  bool open_ = true;
};

}  // namespace zemra::shell
