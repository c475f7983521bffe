/*
 * Replays the college-wise allotment one SQL statement at a time. run optionally resets the ranges
 * first, then collects the distinct course and college pairs of options held by listed applicants.
 * For each pair it reads the merit list in rank order and hands each applicant to allotApplicant.
 * allotApplicant picks a seat through findSeat048 or findSeat042, skips applicants who already
 * hold an allotment, copies the applicant's row into entcandlist_new and moves one seat from
 * pending to allotted. The scheme in in_ decides the course code form, the cancelled-option filter
 * and the extra columns written, and caption_ receives progress text throughout.
 */
#include "collegewise_reference.h"

#include <QSqlQuery>
#include <QStringList>
#include <vector>

#include "pg_admission/allot_common.h"
#include "shell/sql_error.h"

namespace zemra::test {

using pg_admission::reserveClass;
using pg_admission::seatCode;
using shell::runSql;

namespace {

// The columns copied from entcandlist into entcandlist_new, in order; fdegree must stay first
// because allotApplicant replaces element 0 with a bound placeholder. The loops expand each stem
// with "a" to "f", so "f%1mo" gives famo through ffmo. withRank1 adds frank1 and is passed
// isQuota042(), so only "042" writes it.
QStringList copiedColumns(bool withRank1) {
  QStringList c{"fdegree", "fappno", "fregno", "fname", "fcategory", "fspcat", "funiv", "fhk",
                "funivstud", "fqdegree", "fqregno"};
  for (const char* stem : {"f%1mo", "f%1mm"})
    for (const char* s : {"a", "b", "c", "d", "e", "f"}) c << QString(stem).arg(s);
  for (const char* stem : {"fmaxmarks%1", "fmarks%1"})
    for (const char* s : {"a", "b", "c", "d", "e", "f"}) c << QString(stem).arg(s);
  c << "ftotsec" << "ftotmax" << "fototsec" << "fototmax" << "fper" << "foper" << "feffper" << "fper3"
    << "fper2" << "fper1" << "frank";
  if (withRank1) c << "frank1";
  c << "fentmarks";
  return c;
}

}  // namespace

ReferenceCollegeAllotment::ReferenceCollegeAllotment(QSqlDatabase db, pg_admission::CollegeAllotmentInput input,
                                   std::function<void(const QString&)> caption)
    : db_(std::move(db)), in_(std::move(input)), caption_(std::move(caption)) {}

// The "042" reset bounds its courses by their seat code, the form of the seat
// rows and of the rows the run writes, so a course code with a "1" resets
// what its runs allotted.
void ReferenceCollegeAllotment::reset() {
  // Only the course bounds are mapped; the college bounds are compared as given.
  const QString first = isQuota042() ? seatCode(in_.firstCourse) : in_.firstCourse;
  const QString last = isQuota042() ? seatCode(in_.lastCourse) : in_.lastCourse;
  // Every seat row in the ranges gets all its seats back: pending equals total, allotted and
  // cancelled are zero.
  runSql(db_,
         "update entseatmatrix set fpendseats = ftotseats, fallotseats = 0, fcanseats = 0 "
         "where fdegree between ? and ? and fcollcode between ? and ?",
         {first, last, in_.firstCollege, in_.lastCollege});
  // Only rows with ftype 'A' are removed, the kind allotApplicant inserts; for "042" the delete is
  // further limited to the current round.
  QString del =
      "delete from entcandlist_new where fdegree between ? and ? and fallotcoll between ? and ? "
      "and ftype = 'A'";
  QVariantList values{first, last, in_.firstCollege, in_.lastCollege};
  if (isQuota042()) {
    del += " and fround = ?";
    values << in_.round;
  }
  runSql(db_, del, values);
}

ReferenceCollegeAllotment::Outcome ReferenceCollegeAllotment::run() {
  // The reset comes before any read, so the pair list and every seat search see the restored
  // counters.
  if (in_.resetAll) reset();
  caption_("Checking for selected degree range...0");
  // An option marked 'T' makes no pair for "042"; a null fcancel counts as not cancelled.
  const QString cancelled = isQuota042() ? " and ifnull(o.fcancel, '') <> 'T'" : "";
  // Bounded by the raw course codes, not seat codes, since entoptions and entcandlist are matched
  // on the course as listed; only options whose applicant has an entcandlist row for that course
  // count.
  QSqlQuery pairs = runSql(
      db_,
      "select distinct o.fdegree, o.fcollcode from entoptions o "
      "where exists (select 1 from entcandlist c where c.fappno = o.fappno and c.fdegree = o.fdegree) "
      "and o.fdegree between ? and ? and o.fcollcode between ? and ?" + cancelled +
          " order by o.fdegree, o.fcollcode",
      {in_.firstCourse, in_.lastCourse, in_.firstCollege, in_.lastCollege});
  std::vector<std::pair<QString, QString>> list;
  while (pairs.next()) list.emplace_back(pairs.value(0).toString(), pairs.value(1).toString());
  // Returned after any reset has already run, so a range without pairs still has its counters and
  // rows reset.
  if (list.empty()) return Outcome::NoPairs;

  const QString optionCancelled = isQuota042() ? " and ifnull(b.fcancel, '') <> 'T'" : "";
  for (const auto& [course, college] : list) {
    caption_("Processing..." + course + ", " + college);
    // Equal ranks by application number, as the engine takes them: the
    // database's own order of ties changes from run to run.
    QSqlQuery q = runSql(
        db_,
        "select c.fappno, a.frank, c.fhk, c.fcategory, c.fspcat, c.funiv "
        "from entoptdeg a join entoptions b on b.fappno = a.fappno and b.fdegree = a.fdegree "
        "join entcandlist c on c.fappno = a.fappno and c.fdegree = a.fdegree "
        "where a.fdegree = ? and b.fcollcode = ? and ifnull(c.frank, 0) > 0 "
        "and ifnull(c.freject, '') <> 'T'" + optionCancelled + " order by c.frank, c.fappno",
        {course, college});
    // The whole merit list of the pair is read before any insert or update for it runs.
    std::vector<Applicant> applicants;
    while (q.next()) {
      // A null category is an empty one: it takes general seats.
      QString category = q.value(3).toString();
      // With a null the test "? <> 'GM'" would itself be null and exclude GM rows; with an empty
      // text "'' <> 'GM'" holds and GM rows qualify.
      if (category.isNull()) category = QLatin1String("");
      // A null rank stays a null QString, so the caption prints nothing for it.
      applicants.push_back({q.value(0).toString(), q.value(1).isNull() ? QString() : q.value(1).toString(),
                            q.value(2).toString(), category, q.value(4).toString(), q.value(5).toString()});
    }
    for (const Applicant& a : applicants) {
      allotApplicant(course, college, a);
      caption_(QString());
    }
  }
  return Outcome::Completed;
}

bool ReferenceCollegeAllotment::findSeat048(const QString& course, const QString& college, const Applicant& a,
                                   Seat& out) {
  // NHK applicants are limited to NHK rows; the others may take either reserve. Ordering by
  // freserve desc puts 'NHK' ahead of 'HK' within one category, since 'N' sorts after 'H'.
  const QString reserve = reserveClass(a.hk) == QLatin1String("NHK") ? " and a.freserve = 'NHK'" : "";
  // A row qualifies when its category equals the applicant's, when it is GM and the applicant is
  // not GM, or when its code occurs inside the applicant's special category text; the row with the
  // lowest entmascat order wins.
  QSqlQuery q = runSql(
      db_,
      "select a.fcatcode, a.freserve from entseatmatrix a join entmascat b on a.fcatcode = b.fcategory "
      "where a.fdegree = ? and a.fcollcode = ? "
      "and (a.fcatcode = ? or (? <> 'GM' and a.fcatcode = 'GM') or (? <> '' and instr(?, a.fcatcode) > 0))" +
          reserve + " and ifnull(a.fpendseats, 0) > 0 order by b.forder, a.freserve desc limit 1",
      {course, college, a.category, a.category, a.splcat, a.splcat});
  // No row with pending seats means no allotment; allotApplicant then returns without writing.
  if (!q.next()) return false;
  // "048" seats carry no quota letter and no listed category.
  out = {q.value(0).toString(), q.value(1).toString(), QString(), QString()};
  return true;
}

bool ReferenceCollegeAllotment::findSeat042(const QString& seatCourse, const QString& college, const Applicant& a,
                                   Seat& out) {
  // The category condition tests the seat row's whole category text.
  QString condition;
  QVariantList condValues;
  // Applicants of these universities may take only rows whose code is exactly their university
  // value, with no GM fallback and no reserve condition.
  if (a.univ == QLatin1String("OUOK") || a.univ == QLatin1String("OUK") || a.univ == QLatin1String("AUT")) {
    condition = "a.fcatcode = ?";
    condValues << a.univ;
  } else {
    condition =
        "(a.fcatcode = ? or (? <> 'GM' and a.fcatcode = 'GM') or (? <> '' and instr(?, a.fcatcode) > 0))";
    condValues << a.category << a.category << a.splcat << a.splcat;
    // The extra test is joined by "and", so for an HK applicant only 'HK' rows qualify, and only
    // when the category or special category text matches 'HK'.
    if (reserveClass(a.hk) == QLatin1String("HK")) condition += " and a.fcatcode = 'HK'";
  }
  // The course and college are bound first; the condition's values follow in the order of their
  // placeholders, and the same list serves both queries.
  QVariantList values{seatCourse, college};
  values << condValues;
  // Quota 'N' rows are searched first; quota 'P' is tried only when no 'N' row has a pending seat.
  QSqlQuery n = runSql(db_,
                       "select a.fcatcode, a.freserve from entseatmatrix a "
                       "join entmascat b on a.fcatcode = b.fcategory "
                       "where a.fdegree = ? and a.fcollcode = ? and a.fquota = 'N' and " + condition +
                           " and ifnull(a.fpendseats, 0) > 0 order by b.forder, a.freserve desc limit 1",
                       values);
  if (n.next()) {
    out = {n.value(0).toString(), n.value(1).toString(), "N", QString()};
    return true;
  }
  // A 'P' row may name several categories joined by '*'. Wrapping both sides in stars matches
  // whole parts: "SC*ST" becomes "*SC*ST*", which holds "*SC*" and "*ST*", and the lowest forder
  // among the matched categories picks the row and is returned as the third column.
  QSqlQuery p = runSql(
      db_,
      "select a.fcatcode, a.freserve, b.fcategory from entseatmatrix a "
      "join entmascat b on instr(concat('*', a.fcatcode, '*'), concat('*', b.fcategory, '*')) > 0 "
      "where a.fdegree = ? and a.fcollcode = ? and a.fquota = 'P' and " + condition +
          " and ifnull(a.fpendseats, 0) > 0 order by b.forder, a.freserve desc limit 1",
      values);
  if (!p.next()) return false;
  // listedCategory is the single entmascat category matched inside the row's code.
  out = {p.value(0).toString(), p.value(1).toString(), "P", p.value(2).toString()};
  return true;
}

void ReferenceCollegeAllotment::allotApplicant(const QString& course, const QString& college, const Applicant& a) {
  // An empty rank shows as nothing; it does not stop the run.
  caption_("Processing...0, " + course + ", " + college + ", " + a.appno + ", " + a.rank);
  // seatCourse addresses seat rows and the written fdegree, while the original course still reads
  // the applicant's row in entcandlist.
  const QString seatCourse = isQuota042() ? seatCode(course) : course;
  Seat seat;
  const bool found = isQuota042() ? findSeat042(seatCourse, college, a, seat)
                                  : findSeat048(course, college, a, seat);
  if (!found) return;
  // A 'P' seat with a combined code is recorded under the one matched category instead of the
  // whole code.
  const bool listed = isQuota042() && seat.quotaLetter == QLatin1String("P") &&
                      seat.catcode.contains(QLatin1Char('*'));
  const QString seatCategory = listed ? seat.listedCategory : seat.catcode;

  // For "042" only a paid allotment ('success') for the seat course blocks the applicant; for
  // "048" any entseatallot row for the course does.
  QSqlQuery held = isQuota042()
                       ? runSql(db_,
                                "select 1 from entseatallot where fappno = ? and fdegree = ? "
                                "and fpaymentstatus = 'success' limit 1",
                                {a.appno, seatCourse})
                       : runSql(db_, "select 1 from entseatallot where fappno = ? and fdegree = ? limit 1",
                                {a.appno, course});
  // A held allotment writes nothing and leaves the counters untouched.
  if (held.next()) return;

  const QStringList copied = copiedColumns(isQuota042());
  QStringList selected = copied;
  selected[0] = "?";  // fdegree: the course, or its seat code for "042"
  QStringList columns = copied;
  columns << "fallotquota" << "fallotcoll" << "fallotcatcode" << "fmoduser" << "fmoddate" << "ftype";
  // Placeholders for the quota text, college and category, then a fixed user, the current time and
  // type 'A', which reset later deletes by.
  selected << "?" << "?" << "?" << "'AUTO'" << "now()" << "'A'";
  QVariantList values{seatCourse};
  // For "048" the quota text is derived from the reserve: "HK" gives "371(J)" and anything else
  // "General Quota *".
  values << (isQuota042() ? seat.reserve
                          : (seat.reserve == QLatin1String("HK") ? QStringLiteral("371(J)")
                                                                 : QStringLiteral("General Quota *")))
         << college << seatCategory;
  if (isQuota042()) {
    columns << "fround" << "fallotreserve";
    selected << "?" << "?";
    // fallotreserve receives the quota letter, 'N' or 'P', not the reserve.
    values << in_.round << seat.quotaLetter;
  }
  // The last two values feed the select's where clause; the list must follow the placeholders:
  // seat course, quota text, college, category, round and letter for "042", then application
  // number and course.
  values << a.appno << course;
  runSql(db_,
         "insert into entcandlist_new (" + columns.join(", ") + ") select " + selected.join(", ") +
             " from entcandlist where fappno = ? and fdegree = ?",
         values);

  // The listed category is one part of the row's combined code, so the row is found by the same
  // star containment used in the search.
  if (listed) {
    runSql(db_,
           "update entseatmatrix set fallotseats = fallotseats + 1, fpendseats = fpendseats - 1 "
           "where fdegree = ? and fcollcode = ? and freserve = ? and fquota = 'P' "
           "and instr(concat('*', fcatcode, '*'), concat('*', ?, '*')) > 0",
           {seatCourse, college, seat.reserve, seatCategory});
  } else if (isQuota042()) {
    // "042" rows are matched exactly, quota letter included.
    runSql(db_,
           "update entseatmatrix set fallotseats = fallotseats + 1, fpendseats = fpendseats - 1 "
           "where fdegree = ? and fcollcode = ? and freserve = ? and fcatcode = ? and fquota = ?",
           {seatCourse, college, seat.reserve, seatCategory, seat.quotaLetter});
  } else {
    // "048" rows carry no quota condition.
    runSql(db_,
           "update entseatmatrix set fallotseats = fallotseats + 1, fpendseats = fpendseats - 1 "
           "where fdegree = ? and fcollcode = ? and freserve = ? and fcatcode = ?",
           {course, college, seat.reserve, seatCategory});
  }
}

}  // namespace zemra::test
