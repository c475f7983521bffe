/*
 * AddFieldRunner::run first refuses table and field names that are not plain, then lists the
 * server's databases. For each institution database, two information_schema lookups decide the
 * case: no table means skip, no column means add (and optionally fill every row), and an existing
 * column is dropped if confirmed, otherwise its nulls are filled. The Events callbacks let the
 * caller show progress and answer each removal, and counts record adds and drops.
 */
#include "shell/add_field.h"

#include <QSqlError>

#include "shell/run_query_databases.h"

namespace zemra::shell {
namespace {

[[noreturn]] void refuseName(const QString& name) {
  // Raised as a statement error, so callers report a bad name the same way as a failed statement.
  throw SqlFailure(QSqlError(QString(),
                             QStringLiteral("The name \"%1\" holds characters other than "
                                            "letters, digits and _")
                                 .arg(name),
                             QSqlError::StatementError),
                   QString());
}

bool hasRow(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = runSql(db, sql, params);
  return q.next();
}

}  // namespace

std::optional<AddFieldCounts> AddFieldRunner::run(const QSqlDatabase& db,
                                                  const AddFieldRequest& r,
                                                  const Events& events) {
  if (!isPlainName(r.table)) refuseName(r.table);
  if (!isPlainName(r.field)) refuseName(r.field);
  const QStringList names = serverDatabases(db);
  // Nothing, rather than zero counts, so the caller can tell "no databases listed" from "none
  // changed".
  if (names.isEmpty()) return std::nullopt;

  AddFieldCounts counts;
  for (const QString& name : names) {
    if (!isInstitutionDatabase(name)) continue;
    if (events.starting) events.starting(name);
    // Checked before the name is quoted into statement text; the starting event has already fired
    // for it.
    if (!isPlainName(name)) refuseDatabaseName(name);
    const QString target = quoted(name) + QLatin1Char('.') + quoted(r.table);
    const QString column = quoted(r.field);

    // Any column row under the schema and table means the table exists there.
    if (!hasRow(db,
                QStringLiteral("select 1 from information_schema.COLUMNS"
                               " where TABLE_SCHEMA = ? and TABLE_NAME = ? limit 1"),
                {name, r.table}))
      continue;  // the table is not in this database
    const bool present =
        hasRow(db,
               QStringLiteral("select 1 from information_schema.COLUMNS"
                              " where TABLE_SCHEMA = ? and TABLE_NAME = ? and COLUMN_NAME = ? limit 1"),
               {name, r.table, r.field});

    if (!present) {
      // Removing a column that is absent does nothing and is not counted.
      if (r.remove) continue;
      runSql(db, QStringLiteral("alter table ") + target + QStringLiteral(" add ") + column +
                     QLatin1Char(' ') + r.type);
      // A freshly added column has no values yet, so every row gets the bound value.
      if (!r.value.isEmpty())
        runSql(db, QStringLiteral("update ") + target + QStringLiteral(" set ") + column +
                       QStringLiteral(" = ?"),
               {r.value});
      ++counts.added;
      continue;
    }

    // With no confirm callback, or a declined confirmation, the column stays and the code falls
    // through to the fill step below.
    if (r.remove && events.confirmRemove && events.confirmRemove(name)) {
      runSql(db, QStringLiteral("alter table ") + target + QStringLiteral(" drop column ") + column);
      ++counts.dropped;
      continue;  // nothing left to fill
    }
    // Only null rows receive the value; rows that already hold one keep it.
    if (!r.value.isEmpty())
      runSql(db, QStringLiteral("update ") + target + QStringLiteral(" set ") + column +
                     QStringLiteral(" = ? where ") + column + QStringLiteral(" is null"),
             {r.value});
  }
  return counts;
}

}  // namespace zemra::shell
