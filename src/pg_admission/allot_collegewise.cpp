#include "pg_admission/allot_collegewise.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "pg_admission/allot_common.h"
#include "pg_admission/allot_engine.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::pg_admission {

using shell::insertRows;
using shell::runSql;

namespace {

std::optional<int> optionalInt(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}

QVariant textOrNull(const QString& s) {
  return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

bool isOtherUniversity(const QString& univ) {
  return univ == QLatin1String("OUOK") || univ == QLatin1String("OUK") || univ == QLatin1String("AUT");
}

}  // namespace

QStringList candListCopiedColumns(bool withRank1) {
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

CollegeAllotment::CollegeAllotment(QSqlDatabase db, CollegeAllotmentInput input,
                                   std::function<void(const QString&)> caption)
    : db_(std::move(db)), in_(std::move(input)), caption_(std::move(caption)) {}

// The "042" reset bounds its courses by their seat code, the form of the seat
// rows and of the rows the run writes, so a course code with a "1" resets
// what its runs allotted.
void CollegeAllotment::reset() {
  const QString first = isQuota042() ? seatCode(in_.firstCourse) : in_.firstCourse;
  const QString last = isQuota042() ? seatCode(in_.lastCourse) : in_.lastCourse;
  runSql(db_,
         "update entseatmatrix set fpendseats = ftotseats, fallotseats = 0, fcanseats = 0 "
         "where fdegree between ? and ? and fcollcode between ? and ?",
         {first, last, in_.firstCollege, in_.lastCollege});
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

CollegeAllotment::Outcome CollegeAllotment::run() {
  Outcome outcome = Outcome::Completed;
  shell::inOneTransaction(db_, [&] {
    if (in_.resetAll) reset();
    caption_("Checking for selected degree range...0");
    // The courses of the ranges that have options, in order; then the pairs
    // of each course with their merit lists.
    QStringList courses;
    {
      QSqlQuery q = runSql(db_,
                           "select distinct fdegree from entoptions "
                           "where fdegree between ? and ? and fcollcode between ? and ? order by fdegree",
                           {in_.firstCourse, in_.lastCourse, in_.firstCollege, in_.lastCollege});
      while (q.next()) courses << q.value(0).toString();
    }
    if (!courses.isEmpty()) loadCourseRows();
    std::vector<MeritRow> merit;
    bool anyPair = false;
    for (const QString& course : std::as_const(courses)) {
      const std::vector<Pair> pairs = pairsOf(course, merit);
      if (pairs.empty()) continue;
      if (!anyPair) {
        anyPair = true;
        loadSeats();
        loadHeld();
      }
      for (const Pair& pair : pairs) {
        caption_("Processing..." + course + ", " + pair.college);
        for (int i : pair.applicants) {
          allotApplicant(course, pair.college, merit[i].applicant);
          caption_(QString());
        }
      }
    }
    if (!anyPair) {
      outcome = Outcome::NoPairs;
      return;
    }
    writeListings();
    writeMoves();
  });
  return outcome;
}

// The course rows of the course range: an applicant is listed in a course
// only with one, and its rank shows in the progress caption.
void CollegeAllotment::loadCourseRows() {
  QSqlQuery q = runSql(db_, "select fappno, fdegree, frank from entoptdeg where fdegree between ? and ?",
                       {in_.firstCourse, in_.lastCourse});
  while (q.next())
    courseRanks_.insert(foldKey(q.value(1).toString()) + '|' + foldKey(q.value(0).toString()),
                        q.value(2).isNull() ? QString() : q.value(2).toString());
}

// The pairs of a course, in the order of their colleges, each with its
// applicants in merit-list order. Its options in the college range (not
// cancelled, for "042") whose applicant has a merit-list row of the course
// form the pairs; an applicant is listed in the pair of each such option
// when the merit-list row lists it and the applicant has a course row.
// Applicants of equal rank go by application number: left to the
// database's sort, their order could change from one run to the next on
// the same data, and with it who took the last seats. Each statement reads
// one table by the course (options, merit list), so that no plan of the
// server's, and none of its sampled statistics, can make it walk one table
// for each row of another.
std::vector<CollegeAllotment::Pair> CollegeAllotment::pairsOf(const QString& course, std::vector<MeritRow>& merit) {
  merit.clear();
  QHash<QString, int> byApplicant;
  {
    // The database decides what lists an applicant, as it compares.
    QSqlQuery q = runSql(db_,
                         "select fappno, frank, fhk, fcategory, fspcat, funiv, "
                         "ifnull(frank, 0) > 0 and ifnull(freject, '') <> 'T' from entcandlist where fdegree = ?",
                         {course});
    while (q.next()) {
      MeritRow m;
      // A null category is an empty one: it takes general seats.
      QString category = q.value(3).toString();
      if (category.isNull()) category = QLatin1String("");
      m.applicant = {q.value(0).toString(), QString(), q.value(2).toString(), category, q.value(4).toString(),
                     q.value(5).toString()};
      m.rank = q.value(1).toInt();
      m.key = foldKey(m.applicant.appno);
      m.listed = q.value(6).toInt() != 0;
      if (byApplicant.contains(m.key)) continue;
      byApplicant.insert(m.key, int(merit.size()));
      merit.push_back(std::move(m));
    }
  }
  if (merit.empty()) return {};
  std::vector<Pair> pairs;
  std::vector<QString> keys;  // folded college of each pair
  QHash<QString, int> byCollege;
  QSqlQuery q = runSql(db_,
                       QStringLiteral("select fappno, fcollcode, fdegree from entoptions "
                                      "where fdegree = ? and fcollcode between ? and ?") +
                           (isQuota042() ? QStringLiteral(" and ifnull(fcancel, '') <> 'T'") : QString()),
                       {course, in_.firstCollege, in_.lastCollege});
  while (q.next()) {
    const auto m = byApplicant.constFind(foldKey(q.value(0).toString()));
    if (m == byApplicant.constEnd()) continue;
    const QString college = q.value(1).toString();
    const QString key = foldKey(college);
    auto p = byCollege.constFind(key);
    if (p == byCollege.constEnd()) {
      p = byCollege.insert(key, int(pairs.size()));
      pairs.push_back({college, {}});
      keys.push_back(key);
    }
    MeritRow& row = merit[*m];
    if (!row.listed) continue;
    const auto rank = courseRanks_.constFind(foldKey(q.value(2).toString()) + '|' + row.key);
    if (rank == courseRanks_.constEnd()) continue;
    row.applicant.rank = *rank;
    pairs[*p].applicants.push_back(*m);
  }
  std::vector<int> order(pairs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
  std::vector<Pair> sorted;
  sorted.reserve(pairs.size());
  for (int i : order) {
    Pair& p = pairs[i];
    std::sort(p.applicants.begin(), p.applicants.end(), [&merit](int a, int b) {
      return merit[a].rank != merit[b].rank ? merit[a].rank < merit[b].rank : merit[a].key < merit[b].key;
    });
    sorted.push_back(std::move(p));
  }
  return sorted;
}

void CollegeAllotment::loadSeats() {
  QSqlQuery c = runSql(db_, "select fcategory, forder from entmascat");
  while (c.next()) {
    if (c.value(0).isNull()) continue;  // joins with no seat row
    const QString code = c.value(0).toString();
    const QString folded = foldKey(code);
    // The category master has one row per code; a second spelling of it
    // would give the same order to the same rows.
    if (categoryByFold_.contains(folded)) continue;
    categoryByFold_.insert(folded, int(categories_.size()));
    categories_.push_back({code, folded, code.toUpper(), optionalInt(c.value(1))});
  }
  QSqlQuery s = runSql(db_,
                       "select fdegree, fcollcode, fcatcode, freserve, fquota, fpendseats, fallotseats "
                       "from entseatmatrix");
  while (s.next()) {
    if (s.value(0).isNull() || s.value(1).isNull()) continue;  // no course or college asks for them
    SeatRow r;
    r.catcode = s.value(2).toString();
    r.reserve = s.value(3).toString();
    r.reserveNull = s.value(3).isNull();
    r.catNull = s.value(2).isNull();
    r.kCat = foldKey(r.catcode);
    r.uCat = r.catcode.toUpper();
    r.kReserve = foldKey(r.reserve);
    r.kQuota = s.value(4).isNull() ? QString() : foldKey(s.value(4).toString());
    r.pending = optionalInt(s.value(5));
    r.allotted = optionalInt(s.value(6));
    seatRowsByPair_[foldKey(s.value(0).toString()) + '|' + foldKey(s.value(1).toString())].push_back(
        int(seats_.size()));
    seats_.push_back(r);
  }
}

// The allotments that keep an applicant out of a course: any of the course
// ("048"), or a paid one of its seat code ("042").
void CollegeAllotment::loadHeld() {
  QSqlQuery q = runSql(db_, "select fappno, fdegree, fpaymentstatus from entseatallot");
  while (q.next()) {
    if (q.value(0).isNull() || q.value(1).isNull()) continue;
    if (isQuota042() && foldKey(q.value(2).toString()) != QLatin1String("SUCCESS")) continue;
    held_.insert(foldKey(q.value(0).toString()) + '|' + foldKey(q.value(1).toString()), true);
  }
}

// The seat rows of a course and college and the order in which the search
// offers them: the category order (a category without an order first), then
// the reserve class descending ("NHK" before "HK", an empty one last); rows
// whose category is not in the category master are never offered.
CollegeAllotment::PairSeats& CollegeAllotment::seatsOf(const QString& seatCourse, const QString& college) {
  const QString key = foldKey(seatCourse) + '|' + foldKey(college);
  auto found = pairSeats_.find(key);
  if (found != pairSeats_.end()) return *found;
  PairSeats ps;
  ps.rows = seatRowsByPair_.value(key);
  for (int i : ps.rows) {
    const SeatRow& r = seats_[i];
    if (r.catNull) continue;
    if (!isQuota042() || r.kQuota == QLatin1String("N")) {
      if (categoryByFold_.contains(r.kCat)) ps.plain.push_back({i, QString()});
    } else if (r.kQuota == QLatin1String("P")) {
      // A row of quota "P" stands for every category its list names.
      const QString list = '*' + r.uCat + '*';
      for (const Category& c : categories_)
        if (list.contains('*' + c.upper + '*')) ps.listed.push_back({i, c.code});
    }
  }
  const auto orderOf = [this](const Candidate& c) {
    const QString folded = c.listedCategory.isNull() ? seats_[c.row].kCat : foldKey(c.listedCategory);
    return categories_[categoryByFold_.value(folded)].order;
  };
  const auto before = [&](const Candidate& x, const Candidate& y) {
    const std::optional<int> ox = orderOf(x), oy = orderOf(y);
    if (ox != oy) return !ox || (oy && *ox < *oy);
    const SeatRow &rx = seats_[x.row], &ry = seats_[y.row];
    if (rx.reserveNull != ry.reserveNull) return ry.reserveNull;
    return rx.kReserve > ry.kReserve;
  };
  std::stable_sort(ps.plain.begin(), ps.plain.end(), before);
  std::stable_sort(ps.listed.begin(), ps.listed.end(), before);
  return *pairSeats_.insert(key, std::move(ps));
}

// The category condition on the seat row's whole category text, and for
// "048" the reserve class: an NHK applicant takes only NHK rows; for "042"
// an HK applicant (of no other-university code) only rows of category "HK".
bool CollegeAllotment::fits(const SeatRow& r, const Applicant& a, const QString& kCategory,
                            const QString& uSplcat) const {
  if (!r.pending || *r.pending <= 0 || r.catNull) return false;
  if (isQuota042() && isOtherUniversity(a.univ)) return r.kCat == foldKey(a.univ);
  const bool category = r.kCat == kCategory || (kCategory != QLatin1String("GM") && r.kCat == QLatin1String("GM")) ||
                        (!foldKey(a.splcat).isEmpty() && uSplcat.contains(r.uCat));
  if (!category) return false;
  const bool hk = reserveClass(a.hk) == QLatin1String("HK");
  if (isQuota042()) return !hk || r.kCat == QLatin1String("HK");
  return hk || (!r.reserveNull && r.kReserve == QLatin1String("NHK"));
}

void CollegeAllotment::allotApplicant(const QString& course, const QString& college, const Applicant& a) {
  // An empty rank shows as nothing; it does not stop the run.
  caption_("Processing...0, " + course + ", " + college + ", " + a.appno + ", " + a.rank);
  const QString seatCourse = isQuota042() ? seatCode(course) : course;
  // The search changes nothing, so an applicant kept out by an allotment
  // held need not search.
  if (held_.contains(foldKey(a.appno) + '|' + foldKey(seatCourse))) return;
  PairSeats& ps = seatsOf(seatCourse, college);
  const QString kCategory = foldKey(a.category), uSplcat = a.splcat.toUpper();
  const Candidate* seat = nullptr;
  QString quotaLetter;
  for (const Candidate& c : ps.plain)
    if (fits(seats_[c.row], a, kCategory, uSplcat)) {
      seat = &c;
      quotaLetter = QStringLiteral("N");
      break;
    }
  if (!seat)
    for (const Candidate& c : ps.listed)
      if (fits(seats_[c.row], a, kCategory, uSplcat)) {
        seat = &c;
        quotaLetter = QStringLiteral("P");
        break;
      }
  if (!seat) return;
  const SeatRow& row = seats_[seat->row];
  const bool listed = isQuota042() && quotaLetter == QLatin1String("P") && row.catcode.contains(QLatin1Char('*'));
  const QString seatCategory = listed ? seat->listedCategory : row.catcode;

  Listing l{a.appno, course, seatCourse, college, seatCategory, {}, {}};
  if (isQuota042()) {
    l.quotaText = textOrNull(row.reserve);
    l.quotaLetter = quotaLetter;
  } else {
    l.quotaText = row.reserve == QLatin1String("HK") ? QStringLiteral("371(J)") : QStringLiteral("General Quota *");
  }
  listings_.push_back(l);

  // One seat moves on every row of the course and college with the seat's
  // reserve class and category ("048": any quota; "042": its quota, or for a
  // row of a list every quota "P" row whose list names the category). A row
  // without a reserve class matches no update.
  if (row.reserveNull) return;
  const QString kReserve = row.kReserve, kSeatCat = foldKey(seatCategory);
  const QString listedToken = '*' + seatCategory.toUpper() + '*';
  for (int i : ps.rows) {
    SeatRow& r = seats_[i];
    if (r.reserveNull || r.kReserve != kReserve || r.catNull) continue;
    bool moves;
    if (listed) moves = r.kQuota == QLatin1String("P") && ('*' + r.uCat + '*').contains(listedToken);
    else moves = r.kCat == kSeatCat && (!isQuota042() || r.kQuota == quotaLetter);
    if (!moves) continue;
    if (r.allotted) ++*r.allotted;
    if (r.pending) --*r.pending;
  }
  const QString exact = QStringList{seatCourse, college, row.reserve, seatCategory,
                                    isQuota042() ? quotaLetter : QString(), listed ? "*" : ""}
                            .join(QChar(0x1f));
  auto m = moveByKey_.find(exact);
  if (m == moveByKey_.end()) {
    m = moveByKey_.insert(exact, int(moves_.size()));
    // "048" moves seats of any quota; its keys carry a mark in place of one.
    moves_.push_back({seatCourse, college, row.reserve, seatCategory,
                      isQuota042() ? quotaLetter : QStringLiteral("-"), listed, 0});
  }
  ++moves_[*m].count;
}

// The rows listed, copied from the merit list in the order of the
// allotments, so that their numbers grow in that order.
void CollegeAllotment::writeListings() {
  runSql(db_, "drop temporary table if exists tmpcollegelist");
  runSql(db_,
         "create temporary table tmpcollegelist (fseq int not null primary key) "
         "select c.fappno, c.fdegree, n.fdegree as fwritten, n.fallotquota, n.fallotcoll, n.fallotcatcode, "
         "n.fround, n.fallotreserve from entcandlist c join entcandlist_new n where 1 = 0");
  if (listings_.empty()) return;
  std::vector<QVariantList> rows;
  rows.reserve(listings_.size());
  for (size_t i = 0; i < listings_.size(); ++i) {
    const Listing& l = listings_[i];
    rows.push_back({int(i), l.appno, l.course, l.writtenCourse, l.quotaText, l.college, l.category,
                    isQuota042() ? QVariant(in_.round) : QVariant(QMetaType(QMetaType::QString)), l.quotaLetter});
  }
  insertRows(db_,
             "insert into tmpcollegelist (fseq, fappno, fdegree, fwritten, fallotquota, fallotcoll, fallotcatcode, "
             "fround, fallotreserve)",
             9, rows);
  const QStringList copied = candListCopiedColumns(isQuota042());
  QStringList columns = copied, selected;
  selected << "t.fwritten";
  for (int i = 1; i < copied.size(); ++i) selected << "c." + copied[i];
  columns << "fallotquota" << "fallotcoll" << "fallotcatcode" << "fmoduser" << "fmoddate" << "ftype";
  selected << "t.fallotquota" << "t.fallotcoll" << "t.fallotcatcode" << "'AUTO'" << "now()" << "'A'";
  if (isQuota042()) {
    columns << "fround" << "fallotreserve";
    selected << "t.fround" << "t.fallotreserve";
  }
  runSql(db_, "insert into entcandlist_new (" + columns.join(", ") + ") select " + selected.join(", ") +
                  " from tmpcollegelist t join entcandlist c on c.fappno = t.fappno and c.fdegree = t.fdegree "
                  "order by t.fseq");
}

// The counters: the seats moved per key, by one joined update; the keys of
// listed rows (a row may name several of them) one by one.
void CollegeAllotment::writeMoves() {
  if (moves_.empty()) return;
  // Keys that the database takes for the same (case, trailing blanks) join
  // the same rows: one line each, or the joined update would count them once.
  std::vector<QVariantList> rows;
  QHash<QString, int> lineOf;
  for (const Move& m : moves_) {
    if (m.listed) {
      runSql(db_,
             "update entseatmatrix set fallotseats = fallotseats + ?, fpendseats = fpendseats - ? "
             "where fdegree = ? and fcollcode = ? and freserve = ? and fquota = 'P' "
             "and instr(concat('*', fcatcode, '*'), concat('*', ?, '*')) > 0",
             {m.count, m.count, m.course, m.college, m.reserve, m.catcode});
      continue;
    }
    const QString folded = QStringList{foldKey(m.course), foldKey(m.college), foldKey(m.reserve),
                                       foldKey(m.catcode), foldKey(m.quota)}
                               .join(QChar(0x1f));
    auto line = lineOf.find(folded);
    if (line == lineOf.end()) {
      lineOf.insert(folded, int(rows.size()));
      rows.push_back({m.course, m.college, m.reserve, m.catcode, m.quota, m.count});
    } else {
      rows[*line][5] = rows[*line][5].toInt() + m.count;
    }
  }
  if (rows.empty()) return;
  runSql(db_, "drop temporary table if exists tmpcollegemoves");
  runSql(db_,
         "create temporary table tmpcollegemoves (fcount int not null) "
         "select fdegree, fcollcode, freserve, fcatcode, fquota from entseatmatrix where 1 = 0");
  insertRows(db_, "insert into tmpcollegemoves (fdegree, fcollcode, freserve, fcatcode, fquota, fcount)", 6, rows);
  runSql(db_, QStringLiteral("update entseatmatrix m join tmpcollegemoves t on m.fdegree = t.fdegree "
                             "and m.fcollcode = t.fcollcode and m.freserve = t.freserve "
                             "and m.fcatcode = t.fcatcode%1 "
                             "set m.fallotseats = m.fallotseats + t.fcount, m.fpendseats = m.fpendseats - t.fcount")
                  .arg(isQuota042() ? QStringLiteral(" and m.fquota = t.fquota") : QString()));
}

}  // namespace zemra::pg_admission
