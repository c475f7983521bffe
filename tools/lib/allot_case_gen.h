#pragma once
// Generator of seat-allotment cases of any size, for the benchmark and the
// tests that compare allotment runs: courses (the held-back ones among them),
// categories, a seat matrix of courses x colleges x categories x reserve
// classes (x quotas), ranked applicants with college options, and a few
// allotments of earlier rounds (paid, suspended, unpaid). The same plan gives
// the same rows.
#include <QSqlDatabase>
#include <QString>
#include <cstdint>

namespace zemra::tools {

struct AllotCasePlan {
  int applicants = 1000;
  int options = 30;          // college options per applicant, spread over the ranked courses
  int coursesPerApplicant = 3;
  int courses = 20;
  int colleges = 30;
  bool ssSeats = false;      // seat rows of the quota 'SS' beside the 'GEN' ones
  double seatShare = 0.5;    // seats of the matrix per applicant
  std::uint32_t seed = 1;
  QString univ = "U1";
};

struct AllotCaseSummary {
  qint64 applicants = 0, courseRows = 0, options = 0, seatRows = 0, seats = 0;
};

// Empties the allotment tables of the database and writes the case.
AllotCaseSummary generateAllotCase(const QSqlDatabase& db, const AllotCasePlan& plan);

}  // namespace zemra::tools
