/*
 * Creates, empties and drops the work tables of the bulk loads by text statements on the given
 * connection. Every table, index and column name goes through shell::checkPlainName before it is
 * joined into a statement, so a bad name throws before any SQL runs. The helpers that start with a
 * drop can be called again for the same work table. createTemporaryWithColumns and createIndex
 * have no drop, so the name must be free on the connection.
 */
#include "export/work_tables.h"

#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

// Checks and rejoins a comma list, so "fdegree,fexamno" becomes "fdegree, fexamno". The trimmed
// part is both checked and written, so blanks around a comma never reach the statement.
QString names(const QString& columns) {
  QStringList out;
  for (const QString& part : columns.split(QLatin1Char(','))) {
    shell::checkPlainName(part.trimmed());
    out << part.trimmed();
  }
  return out.join(QStringLiteral(", "));
}

}  // namespace

void createTemporaryCopy(const QSqlDatabase& db, const QString& work, const QString& target) {
  shell::checkPlainName(work);
  shell::checkPlainName(target, true);
  shell::runSql(db, "drop temporary table if exists " + work);
  shell::runSql(db, "create temporary table " + work + " like " + target);
}

void createTemporaryKeyedCopy(const QSqlDatabase& db, const QString& work, const QString& target,
                              const QString& key) {
  shell::checkPlainName(work);
  shell::checkPlainName(target, true);
  shell::runSql(db, "drop temporary table if exists " + work);
  // "where 1=2" copies no rows. The work table has the target's columns but only the primary key
  // named here.
  shell::runSql(db, "create temporary table " + work + " (primary key (" + names(key) + ")) select * from " +
                        target + " where 1=2");
}

void createOrdinaryCopy(const QSqlDatabase& db, const QString& work, const QString& target) {
  shell::checkPlainName(work);
  shell::checkPlainName(target, true);
  shell::runSql(db, "drop table if exists " + work);
  shell::runSql(db, "create table " + work + " like " + target);
}

void createTemporaryWithColumns(const QSqlDatabase& db, const QString& work, const QString& source,
                                const QString& columns) {
  shell::checkPlainName(work);
  shell::checkPlainName(source, true);
  // Without a drop first, a temporary table of this name already on the connection makes the
  // create fail.
  shell::runSql(db, "create temporary table " + work + " select " + names(columns) + " from " +
                        source + " where 1=2");
}

void createIndex(const QSqlDatabase& db, const QString& name, const QString& table,
                 const QString& column) {
  shell::checkPlainName(name);
  shell::checkPlainName(table);
  shell::checkPlainName(column);
  shell::runSql(db, "CREATE INDEX " + name + " ON " + table + "(" + column + ")");
}

void emptyStagingTable(const QSqlDatabase& db, const QString& table) {
  shell::checkPlainName(table, true);
  // Truncate keeps the table and its definition and removes only its rows. That is why the same
  // call serves both before loading and after merging.
  shell::runSql(db, "truncate table " + table);
}

void dropTemporaryTable(const QSqlDatabase& db, const QString& work) {
  shell::checkPlainName(work);
  shell::runSql(db, "drop temporary table if exists " + work);
}

void dropTable(const QSqlDatabase& db, const QString& work) {
  shell::checkPlainName(work, true);
  shell::runSql(db, "drop table if exists " + work);
}

}  // namespace zemra::exporting
