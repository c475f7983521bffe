#pragma once
// A transaction on a connection: what a run removes and what it loads or
// inserts in its place succeed or fail together.
#include <QSqlDatabase>
#include <QSqlError>
#include <functional>

#include "shell/sql_error.h"

namespace zemra::shell {

// Rolls back unless committed, so an operation that fails half-way leaves its
// tables as they were. Throws SqlFailure when the transaction cannot start or
// the commit fails.
class Transaction {
 public:
  explicit Transaction(QSqlDatabase db) : db_(std::move(db)) {
    if (!db_.transaction()) throw SqlFailure(db_.lastError(), QStringLiteral("start transaction"));
  }
  ~Transaction() {
    if (!done_) db_.rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    if (!db_.commit()) {
      const QSqlError e = db_.lastError();
      db_.rollback();
      done_ = true;
      throw SqlFailure(e, QStringLiteral("commit"));
    }
    done_ = true;
  }
  const QSqlDatabase& db() const { return db_; }

 private:
  QSqlDatabase db_;
  bool done_ = false;
};

// Runs `work` in one transaction on `db`; any exception rolls it back and goes on.
inline void inOneTransaction(const QSqlDatabase& db, const std::function<void()>& work) {
  Transaction tx(db);
  work();
  tx.commit();
}

}  // namespace zemra::shell
