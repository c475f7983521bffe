#pragma once
// The add-field tool's work: one column of one table changed in every
// institution database of the server. Where the table lacks the column it is
// added (and, with a value, filled in every row); where the column is there it
// is removed on request (each removal confirmed), or its empty values are
// filled. Databases without the table are left alone. Every statement names
// its table as database.table, so the shared connection stays on its own
// database. The first failure ends the run; what was done before it stays.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

#include "shell/sql_error.h"

namespace zemra::shell {

struct AddFieldRequest {
  QString table;   // a plain name (letters, digits, _)
  QString field;   // a plain name
  QString type;    // column type text as columnTypeText() gives it
  QString value;   // empty: no filling; otherwise bound, never spliced
  bool remove = false;
};

struct AddFieldCounts {
  int added = 0;    // databases where the column was added
  int dropped = 0;  // databases where the column was removed
};

class AddFieldRunner {
 public:
  struct Events {
    // An institution database is about to be looked at.
    std::function<void(const QString& database)> starting;
    // Remove mode: the column is in database.table; true removes it.
    std::function<bool(const QString& database)> confirmRemove;
  };

  // Runs the request on every institution database the server lists; nothing
  // when the server lists no database at all. Throws SqlFailure at the first
  // failure (also for a database name that is not a plain name).
  static std::optional<AddFieldCounts> run(const QSqlDatabase& db, const AddFieldRequest& request,
                                           const Events& events);
};

}  // namespace zemra::shell
