/*
 * Fills the seat-allotment tables of an SQL database with a case sized by the plan. Each generator
 * empties its tables, then writes categories and seat-matrix rows, applicants with per-course
 * ranks and college options, and a few earlier-round allotments; generateAllotCase also writes
 * course rows. Rows go through Inserter, which binds values positionally into multi-row inserts
 * and sends the rest when its block closes, so each braced block has finished its tables before
 * the next starts. All randomness comes from one mt19937 seeded by the plan and drawn in a fixed
 * order, so adding, dropping or moving a draw changes every later row.
 */
#include "lib/allot_case_gen.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

namespace zemra::tools {

namespace {

// Runs one statement and throws std::runtime_error with the driver's error text and the first 200
// characters of the SQL on failure. Without values the text is executed directly; with values it
// is prepared and each value is bound in turn to the next '?' placeholder.
void exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery q(db);
  bool ok = values.isEmpty() ? q.exec(sql) : q.prepare(sql);
  if (ok && !values.isEmpty()) {
    for (const QVariant& v : values) q.addBindValue(v);
    ok = q.exec();
  }
  if (!ok) throw std::runtime_error((q.lastError().text() + " in " + sql.left(200)).toStdString());
}

// Multi-row inserts of a few hundred rows each.
class Inserter {
 public:
  Inserter(const QSqlDatabase& db, QString head, int width) : db_(db), head_(std::move(head)), width_(width) {
    // One placeholder group per row, e.g. "(?, ?, ?)" for a width of 3.
    one_ = "(" + QStringList(width, "?").join(", ") + ")";
  }
  // The destructor sends the rows still held, and noexcept(false) lets a failed insert there reach
  // the caller as an exception.
  ~Inserter() noexcept(false) { flush(); }
  void add(const QVariantList& row) {
    values_ << row;
    // Every row must carry exactly width values, since flush counts rows as values divided by
    // width. A batch is sent once 500 rows are held: for a width of 10, at 5000 bound values.
    if (values_.size() >= 500 * width_) flush();
  }
  void flush() {
    // An empty batch sends nothing, so a table without rows costs no statement.
    if (values_.isEmpty()) return;
    QStringList groups;
    // One placeholder group per held row, e.g. 500 groups of "(?, ?)" for a full batch of
    // two-column rows.
    for (int i = 0; i < values_.size() / width_; ++i) groups << one_;
    exec(db_, head_ + " values " + groups.join(", "), values_);
    values_.clear();
  }

 private:
  // Reference to the caller's connection, which must stay alive as long as the Inserter.
  const QSqlDatabase& db_;
  QString head_, one_;
  int width_;
  // Values of the held rows, flat and in column order, bound in this order by exec.
  QVariantList values_;
};

}  // namespace

