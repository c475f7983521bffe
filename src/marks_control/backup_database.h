#pragma once
// The institution's backup database, <DbName>_bkp: on the same server, reached
// with the same account, holding tables like the institution's for every table
// that Close Data copies, and a `userlog` for the close's log rows.
#include <QSqlDatabase>
#include <QString>

namespace zemra::marks_control {

// A database name that may be placed in a statement: [A-Za-z0-9_]+.
bool validDatabaseName(const QString& name);
// The part of the institution database's name after its first "_", at most ten
// characters (the first ten when there is no "_"). Close Data refuses a name
// whose short name is empty or blank.
QString databaseShortName(const QString& dbName);
bool shortNameBlank(const QString& dbName);
// <dbName>_bkp.
QString backupDatabaseName(const QString& dbName);

// Makes the shared connection one to the backup database of the signed-in
// institution (same server, user and password). A failure to open is not
// reported here: the first statement on it fails.
void connectBackupDatabase();

// The comma-and-blank separated field list of table1, or, when table2 has
// fields whose names occur nowhere in that list (plain, case-sensitive text
// search), "Error : " followed by each such name on a line of its own (CR LF
// before each). Fields of table1 that table2 lacks are not reported. Table
// names are "table" or "database.table" of [A-Za-z0-9_]; throws SqlFailure
// when a table cannot be read.
QString tableFieldList(const QSqlDatabase& db, const QString& table1, const QString& table2);

}  // namespace zemra::marks_control
