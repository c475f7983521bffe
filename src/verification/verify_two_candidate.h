#pragma once
// Single-candidate corrections of the Verify - 2 window: the examination
// centre and the fresh-examination letter of every registration summary of a
// registration number, the push of the students (and, for some institutions,
// their logins) to the student portal, and the move of a candidate to another
// college in every examination table that carries the college.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace zemra::verification {

// The student row a centre or college change shows before it asks.
struct StudentFound {
  QString name;
  QString college;
  QString degree;
  bool deletionMarked = false;  // fdeleted 'T'
};
// The first student row of the registration number, or nothing. Throws
// shell::SqlFailure.
std::optional<StudentFound> findStudent(const QSqlDatabase& db, const QString& regNo);

// True for a user type admitted to the centre and college changes: the type
// in lower case followed by "*" contains "admin*".
bool isAdminType(const QString& userType);

// Sets candsum.fcntrcode of every summary of the registration number.
void changeCentre(const QSqlDatabase& db, const QString& regNo, const QString& centre);

// Institutions whose admissions also become student-portal logins.
bool pushesPortalLogins(const QString& instCode);
// Offers every student to tarnova3_comexam.pushstud and, for the institutions
// above, verified and approved admissions to tarnova3_comexam.masuser; rows
// already there are kept. Throws shell::SqlFailure.
void pushToStudentPortal(const QSqlDatabase& db, const QString& instCode);

// ffreshexam of the first summary of the registration number (empty when
// null), or nothing when it has none. Throws shell::SqlFailure.
std::optional<QString> freshExamOf(const QSqlDatabase& db, const QString& regNo);
// True for "" or one of the letters A to J (exactly, with case).
bool isFreshExamLetter(const QString& letter);
// Sets candsum.ffreshexam of every summary of the registration number.
void updateFreshExam(const QSqlDatabase& db, const QString& regNo, const QString& letter);

// The examination-centre code of a college (empty when the college is not
// known or has none). Throws shell::SqlFailure.
QString examCentreOfCollege(const QSqlDatabase& db, const QString& college);
// Moves the candidate to newCollege in student, candsum, appcandsum, and
// (keeping rows whose subject the candidate already has under newCollege)
// canddet, appcanddet, marks and marks_pr (by its own college, focollcode),
// then logs the move in changecoll with the degree and college read before.
// All in one transaction: throws shell::SqlFailure with nothing changed.
void changeCollege(const QSqlDatabase& db, const QString& regNo, const QString& newCollege,
                   const StudentFound& before);

}  // namespace zemra::verification
