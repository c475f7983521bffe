#pragma once
// The college-wise seat allotment: for each pair of course and college that
// applicants opted within the ranges, the merit list of the course in rank
// order, each applicant given the first fitting pending seat of that college
// unless already holding an allotment of the course; every allotment becomes
// an automatic ("A") row of entcandlist_new and moves the seat counters.
// Two schemes: installation "048" (seats of the course code as typed, any
// quota, reserve class decides) and "042" (seats of the course's seat code,
// quota "N" before "P", other-university codes, only paid allotments keep an
// applicant out, cancelled options left out, the round stored).
// Statements run one by one; a failing one throws shell::SqlFailure.
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace zemra::pg_admission {

struct CollegeAllotmentInput {
  enum class Scheme { Intake048, Quota042 };
  Scheme scheme = Scheme::Intake048;
  QString round;  // as typed ("042" stores it and bounds its reset)
  QString firstCourse, lastCourse;
  QString firstCollege, lastCollege;
  bool resetAll = false;
};

class CollegeAllotment {
 public:
  enum class Outcome { Completed, NoPairs };
  CollegeAllotment(QSqlDatabase db, CollegeAllotmentInput input,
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
  bool isQuota042() const { return in_.scheme == CollegeAllotmentInput::Scheme::Quota042; }

  QSqlDatabase db_;
  CollegeAllotmentInput in_;
  std::function<void(const QString&)> caption_;
};

// The columns of entcandlist_new copied from the merit list, in their order
// (frank1 only in the "042" scheme).
QStringList candListCopiedColumns(bool withRank1);

}  // namespace zemra::pg_admission
