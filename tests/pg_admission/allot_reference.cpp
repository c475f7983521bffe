/*
 * Serves as a reference run of the iterative option-round allotment, written as plain SQL
 * statements over the admission tables. run() builds the eligible set tmpentelig and optionally
 * resets the round. It then runs two phases: held-back courses are locked in the first and
 * unlocked in the second. Each phase makes passes until one neither commits nor undoes anything. A
 * pass walks each open course (allotCourse → findSeat/searchQuota → commit). Before every later
 * pass, undoDisplaced frees the allotments below an applicant who moved away. The counter changes_
 * is shared by commit and undoDisplaced to decide when a phase is done, and copyBack writes the
 * round's allotments back after both phases.
 */
#include "allot_reference.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

#include "pg_admission/allot_common.h"
#include "shell/sql_error.h"

namespace zemra::test {
using pg_admission::seatCode;
using pg_admission::reserveClass;

using shell::runSql;

namespace {

// Upper bound of passes in each phase. A phase normally ends sooner, at the first pass that
// commits nothing and undoes nothing.
constexpr int kMaxPasses = 99;

// Held-back courses as an SQL list of fixed literals.
const char* const kHeldBackList = "('MAKN1', 'MAEN1', 'MAJM1')";

// A paid or suspended allotment keeps its holder out of every later run.
const char* const kPaidOrSuspended =
    "(ifnull(fpaymentstatus, '') = 'success' or ifnull(fsuspend, '') = 'T')";

// One option of the course being allotted, joined with the applicant's data. Rank and preference
// stay QVariant and are bound into the inserted allotment rows as read.
struct OptionRow {
  QString appno;
  QVariant rank;
  QString college;
  QVariant preference;
  QString category, hk, quotas, splcat;
};

}  // namespace

ReferenceIterativeAllotment::ReferenceIterativeAllotment(QSqlDatabase db, ReferenceAllotmentInput input,
                                       std::function<void(const QString&)> caption)
    : db_(std::move(db)), in_(std::move(input)), caption_(std::move(caption)) {
  // From here on "M" is held as "0", so every round filter and the stored round number use 0.
  if (in_.round == QLatin1String("M")) in_.round = QStringLiteral("0");
}

// Same three course codes as kHeldBackList, which the SQL uses; the two lists must stay equal.
const QStringList& ReferenceIterativeAllotment::heldBackCourses() {
  static const QStringList courses{"MAKN1", "MAEN1", "MAJM1"};
  return courses;
}

// New allotments store the numeric value of the round text (0 for "M").
int ReferenceIterativeAllotment::roundNumber() const { return in_.round.toInt(); }

ReferenceIterativeAllotment::Outcome ReferenceIterativeAllotment::run() {
  // changes_ counts commits and undos. It is cleared here so that nothing from an earlier run
  // counts.
  changes_ = 0;
  // Applicants who may receive a seat in this run.
  runSql(db_, "drop table if exists tmpentelig");
  runSql(db_, "create table tmpentelig (fappno varchar(20), fquota varchar(50)) engine=InnoDB");
  // An applicant is eligible when it is Accepted, of the run's university, has a ranked option,
  // and has the run's quota as a substring of its quota list: "GEN SS" qualifies for "SS", while a
  // null list never does. A paid or suspended allotment of any round excludes it. The fquota
  // column holds the run's quota, not the applicant's list.
  runSql(db_,
         QString(
             "insert into tmpentelig (fappno, fquota) "
             "select distinct s.fappno, ? from entstudadm s join entoptdeg o on o.fappno = s.fappno "
             "where ifnull(o.frank, 0) > 0 and ifnull(s.fapprstatus, '') = 'Accepted' and s.funiv = ? "
             "and instr(ifnull(s.fquota, ''), ?) > 0 "
             "and not exists (select 1 from entseatallot p where p.fappno = s.fappno "
             "and (ifnull(p.fpaymentstatus, '') = 'success' or ifnull(p.fsuspend, '') = 'T'))"),
         {in_.quota, in_.univ, in_.quota});

  if (in_.resetAll) {
    // Only applicants of the eligible set, which is built first, get priority 99, so any option of
    // theirs counts as better.
    runSql(db_,
           "update entstudadm set fpriority = 99, fdegree = null, fcollcode = null, fround = null, "
           "frank = null, fseatcat = null, freserve = null "
           "where funiv = ? and fappno in (select fappno from tmpentelig)",
           {in_.univ});
    // Frees every seat of the university and quota: pending goes back to total, and allotted and
    // cancelled go to 0.
    runSql(db_,
           "update entseatmatrix set fpendseats = ftotseats, fallotseats = 0, fcanseats = 0 "
           "where funiv = ? and fquota = ?",
           {in_.univ, in_.quota});
    // Removes this round's rows from both tables, keeping paid or suspended ones.
    for (const char* table : {"entseatallot", "entseatrecord"})
      runSql(db_,
             QStringLiteral("delete from %1 where fallotround = ? and funiv = ? and fquota = ? and not %2")
                 .arg(table, kPaidOrSuspended),
             {in_.round, in_.univ, in_.quota});
    // Locks the held-back courses so that phase 1 skips them.
    runSql(db_, QStringLiteral("update entdeg set flock = 'T' where fdegree in %1").arg(kHeldBackList));
  }

  for (int phase = 1; phase <= 2; ++phase) {
    // Phase 2 unlocks the held-back courses whether or not this run locked them, so when they were
    // locked they are allotted only after the other courses' passes.
    if (phase == 2)
      runSql(db_, QStringLiteral("update entdeg set flock = null where fdegree in %1").arg(kHeldBackList));
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
      // Worked: pass 1 commits 3, so changes_ = 3. Pass 2 finds nothing to undo, changes_ stays 3,
      // is cleared, and pass 2 commits 0. Pass 3 again undoes nothing, sees changes_ = 0 and ends
      // the phase.
      if (pass > 1) {
        undoDisplaced();
        if (changes_ == 0) break;
        changes_ = 0;
      }
      // Ends the run at once, without copyBack, when a pass finds no course. While the lock is
      // set, that includes a range holding only held-back courses.
      if (!runPass(pass)) return Outcome::NoCourses;
    }
  }
  copyBack();
  return Outcome::Completed;
}

