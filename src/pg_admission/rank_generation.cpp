/*
 * Generates merit ranks for each course in a degree range on the web database. For one course,
 * rankCourse clears the merit columns and builds a temporary table of eligible applicant and
 * previous-degree pairs with their semester sums and percentages. It ranks the pairs that pass the
 * marks test and the cut-off in merit order, then marks the remaining pairs not eligible with a
 * reason. run lists the courses, restarts numbering at the same first rank for each, and collects
 * the courses without any ranked pair. All courses share the progress caption and the yield timer.
 */
#include "pg_admission/rank_generation.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "shell/connection.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

namespace {

// Figures of one previous-degree row b; a null counts as 0.
QString mark(const char* semester, const char* kind) {
  // For example, mark("a", "mo") gives ifnull(b.famo,0).
  return QStringLiteral("ifnull(b.f%1%2,0)").arg(QLatin1String(semester), QLatin1String(kind));
}
QString sumOf(std::initializer_list<const char*> semesters, const char* kind) {
  QStringList parts;
  for (const char* s : semesters) parts << mark(s, kind);
  // For example, sumOf({"a","b"}, "mo") gives cast(ifnull(b.famo,0) + ifnull(b.fbmo,0) as
  // decimal(16,2)).
  return "cast(" + parts.join(" + ") + " as decimal(16,2))";
}
// With s = 450 and m = 600 this gives round(100 * 450 / 600, 2) = 75.00. A zero maximum gives 0 or
// null, as requested by the flag.
QString percentage(const QString& s, const QString& m, bool zeroWhenNoMaximum) {
  return "case when " + m + " = 0 then " + (zeroWhenNoMaximum ? "0" : "null") + " else round(100 * " + s +
         " / " + m + ", 2) end";
}

// Columns of the work tables: the pair, its semester marks a to f and the figures.
QString pairColumns() {
  // The totals cover semesters a to h, and the three part figures cover the pairs a-b, c-d and
  // e-f. Only a to f are copied as plain columns.
  const QString S = sumOf({"a", "b", "c", "d", "e", "f", "g", "h"}, "mo");
  const QString M = sumOf({"a", "b", "c", "d", "e", "f", "g", "h"}, "mm");
  const QString S1 = sumOf({"a", "b"}, "mo"), M1 = sumOf({"a", "b"}, "mm");
  const QString S2 = sumOf({"c", "d"}, "mo"), M2 = sumOf({"c", "d"}, "mm");
  const QString S3 = sumOf({"e", "f"}, "mo"), M3 = sumOf({"e", "f"}, "mm");
  return "a.fdegree, a.fappno, b.fdegree as fprevdeg, b.fsubcode, "
         "b.famo, b.fbmo, b.fcmo, b.fdmo, b.femo, b.ffmo, b.famm, b.fbmm, b.fcmm, b.fdmm, b.femm, b.ffmm, " +
         S1 + " as s1, " + M1 + " as m1, " + S2 + " as s2, " + M2 + " as m2, " + S3 + " as s3, " + M3 +
         " as m3, " + S + " as s, " + M + " as m, " + percentage(S, M, false) + " as p, " +
         percentage(S1, M1, true) + " as p1, " + percentage(S2, M2, true) + " as p2, " +
         percentage(S3, M3, true) + " as p3";
}

// The eligible pairs of a course: the applicant's previous-degree rows whose
// degree and subject are listed for the course, application fee paid.
const QString kEligiblePairs = QStringLiteral(
    " from entoptdeg a join entprevmarks b on b.fappno = a.fappno "
    "join entstudadm st on st.fappno = a.fappno and st.fpaystatus = 'success' "
    "where a.fdegree = ? and exists (select 1 from enteligdeg e where e.fdegree = a.fdegree "
    "and e.fprevdeg = b.fdegree and e.fsubcode = b.fsubcode and ifnull(e.fdeleted,'') <> 'T')");

// Semester-marks test: every required semester has marks above 0.
QString passesMarksTest(bool fourSemesters) {
  const QString four = "ifnull(b.famo,0) > 0 and ifnull(b.fbmo,0) > 0 and ifnull(b.fcmo,0) > 0 and ifnull(b.fdmo,0) > 0";
  if (fourSemesters) return "(" + four + ")";
  // Unless only four semesters are needed, e and f must also have marks, except for the previous
  // degrees BED and BPED.
  return "(" + four + " and (b.fdegree in ('BED','BPED') or (ifnull(b.femo,0) > 0 and ifnull(b.ffmo,0) > 0)))";
}

// The cut-off in SQL for the applicant's category.
QString cutOffSql(const QString& course) {
  if (course == QLatin1String("LLM")) return QStringLiteral("40");
  // Mirrors cutOffPercentage in SQL, reading the category from entstudadm.
  return QStringLiteral("case when st.fcategory in ('SC','ST','CAT-I') then 45 else 50 end");
}

// The percentage as rounded, compared with the cut-off.
QString pOf() {
  return percentage(sumOf({"a", "b", "c", "d", "e", "f", "g", "h"}, "mo"),
                    sumOf({"a", "b", "c", "d", "e", "f", "g", "h"}, "mm"), false);
}

void makeWorkTable(const QSqlDatabase& db, const QString& name, const QString& condition, const QString& course) {
  // Dropped first because the name is reused. Temporary tables belong to the connection, so a
  // table from an earlier course would be in the way.
  shell::runSql(db, "drop temporary table if exists " + name);
  // The single bound value is the course, for the a.fdegree = ? of kEligiblePairs; condition must
  // bind nothing of its own.
  shell::runSql(db, "create temporary table " + name + " select " + pairColumns() + kEligiblePairs + " and " + condition,
                {course});
}

// The merit columns that a not-eligible mark writes.
const QString kMarkNotEligible = QStringLiteral(
    "update entoptdeg a join %1 t on t.fdegree = a.fdegree and t.fappno = a.fappno "
    "set a.fprevdeg = t.fprevdeg, a.fsubcode = t.fsubcode, a.fsecmarks = t.s, a.fmaxmarks = t.m, "
    "a.f1secmarks = t.s1, a.f1maxmarks = t.m1, a.f2secmarks = t.s2, a.f2maxmarks = t.m2, "
    "a.f3secmarks = t.s3, a.f3maxmarks = t.m3, a.fstatus = 'NE', a.fmeritstatus = ? "
    "where a.fdegree = ? and a.frank is null");

}  // namespace

