#pragma once
// The scholarship-portal marks upload: for the students of one degree and
// register-number range, the marks of the previous year of study are taken
// from the office system's dBASE tables, written to SSPPREVMARKS.csv and
// loaded into tarnova3_comexam.ssp_univ_marks, whose portal codes and names
// are then filled from the institution's tables.
#include <QString>
#include <functional>
#include <optional>

#include "platform/dbase/unreadable_values.h"

namespace zemra::transfers {

// The boxes of the SSP window, as typed.
struct SspInputs {
  QString folder;    // text(5)
  QString degree;    // text(0)
  QString exam;      // text(1)
  QString regFrom;   // text(2)
  QString regTo;     // text(3)
  QString acaYear;   // text(4)
  QString ugPg;      // text(6)
  bool annual = false;  // chk(0)
};

// The previous year of an exam letter.
struct PreviousYear {
  QString first;
  QString second;  // empty in the annual scheme
  QString courseYear;
};

// The previous-year table; nothing for an exam the table does not know
// (compared exactly, so a lower-case letter is unknown too).
std::optional<PreviousYear> previousYearOf(const QString& exam, bool annual);

// Which box an input check or an early end sends the focus to.
enum class SspBox { Degree = 0, Exam = 1, RegFrom = 2, RegTo = 3, AcaYear = 4, Path = 5, UgPg = 6 };

// How a run ended.
struct SspOutcome {
  enum Kind { Done, Refused, Failed } kind = Done;
  QString message;        // the message box text
  SspBox focus = SspBox::Path;
  // Office fields read as empty because their values were not numbers or
  // dates (shown after the message); empty when there were none.
  QList<dbase::UnreadableValue> unreadable;
};

// Progress texts for panel 1 of the window's status bar.
using SspStatus = std::function<void(const QString&)>;

// The "&Generate" upload. Shows nothing itself: the window shows the outcome.
SspOutcome runSspMarksUpload(const SspInputs& in, const SspStatus& status);

// The credit-based form: semester pairs only, SGPA and CGPA from CREDITS.DBF
// for degrees graded by credits, recomputed marks for failed candidates of
// the others; rows of 27 fields with the year and both semesters apart;
// earlier rows are kept.
SspOutcome runSspCreditUpload(const SspInputs& in, const SspStatus& status);

}  // namespace zemra::transfers