bool ReferenceIterativeAllotment::runPass(int pass) {
  caption_("Checking for selected degree range..." + QString::number(pass));
  // Selects the courses in the range that are not locked or deleted and have at least one ranked
  // option. forder decides which course's applicants commit first in each pass.
  QSqlQuery q = runSql(
      db_,
      "select d.fdegree from entdeg d where d.fdegree between ? and ? "
      "and ifnull(d.flock, '') <> 'T' and ifnull(d.fdeleted, '') <> 'T' "
      "and exists (select 1 from entoptdeg o join entstudadm s on s.fappno = o.fappno "
      "where o.fdegree = d.fdegree and ifnull(o.frank, 0) > 0) "
      "order by d.forder, d.fdegree",
      {in_.firstCourse, in_.lastCourse});
  QStringList courses;
  while (q.next()) courses << q.value(0).toString();
  if (courses.isEmpty()) return false;
  for (const QString& course : courses) {
    caption_("Processing..." + course + ", " + QString::number(pass));
    allotCourse(course, pass);
  }
  return true;
}

// Every allotment of a course left behind by a move, ranked at or below the
// applicant who moved, is undone so that it is allotted afresh. Paid and
// suspended allotments stay: their holders are out of the run and would not
// get them back.
void ReferenceIterativeAllotment::undoDisplaced() {
  runSql(db_, "drop table if exists tmpentsa");
  runSql(db_, "create table tmpentsa (fdegree varchar(5), frank int) engine=InnoDB");
  // Per course, takes the lowest rank among this round's seat records that carry a status, which
  // is the rank of the applicant who moved. A status beginning "Choice 2 to Higher" counts as rank
  // 1, so every unpaid allotment of that course is undone.
  runSql(db_,
         "insert into tmpentsa (fdegree, frank) "
         "select fdegree, min(case when fseatstatus like 'Choice 2 to Higher%' then 1 else frank end) "
         "from entseatrecord where ifnull(fseatstatus, '') <> '' and funiv = ? and fallotround = ? "
         "group by fdegree",
         {in_.univ, in_.round});
  // Worked: X of rank 1 moved from A to B, so tmpentsa holds A|1. X's A row was already deleted by
  // commit, leaving Y of rank 2 as the one row to undo.
  QSqlQuery q = runSql(
      db_,
      QStringLiteral(
          "select a.fappno, a.fdegree, a.fcollcode, a.freserve, a.fcatcode, a.fquota "
          "from entseatallot a join tmpentsa t on t.fdegree = a.fdegree "
          "where a.fallotround = ? and a.funiv = ? and a.frank >= t.frank "
          "and not (ifnull(a.fpaymentstatus, '') = 'success' or ifnull(a.fsuspend, '') = 'T') "
          "order by a.fdegree, a.frank"),
      {in_.round, in_.univ});
  struct Undo {
    QString appno, course, college, reserve, catcode, quota;
  };
  std::vector<Undo> rows;
  while (q.next())
    rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
  // The caption shows the number of rows to undo, not a running index: "Reconfiguring Seats...A,
  // 1, Y".
  const QString count = QString::number(rows.size());
  for (const Undo& u : rows) {
    caption_("Reconfiguring Seats..." + u.course + ", " + count + ", " + u.appno);
    moveSeat(u.course, u.college, u.reserve, u.catcode, u.quota, -1);
    // Deletes every row of the applicant in this round and quota, not just this course's row, and
    // priority goes back to 99, so all its options are offered again.
    for (const char* table : {"entseatrecord", "entseatallot"})
      runSql(db_,
             QStringLiteral("delete from %1 where fappno = ? and funiv = ? and fallotround = ? and fquota = ?")
                 .arg(table),
             {u.appno, in_.univ, in_.round, u.quota});
    runSql(db_,
           "update entstudadm set fpriority = 99 where fappno = ? and funiv = ? "
           "and instr(ifnull(fquota, ''), ?) > 0",
           {u.appno, in_.univ, in_.quota});
  }
  // Status rows are cleared only when something was undone, and then for the whole university
  // whatever the round. changes_ = 1 keeps the coming pass from ending the phase.
  if (!rows.empty()) {
    changes_ = 1;
    runSql(db_, "delete from entseatrecord where funiv = ? and ifnull(fseatstatus, '') <> ''", {in_.univ});
  }
}

