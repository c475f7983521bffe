#include "pg_admission/allot_trial_reallot.h"

#include <QSqlQuery>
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

TrialReallotment::TrialReallotment(QSqlDatabase db, TrialReallotInput input,
                                   std::function<void(const QString&)> caption, std::function<void()> yield)
    : db_(std::move(db)), in_(std::move(input)), caption_(std::move(caption)), yield_(std::move(yield)) {
  if (in_.round == QLatin1String("M")) in_.round = QStringLiteral("0");
}

TrialReallotment::Outcome TrialReallotment::run() {
  caption_("Checking for selected degree range..." + kPass);
  makeWorkCopies();
  QSqlQuery q = runSql(db_,
                       "select fdegree from entdeg where fdegree between ? and ? "
                       "and ifnull(flock, '') <> 'T' and ifnull(fdeleted, '') <> 'T' "
                       "and fdegree in (select fdegree from entoptdeg where ifnull(frank, 0) > 0) "
                       "order by forder, fdegree",
                       {in_.firstCourse, in_.lastCourse});
  QStringList courses;
  while (q.next()) courses << q.value(0).toString();
  if (courses.isEmpty()) return Outcome::NoCourses;
  for (const QString& course : courses) {
    yield_();
    caption_("Processing..." + course + ", " + kPass);
    replayCourse(course);
  }
  return Outcome::Completed;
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

void TrialReallotment::replayCourse(const QString& course) {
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
    caption_("Processing..." + course + ", " + a.appno + ", " + a.rank.toString());
    // A pending seat of the copy in the course and college of the allotment,
    // of the allottee's own category or 'GM', in the allottee's university.
    QSqlQuery s = runSql(
        db_,
        QStringLiteral("select a.fcatcode, a.freserve from tmpentseatmatrix a "
                       "join entmascat b on a.fcatcode = b.fcategory "
                       "where a.fdegree = ? and a.fcollcode = ? and (a.fcatcode = ? or (? <> 'GM' and a.fcatcode = 'GM')) "
                       "and %1 and a.funiv = ? and ifnull(a.fpendseats, 0) > 0 "
                       "order by a.freserve desc, b.forder limit 1")
            .arg(a.reserve == QLatin1String("HK") ? "a.freserve in ('HK', 'NHK')" : "a.freserve = 'NHK'"),
        {seatCode(course), a.college, a.category, a.category, a.univ});
    if (s.next()) seat = {course, a.college, s.value(0).toString(), s.value(1).toString()};
    const bool sameNext = i + 1 < rows.size() && rows[i + 1].appno == a.appno;
    if (sameNext || !seat.found()) continue;
    place(a, seat, course);
    seat = Seat{};
  }
}

// One placement: a copy row of the round placed earlier in the run gives its
// seat back first. The placement's statements succeed or fail together.
void TrialReallotment::place(const Allottee& a, const Seat& seat, const QString& course) {
  if (!db_.transaction()) throw shell::SqlFailure(db_.lastError(), QStringLiteral("start transaction"));
  try {
    QSqlQuery held = runSql(db_,
                            "select fdegree, fcollcode, freserve, fcatcode from tmpentseatallot "
                            "where fappno = ? and fallotround = ? limit 1",
                            {a.appno, in_.round});
    if (held.next()) {
      runSql(db_,
             "update tmpentseatmatrix set fallotseats = fallotseats - 1, fpendseats = fpendseats + 1 "
             "where fdegree = ? and fcollcode = ? and freserve = ? and fcatcode = ? and funiv = ?",
             {seatCode(held.value(0).toString()), held.value(1), held.value(2), held.value(3), a.univ});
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
           {a.appno, seat.course, seat.college, a.rank, seat.catcode, seat.reserve, in_.round.toInt(),
            a.priority});
    runSql(db_,
           "update tmpentseatmatrix set fallotseats = fallotseats + 1, fpendseats = fpendseats - 1 "
           "where fdegree = ? and fcollcode = ? and freserve = ? and fcatcode = ? and funiv = ?",
           {seatCode(seat.course), seat.college, seat.reserve, seat.catcode, a.univ});
  } catch (...) {
    db_.rollback();
    throw;
  }
  if (!db_.commit()) throw shell::SqlFailure(db_.lastError(), QStringLiteral("commit"));
}

}  // namespace zemra::pg_admission
