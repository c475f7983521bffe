#pragma once
// The trial re-allotment of one round: the round's current allottees are
// placed again, course by course in rank order, into work copies of the seat
// matrix (every seat pending) and of the allotment table, each in the course
// and college of its allotment with the seat category and reserve class
// chosen anew by the allotment's seat search. The option a placed allottee
// holds is marked on the real option rows, and an allottee placed a second
// time has its open history rows marked as shifted. The real seat matrix and
// allotments are only read.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

#include "pg_admission/allot_engine.h"

namespace zemra::pg_admission {

class TrialReallotment {
 public:
  // The round, "M" carried as "0", and the course range of `input` are read.
  TrialReallotment(QSqlDatabase db, AllotmentInput input, AllotmentRun::Caption caption);
  AllotmentRun::Outcome run();

  // The rounds it replays and the allotment number every marked option carries.
  static constexpr const char* kRounds = "M*1*2*3*";
  static constexpr const char* kTrialAllotNo = "12345678";

 private:
  struct Allottee;
  struct Seat {
    QString course, college, catcode, reserve, quota;
    bool found() const { return !college.isEmpty(); }
  };
  void makeWorkCopies();
  std::optional<AllotmentError> replayCourse(const QString& course);
  void place(const Allottee& a, const Seat& seat, const QString& course);

  QSqlDatabase db_;
  AllotmentInput in_;
  AllotmentRun::Caption caption_;
  SeatMatrix seats_;
};

}  // namespace zemra::pg_admission
