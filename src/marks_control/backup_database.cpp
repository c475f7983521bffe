/*
 * Names the backup database of an institution and compares the column lists of two tables.
 * Database and table names are matched against [A-Za-z0-9_] patterns before they are placed in a
 * statement. tableFieldList reads each table's column names from an empty select and reports the
 * names of the second table that do not occur in the first table's joined list.
 */
#include "marks_control/backup_database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "marks_control/services_flags.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::marks_control {

bool validDatabaseName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+$"));
  return pattern.match(name).hasMatch();
}

QString databaseShortName(const QString& dbName) {
  const int underscore = dbName.indexOf(QLatin1Char('_'));
  // For "univ_college", the result is the up-to-ten characters after the first "_", giving
  // "college". For "mydatabase12", with no "_", it is the first ten, "mydatabase".
  return underscore < 0 ? dbName.left(10) : dbName.mid(underscore + 1, 10);
}

bool shortNameBlank(const QString& dbName) { return databaseShortName(dbName).trimmed().isEmpty(); }

QString backupDatabaseName(const QString& dbName) { return dbName + QStringLiteral("_bkp"); }

void connectBackupDatabase() {
  shell::openConnectionTo(backupDatabaseName(shell::session().profile.dbName));
}

namespace {

QStringList fieldNames(const QSqlDatabase& db, const QString& table) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)?$"));
  if (!pattern.match(table).hasMatch())
    throw CloseFailure(QStringLiteral("Invalid table name ") + table);
  // "where 1=2" returns no rows, but the record still carries every column name.
  QSqlQuery q = shell::runSql(db, QStringLiteral(" select * from ") + table + QStringLiteral(" where 1=2"));
  const QSqlRecord rec = q.record();
  QStringList names;
  for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
  return names;
}

}  // namespace

QString tableFieldList(const QSqlDatabase& db, const QString& table1, const QString& table2) {
  const QString list = fieldNames(db, table1).join(QStringLiteral(", "));
  QString missing;
  for (const QString& name : fieldNames(db, table2))
    if (!list.contains(name, Qt::CaseSensitive)) missing += QStringLiteral("\r\n") + name;
  // Each missing name is preceded by CR LF, so blank text means every name was found.
  if (missing.trimmed().isEmpty()) return list;
  return QStringLiteral("Error : ") + missing;
}

}  // namespace zemra::marks_control
