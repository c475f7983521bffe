#pragma once
// One transaction on a web-database connection, for work whose statements
// succeed or fail together (a removal and the load that replaces it). The
// start is checked: a connection that cannot begin one throws SqlFailure
// before any statement runs, instead of running them one by one in
// autocommit. The destructor rolls back unless commit() succeeded; a commit
// the server did not make throws SqlFailure, so success is never shown for it.
#include <QSqlDatabase>
#include <functional>

#include "shell/sql_error.h"

namespace zemra::shell {

class Transaction {
 public:
  explicit Transaction(const QSqlDatabase& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  void rollback();
  const QSqlDatabase& db() const { return db_; }

 private:
  QSqlDatabase db_;
  bool open_ = false;
};

// Runs `work` in one transaction on `db`; any exception rolls it back and goes on.
inline void inOneTransaction(const QSqlDatabase& db, const std::function<void()>& work) {
  Transaction tx(db);
  work();
  tx.commit();
}

}  // namespace zemra::shell
