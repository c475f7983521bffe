#pragma once
// The inspection report of the "&Verify" frame of "Verify - 1": what the web
// database holds for a selection of records (college and its portal logins,
// degree and subjects, students, registrations, mark slots, tagged practical
// centres, portal admissions, revaluation applications), section by section,
// in the plain-text file Verify.Txt. It only reads the database.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zemra::verification {

// Report types, by their position in the "Type" list.
enum InspectionType {
  kNoType = -1,
  kApplicationForm = 0,
  kIaMarks = 1,
  kPracticalMarks = 2,
  kTheoryMarks = 3,
  kAdmission = 4,
  kRvRt = 5,
};

// The report-type list's entries, in order.
QStringList inspectionTypes();

// The boxes of the frame as typed (untrimmed).
struct InspectionInputs {
  int type = kNoType;
  QString typeText;
  QString degree;    // text(0)
  QString exam;      // text(1)
  QString college;   // text(5)
  QString subFrom;   // text(6)
  QString subTo;     // text(7)
  QString regFrom;   // text(2)
  QString regTo;     // text(3)
};

// True when degree, exam, both register numbers and college are all blank:
// the report is refused.
bool inspectionRefused(const InspectionInputs& in);

// When only one register-number box is filled and no other box gives the
// record condition, the box that is missing (2 or 3); otherwise -1.
int missingRegNoBox(const InspectionInputs& in);

// Writes the report into `path` (created or overwritten), CR LF line ends, in
// the office code page. Throws shell::SqlFailure when a statement fails and
// std::runtime_error when the file cannot be written; what was written before
// the failure stays in the file.
void writeInspectionReport(const QSqlDatabase& db, const QString& path, const InspectionInputs& in);

}  // namespace zemra::verification
