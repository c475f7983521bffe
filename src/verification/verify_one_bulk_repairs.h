#pragma once
// The two whole-database repairs of "Verify - 1": the college-degree and
// college-exam lists completed from what students, slots and registrations
// hold, and the placeholder mark slots (mark -1) of every present candidate
// not yet passed, with the IA entry list completed. Existing rows are never
// changed; a second run adds nothing. A failing statement throws
// shell::SqlFailure and what was added before stays.
#include <QSqlDatabase>
#include <QString>

namespace zemra::verification::verify_one {

void refreshCollegeDegrees(const QSqlDatabase& db);

// `instCode` "003" first removes the practical and viva-voce pairs of the
// degrees like 'bca%'.
void addPlaceholderMarkSlots(const QSqlDatabase& db, const QString& instCode);

}  // namespace zemra::verification::verify_one
