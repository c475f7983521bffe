#pragma once
// Databases for the tests of the tools that act on every institution database
// of the server (run query, add field). Tests run in parallel against one
// server, so each fixture gets its own database account that sees only the
// databases this fixture creates (names unique to the process); the shared
// connection is opened with that account, and "show databases" lists exactly
// those. Everything is dropped at the end.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "support/mariadb_fixture.h"

namespace zemra::test {

class ToolDatabases {
 public:
  ToolDatabases();
  ~ToolDatabases();

  // "tarnova3_" + a stem unique to this fixture + suffix; other prefixes
  // ("other_", "TARNOVA3_") make databases the tools must leave alone.
  QString name(const QString& suffix, const QString& prefix = "tarnova3_") const;
  // Creates the database and runs the statements (";" at line ends) in it.
  void create(const QString& database, const QString& sql = {});
  void exec(const QString& database, const QString& sql) const;
  QVariant scalar(const QString& database, const QString& sql) const;
  // Every row as text values (NULL as "<null>").
  std::vector<QStringList> rows(const QString& database, const QString& sql) const;

  // Signs the session in with the fixture's own account, the shared
  // connection on the database given.
  void signIn(const QString& homeDatabase);

 private:
  QSqlDatabase root() const;

  std::unique_ptr<TestDatabase> base_;  // program folder, settings, server
  QString stem_;
  QString user_;
  QString password_;
  QStringList created_;
};

}  // namespace zemra::test
