#pragma once
// One transaction on a web-database connection, for work whose statements
// succeed or fail together (a removal and the load that replaces it). The
// start is checked: a connection that cannot begin one throws SqlFailure
// before any statement runs, instead of running them one by one in
// autocommit. The destructor rolls back unless commit() succeeded; a commit
// the server did not make throws SqlFailure, so success is never shown for it.
#include <QSqlDatabase>

namespace zemra::shell {

class SqlTransaction {
 public:
  explicit SqlTransaction(const QSqlDatabase& db);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;

  void commit();
  void rollback();

 private:
  QSqlDatabase db_;
  bool open_ = false;
};

}  // namespace zemra::shell