void ReferenceIterativeAllotment::allotCourse(const QString& course, int pass) {
  // Options without a preference number cannot be compared with the one held
  // and are not offered.
  QSqlQuery q = runSql(
      db_,
      "select a.fappno, a.frank, b.fcollcode, b.fpriority, s.fcategory_ver, s.fhk_ver, s.fquota, s.fsplcat "
      "from entoptdeg a join entoptions b on b.fappno = a.fappno and b.fdegree = a.fdegree "
      "join entstudadm s on s.fappno = a.fappno join tmpentelig e on e.fappno = a.fappno "
      "where a.fdegree = ? and instr(ifnull(s.fquota, ''), ?) > 0 and s.funiv = ? "
      "and b.fpriority is not null and ifnull(s.fpriority, 0) > b.fpriority and ifnull(a.frank, 0) > 0 "
      "order by a.frank, s.fsplcatmarks desc, a.fappno, b.fpriority desc",
      {course, in_.quota, in_.univ});
  std::vector<OptionRow> rows;
  while (q.next())
    rows.push_back({q.value(0).toString(), q.value(1), q.value(2).toString(), q.value(3),
                    q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                    q.value(7).toString()});
  const QString count = QString::number(rows.size());
  BestSeat best;
  for (size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& r = rows[i];
    // Clears best at each new applicant, so a seat found for one applicant is never committed for
    // the next.
    if (i > 0 && rows[i - 1].appno != r.appno) best = BestSeat{};
    const QString reserve = reserveClass(r.hk);
    caption_("Processing..." + QString::number(pass) + ", " + course + ", " + r.appno + ", " + count +
             ", " + r.rank.toString());
    SeatRow seat;
    // One applicant's rows come worst preference first (fpriority desc), so each seat found
    // overwrites best. The one left is the lowest preference number that still has a free seat.
    if (findSeat(course, r.college, reserve, r.category, r.quotas, r.splcat, seat))
      best = {true, r.appno, course, r.college, seat.catcode, seat.reserve, seat.quota, r.preference, r.rank};
    const bool sameNext = i + 1 < rows.size() && rows[i + 1].appno == r.appno;
    // Commits at the applicant's last row only, and at once, so later applicants of the course see
    // the seat already taken.
    if (sameNext || !best.found) continue;
    commit(best);
    caption_(QString());
    best = BestSeat{};
  }
}

