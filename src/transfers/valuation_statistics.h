#pragma once
// The valuation statistics upload: the office system's valuation details
// (mastabu.dbf in the CSV folder, one row per question paper, packet and
// valuation number) are brought into the web table mastabu: rows already on
// the web are brought up to date, new rows are added.
#include <QList>
#include <QString>

#include "platform/dbase/unreadable_values.h"

namespace zemra::transfers {

// Writes TMPTABU.csv from the office table and merges it into mastabu on the
// shared connection (reopened first). Returns false when the office table has
// no row to send. Throws shell::SqlFailure, dbase::Error or
// shell::RunError; what was done before stays done. *unreadable (if given)
// gets the office fields read as empty.
bool uploadValuationRows(QList<dbase::UnreadableValue>* unreadable = nullptr);

// The main-window command "&Upload Val. Statistics".
void UploadValuationStatistics();

}  // namespace zemra::transfers
