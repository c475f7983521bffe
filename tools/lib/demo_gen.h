#pragma once
// The demo institution's data: a small office folder and the web rows that go
// with it, made from one generated set of degrees, subjects, colleges and
// students, so that the two always agree.
//
// The office folder holds the application tables (office_folder_gen.h) and two
// subfolders the office hands over later in a term:
//   SETUP/    the marks set-up file set (IA* .IA and PR* .PR files)
//   RESULTS/  one results file set per degree (ND/NU/NC/NS/NM/NE<letter><degree>2024.NET) with the
//             folder tables MRESULT, WITHHELD and TABULATE
// The web rows are the state after those exports and a term of portal work:
// the examination tables, internal-assessment marks entered by the colleges
// (some still missing), practical slots, entry lists with their freeze states,
// college services, online examination applications with their payments and
// first-semester admissions.
#include <QString>

namespace zemra::tools {

struct DemoSummary {
  int students = 0, degrees = 0, colleges = 0, markSlots = 0, resultStudents = 0;
  QString resultLetter;  // the exam letter of the results file set
};

// Writes the office folder into `officeDir` and the web rows as SQL statements
// into `sqlFile` (both replaced). Throws zemra::dbase::Error when a file cannot
// be written.
DemoSummary generateDemo(const QString& officeDir, const QString& sqlFile);

}  // namespace zemra::tools
