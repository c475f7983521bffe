#pragma once
// Merit of the applicants of one post-graduate course: the statements that
// fill the work tables tmpentcandlist1 to tmpentcandlist4 and tmpentcandlist
// from the course rows, the applicant master, the eligibility rows, the
// attempts, the valuation marks and the entered previous marks; the final
// score and merit order the lists use; and the ranks kept in entoptdeg and
// the candidate list entcandlist.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace zemra::pg_admission::merit {

// Runs a statement on the connection. A failure whose description names one
// of the merit work tables (longest name first) drops that table and runs
// the statement again, once per table; any other failure throws SqlFailure.
QSqlQuery runWithWorkTables(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

struct MeritInputs {
  QString course;        // C
  QString firstSubject;  // F: fnewsub of the course's first eligibility row
  QString university;    // U: the University box, unused for "048"
  QString instCode;
};

// Fills the five work tables for one course; throws SqlFailure.
void computeMerit(const QSqlDatabase& db, const MeritInputs& in);

// The merit order of a list: final score, cognate percentage, then the
// valuation percentages of semesters E+F, C+D and A+B, each highest first.
QString meritOrderClause(const QString& alias = {});
// The three computed columns out of 100: feffper50, fentmarks50, ffinalper.
QString scoreColumns(const QString& alias = {});

// Rank steps of the candidate list.
// R1: every course row of the range loses its rank.
void clearRanks(const QSqlDatabase& db, const QString& from, const QString& to);
// R2: the course's rows of entcandlist become the computed rows, unranked.
void replaceCandidateRows(const QSqlDatabase& db, const QString& course);
// R3: one applicant's rank in a course.
void setRank(const QSqlDatabase& db, const QString& course, const QString& appNo, int rank);
// R4: the ranks of the range copied into entcandlist.
void copyRanks(const QSqlDatabase& db, const QString& from, const QString& to);

}  // namespace zemra::pg_admission::merit
