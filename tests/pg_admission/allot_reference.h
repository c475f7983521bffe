#pragma once
// The iterative seat allotment of one round, quota and university: eligible
// applicants, the optional reset of the round, two phases of passes over the
// courses of a range (the held-back courses join in the second), moves to
// better options with the undo of displaced allotments, and the copy-back of
// the round's allotments onto the applicant rows. Statements run one by one
// on the connection given; a failing one throws shell::SqlFailure and leaves
// what was done so far.
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace zemra::test {

struct ReferenceAllotmentInput {
  QString univ;         // "Type": university code of the run
  QString round;        // as typed; "M" is carried as "0"
  QString quota;        // "GEN", "SS" or another quota code
  QString firstCourse;  // course range, both ends included
  QString lastCourse;
  bool resetAll = false;
};

class ReferenceIterativeAllotment {
 public:
  enum class Outcome { Completed, NoCourses };
  // `caption` receives the progress texts; it may yield to the window loop.
  ReferenceIterativeAllotment(QSqlDatabase db, ReferenceAllotmentInput input,
                     std::function<void(const QString&)> caption);
  Outcome run();

  // Courses held back from the first phase.
  static const QStringList& heldBackCourses();

 private:
  struct BestSeat {
    bool found = false;
    QString appno, course, college, catcode, reserve, quota;
    QVariant preference, rank;
  };
  struct SeatRow {
    QString catcode, reserve, quota;
  };

  bool runPass(int pass);  // false: no course in the range
  void undoDisplaced();
  void allotCourse(const QString& course, int pass);
  bool findSeat(const QString& course, const QString& college, const QString& reserve,
                const QString& category, const QString& quotas, const QString& splcat, SeatRow& out);
  bool searchQuota(const QString& course, const QString& college, const QString& reserve,
                   const QString& seatQuota, const QString& catCondition, const QVariantList& catValues,
                   SeatRow& out);
  void commit(const BestSeat& best);
  void moveSeat(const QString& course, const QString& college, const QString& reserve,
                const QString& catcode, const QString& quota, int delta);
  void copyBack();
  int roundNumber() const;

  QSqlDatabase db_;
  ReferenceAllotmentInput in_;
  std::function<void(const QString&)> caption_;
  int changes_ = 0;
};

}  // namespace zemra::test