int firstRank(const QString& text) {
  // At most nine digits, so toInt cannot overflow. " 12abc" gives 12, "abc" or "0" give 1, and
  // "-5" gives -5.
  static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d{1,9})"));
  const auto m = leading.match(text);
  const int value = m.hasMatch() ? m.captured(1).toInt() : 0;
  return value == 0 ? 1 : value;
}

bool courseNeedsFourSemesters(const QString& course) {
  // True when the course followed by "*" appears in the list; for example, MAKN1 matches MAKN1*.
  return QStringLiteral("MAKN1*MAEN1*").contains(course + QLatin1Char('*'));
}

int cutOffPercentage(const QString& course, const QString& category) {
  if (course == QLatin1String("LLM")) return 40;
  if (category == QLatin1String("SC") || category == QLatin1String("ST") || category == QLatin1String("CAT-I"))
    return 45;
  return 50;
}

RankGeneration::RankGeneration(Progress progress) : progress_(std::move(progress)) { sinceYield_.start(); }

bool RankGeneration::rankCourse(const QString& course, int start) {
  const QSqlDatabase db = shell::mainConnection();
  // Clearing first lets the frank is null tests below tell rows ranked in this pass from earlier
  // ones. Only applicants present in entstudadm are cleared.
  shell::runSql(db, QStringLiteral(
                        "update entoptdeg set frank = null, fprevdeg = null, fsubcode = null, fper = null, "
                        "f1per = null, f2per = null, f3per = null, fsecmarks = null, fmaxmarks = null, "
                        "f1secmarks = null, f1maxmarks = null, f2secmarks = null, f2maxmarks = null, "
                        "f3secmarks = null, f3maxmarks = null, fstatus = null, fmeritstatus = null "
                        "where fdegree = ? and fappno in (select fappno from entstudadm)"),
                {course});
  const QString passes = passesMarksTest(courseNeedsFourSemesters(course));
  const QString p = pOf();
  // fmeritallow = 'T' lets a pair that fails the marks test still be ranked if it meets the
  // cut-off.
  makeWorkTable(db, QStringLiteral("tmpmeritgen"),
                "(" + passes + " or a.fmeritallow = 'T') and " + p + " >= " + cutOffSql(course), course);
  // Merit order; equal applicants in a repeatable order.
  QSqlQuery q = shell::runSql(db, QStringLiteral("select fappno, fprevdeg, fsubcode, p, p1, p2, p3, s, m, s1, m1, "
                                                 "s2, m2, s3, m3 from tmpmeritgen order by p desc, p3 desc, p2 desc, "
                                                 "p1 desc, fappno, fprevdeg, fsubcode"));
  std::vector<QVariantList> rows;
  while (q.next()) {
    QVariantList row;
    // 15 columns, matching the select list: r[0] is fappno, and r[1..14] bind in the update's
    // order.
    for (int c = 0; c < 15; ++c) row << q.value(c);
    rows.push_back(std::move(row));
  }
  // A course with no ranked pair returns false, so run lists it, and the not-eligible marking is
  // skipped as well.
  if (rows.empty()) return false;
  int rank = start;
  for (const QVariantList& r : rows) {
    progress_.caption("Processing..." + course + ", " + r[0].toString() + ", " + QString::number(rank));
    // An applicant met again through another previous degree keeps the rank
    // of its better row; the number is used up all the same.
    shell::runSql(db, QStringLiteral("update entoptdeg set frank = ?, fprevdeg = ?, fsubcode = ?, fper = ?, f1per = ?, "
                                     "f2per = ?, f3per = ?, fsecmarks = ?, fmaxmarks = ?, f1secmarks = ?, "
                                     "f1maxmarks = ?, f2secmarks = ?, f2maxmarks = ?, f3secmarks = ?, f3maxmarks = ? "
                                     "where fdegree = ? and fappno = ? and frank is null"),
                  {rank, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13], r[14],
                   course, r[0]});
    // Example from start 1: X at 80% gets 1 and Y at 75% gets 2. X's second row at 70% uses 3
    // without writing, and Z gets 4.
    ++rank;
    // Repaint the progress line about ten times a second on long courses.
    if (sinceYield_.elapsed() >= 100) {
      progress_.yield();
      sinceYield_.restart();
    }
  }
  // Pairs that fail the marks test without fmeritallow are marked NE with the incomplete-marks
  // reason. frank is null leaves already-ranked applicants untouched.
  makeWorkTable(db, QStringLiteral("tmpmeritgen2"), "not " + passes + " and ifnull(a.fmeritallow,'') <> 'T'", course);
  shell::runSql(db, kMarkNotEligible.arg(QStringLiteral("tmpmeritgen2")),
                {QStringLiteral("Incomplete Qualifying Marks"), course});
  makeWorkTable(db, QStringLiteral("tmpmeritgen2"),
                "(" + passes + " or a.fmeritallow = 'T') and " + p + " < " + cutOffSql(course), course);
  // The fstatus test keeps an earlier incomplete-marks reason. A passing pair whose p is null,
  // from a zero maximum, meets neither this condition nor the ranking one, so it stays unmarked.
  shell::runSql(db, kMarkNotEligible.arg(QStringLiteral("tmpmeritgen2")) + " and ifnull(a.fstatus,'') = ''",
                {QStringLiteral("Not secured cut off percentage"), course});
  return true;
}