// The summary counts what was written: seatRows and seats from the matrix, courseRows from
// entoptdeg, and options after any dropped ones.
AllotCaseSummary generateAllotCase(const QSqlDatabase& db, const AllotCasePlan& plan) {
  std::mt19937 rng(plan.seed);
  // Draws 0 to n-1 by reducing the generator's output modulo n; n must be positive.
  auto pick = [&](int n) { return int(rng() % std::uint32_t(n)); };
  AllotCaseSummary sum;
  // Emptying these eight tables first makes each run replace the previous case rather than add to
  // it.
  for (const char* t : {"entdeg", "entmascat", "entseatmatrix", "entstudadm", "entoptdeg", "entoptions",
                        "entseatallot", "entseatrecord"})
    exec(db, QStringLiteral("delete from %1").arg(t));

  // Courses: the held-back ones use the seat rows of their code without "1".
  QStringList courses{"MAKN1", "MAEN1", "MAJM1"};
  // The first three courses are fixed and the rest are numbered from 3, so 20 courses add C003 to
  // C019; a plan with fewer than three courses still gets the three fixed ones.
  for (int i = int(courses.size()); i < plan.courses; ++i) courses << QStringLiteral("C%1").arg(i, 3, 10, QChar('0'));
  {
    Inserter ins(db, "insert into entdeg (fdegree, forder)", 2);
    // forder is (i x 7) mod the course count: with 20 courses, course 3 gets 21 mod 20 = 1. The
    // orders stay distinct only while the count is not a multiple of 7.
    for (int i = 0; i < courses.size(); ++i) ins.add({courses[i], (i * 7) % courses.size()});
  }
  const QStringList cats{"GM", "SC", "ST", "CAT-I", "IIA", "IIB", "IIIA", "IIIB", "PH", "NSS", "EX", "HK"};
  {
    Inserter ins(db, "insert into entmascat (fcategory, forder)", 2);
    for (int i = 0; i < cats.size(); ++i) ins.add({cats[i], i + 1});
  }
  // Seat matrix: three categories and both reserve classes per course and college.
  const QStringList seatCats{"GM", "SC", "IIA"};
  // With ssSeats every seat row is written once for 'GEN' and once for 'SS', doubling the matrix.
  const QStringList quotas = plan.ssSeats ? QStringList{"GEN", "SS"} : QStringList{"GEN"};
  const qint64 rowsWanted = qint64(courses.size()) * plan.colleges * seatCats.size() * 2 * quotas.size();
  // Seats per row are the wanted seats spread over all rows, at least one. With the defaults, 20
  // courses x 30 colleges x 3 categories x 2 reserve classes x 1 quota = 3600 rows, and 1000 x 0.5
  // / 3600 truncates to 0, so each row starts from 1 before the jitter below.
  const int perRow = std::max(1, int(plan.applicants * plan.seatShare / rowsWanted));
  {
    Inserter ins(db,
                 "insert into entseatmatrix (fdegree, fcollcode, fcatcode, freserve, fquota, funiv, ftotseats, "
                 "fallotseats, fpendseats, fcanseats)",
                 10);
    for (const QString& c : courses) {
      QString code = c;
      // Every '1' is removed from the seat code, so MAKN1 has its seats under MAKN while entdeg
      // keeps MAKN1.
      code.remove('1');
      for (int k = 0; k < plan.colleges; ++k)
        for (const QString& cat : seatCats)
          for (const char* res : {"NHK", "HK"})
            for (const QString& q : quotas) {
              // Each row's total is perRow plus -1, 0 or 1, floored at 0; all of it is pending and
              // none allotted or cancelled.
              const int total = std::max(0, perRow + pick(3) - 1);
              ins.add({code, QStringLiteral("K%1").arg(k, 3, 10, QChar('0')), cat, res, q, plan.univ, total, 0,
                       total, 0});
              ++sum.seatRows;
              sum.seats += total;
            }
    }
  }
  // Applicants, their ranked courses and their options.
  std::vector<std::vector<int>> rankedIn(plan.applicants);
  // Next rank to hand out in each course, starting at 1.
  std::vector<int> nextRank(courses.size(), 1);
  {
    Inserter stud(db,
                  "insert into entstudadm (fappno, funiv, fquota, fapprstatus, fpriority, fcategory_ver, fhk_ver, "
                  "fsplcat, fsplcatmarks)",
                  9);
    for (int a = 0; a < plan.applicants; ++a) {
      const QString appno = QStringLiteral("A%1").arg(a, 6, 10, QChar('0'));
      const int r = pick(100);
      // Category shares out of 100: GM 50, SC 20, ST 10, IIA 15, HK 5.
      const QString cat = r < 50 ? "GM" : r < 70 ? "SC" : r < 80 ? "ST" : r < 95 ? "IIA" : "HK";
      const QString quota = pick(4) == 0 ? "GEN SS" : "GEN";
      const QString status = pick(20) == 0 ? "Pending" : "Accepted";
      const QString hk = pick(5) == 0 ? "Yes" : "No";
      // The second draw happens only when the first misses, so IIA*NSS comes with chance 1/6 and
      // SC with 5/6 x 1/6 = 5/36.
      const QString splcat = pick(6) == 0 ? "IIA*NSS" : pick(6) == 0 ? "SC" : "";
      // fpriority is 99 for every applicant; fsplcatmarks runs 0 to 49.
      stud.add({appno, plan.univ, quota, status, 99, cat, hk, splcat, pick(50)});
    }
  }
  {
    Inserter ranks(db, "insert into entoptdeg (fappno, fdegree, frank)", 3);
    Inserter opts(db, "insert into entoptions (fappno, fdegree, fcollcode, fpriority, fentoptround)", 5);
    // Ranks: applicants come to each course in a shuffled order; about one
    // in twenty shares the rank of the one before.
    for (int a = 0; a < plan.applicants; ++a) {
      std::vector<int> mine;
      // Draws distinct course indexes until the applicant has coursesPerApplicant of them, or
      // every course when there are fewer; the options and allotments below index this list, so it
      // must not end up empty.
      while (int(mine.size()) < std::min(plan.coursesPerApplicant, int(courses.size()))) {
        const int c = pick(int(courses.size()));
        if (std::find(mine.begin(), mine.end(), c) == mine.end()) mine.push_back(c);
      }
      rankedIn[a] = mine;
    }
    std::vector<int> order(plan.applicants);
    for (int i = 0; i < plan.applicants; ++i) order[i] = i;
    // Ranks are handed out in this shuffled order, so an applicant's number says nothing about
    // merit.
    std::shuffle(order.begin(), order.end(), rng);
    for (int a : order) {
      const QString appno = QStringLiteral("A%1").arg(a, 6, 10, QChar('0'));
      for (int c : rankedIn[a]) {
        // pick(20) is drawn for every course row; on a hit once a rank has been given, the row
        // repeats the last rank and the counter stays. E.g. with next rank 3 a hit gives 2 and the
        // following applicant gets 3, so ranks run 1, 2, 2, 3.
        const int rank = (pick(20) == 0 && nextRank[c] > 1) ? nextRank[c] - 1 : nextRank[c]++;
        ranks.add({appno, courses[c], rank});
        ++sum.courseRows;
      }
    }
    for (int a = 0; a < plan.applicants; ++a) {
      const QString appno = QStringLiteral("A%1").arg(a, 6, 10, QChar('0'));
      std::vector<int> prefs(plan.options);
      for (int i = 0; i < plan.options; ++i) prefs[i] = i + 1;
      // Priorities 1 to options are shuffled, so each option gets a distinct random priority.
      std::shuffle(prefs.begin(), prefs.end(), rng);
      // One round for all of an applicant's options: 'SS' with chance 1/3, else 'DI'.
      const QString round = pick(3) == 0 ? "SS" : "DI";
      std::vector<QString> used;
      for (int i = 0; i < plan.options; ++i) {
        // Options cycle through the applicant's ranked courses: with three courses, options 0, 3,
        // 6 and so on go to the first.
        const QString course = courses[rankedIn[a][i % rankedIn[a].size()]];
        QString college;
        // Redraws the college until the course-college pair is new. Since the options cycle
        // through the courses evenly, a course runs out of colleges only when every pair is used,
        // and the size test then ends the loop.
        do {
          college = QStringLiteral("K%1").arg(pick(plan.colleges), 3, 10, QChar('0'));
        } while (std::find(used.begin(), used.end(), course + college) != used.end() &&
                 int(used.size()) < plan.colleges * int(rankedIn[a].size()));
        // Once every pair is used the remaining options are dropped with their priorities: 3
        // courses, 30 colleges and 100 options give 90 rows.
        if (std::find(used.begin(), used.end(), course + college) != used.end()) continue;
        used.push_back(course + college);
        opts.add({appno, course, college, prefs[i], round});
        ++sum.options;
      }
    }
  }
  // Allotments of earlier rounds: paid, suspended and unpaid ones.
  {
    Inserter ins(db,
                 "insert into entseatallot (fappno, fdegree, fcollcode, frank, fcatcode, freserve, fquota, funiv, "
                 "fallotround, fpriority, fpaymentstatus, fsuspend)",
                 12);
    // Every 97th applicant from A000000 gets one allotment; 1000 applicants give 11.
    for (int a = 0; a < plan.applicants; a += 97) {
      const QString appno = QStringLiteral("A%1").arg(a, 6, 10, QChar('0'));
      // Kind 0 has paid ("success"), kind 1 is suspended ("T") and kind 2 has neither; the typed
      // null QVariants are bound as SQL nulls. Each allotment uses the applicant's first ranked
      // course with its full code, college K000 and round 5.
      const int kind = pick(3);
      ins.add({appno, courses[rankedIn[a][0]], "K000", 1, "GM", "NHK", "GEN", plan.univ, 5, 1,
               kind == 0 ? QVariant("success") : QVariant(QMetaType(QMetaType::QString)),
               kind == 1 ? QVariant("T") : QVariant(QMetaType(QMetaType::QString))});
    }
  }
  sum.applicants = plan.applicants;
  return sum;
}


