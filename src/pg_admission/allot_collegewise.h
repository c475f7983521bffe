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
//
// Speed: per course, its options, its merit list and (once) the course rows
// of the range are read by statements on one table each, whose cost does not
// depend on the server's statistics; the pairs and their merit lists are
// formed from them in memory. The seat matrix, the category order and the
// allotments held are read once and the seat search and the counters work
// in memory. Codes are matched and ordered as the database compares them
// (case and trailing blanks do not count). The rows listed and
// the counters moved are written at the end by a few set-based statements, in
// the order the applicants were allotted. Reset All, the allotment and its
// writes are one transaction: a run that fails leaves the tables as they were
// before it. A failing statement throws shell::SqlFailure.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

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
  // A merit-list row of the course being allotted, with its place in the
  // merit list (rank, then application number as the database compares it)
  // and whether it lists its applicant (a rank above 0, not rejected).
  struct MeritRow {
    Applicant applicant;
    int rank = 0;
    QString key;  // folded application number
    bool listed = false;
  };
  // A pair of the course and a college: the college as the options give it
  // and its applicants (rows of the course's merit list), in order.
  struct Pair {
    QString college;
    std::vector<int> applicants;
  };
  // One seat row, with the forms its codes are compared in.
  struct SeatRow {
    QString catcode, reserve;
    QString kCat, kReserve, kQuota;  // folded: case and trailing blanks do not count
    QString uCat;                    // upper case, for the search within texts
    bool catNull = false, reserveNull = false;
    std::optional<int> pending, allotted;
  };
  // A seat row as the search offers it, in the search's order.
  struct Candidate {
    int row;
    QString listedCategory;  // quota "P": the category of the list this candidate stands for
  };
  struct PairSeats {
    std::vector<int> rows;
    std::vector<Candidate> plain, listed;  // plain: "048" every row, "042" quota "N"; listed: "042" quota "P"
  };
  // An applicant's allotment, to be written as a row of entcandlist_new.
  struct Listing {
    QString appno, course, writtenCourse, college, category;
    QVariant quotaText, quotaLetter;
  };
  // One relative counter update of the seat rows.
  struct Move {
    QString course, college, reserve, catcode, quota;
    bool listed = false;
    int count = 0;
  };

  void reset();
  void loadCourseRows();
  std::vector<Pair> pairsOf(const QString& course, std::vector<MeritRow>& merit);
  void loadSeats();
  void loadHeld();
  PairSeats& seatsOf(const QString& seatCourse, const QString& college);
  bool fits(const SeatRow& r, const Applicant& a, const QString& kCategory, const QString& uSplcat) const;
  void allotApplicant(const QString& course, const QString& college, const Applicant& a);
  void writeListings();
  void writeMoves();
  bool isQuota042() const { return in_.scheme == CollegeAllotmentInput::Scheme::Quota042; }

  QSqlDatabase db_;
  CollegeAllotmentInput in_;
  std::function<void(const QString&)> caption_;

  std::vector<SeatRow> seats_;
  QHash<QString, std::vector<int>> seatRowsByPair_;  // folded course "|" college
  struct Category {
    QString code, folded, upper;
    std::optional<int> order;
  };
  std::vector<Category> categories_;
  QHash<QString, int> categoryByFold_;
  QHash<QString, PairSeats> pairSeats_;
  QHash<QString, bool> held_;  // folded application number "|" course: held (paid for "042")
  QHash<QString, QString> courseRanks_;  // folded course "|" application number: the course row's rank
  std::vector<Listing> listings_;
  std::vector<Move> moves_;
  QHash<QString, int> moveByKey_;
};

// The columns of entcandlist_new copied from the merit list, in their order
// (frank1 only in the "042" scheme).
QStringList candListCopiedColumns(bool withRank1);

}  // namespace zemra::pg_admission