RankOutcome RankGeneration::run(const QString& from, const QString& to, const QString& start) {
  using dialogs::Icon;
  progress_.caption(QStringLiteral("Connecting to DB..."));
  if (!shell::openConnection()) return {QString(), Icon::None, true};
  progress_.caption(QStringLiteral("Checking for selected degree range..."));
  QString without;
  try {
    const QSqlDatabase db = shell::mainConnection();
    QSqlQuery q = shell::runSql(db, QStringLiteral("select fdegree from entdeg where fdegree between ? and ? and "
                                                   "ifnull(fdeleted,'') <> 'T' order by forder, fdegree"),
                                {from, to});
    QStringList courses;
    while (q.next()) courses << q.value(0).toString();
    // An empty range ends without touching any course.
    if (courses.isEmpty()) return {QStringLiteral("No records found!!"), Icon::Warning};
    // Every course starts numbering at the same first rank.
    const int first = firstRank(start);
    for (const QString& course : courses) {
      progress_.yield();
      progress_.caption("Processing..." + course);
      if (!rankCourse(course, first)) without += course + QLatin1Char('\n');
    }
  } catch (const shell::SqlFailure& e) {
    // A database error stops the remaining courses; courses already ranked keep their ranks.
    return {e.description() + QLatin1Char(' ') + e.number(), Icon::Warning};
  }
  QString message = QStringLiteral("Rank Generation Completed!!");
  if (!without.isEmpty())
    message += QStringLiteral("\nNo Applications found in the following Courses\n") + without;
  return {message, Icon::Information};
}

}  // namespace zemra::pg_admission
