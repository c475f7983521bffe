#pragma once
// The ways a bulk load gets its work table on the web database. Each user of
// the pipe-file load names one pattern; names are checked as plain names
// ([A-Za-z0-9_]+) before they reach a statement. Every helper runs on the
// given connection (the shared one in the exports) and throws
// shell::SqlFailure when the database refuses, shell::RunError for a bad name.
//
//   pattern                        before loading                     after merging
//   temporary copy                 createTemporaryCopy("tmpdegree",   dropTemporaryTable("tmpdegree")
//                                  "degree")                          or nothing (ends with the connection)
//   temporary copy on its key      createTemporaryKeyedCopy(          dropTemporaryTable("tmpcanddet")
//                                  "tmpcanddet", "canddet", "fdegree,
//                                  fexamno, fregno, fsubcode")
//   ordinary copy                  createOrdinaryCopy("tmpstudent",   dropTable("tmpstudent")
//                                  "student")
//   temporary with chosen columns  createTemporaryWithColumns(        dropTemporaryTable("tmpmasqp")
//                                  "tmpmasqp", "subject", "fqpcode,
//                                  fsubname, ...")
//   existing staging table emptied emptyStagingTable("tmpcandsum")    emptyStagingTable("tmpcandsum")
//   straight into the target       nothing                            nothing
#include <QSqlDatabase>
#include <QString>

namespace zemra::exporting {

// "drop temporary table if exists W", then "create temporary table W like T".
void createTemporaryCopy(const QSqlDatabase& db, const QString& work, const QString& target);
// "drop table if exists W", then "create table W like T".
void createOrdinaryCopy(const QSqlDatabase& db, const QString& work, const QString& target);
// "drop temporary table if exists W", then "create temporary table W
// (primary key (<key>)) select * from T where 1=2": T's columns, its rows
// held in the order of the key and no other key kept up (a work table that a
// load fills and merges join on that key alone).
void createTemporaryKeyedCopy(const QSqlDatabase& db, const QString& work, const QString& target,
                              const QString& key);
// "create temporary table W select <columns> from SOURCE where 1=2": only the
// load's columns, taken from a real table, no rows.
void createTemporaryWithColumns(const QSqlDatabase& db, const QString& work, const QString& source,
                                const QString& columns);
// "create index NAME on W(column)" (the photo update's join key).
void createIndex(const QSqlDatabase& db, const QString& name, const QString& table,
                 const QString& column);
// "truncate table T": the table must already exist; the export never creates it.
void emptyStagingTable(const QSqlDatabase& db, const QString& table);
// "drop temporary table if exists W".
void dropTemporaryTable(const QSqlDatabase& db, const QString& work);
// "drop table if exists W".
void dropTable(const QSqlDatabase& db, const QString& work);

}  // namespace zemra::exporting
