#pragma once
// The "Degree Selection / IA PR Updation" work: the missing practical and
// viva-voce mark slots and the practical/viva-voce paper pairs (PR), the
// missing internal-assessment slots and the colleges' IA list (IA), and one
// candidate marked active or inactive by hand in the registration tables.
// Slots are only ever added: an existing slot and its mark are never replaced.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace zemra::verification {

struct MarkSlotRange {
  QString degree;   // LIKE pattern for PR and IA, exact for active/inactive
  QString exams;    // exam letters ("ACE"); one letter for active/inactive
  QString collFrom;
  QString collTo;
  QString regFrom;
  QString regTo;    // not used by active/inactive
  QString instCode;
};

// Practical slots of the registered, unpassed practical and viva-voce papers,
// then viva-voce slots from the existing pairs, then the pairs rebuilt for the
// degree and exam letters. Throws shell::SqlFailure; the work table of a
// failed step is dropped.
void createPracticalSlots(const QSqlDatabase& db, const MarkSlotRange& r);
// IA slots of the registered, unpassed, retained IA papers, then the IA list
// collia completed from all of marks. Throws shell::SqlFailure.
void createIaSlots(const QSqlDatabase& db, const MarkSlotRange& r);

// True when the exam text names one exam letter, A to J (either case).
bool isSingleExamLetter(const QString& exams);
// Active: the exam's fee flag and the total fee 1, remarks "Manual", receipt
// date `today`, unpassed subjects of the exam present. Inactive: 0, 0,
// "Manual", null, not present. Only the candidate of regFrom within the
// college range. The exam must satisfy isSingleExamLetter. Throws
// shell::SqlFailure.
void markCandidateActive(const QSqlDatabase& db, const MarkSlotRange& r, bool active, const QDate& today);

}  // namespace zemra::verification