bool ReferenceIterativeAllotment::findSeat(const QString& course, const QString& college, const QString& reserve,
                                  const QString& category, const QString& quotas, const QString& splcat,
                                  SeatRow& out) {
  // Worked: category SC matches SC seats and also GM seats, because "SC" <> "GM". Category GM
  // matches GM seats only, and an empty category falls to GM seats.
  const QString byCategory = QStringLiteral("(a.fcatcode = ? or (? <> 'GM' and a.fcatcode = 'GM'))");
  const QVariantList categoryValues{category, category};
  if (in_.quota == QLatin1String("GEN"))
    return searchQuota(course, college, reserve, "GEN", byCategory, categoryValues, out);
  // Quota SS tries a GEN seat first. It moves on to an SS seat only when the applicant's quota
  // list contains "SS".
  if (in_.quota == QLatin1String("SS")) {
    if (searchQuota(course, college, reserve, "GEN", byCategory, categoryValues, out)) return true;
    if (!quotas.contains(QLatin1String("SS"))) return false;
    return searchQuota(course, college, reserve, "SS", byCategory, categoryValues, out);
  }
  // Any other quota takes a seat whose category code appears within the applicant's special
  // categories, for example seat HK within "HK, ".
  return searchQuota(course, college, reserve, in_.quota, "instr(?, a.fcatcode) > 0", {splcat}, out);
}

bool ReferenceIterativeAllotment::searchQuota(const QString& course, const QString& college, const QString& reserve,
                                     const QString& seatQuota, const QString& catCondition,
                                     const QVariantList& catValues, SeatRow& out) {
  // An HK applicant may take HK or NHK seats; any other applicant takes NHK seats only.
  const QString reserves = reserve == QLatin1String("HK") ? "a.freserve in ('HK', 'NHK')"
                                                          : "a.freserve = 'NHK'";
  QVariantList values{seatCode(course), college, seatQuota};
  values << catValues << in_.univ;
  // Placeholders bind in the order degree, college, quota, category values, university. Ordering
  // by freserve desc puts NHK before HK, then entmascat's forder decides. A seat whose category is
  // missing from entmascat is never found.
  QSqlQuery q = runSql(
      db_,
      QStringLiteral("select a.fcatcode, a.freserve, a.fquota from entseatmatrix a "
                     "join entmascat b on a.fcatcode = b.fcategory "
                     "where a.fdegree = ? and a.fcollcode = ? and a.fquota = ? and %1 and %2 "
                     "and a.funiv = ? and ifnull(a.fpendseats, 0) > 0 and ifnull(a.fdeleted, '') <> 'T' "
                     "order by a.freserve desc, b.forder limit 1")
          .arg(catCondition, reserves),
      values);
  if (!q.next()) return false;
  out = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
  return true;
}

// A delta of +1 takes one seat (allotted +1, pending -1) and -1 gives one back. Rows are keyed by
// seatCode(course), not by the course itself.
void ReferenceIterativeAllotment::moveSeat(const QString& course, const QString& college, const QString& reserve,
                                  const QString& catcode, const QString& quota, int delta) {
  runSql(db_,
         "update entseatmatrix set fallotseats = fallotseats + ?, fpendseats = fpendseats - ? "
         "where fdegree = ? and fcollcode = ? and freserve = ? and fcatcode = ? and funiv = ? and fquota = ?",
         {delta, delta, seatCode(course), college, reserve, catcode, in_.univ, quota});
}

