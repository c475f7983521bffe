#pragma once
// The run-query tool's work: one statement, as typed, run in every
// institution database on the server of the shared connection, each in turn
// made the connection's current database. A failure in one database is
// reported and the run goes on; the count is of the databases the statement
// was sent to. At the end the connection is on the institution's own database.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

#include "shell/sql_error.h"

namespace zemra::shell {

class QueryRunner {
 public:
  struct Events {
    // A database is about to get the statement.
    std::function<void(const QString& database)> starting;
    // The statement failed there; the run goes on.
    std::function<void(const QString& database, const SqlFailure& failure)> failed;
  };

  // Runs the statement and returns the number of databases it was sent to;
  // nothing when the server lists no database at all. A failure to list the databases or to make one current ends the run:
  // it throws SqlFailure after putting the connection back.
  static std::optional<int> run(const QSqlDatabase& db, const QString& statement, const Events& events);
};

}  // namespace zemra::shell
