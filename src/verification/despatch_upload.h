#pragma once
// The answer-book despatch upload of "Verify - 3": the office's receipts of
// answer-book bundles (ABREC.dbf in the program's DBFS folder) are staged in
// CSV/tmpabrec.csv, bulk-loaded into the work table tmpabrec and merged into
// colldesp, the bundles the web database already holds. No bundle is added.
#include "platform/dbase/unreadable_values.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zemra::verification::verify_three {

// The leading number of a text as the office's count fields hold it (0 when
// it has none), or -1 for an empty text.
QString despatchCount(const QVariant& value);
// The college of a bundle as the web knows it: a code beginning with "0" loses
// all but its last three characters.
QString despatchCollege(const QString& code);
// The staging line of one ABREC row; empty when its QP code, college or
// bundle number is blank.
QStringList despatchLine(const QString& qpcode, const QString& college, const QVariant& receiptDate,
                         const QString& bundle, const QVariant& firstCount, const QVariant& secondCount);

// Whether the DBFS folder of the program folder holds the table ABREC, its
// file named in any letter case.
bool despatchTableFound(const QString& programFolder);

// Reads DBFS/ABREC.dbf of the program folder and writes the staging file.
// `progress` receives the frame caption for each QP code. Returns the rows
// read from ABREC (0: nothing to upload, no file written). Throws
// dbase::Error for a missing or unreadable table and shell::RunError
// when the staging file cannot be written. *unreadable (if given) gets the
// ABREC fields read as empty because their values were not numbers or dates.
qint64 writeDespatchStagingFile(const QString& programFolder, const std::function<void(const QString&)>& progress,
                                QList<dbase::UnreadableValue>* unreadable = nullptr);

// Empties tmpabrec, loads the staging file into it and merges it into
// colldesp (a missing count becomes null). Throws shell::SqlFailure.
void loadDespatchStagingFile(const QSqlDatabase& db, const QString& stagingPath);

// Copies every student into the common portal table (one row per
// institution and register number; a present row is kept).
void pushStudentsToPortal(const QSqlDatabase& db, const QString& instCode);

}  // namespace zemra::verification::verify_three
