#pragma once
// The examination-registration subjects of one candidate (canddet) as the
// student-subject grid loads and saves them.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <vector>

namespace zemra::registration {

// One listed subject.
struct StudentSubjectLine {
  QString degree, subCode, subName, passMonth, present, thPr;
  QVariant college;  // null when canddet holds none
};

// The candidate's subjects that have a subject row, in degree, exam letter
// and subject order; one line per distinct subject name.
std::vector<StudentSubjectLine> loadStudentSubjects(const QSqlDatabase& db, const QString& regNo);

// One grid row as a save reads it.
struct StudentSubjectRow {
  QString degree, subCode, passMonth, present, thPr;
  bool remove = false;
};

enum class StudentSubjectSaveOutcome { InvalidDegree, Updated };

// Saves the grid's rows for the number: ticked subjects are removed, the
// others are added when canddet lacks them and otherwise get their pass
// month, presence and theory/practical indicator; then the candidate's
// appear status per exam letter is refreshed. The scan stops at the first
// row without a subject code. `loadedDegree` names the degree whose main
// examination year and type new rows take; it ends as the last scanned row's
// degree. Everything after the staging table is made runs in one
// transaction. Throws shell::SqlFailure.
StudentSubjectSaveOutcome saveStudentSubjects(const QSqlDatabase& db, const QString& regNo,
                                              QString& loadedDegree, const QString& college,
                                              const std::vector<StudentSubjectRow>& rows);

}  // namespace zemra::registration
