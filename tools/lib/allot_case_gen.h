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

// A case of the college-wise allotments: the merit list (ranks with ties,
// unranked and rejected rows, categories empty or null, HK, special
// categories, other-university applicants), the applicants' course rows
// (a few without a rank), college options (some cancelled), the seat rows of
// every course and college, and a few allotments of the course held (paid or
// not). The intake form's seat rows are those the intake grid makes (eight
// categories in both reserve classes and the three special ones, quota "N");
// the quota form's carry the seat code of the course (courses with a "1"
// among them), quota "N" rows, other-university rows and quota "P" rows, some
// of them listing several categories.
struct CollegeCasePlan {
  enum class Form { Intake, Quota };
  Form form = Form::Intake;
  int applicants = 1000;
  int options = 30;  // college options per applicant, spread over the courses ranked
  int coursesPerApplicant = 3;
  int courses = 20;
  int colleges = 30;
  double seatShare = 0.5;  // seats of the matrix per applicant
  std::uint32_t seed = 1;
};

// Empties the tables the college-wise allotments read and write and writes
// the case.
AllotCaseSummary generateCollegeCase(const QSqlDatabase& db, const CollegeCasePlan& plan);

}  // namespace zemra::tools
