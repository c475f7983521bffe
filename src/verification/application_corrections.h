#pragma once
// Corrections of the online examination applications and registrations for
// a range of candidates: one subject changed or removed (subjects not yet
// passed only), and students blocked or unblocked for the online application.
// Values reach the statements bound; the college is a LIKE pattern as typed.
#include <QSqlDatabase>
#include <QString>

namespace zemra::verification {

// The candidates a correction acts on.
struct ApplicationRange {
  QString degree;   // exact degree code
  QString college;  // LIKE pattern on the college code ("%" for every college)
  QString regFrom;  // registration numbers, compared as text, both ends included
  QString regTo;
};

// Replaces oldSub by newSub in appcanddet, then in canddet, on rows without a
// pass month, every exam letter. Both tables change together or neither does.
// Returns the rows the change matched in both tables (0: no row of the range
// holds oldSub). Throws shell::SqlFailure (for example when the candidate has
// newSub already).
qint64 changeApplicationSubject(const QSqlDatabase& db, const ApplicationRange& range,
                              const QString& oldSub, const QString& newSub);

// Deletes the subject (exam letter = its first character) from canddet, then
// from appcanddet, on rows without a pass month; both or neither. Returns the
// rows removed from both tables. Throws shell::SqlFailure.
qint64 removeApplicationSubject(const QSqlDatabase& db, const ApplicationRange& range,
                              const QString& subject);

// Sets student.fexamappblk to 'T' (block) or null (unblock) for the range.
// Throws shell::SqlFailure.
void setExamApplicationBlock(const QSqlDatabase& db, const ApplicationRange& range, bool block);

}  // namespace zemra::verification