// Like generateAllotCase, but seat shares follow weights, a few rows start used up, and the merit
// list goes into entcandlist with ranks, marks and rejections. The two forms draw different
// numbers of values, so one seed gives different applicants in each form.
AllotCaseSummary generateCollegeCase(const QSqlDatabase& db, const CollegeCasePlan& plan) {
  std::mt19937 rng(plan.seed);
  auto pick = [&](int n) { return int(rng() % std::uint32_t(n)); };
  const bool quota = plan.form == CollegeCasePlan::Form::Quota;
  AllotCaseSummary sum;
  // entcandlist_new is only emptied; no rows are written to it here.
  for (const char* t : {"entmascat", "entseatmatrix", "entoptdeg", "entoptions", "entseatallot", "entcandlist",
                        "entcandlist_new"})
    exec(db, QStringLiteral("delete from %1").arg(t));

  QStringList courses{"MAKN1", "MAEN1", "MAJM1"};
  for (int i = int(courses.size()); i < plan.courses; ++i) courses << QStringLiteral("C%1").arg(i, 3, 10, QChar('0'));
  const auto college = [](int k) { return QStringLiteral("K%1").arg(k, 3, 10, QChar('0')); };
  {
    Inserter ins(db, "insert into entmascat (fcategory, forder)", 2);
    // Fifteen categories with forder 1 to 15 in list order.
    int order = 1;
    for (const char* c : {"GM", "SC", "ST", "CAT-I", "IIA", "IIB", "IIIA", "IIIB", "PH", "NSS", "EX", "HK", "AUT",
                          "OUK", "OUOK"})
      ins.add({c, order++});
  }

  // Seat rows of one course and college, with a weight for their share of the
  // seats: the intake grid's rows, or the quota form's "N" and "P" rows.
  struct Kind {
    QString catcode, reserve, quota;
    // The row's share of its course-college pair's seats, relative to the sum of all weights.
    double weight;
  };
  std::vector<Kind> kinds;
  // Intake form: 19 kinds per course and college, with weights summing to 19.5 (GM 4+2, SC 2+1,
  // six others 1+0.5 each, and 0.5 each for PH, NSS and EX).
  if (!quota) {
    for (const char* c : {"GM", "SC", "ST", "CAT-I", "IIA", "IIB", "IIIA", "IIIB"}) {
      const double w = QString(c) == "GM" ? 4 : QString(c) == "SC" ? 2 : 1;
      kinds.push_back({c, "NHK", "N", w});
      kinds.push_back({c, "HK", "N", w / 2});
    }
    for (const char* c : {"PH", "NSS", "EX"}) kinds.push_back({c, "HK", "N", 0.5});
  } else {
    // Quota form: 28 kinds with weights summing to 22.5, that is 13.5 from these quota 'N' pairs,
    // 3 from the other-university rows and 6 from the quota 'P' rows.
    for (const char* c : {"GM", "SC", "ST", "IIA", "IIB", "HK"}) {
      const double w = QString(c) == "GM" ? 4 : 1;
      kinds.push_back({c, "NHK", "N", w});
      kinds.push_back({c, "HK", "N", w / 2});
    }
    for (const char* c : {"OUK", "OUOK", "AUT"}) {
      kinds.push_back({c, "NHK", "N", 0.5});
      kinds.push_back({c, "NHK", "P", 0.5});
    }
    for (const char* c : {"GM", "SC*ST", "IIA*IIB*IIIA", "HK", "SC*HK"}) {
      kinds.push_back({c, "NHK", "P", 0.7});
      kinds.push_back({c, "HK", "P", 0.5});
    }
  }
  double weights = 0;
  for (const Kind& k : kinds) weights += k.weight;
  // Seats wanted per course-college pair: 1000 x 0.5 / (20 x 30) = 0.833 with the defaults.
  const double seatsPerPair = plan.applicants * plan.seatShare / (double(courses.size()) * plan.colleges);
  {
    Inserter ins(db,
                 "insert into entseatmatrix (fdegree, fcollcode, fcatcode, freserve, fquota, funiv, fintake, "
                 "ftotseats, fallotseats, fpendseats, fcanseats, fdeleted)",
                 12);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const QString& c : courses) {
      QString code = c;
      // Only the quota form strips every '1' to reach the seat code.
      if (quota) code.remove('1');
      for (int k = 0; k < plan.colleges; ++k)
        for (const Kind& kind : kinds) {
          const double mean = seatsPerPair * kind.weight / weights;
          // The mean is rounded at random, up with a chance equal to its fraction, so the totals
          // add up to about applicants x seatShare. E.g. intake GM NHK with the defaults has 0.833
          // x 4 / 19.5 = 0.171, so one seat with chance 0.171 and none otherwise.
          const int total = int(mean) + (unit(rng) < mean - int(mean) ? 1 : 0);
          // A few rows already used up, for runs without Reset All.
          const int pending = pick(50) == 0 ? 0 : total;
          // fintake is the pair's mean truncated, the same on every row of the pair (0 with the
          // defaults).
          ins.add({code, college(k), kind.catcode, kind.reserve, kind.quota, "U1", int(seatsPerPair), total,
                   total - pending, pending, 0, "F"});
          ++sum.seatRows;
          sum.seats += total;
        }
    }
  }

  // Applicants: their courses, then the merit list of each course in a
  // shuffled order with about one rank in twenty shared.
  struct Person {
    // A QVariant, so the category can be a typed null as well as a text.
    QVariant category;
    QString hk, spcat, univ;
    std::vector<int> courses;
  };
  std::vector<Person> people(plan.applicants);
  const QStringList specials{"KM", "NSS", "NCC", "SP", "DQ", "PDP", "HIV", "ExS", "C19", "PH"};
  for (Person& p : people) {
    const int r = pick(100);
    // Shares out of 100: null 2, empty 3, GM 35, SC 15, ST 8, CAT-I 5, IIA 10, IIB 6, IIIA 6, IIIB
    // 6, HK 4.
    p.category = r < 2    ? QVariant(QMetaType(QMetaType::QString))
                 : r < 5  ? QVariant("")
                 : r < 40 ? QVariant("GM")
                 : r < 55 ? QVariant("SC")
                 : r < 63 ? QVariant("ST")
                 : r < 68 ? QVariant("CAT-I")
                 : r < 78 ? QVariant("IIA")
                 : r < 84 ? QVariant("IIB")
                 : r < 90 ? QVariant("IIIA")
                 : r < 96 ? QVariant("IIIB")
                          : QVariant("HK");
    // "Yes" with chance 1/5, lower-case "yes" with 4/5 x 1/10 = 8%, else "No".
    p.hk = pick(5) == 0 ? "Yes" : pick(10) == 0 ? "yes" : "No";
    if (pick(3) == 0) {
      // One applicant in three gets one to three special categories, each followed by ", " and
      // drawn independently so one may repeat, e.g. "NSS, KM, ".
      const int n = 1 + pick(3);
      for (int i = 0; i < n; ++i) p.spcat += specials[pick(int(specials.size()))] + ", ";
    }
    // pick(12) is drawn only in the quota form, where one applicant in twelve also gets "SC*ST, "
    // or "HK, ".
    if (quota && pick(12) == 0) p.spcat += pick(2) ? "SC*ST, " : "HK, ";
    const int u = pick(100);
    // u is drawn in both forms; in the quota form 0-3 gives OUK, 4-6 OUOK, 7-9 AUT and the rest
    // U1.
    p.univ = !quota || u >= 10 ? "U1" : u < 4 ? "OUK" : u < 7 ? "OUOK" : "AUT";
    while (int(p.courses.size()) < std::min(plan.coursesPerApplicant, int(courses.size()))) {
      const int c = pick(int(courses.size()));
      if (std::find(p.courses.begin(), p.courses.end(), c) == p.courses.end()) p.courses.push_back(c);
    }
  }
  // "A" and six digits, e.g. 42 gives A000042, the same numbering as generateAllotCase.
  const auto appno = [](int a) { return QStringLiteral("A%1").arg(a, 6, 10, QChar('0')); };
  {
    Inserter merit(db,
                   "insert into entcandlist (fdegree, fappno, fregno, fname, fcategory, fspcat, funiv, fhk, "
                   "funivstud, fqdegree, fqregno, famo, famm, fmarksa, fmaxmarksa, ftotsec, ftotmax, fper, feffper, "
                   "frank, frank1, fentmarks, freject)",
                   23);
    Inserter ranks(db, "insert into entoptdeg (fappno, fdegree, frank)", 3);
    std::vector<int> order(plan.applicants);
    for (int i = 0; i < plan.applicants; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<int> nextRank(courses.size(), 1);
    // A typed null integer, bound as SQL null.
    const QVariant none(QMetaType(QMetaType::Int));
    for (int a : order) {
      const Person& p = people[a];
      for (int c : p.courses) {
        const int rank = (pick(20) == 0 && nextRank[c] > 1) ? nextRank[c] - 1 : nextRank[c]++;
        // About one in fifty unranked (0 or empty), one in forty rejected.
        const int u = pick(100);
        // u 0 gives rank 0 and u 1 a null rank, so 2% are unranked.
        const QVariant meritRank = u == 0 ? QVariant(0) : u == 1 ? none : QVariant(rank);
        // Secured marks run 300 to 599 of 600; integer division gives the percentage columns, e.g.
        // 457 gives 76 in famo, 76.17 in fper and 77.17 in feffper. Braced lists evaluate left to
        // right, so the pick calls in this row draw in a fixed order.
        const int secured = 300 + pick(300);
        merit.add({courses[c], appno(a), QStringLiteral("R%1").arg(a), QStringLiteral("Applicant %1").arg(a),
                   p.category, p.spcat, p.univ, p.hk, pick(2) ? "Y" : "N", "BSC", QStringLiteral("Q%1").arg(a),
                   secured / 6, 100, secured / 6, 100, secured, 600, secured / 6.0, secured / 6.0 + 1, meritRank,
                   pick(500), pick(100) + 0.25, pick(40) == 0 ? QVariant("T") : QVariant("")});
        // A course row without a rank now and then: the caption shows it empty.
        ranks.add({appno(a), courses[c], pick(100) == 0 ? none : QVariant(rank)});
        ++sum.courseRows;
      }
    }
  }
  {
    Inserter opts(db, "insert into entoptions (fappno, fdegree, fcollcode, fpriority, fcancel)", 5);
    for (int a = 0; a < plan.applicants; ++a) {
      const Person& p = people[a];
      std::vector<QString> used;
      for (int i = 0; i < plan.options; ++i) {
        // Courses and colleges are chosen as in generateAllotCase; the priority here is the
        // option's position, and since only the last options can be dropped, the priorities run 1,
        // 2, 3 and so on without gaps.
        const QString course = courses[p.courses[i % p.courses.size()]];
        QString k;
        do {
          k = college(pick(plan.colleges));
        } while (std::find(used.begin(), used.end(), course + k) != used.end() &&
                 int(used.size()) < plan.colleges * int(p.courses.size()));
        if (std::find(used.begin(), used.end(), course + k) != used.end()) continue;
        used.push_back(course + k);
        // In the quota form one option in fifteen is cancelled ("T"), with pick(15) drawn only
        // there; the rest split evenly between empty text and null.
        const QVariant cancel = quota && pick(15) == 0 ? QVariant("T")
                                : pick(2)              ? QVariant("")
                                                       : QVariant(QMetaType(QMetaType::QString));
        opts.add({appno(a), course, k, i + 1, cancel});
        ++sum.options;
      }
    }
  }
  // Allotments of the course held from outside: paid ones and others.
  {
    Inserter ins(db, "insert into entseatallot (fappno, fdegree, fcollcode, fallotround, fpaymentstatus)", 5);
    // Every 37th applicant gets an allotment of their first course at K000 in round 1, paid with
    // chance 1/2; 1000 applicants give 28.
    for (int a = 0; a < plan.applicants; a += 37) {
      QString course = courses[people[a].courses[0]];
      // In the quota form the course becomes its seat code the same way as the seat rows.
      if (quota) course.remove('1');
      ins.add({appno(a), course, college(0), 1,
               pick(2) ? QVariant("success") : QVariant(QMetaType(QMetaType::QString))});
    }
  }
  sum.applicants = plan.applicants;
  return sum;
}

}  // namespace zemra::tools
