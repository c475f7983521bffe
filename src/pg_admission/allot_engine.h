#pragma once
// The pass-based seat allotment that every allotment of the seat-allotment
// window shares. One run goes through the steps
//
//   Input check, Connection, Eligible set, Reset, Pass loop (Undo sweep,
//   Degree list, Option rows, Applicant classes, Seat search,
//   Current-allotment check, Commit), Phase end, Copy-back,
//   Round-2 payment restore, Finish and errors
//
// and a form of the allotment is an AllotmentVariant: the common steps, with
// the ones that differ replaced. The window owns Input check, Connection and
// Finish (messages, cursor, focus); the engine runs the rest.
//
// Speed: the statements of the steps outside the pass loop run on the
// database as they are. Inside the pass loop the seat matrix, the applicants'
// preference numbers, the allotments and history rows in play and the option
// rows are held in memory; the seat search, the moves, commits and undos work
// there, row by row in the same order, and what they changed is written
// back in a few set-based statements wherever a statement of the run reads
// it, and at the end (one transaction per write-back, so a failure leaves the
// tables as the previous write-back left them).
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zemra::pg_admission {

// Comparison form of a code as the database compares texts: case and
// trailing blanks do not count.
QString foldKey(const QString& s);

// ---------------------------------------------------------------- inputs

struct AllotmentInput {
  QString univ;         // "Type"
  QString round;        // stored round: the Round text with "M" replaced by "0"
  QString quota;        // "Quota"
  QString firstCourse;  // course range, both ends included
  QString lastCourse;
  bool resetAll = false;
  int roundNumber() const { return round.toInt(); }  // 0 for "M" (and for an empty box)
};

// Runs `work` in one transaction: committed when it returns, rolled back
// when it throws (the exception goes on); a refused start or commit throws
// shell::SqlFailure.
void inOneTransaction(QSqlDatabase db, const std::function<void()>& work);

// Input check of the option-round procedures: only a whole entry of the list
// ("M*1*2*...*") matches, case counts.
bool roundIsWholeEntry(const QString& round, const char* list);

// ---------------------------------------------------------------- seat matrix

// One row of a seat matrix with its category order (from entmascat; empty
// when the category has no row there, which keeps the row from being offered).
struct SeatRow {
  QString degree, college, catcode, reserve, quota, univ, deleted;
  QString kCat, kReserve, kQuota, kUniv;  // folded forms, for the search
  QString upperCat;                       // the category code in upper case
  bool isDeleted = false;
  int group = -1;  // its course and college
  std::optional<int> pending, allotted;
  bool hasCategory = false;  // the category has a row in entmascat
  std::optional<int> order;  // its forder
};

// The key by which counters move: course (seat code), college, reserve class,
// category and quota, within the run's university.
struct SeatKey {
  QString degree, college, reserve, catcode, quota, univ;
  QString folded() const;
};

// Which category a seat row must have.
enum class CategoryForm {
  Own,      // the applicant's category, or 'GM' when that is not "GM"
  Special,  // the seat's category code occurs within the applicant's special categories
  Any,      // no condition
};

// One seat query of the Seat search.
struct SeatTry {
  std::optional<QString> quota;  // the seat quota; empty: every quota
  CategoryForm form = CategoryForm::Own;
  bool withdrawnToo = false;  // rows marked deleted are offered as well
};

// What the seat search knows of the applicant.
struct SeatAsk {
  QString course;   // course code of the option (converted to the seat code inside)
  QString college;
  QString reserveClass;          // "HK" or "NHK"
  QString category;              // empty for a null category: treated as "GM" rows only
  std::optional<QString> splcat; // null: no special category matches
  QString univ;                  // the seat rows' university
  QString courseCollegeKey;      // folded seat code "|" college, when the caller has it
};
QString seatCourseCollegeKey(const QString& course, const QString& college);

// A seat matrix held in memory: loaded once, searched and moved in memory,
// written back as net counter changes. Usable on its own (the trial
// re-allotment runs the seat search on a work copy of the matrix).
class SeatMatrix {
 public:
  // Loads the rows of `table` (entseatmatrix or a copy of it) whose funiv is
  // `univ` (every row when empty), with their category order from entmascat.
  void load(const QSqlDatabase& db, const QString& table, const std::optional<QString>& univ);
  // The first pending, not deleted row of the course and college that meets
  // the try: NHK rows before HK rows, then the smallest category order. An
  // HK applicant may take HK or NHK rows, an NHK applicant only NHK rows.
  const SeatRow* search(const SeatAsk& ask, const SeatTry& t) const;
  // The same search made ready once for many askings: the texts in the form
  // the rows are compared in, the course and college's rows, the tries.
  struct Prepared {
    const std::vector<int>* rows = nullptr;  // null: the matrix has no row of the course and college
    QString category, splcat, univ;
    bool hk = false, splcatGiven = false;
    std::vector<std::pair<SeatTry, QString>> tries;  // with the folded quota
  };
  Prepared prepare(const SeatAsk& ask, const std::vector<SeatTry>& tries) const;
  // The row of the first try that finds one.
  const SeatRow* search(const Prepared& ask) const;
  // Moves one seat: +1 allots (fallotseats + 1, fpendseats - 1), -1 gives
  // back; every row of the key moves, as the relative update does.
  void move(const SeatKey& key, int delta);
  // Counts one seat of the key as given back by a cancellation: pending
  // again (fpendseats + 1) and cancelled (fcanseats + 1), still allotted.
  void cancel(const SeatKey& key);
  // For an allotment that carries no quota: the quota of the first row of
  // the key's course, college, reserve class, category and university that
  // holds an allotted seat.
  std::optional<QString> quotaHolding(const SeatKey& key) const;
  // Writes the net changes since the last write-back into `table`.
  void writeBack(const QSqlDatabase& db);
  // The course and college of a folded seat code "|" college (-1 when the
  // matrix has no row of them), and a number of theirs that changes whenever
  // one of their rows has pending seats again after it had none. Between two
  // such changes seats are only taken, so a search of the course and college
  // finds nothing again where it found nothing, and finds the row it found
  // while that row still has pending seats.
  int groupOf(const QString& courseCollegeKey) const;
  int openings(int group) const { return openings_[group]; }
  int indexOf(const SeatRow* r) const { return r ? int(r - rows_.data()) : -1; }
  const SeatRow& row(int i) const { return rows_[i]; }
  bool dirty() const { return !delta_.isEmpty() || !cancelled_.isEmpty(); }

 private:
  void writeBack(const QSqlDatabase& db, QHash<QString, std::pair<SeatKey, int>>& changes, const char* set);
  const SeatRow* search(const Prepared& ask, const SeatTry& t, const QString& quota) const;
  const std::vector<int>& rowsOfKey(const QString& folded) const;
  QString table_;
  std::vector<SeatRow> rows_;
  QHash<QString, std::vector<int>> byCourseCollege_;  // folded degree|college -> rows in search order
  QHash<QString, std::vector<int>> byKey_;            // folded key -> rows
  QHash<QString, int> groupOf_;                       // folded degree|college -> group
  std::vector<int> openings_;                         // per group
  QHash<QString, std::pair<SeatKey, int>> delta_;     // folded key -> net change
  QHash<QString, std::pair<SeatKey, int>> cancelled_; // folded key -> seats cancelled
};

// ---------------------------------------------------------------- rows in play

// Rows of entseatallot or entseatrecord that a run can change, held in
// memory with every column. Write-back replaces, for every applicant whose
// rows changed, the applicant's rows within the scope by the ones in memory.
class RowStore {
 public:
  struct Row {
    std::vector<QVariant> v;
    bool isNew = false;  // inserted by this run; a null fallotdate takes the time of its write-back
  };
  using Rows = std::vector<Row>;
  // `scope`: the condition (with bound values) selecting the rows in play.
  void load(const QSqlDatabase& db, const QString& table, const QString& scope, const QVariantList& values);
  int col(const char* name) const;  // index of a column, -1 when the table has none
  // A row's value by the index of its column (null for -1).
  const QVariant& cell(const Row& r, int col) const {
    static const QVariant none;
    return col < 0 ? none : r.v[col];
  }
  QVariant value(const Row& r, const char* name) const;
  QString text(const Row& r, const char* name) const;
  bool isNull(const Row& r, const char* name) const;
  void set(Row& r, const char* name, const QVariant& v);
  // Rows of an applicant, in the order the table gave them, then inserted;
  // changing them through this pointer needs touch(appno).
  Rows* rowsOf(const QString& appno);
  const Rows* rowsOf(const QString& appno) const { return const_cast<RowStore*>(this)->rowsOf(appno); }
  Row& insert(const QString& appno);  // a new row, every column null but fappno (and fallotdate, with a clock)
  // The time a new row's fallotdate takes when it is inserted.
  void setClock(std::function<QVariant()> now) { clock_ = std::move(now); }
  void touch(const QString& appno);
  // Removes the applicant's rows that meet `pred`; the number removed.
  int removeIf(const QString& appno, const std::function<bool(const Row&)>& pred);
  // Removes every row that meets `pred`.
  int removeAllIf(const std::function<bool(const Row&)>& pred);
  void forEach(const std::function<void(const QString& appno, Row&)>& f);
  bool dirty() const { return !touched_.isEmpty(); }
  // Replaces the touched applicants' rows within the scope by the ones here.
  void writeBack(const QSqlDatabase& db, const QVariant& now);

 private:
  QString table_, scope_;
  QVariantList scopeValues_;
  QStringList columns_;
  QHash<QString, int> colIndex_;
  mutable QHash<const char*, int> colByLiteral_;  // the names the code passes, by address
  QHash<QString, Rows> byApp_;  // folded fappno -> rows
  QSet<QString> touched_;
  // The applicant asked for last (the steps ask for one applicant many times in a row).
  QString lastApp_, lastTouched_;
  Rows* lastRows_ = nullptr;
  std::function<QVariant()> clock_;
};

// ---------------------------------------------------------------- option rows

// One option row of a course: an applicant's option (college) with what the
// steps read of the applicant.
struct OptionRow {
  QString appno;
  QString course;
  QVariant rank;
  QString college;
  QVariant preference;           // null: the run stops (see AllotmentError)
  QString category;              // fcategory_ver; null read as ""
  QString hk;                    // fhk_ver
  std::optional<QString> quotas; // fquota (the applicant's quota list)
  std::optional<QString> splcat; // fsplcat
  QString optionRound;           // the applicant's option round of the eligible set, when there is one
  QString univ;                  // the applicant's university
  QString appKey;                // folded application number
  QString seatKey;               // folded seat code "|" college
  int who = -1;                  // the applicant's state, when the applicant is of the run
};

// The best seat found for the current applicant.
struct FoundSeat {
  bool found = false;
  QString appno, course, college, catcode, reserve, quota;
  QVariant preference, rank;
};

// The state of one applicant that the pass loop keeps: the preference
// number of the option held (entstudadm.fpriority) and the quota list.
struct ApplicantState {
  std::optional<int> priority;
  std::optional<QString> quotas;
  bool dirty = false;
};

// A run that cannot go on for a reason other than a refused statement (an
// option without a preference number). Shown like a failed statement: the
// description, a blank and the number.
class AllotmentError : public std::runtime_error {
 public:
  AllotmentError(QString description, QString number)
      : std::runtime_error(description.toStdString()), description_(std::move(description)),
        number_(std::move(number)) {}
  const QString& description() const { return description_; }
  const QString& number() const { return number_; }

 private:
  QString description_, number_;
};

class AllotmentRun;

// ---------------------------------------------------------------- variants

// A form of the allotment: the steps, each replaceable. `optionRoundVariant()`
// gives the common option-round procedure; every other form starts from it
// (or from another form) and replaces the steps in which it differs.
struct AllotmentVariant {
  QString procedure;  // the window procedure's name

  // The university of a form that does not read the Type box.
  std::optional<QString> fixedUniv;

  // Input check: the accepted rounds and how they are matched.
  const char* rounds = "M*1*2*3*4*5*6*7*8*9*";
  bool wholeEntryRound = true;  // false: the round followed by "*" occurs in the list

  // Eligible set: statements after the Connection (tmpentelig); may do nothing.
  std::function<void(AllotmentRun&)> eligibleSet;
  // Reset: run only when Reset All is ticked.
  std::function<void(AllotmentRun&)> reset;
  // Courses held back from the first phase (unlocked at the Phase end), and
  // whether the Reset locks them.
  QStringList heldBack{"MAKN1", "MAEN1", "MAJM1"};
  bool resetLocksHeldBack = true;

  // Degree list: the query of the pass's courses (column fdegree), in order.
  std::function<std::pair<QString, QVariantList>(const AllotmentRun&)> degreeList;

  // Option rows: the query of every option row of the course range in the
  // order the pass takes them: columns fappno, fdegree, frank, fcollcode,
  // fpriority, fcategory, fhk, fquota, fsplcat, fnewquota, funiv, ordered by
  // course, then as the step orders a course's rows. The preference test
  // (the applicant's fpriority above the option's) is applied per pass in
  // memory and is not part of the query.
  std::function<std::pair<QString, QVariantList>(const AllotmentRun&)> optionRows;
  // The applicants whose preference numbers the pass loop reads and writes:
  // a condition on entstudadm with its values.
  std::function<std::pair<QString, QVariantList>(const AllotmentRun&)> applicants;
  // Offered when true (default: `offeredAbovePreference`).
  std::function<bool(const AllotmentRun&, const OptionRow&, const ApplicantState&)> offered;

  // Seat search: the queries tried in order for one option row; the first
  // that finds a row wins. The tries may not depend on the row's application
  // number, rank or preference: rows that differ only in those share the
  // answer of one search.
  std::function<std::vector<SeatTry>(const AllotmentRun&, const OptionRow&)> seatTries;

  // Rows in play (kept in memory during the pass loop): the scope of
  // entseatallot and of entseatrecord rows the run may change.
  std::function<std::pair<QString, QVariantList>(const AllotmentRun&)> allotScope;
  std::function<std::pair<QString, QVariantList>(const AllotmentRun&)> recordScope;

  // Undo sweep: which allotments of the round that tmpentsa reaches stay
  // (true: kept), and what happens to each undone applicant after the rows
  // are removed (the preference number).
  std::function<bool(const AllotmentRun&, const RowStore::Row&)> undoSpares;
  // Undo sweep worked on the database instead (slower: the pass's changes
  // are written back first): the query of the allotments undone over
  // tmpentsa (columns fappno, fdegree, fcollcode, freserve, fcatcode, fquota)
  // and the statement filling tmpentsa (fdegree, frank). When neither is
  // set, the sweep works in memory: tmpentsa from the status rows of the
  // stored round and the Type, 'Choice 2 to Higher' counting as rank 1.
  std::function<std::pair<QString, QVariantList>(const AllotmentRun&)> undoRows;
  std::function<std::pair<QString, QVariantList>(const AllotmentRun&)> undoBasis;
  // The status rows of the Type removed after an undo: of every round, or
  // of the stored round only.
  bool undoClearsEveryRound = true;
  // Forms without quotas: their allotments carry none, so the undo and the
  // move take the applicant's rows of the round whatever their quota, and a
  // seat goes back to the seat row that holds it.
  bool quotaFree = false;
  // The move from a held allotment takes the applicant's rows of the round
  // of every university (false: of the Type).
  bool moveAnyUniv = false;
  std::function<void(AllotmentRun&, const QString& appno, const QString& quota)> afterUndo;

  // Current-allotment check: whether an allotment of round M ("0") is found
  // and moved like any other (the live allotment) or never found.
  bool roundMMoves = false;
  // Current-allotment check and Commit at an applicant end with a found
  // seat. The check moves the applicant from a held seat and tells whether
  // the found seat is committed.
  std::function<bool(AllotmentRun&, const FoundSeat&)> currentAllotmentCheck;
  std::function<void(AllotmentRun&, const FoundSeat&)> commit;

  // Copy-back and Round-2 payment restore, after phase 2.
  std::function<void(AllotmentRun&)> copyBack;
  std::function<void(AllotmentRun&)> round2PaymentRestore;
};

// The common offer test: the applicant's fpriority above the option's, null
// counting as 0 on both sides. The pass loop tests it on its own compact
// copy of the option rows; another test costs a call per row and pass.
bool offeredAbovePreference(const AllotmentRun& run, const OptionRow& row, const ApplicantState& applicant);

// The common option-round allotment (Allot_Seats_SS_DI).
AllotmentVariant optionRoundVariant();
// The window's live allotment ("&Allot").
AllotmentVariant liveVariant();
// Allot_Seats_SS_DI_R6 and Allot_Seats_SS_Round.
AllotmentVariant roundsToSixVariant();
AllotmentVariant ssRoundVariant();
// The Round-2 payment restore's statement for the stored round and the Type:
// unpaid allotments of applicants who paid before round 2 and chose '2' take
// that payment.
void restoreRound2Payments(AllotmentRun& run);

// ---------------------------------------------------------------- the run

class AllotmentRun {
 public:
  enum class Outcome { Completed, NoCourses };
  using Caption = std::function<void(const QString&)>;

  AllotmentRun(QSqlDatabase db, AllotmentVariant variant, AllotmentInput input, Caption caption);
  // Eligible set to Round-2 payment restore. Throws shell::SqlFailure for a
  // refused statement and AllotmentError for a run that cannot go on.
  Outcome run();

  // ---- for the steps of a variant
  const QSqlDatabase& db() const { return db_; }
  const AllotmentInput& input() const { return in_; }
  const AllotmentVariant& variant() const { return v_; }
  void caption(const QString& text) { caption_(text); }
  int& changes() { return changes_; }
  int pass() const { return pass_; }
  int phase() const { return phase_; }

  SeatMatrix& seats() { return seats_; }
  RowStore& allots() { return allots_; }
  const RowStore& allots() const { return allots_; }
  RowStore& records() { return records_; }
  // The applicant's state, or null when the applicant is not of the run.
  ApplicantState* applicant(const QString& appno);
  ApplicantState* applicantAt(int who) { return who < 0 ? nullptr : &applicantRows_[who]; }
  void setPriority(const QString& appno, const std::optional<int>& priority);

  // Seat search of one option row: the variant's tries in order.
  const SeatRow* searchSeat(const OptionRow& row) const;
  // Seat key of an allotment row (the course converted to the seat code).
  SeatKey seatKeyOf(const RowStore& store, const RowStore::Row& r) const;
  SeatKey seatKeyOf(const FoundSeat& s) const;
  // The seat key of an allotment held: a form without quotas finds the
  // quota of the seat row that holds it.
  SeatKey heldSeat(SeatKey key) const;

  // The common steps, for variants that add to one rather than replace it.
  static bool commonCurrentAllotmentCheck(AllotmentRun& run, const FoundSeat& seat);
  static void commonCommit(AllotmentRun& run, const FoundSeat& seat);
  // Moves the applicant off the allotment held in the round: seat given
  // back, history rows "Shifted to " the new course, allotment removed.
  void moveFrom(const QString& appno, RowStore::Row held, const QString& newCourse);
  // True when the applicant holds a paid allotment of another round (not
  // round M) of the Type in this course and college.
  bool paidElsewhere(const QString& appno, const QString& course, const QString& college) const;
  // A named set of keys or values that a variant's steps load once per run.
  QHash<QString, QVariant>& cache(const QString& name) { return caches_[name]; }

  // When set, the progress texts of single option rows are made only when
  // it says so (the window shows a few a second); it is asked every few
  // dozen rows.
  void setRowCaptionDue(std::function<bool()> due) { rowCaptionDue_ = std::move(due); }

  // Writes everything changed in memory since the last write-back. The pass
  // loop writes where a statement of the run reads what it changed: before
  // an undo sweep on the database, the phase-end unlock, "No records
  // found!!" and the copy-back.
  void writeBack();

 private:
  // What the pass loop reads of an option row, in a compact copy walked in
  // every pass: the applicant's state, the preference, the applicant (for
  // where an applicant's rows end), the seat search the row shares with the
  // rows that ask the same, and the row.
  struct Slot {
    int who, preference, applicant, ask, row;
  };
  struct CourseRows {
    std::vector<Slot> compact;
  };
  // One seat search that rows share: their course and college, the number
  // of openings of theirs when it was last made (-1: not yet) and the row
  // found; apart, the search made ready and a row that asks it.
  struct Answer {
    int group = -1, at = -1, row = -1;
  };
  struct Question {
    const OptionRow* asker = nullptr;
    SeatMatrix::Prepared search;
  };
  void loadPassState();
  void checkPreferenceNumbers();
  bool runPass();  // false: no course in the range
  void undoSweep();
  void allotCourse(const QString& course, CourseRows& rows);
  SeatMatrix::Prepared prepareSearch(const OptionRow& row) const;
  int seatOf(const Slot& slot);

  bool byPreference_ = false;  // the variant's offer test is the common one
  QStringList courses_;         // the degree list of the phase
  std::vector<Answer> answers_;
  std::vector<Question> questions_;
  std::vector<int> offered_;
  unsigned rowTick_ = 0;

  QSqlDatabase db_;
  AllotmentVariant v_;
  AllotmentInput in_;
  Caption caption_;
  int changes_ = 0, pass_ = 0, phase_ = 0;
  SeatMatrix seats_;
  RowStore allots_, records_;
  QHash<QString, int> applicants_;                      // folded fappno -> applicantRows_
  QString lastApplicant_;                               // the one asked for last, and its state
  ApplicantState* lastApplicantState_ = nullptr;
  std::vector<ApplicantState> applicantRows_;
  std::vector<std::pair<QString, QVariant>> sweepRanks_;  // the last undo sweep's tmpentsa rows
  bool sweepDirty_ = false;
  std::function<bool()> rowCaptionDue_;
  std::deque<OptionRow> options_;          // every option row, as read
  QHash<QString, QString> unnumbered_;     // folded course -> its first option without a preference number
  QHash<QString, CourseRows> optionRows_;  // folded course -> its rows in order
  QSet<QString> paidElsewhere_;
  QHash<QString, QHash<QString, QVariant>> caches_;
};

}  // namespace zemra::pg_admission
