#pragma once
// The subjects of a candidate's paid online examination applications
// (appcanddet) as the application-correction grid loads and saves them.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace zemra::registration {

struct ApplicationStudent {
  QVariant name, college, degree;  // null where student holds none
};
// The student of that number, or none.
std::optional<ApplicationStudent> findApplicationStudent(const QSqlDatabase& db,
                                                         const QString& regNo);
// "Name : ..., College : ..., Degree : ..." (a null shows as nothing).
QString studentLine(const ApplicationStudent& s);

// One list line per application of the number whose payment succeeded:
// application number in 12 characters, date in 10, payment kind in 3, then
// the payment status, separated by two blanks.
QStringList paidApplicationLines(const QSqlDatabase& db, const QString& regNo);
// The application number a list line stands for (its first 12 characters).
QString applicationNumberOf(const QString& line);

struct ApplicationSubjectLine {
  QString subCode, subName, passMonth, present, thPr;
};
// The application's subjects that have a subject row, in degree, exam letter
// and subject order.
std::vector<ApplicationSubjectLine> loadApplicationSubjects(const QSqlDatabase& db,
                                                            const QString& appNo);

struct ApplicationSubjectRow {
  QString subCode, passMonth, present, thPr;
  bool remove = false;
};

enum class ApplicationSaveOutcome { InvalidDegree, Updated };

// Saves the grid's rows for the application `appNo12` (12 characters, blanks
// kept) of the number: ticked subjects are removed from the application, the
// others are added when it lacks them and otherwise get their pass month,
// presence and theory/practical indicator. The scan stops at the first row
// without a subject code. Everything after the staging table is made runs in
// one transaction. Throws shell::SqlFailure.
ApplicationSaveOutcome saveApplicationSubjects(const QSqlDatabase& db, const QString& regNo,
                                               const QString& appNo12, const QString& degree,
                                               const QString& college,
                                               const std::vector<ApplicationSubjectRow>& rows);

}  // namespace zemra::registration