void ReferenceIterativeAllotment::commit(const BestSeat& best) {
  // A better option gives up the seat held in this round.
  QSqlQuery held = runSql(db_,
                          "select fdegree, fcollcode, freserve, fcatcode, fquota from entseatallot "
                          "where fappno = ? and funiv = ? and fallotround = ?",
                          {best.appno, in_.univ, in_.round});
  // The seat this applicant holds in this round, of whatever course, goes back to the matrix
  // before the new one is taken.
  if (held.next()) {
    const QString heldQuota = held.value(4).toString();
    moveSeat(held.value(0).toString(), held.value(1).toString(), held.value(2).toString(),
             held.value(3).toString(), heldQuota, -1);
    // Marks only a record without a status, so a status set earlier in the round stays.
    // undoDisplaced later reads this mark.
    runSql(db_,
           "update entseatrecord set fseatstatus = ? where fappno = ? and fallotround = ? and funiv = ? "
           "and fquota = ? and fseatstatus is null",
           {"Shifted to " + best.course, best.appno, in_.round, in_.univ, heldQuota});
    runSql(db_, "delete from entseatallot where fappno = ? and fallotround = ? and funiv = ? and fquota = ?",
           {best.appno, in_.round, in_.univ, heldQuota});
  }
  // A paid allotment of the same course and college from another real round (neither "0" nor this
  // one) means no new row, no matrix change and no count.
  QSqlQuery paid = runSql(db_,
                          "select 1 from entseatallot where fappno = ? and fallotround is not null "
                          "and fallotround <> '0' and fallotround <> ? and funiv = ? and fcollcode = ? "
                          "and fdegree = ? and fpaymentstatus = 'success' limit 1",
                          {best.appno, in_.round, in_.univ, best.college, best.course});
  if (!paid.next()) {
    // The stored round is roundNumber(), so a run of "M" writes 0.
    const QVariantList values{best.appno,   best.course, best.college,     best.rank, best.catcode,
                              best.reserve, roundNumber(), best.preference, in_.univ, best.quota};
    for (const char* table : {"entseatallot", "entseatrecord"})
      runSql(db_,
             QStringLiteral("insert into %1 (fappno, fdegree, fcollcode, frank, fcatcode, freserve, "
                            "fallotdate, fallotround, fpriority, funiv, fquota) "
                            "values (?, ?, ?, ?, ?, ?, now(), ?, ?, ?, ?)")
                 .arg(table),
             values);
    // Stores the taken preference, so later passes offer only options with a smaller number
    // (s.fpriority > b.fpriority).
    runSql(db_, "update entstudadm set fpriority = ? where fappno = ? and funiv = ?",
           {best.preference, best.appno, in_.univ});
    moveSeat(best.course, best.college, best.reserve, best.catcode, best.quota, 1);
    ++changes_;
  }
}

// Copies this round's allotments into entstudadm and into the matching entoptdeg rows. An option
// without an allotment keeps whatever it held, as X's A row shows in the option-round test.
void ReferenceIterativeAllotment::copyBack() {
  runSql(db_,
         "update entstudadm s join entseatallot a on a.fappno = s.fappno "
         "set s.fdegree = a.fdegree, s.fcollcode = a.fcollcode, s.fround = a.fallotround, "
         "s.fseatcat = a.fcatcode, s.freserve = a.freserve, s.frank = a.frank "
         "where a.funiv = ? and a.fallotround = ?",
         {in_.univ, in_.round});
  runSql(db_,
         "update entoptdeg o join entseatallot a on a.fappno = o.fappno and a.fdegree = o.fdegree "
         "set o.fcollcode = a.fcollcode, o.fseatcat = a.fcatcode, o.freserve = a.freserve, "
         "o.fround = a.fallotround, o.fpriority = a.fpriority "
         "where a.funiv = ? and a.fallotround = ?",
         {in_.univ, in_.round});
}

}  // namespace zemra::test
