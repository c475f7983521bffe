#pragma once
// The college-wise seat allotment as it ran statement by statement before it
// was done in memory, kept as the reference that the differential tests and
// the allotment benchmark compare the program's run with. For each pair of
// course and college in the ranges: the merit list in rank order, one seat
// search, one check of the allotments held, one insert and one counter update
// per applicant. A failing statement throws shell::SqlFailure and leaves what
// was done so far.
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "pg_admission/allot_collegewise.h"

namespace zemra::test {

class ReferenceCollegeAllotment {
 public:
  enum class Outcome { Completed, NoPairs };
  ReferenceCollegeAllotment(QSqlDatabase db, pg_admission::CollegeAllotmentInput input,
                            std::function<void(const QString&)> caption);
  Outcome run();

 private:
  struct Applicant {
    QString appno, rank, hk, category, splcat, univ;
  };
  struct Seat {
    QString catcode, reserve, quotaLetter, listedCategory;
  };
  void reset();
  void allotApplicant(const QString& course, const QString& college, const Applicant& a);
  bool findSeat048(const QString& course, const QString& college, const Applicant& a, Seat& out);
  bool findSeat042(const QString& seatCourse, const QString& college, const Applicant& a, Seat& out);
  bool isQuota042() const {
    return in_.scheme == pg_admission::CollegeAllotmentInput::Scheme::Quota042;
  }

  QSqlDatabase db_;
  pg_admission::CollegeAllotmentInput in_;
  std::function<void(const QString&)> caption_;
};

}  // namespace zemra::test
