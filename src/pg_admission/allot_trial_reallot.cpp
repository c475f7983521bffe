#include "pg_admission/allot_trial_reallot.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

#include "pg_admission/allot_common.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

using shell::runSql;

namespace {
// The trial makes one pass; its captions carry the pass number all the same.
const QString kPass = QStringLiteral("1");
}  // namespace

struct TrialReallotment::Allottee {
  QString appno, college, reserve, category, univ;
  QVariant rank, priority;
};

TrialReallotment::TrialReallotment(QSqlDatabase db, AllotmentInput input, AllotmentRun::Caption caption)
    : db_(std::move(db)), in_(std::move(input)), caption_(std::move(caption)) {
  if (in_.round == QLatin1String("M")) in_.round = QStringLiteral("0");
}

AllotmentRun::Outcome TrialReallotment::run() {
  caption_("Checking for selected degree range..." + kPass);
  makeWorkCopies();
  const auto [sql, values] = optionRoundVariant().degreeList(AllotmentRun(db_, {}, in_, caption_));
  QSqlQuery q = runSql(db_, sql, values);
  QStringList courses;
  while (q.next()) courses << q.value(0).toString();
  if (courses.isEmpty()) return AllotmentRun::Outcome::NoCourses;
  seats_.load(db_, "tmpentseatmatrix", std::nullopt);
  for (const QString& course : courses) {
    caption_("Processing..." + course + ", " + kPass);
    // A course's placements and the seats they take stand or fall together.
    std::optional<AllotmentError> stop;
    inOneTransaction(db_, [&] {
      stop = replayCourse(course);
      seats_.writeBack(db_);
    });
    if (stop) throw *stop;
  }
  return AllotmentRun::Outcome::Completed;
}

// The copy of the seat matrix starts with every seat pending; the copy of the
// allotments starts empty.
void TrialReallotment::makeWorkCopies() {
  runSql(db_, "drop table if exists tmpentseatmatrix");
  runSql(db_, "create table tmpentseatmatrix like entseatmatrix");
  runSql(db_, "insert into tmpentseatmatrix select * from entseatmatrix");
  runSql(db_, "update tmpentseatmatrix set fpendseats = ftotseats, fallotseats = 0");
  runSql(db_, "drop table if exists tmpentseatallot");
  runSql(db_, "create table tmpentseatallot like entseatallot");
}

// An allotment without a preference number cannot be copied: the run ends
// when its row is read, and the placements before it stand.
std::optional<AllotmentError> TrialReallotment::replayCourse(const QString& course) {
  QSqlQuery q = runSql(db_,
                       "select a.fappno, a.frank, x.fcollcode, x.fpriority, s.fcategory_ver, s.fhk_ver, s.funiv "
                       "from entoptdeg a join entstudadm s on s.fappno = a.fappno "
                       "join entseatallot x on x.fappno = a.fappno and x.fdegree = a.fdegree "
                       "where a.fdegree = ? and x.fallotround = ? and ifnull(a.frank, 0) > 0 "
                       "order by a.frank",
                       {course, in_.round});
  std::vector<Allottee> rows;
  while (q.next())
    rows.push_back({q.value(0).toString(), q.value(2).toString(), reserveClass(q.value(5).toString()),
                    q.value(4).toString(), q.value(6).toString(), q.value(1), q.value(3)});
  Seat seat;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Allottee& a = rows[i];
    if (i > 0 && rows[i - 1].appno != a.appno) seat = Seat{};
    if (a.priority.isNull())
      return AllotmentError(
          QStringLiteral("Allotment without a preference number: application %1, course %2").arg(a.appno, course),
          QStringLiteral("94"));
    caption_("Processing..." + course + ", " + a.appno + ", " + a.rank.toString());
    // A pending seat of the copy in the course and college of the allotment:
    // any quota, withdrawn rows too, the allottee's own category or 'GM', in
    // the allottee's university.
    const SeatAsk ask{course, a.college, a.reserve, a.category, std::nullopt, a.univ};
    if (const SeatRow* s = seats_.search(ask, SeatTry{std::nullopt, CategoryForm::Own, true}))
      seat = {course, a.college, s->catcode, s->reserve, s->quota};
    const bool sameNext = i + 1 < rows.size() && rows[i + 1].appno == a.appno;
    if (sameNext || !seat.found()) continue;
    place(a, seat, course);
    seat = Seat{};
  }
  return std::nullopt;
}

// One placement: a copy row of the round placed earlier in the run gives its
// seat back first.
void TrialReallotment::place(const Allottee& a, const Seat& seat, const QString& course) {
  QSqlQuery held = runSql(db_,
                          "select fdegree, fcollcode, freserve, fcatcode from tmpentseatallot "
                          "where fappno = ? and fallotround = ? limit 1",
                          {a.appno, in_.round});
  if (held.next()) {
    // The copy rows carry no quota: the seat goes back to the row holding it.
    const SeatKey key{seatCode(held.value(0).toString()), held.value(1).toString(), held.value(2).toString(),
                      held.value(3).toString(), QString(), a.univ};
    if (const auto quota = seats_.quotaHolding(key)) seats_.move({key.degree, key.college, key.reserve,
                                                                  key.catcode, *quota, key.univ}, -1);
    runSql(db_, "update entseatrecord set fseatstatus = ? where fappno = ? and fseatstatus is null",
           {"Shifted to " + course, a.appno});
  }
  runSql(db_, "delete from tmpentseatallot where fappno = ? and fallotround = ?", {a.appno, in_.round});
  runSql(db_,
         "update entoptions set frank = null, fseatcat = null, freserve = null, falloted = null, "
         "fallotdate = null where fappno = ?",
         {a.appno});
  runSql(db_,
         "update entoptions set frank = ?, fseatcat = ?, freserve = ?, fallotno = ?, falloted = 'T', "
         "fallotdate = now() where fdegree = ? and fcollcode = ? and fappno = ?",
         {a.rank, seat.catcode, seat.reserve, QString::fromLatin1(kTrialAllotNo), seat.course, seat.college,
          a.appno});
  runSql(db_,
         "insert into tmpentseatallot (fappno, fdegree, fcollcode, frank, fcatcode, freserve, fallotdate, "
         "fallotround, fpriority) values (?, ?, ?, ?, ?, ?, now(), ?, ?)",
         {a.appno, seat.course, seat.college, a.rank, seat.catcode, seat.reserve, in_.roundNumber(),
          a.priority});
  seats_.move({seatCode(seat.course), seat.college, seat.reserve, seat.catcode, seat.quota, a.univ}, 1);
}

}  // namespace zemra::pg_admission
