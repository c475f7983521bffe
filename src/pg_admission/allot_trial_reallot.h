#pragma once
// The trial re-allotment of one round: the round's current allottees are
// placed again, course by course in rank order, into work copies of the seat
// matrix (every seat pending) and of the allotment table, each in the course
// and college of its allotment with the seat category and reserve class
// chosen anew. The option a placed allottee holds is marked on the real
// option rows, and an allottee placed a second time has its open history
// rows marked as shifted. The real seat matrix and allotments are only read.
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace zemra::pg_admission {

struct TrialReallotInput {
  QString round;  // as typed; "M" is carried as "0"
  QString firstCourse, lastCourse;
};

class TrialReallotment {
 public:
  enum class Outcome { Completed, NoCourses };
  // `caption` receives the progress texts; `yield` lets the window loop in.
  TrialReallotment(QSqlDatabase db, TrialReallotInput input, std::function<void(const QString&)> caption,
                   std::function<void()> yield);
  Outcome run();

  // The allotment number every marked option carries.
  static constexpr const char* kTrialAllotNo = "12345678";

 private:
  struct Allottee;
  struct Seat {
    QString course, college, catcode, reserve;
    bool found() const { return !college.isEmpty(); }
  };
  void makeWorkCopies();
  void replayCourse(const QString& course);
  void place(const Allottee& a, const Seat& seat, const QString& course);

  QSqlDatabase db_;
  TrialReallotInput in_;
  std::function<void(const QString&)> caption_;
  std::function<void()> yield_;
};

}  // namespace zemra::pg_admission
