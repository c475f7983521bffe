#pragma once
// A transaction on the shared connection that rolls back unless committed, so
// an operation that fails half-way leaves its tables as they were.
#include <QSqlDatabase>
#include <QSqlError>

#include "shell/sql_error.h"

namespace zemra::registration {

class CorrectionTransaction {
 public:
  explicit CorrectionTransaction(QSqlDatabase db) : db_(std::move(db)) {
    if (!db_.transaction()) throw shell::SqlFailure(db_.lastError(), "start transaction");
  }
  ~CorrectionTransaction() {
    if (!done_) db_.rollback();
  }
  CorrectionTransaction(const CorrectionTransaction&) = delete;
  CorrectionTransaction& operator=(const CorrectionTransaction&) = delete;

  void commit() {
    if (!db_.commit()) throw shell::SqlFailure(db_.lastError(), "commit");
    done_ = true;
  }

 private:
  QSqlDatabase db_;
  bool done_ = false;
};

}  // namespace zemra::registration
