/*
 * Runs the iterative seat allotment. It reads the option rows, the applicants, the seat matrix and
 * the allotment and history tables into memory, then runs passes that allot each course and undo
 * displaced allotments until a pass changes nothing, and writes the changes back in one
 * transaction. SeatMatrix holds the seat rows in search order and sums net counter moves per seat
 * key. RowStore holds one table's rows of a scope per folded application number and rewrites the
 * rows of the applicants it touched. AllotmentRun drives both through the variant's hooks, and
 * run() keeps its steps in order: option rows before the preference check, the reset before
 * applicants and seats are read, seats before the searches are prepared.
 */
#include "pg_admission/allot_engine.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <memory>

#include "pg_admission/allot_common.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

using shell::insertRows;
using shell::runSql;

namespace {

// Upper bound on passes within one phase. The pass loop normally stops earlier, at the first undo
// sweep that changes nothing.
constexpr int kMaxPasses = 99;
// A database null becomes nullopt, so "no value" stays apart from 0 in the seat counters and
// priorities.
std::optional<int> optInt(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}
// A database null becomes nullopt, so a null quota stays apart from an empty one.
std::optional<QString> optText(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toString();
}

// Fills the session's list of application numbers that a write-back works on.
void fillAppList(const QSqlDatabase& db, const QSet<QString>& apps) {
  // The temporary table lives for the session and is reused; it is emptied on every call, so it
  // only ever holds the applicants of the current write-back.
  runSql(db,
         "create temporary table if not exists tmpallotapps (fappno varchar(20) not null primary key) "
         "default charset=utf8mb4");
  runSql(db, "delete from tmpallotapps");
  std::vector<QVariantList> rows;
  rows.reserve(apps.size());
  for (const QString& a : apps) rows.push_back({a});
  // The callers pass folded keys. "insert ignore" lets the primary key drop any second entry that
  // the database counts as the same application number.
  insertRows(db, "insert ignore into tmpallotapps (fappno)", 1, rows);
}

// Whether a value's text, compared as the database compares codes (case and
// trailing blanks do not count), is the folded code given.
bool codeIs(const QVariant& v, const QString& folded) {
  // Exact equality is tried first so that already folded values skip the upper-casing. For
  // example, "gm  " folds to "GM" and matches the folded code "GM".
  const QString t = v.toString();
  return t == folded || foldKey(t) == folded;
}
// Whether a value's text is empty or blank.
bool isBlank(const QVariant& v) {
  // A null value, an empty text and a text of spaces only all count as blank, because all_of over
  // no characters is true.
  if (v.isNull()) return true;
  const QString t = v.toString();
  return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}
// A null round never matches any round number.
bool roundIs(const QVariant& v, int round) { return !v.isNull() && v.toInt() == round; }

// The undo sweep's work table, made again; in the character set of the
// tables it is joined with, so that its key serves the joins.
void makeSweepTable(const QSqlDatabase& db) {
  // A real table, not a temporary one, dropped and made again. It starts empty each time, and a
  // later sweep finds the table of the last one.
  runSql(db, "drop table if exists tmpentsa");
  runSql(db,
         "create table tmpentsa (fdegree varchar(5), frank int, key (fdegree)) engine=InnoDB "
         "default charset=utf8mb4");
}

}  // namespace

// Folds a code the way the database compares codes: "mAkn  " becomes "MAKN". Every hash key in
// this file is built from folded parts, so two codes the database counts as equal land on the same
// key.
QString foldKey(const QString& s) {
  QString t = s.toUpper();
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t;
}

// Runs work between begin and commit. Any exception from work rolls back and is rethrown, so none
// of its writes stand.
void inOneTransaction(QSqlDatabase db, const std::function<void()>& work) {
  if (!db.transaction()) throw shell::SqlFailure(db.lastError(), QStringLiteral("start transaction"));
  try {
    work();
  } catch (...) {
    db.rollback();
    throw;
  }
  if (!db.commit()) {
    // The commit error is taken before rollback, because the rollback call would replace the
    // connection's last error.
    const QSqlError e = db.lastError();
    db.rollback();
    throw shell::SqlFailure(e, QStringLiteral("commit"));
  }
}

// Unlike roundAccepted, the round must be a whole entry of the list. With "M*1*2*...*10*", "10"
// and "M" pass, but "0", "1*2" and an empty text fail; roundAccepted lets "0" through as the tail
// of "10*".
bool roundIsWholeEntry(const QString& round, const char* list) {
  if (round.isEmpty() || round.contains(QLatin1Char('*'))) return false;
  return QString::fromLatin1(list).split(QLatin1Char('*'), Qt::SkipEmptyParts).contains(round);
}

// -1 when no seat row carries this course and college; seatOf then reports no seat.
int SeatMatrix::groupOf(const QString& courseCollegeKey) const { return groupOf_.value(courseCollegeKey, -1); }

// Rows of 'makn1' at 'c01' are grouped under "MAKN|C01", so a course and its seat code share one
// group.
QString seatCourseCollegeKey(const QString& course, const QString& college) {
  return foldKey(seatCode(course)) + '|' + foldKey(college);
}

// All six parts are folded, so counter moves for keys the database counts as equal add up under
// one entry.
QString SeatKey::folded() const {
  return foldKey(degree) + '|' + foldKey(college) + '|' + foldKey(reserve) + '|' + foldKey(catcode) + '|' +
         foldKey(quota) + '|' + foldKey(univ);
}

// ---------------------------------------------------------------- SeatMatrix

void SeatMatrix::load(const QSqlDatabase& db, const QString& table, const std::optional<QString>& univ) {
  // A reload forgets every row, group and pending counter change, so changes made in memory must
  // already be written back.
  table_ = table;
  rows_.clear();
  byCourseCollege_.clear();
  byKey_.clear();
  groupOf_.clear();
  openings_.clear();
  delta_.clear();
  cancelled_.clear();
  // The left join keeps seat rows whose category is missing from entmascat. Such rows still take
  // counter moves by key, but they never enter the search lists.
  QString sql = QStringLiteral(
                    "select m.fdegree, m.fcollcode, m.fcatcode, m.freserve, m.fquota, m.funiv, m.fdeleted, "
                    "m.fpendseats, m.fallotseats, c.fcategory, c.forder "
                    "from %1 m left join entmascat c on c.fcategory = m.fcatcode")
                    .arg(table);
  QVariantList values;
  // With a university given, only its rows are read; search also compares the university of each
  // row.
  if (univ) {
    sql += " where m.funiv = ?";
    values << *univ;
  }
  QSqlQuery q = runSql(db, sql, values);
  while (q.next()) {
    SeatRow r;
    r.degree = q.value(0).toString();
    r.college = q.value(1).toString();
    r.catcode = q.value(2).toString();
    r.reserve = q.value(3).toString();
    r.quota = q.value(4).toString();
    r.univ = q.value(5).toString();
    r.deleted = q.value(6).toString();
    r.pending = optInt(q.value(7));
    r.allotted = optInt(q.value(8));
    r.hasCategory = !q.value(9).isNull();
    r.order = optInt(q.value(10));
    r.kCat = foldKey(r.catcode);
    r.kReserve = foldKey(r.reserve);
    r.kQuota = foldKey(r.quota);
    r.kUniv = foldKey(r.univ);
    r.upperCat = r.catcode.toUpper();
    // Only the deleted flag "T" (any case, trailing blanks ignored) marks a row withdrawn.
    r.isDeleted = foldKey(r.deleted) == QLatin1String("T");
    rows_.push_back(r);
  }
  // Indexes are built after all rows are read, so the row indices stay stable. Each
  // course-and-college group gets one slot in openings_, counted from 0.
  for (int i = 0; i < int(rows_.size()); ++i) {
    const SeatRow& r = rows_[i];
    byKey_[SeatKey{r.degree, r.college, r.reserve, r.catcode, r.quota, r.univ}.folded()].push_back(i);
    const QString cc = seatCourseCollegeKey(r.degree, r.college);
    auto g = groupOf_.constFind(cc);
    if (g == groupOf_.constEnd()) {
      g = groupOf_.insert(cc, int(openings_.size()));
      openings_.push_back(0);
    }
    rows_[i].group = *g;
    // Only rows with a known category can be offered by the search.
    if (r.hasCategory) byCourseCollege_[cc].push_back(i);
  }
  // The order of the seat query: reserve class descending (NHK before HK),
  // then the category order (a null order first, as the database sorts it).
  for (auto& list : byCourseCollege_)
    std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
      const QString& ra = rows_[a].kReserve;
      const QString& rb = rows_[b].kReserve;
      // Folded reserve texts compare as strings, and "NHK" sorts above "HK", so descending order
      // puts NHK rows first.
      if (ra != rb) return ra > rb;
      const auto& oa = rows_[a].order;
      const auto& ob = rows_[b].order;
      // A row with no category order sorts before every row that has one. The stable sort keeps
      // query order among equal rows.
      if (oa.has_value() != ob.has_value()) return !oa.has_value();
      return oa.value_or(0) < ob.value_or(0);
    });
}

// Folds the applicant's side of the question once, so a search of many rows compares only prepared
// texts. A precomputed course-and-college key skips rebuilding it.
SeatMatrix::Prepared SeatMatrix::prepare(const SeatAsk& ask, const std::vector<SeatTry>& tries) const {
  Prepared p;
  const auto it = byCourseCollege_.constFind(
      ask.courseCollegeKey.isEmpty() ? seatCourseCollegeKey(ask.course, ask.college) : ask.courseCollegeKey);
  if (it != byCourseCollege_.constEnd()) p.rows = &*it;
  p.category = foldKey(ask.category);
  p.splcatGiven = ask.splcat.has_value();
  // The special categories are upper-cased but not folded, because search looks for each row's
  // category inside this text.
  if (ask.splcat) p.splcat = ask.splcat->toUpper();
  p.univ = foldKey(ask.univ);
  p.hk = ask.reserveClass == QLatin1String("HK");
  // Each try keeps its quota folded beside it; a try without a quota keeps an empty text it never
  // uses.
  for (const SeatTry& t : tries) p.tries.push_back({t, t.quota ? foldKey(*t.quota) : QString()});
  return p;
}

// The one-off form prepares the ask without tries and runs only the try given.
const SeatRow* SeatMatrix::search(const SeatAsk& ask, const SeatTry& t) const {
  const Prepared p = prepare(ask, {});
  return search(p, t, t.quota ? foldKey(*t.quota) : QString());
}

// Tries are taken in the variant's order, and the first try that finds a row wins.
const SeatRow* SeatMatrix::search(const Prepared& ask) const {
  for (const auto& [t, quota] : ask.tries)
    if (const SeatRow* s = search(ask, t, quota)) return s;
  return nullptr;
}

// Returns the first fitting row in search order. Rows with no pending seats, with a null pending
// count, or withdrawn (unless the try accepts withdrawn rows) are skipped.
const SeatRow* SeatMatrix::search(const Prepared& ask, const SeatTry& t, const QString& quota) const {
  if (!ask.rows) return nullptr;
  const bool gm = ask.category == QLatin1String("GM");
  for (int i : *ask.rows) {
    const SeatRow& r = rows_[i];
    if (r.pending.value_or(0) <= 0 || (!t.withdrawnToo && r.isDeleted)) continue;
    if (r.kUniv != ask.univ) continue;
    if (t.quota && r.kQuota != quota) continue;
    const QString& reserve = r.kReserve;
    // NHK rows are open to every applicant; HK rows only to HK applicants.
    if (!(reserve == QLatin1String("NHK") || (ask.hk && reserve == QLatin1String("HK")))) continue;
    const QString& cat = r.kCat;
    switch (t.form) {
      case CategoryForm::Own:
        // A GM applicant fits only GM rows. Any other category fits its own rows and GM rows, so
        // an SC applicant may take an SC or a GM seat, whichever comes first in the order.
        if (!(cat == ask.category || (!gm && cat == QLatin1String("GM")))) continue;
        break;
      case CategoryForm::Special:
        // Substring test on the applicant's upper-cased special categories. For example, "PH,EX"
        // contains a row category "PH". With no special category given, the row never fits.
        if (!ask.splcatGiven || !ask.splcat.contains(r.upperCat)) continue;
        break;
      case CategoryForm::Any:
        break;
    }
    return &r;
  }
  return nullptr;
}

const std::vector<int>& SeatMatrix::rowsOfKey(const QString& folded) const {
  // A shared empty list, so a key with no rows can be iterated without being inserted into the
  // hash.
  static const std::vector<int> none;
  const auto it = byKey_.constFind(folded);
  return it == byKey_.constEnd() ? none : *it;
}

// Applies delta to every row of the key: delta 1 allots a seat, delta -1 gives one back. A row
// whose pending count rises from 0 or below to above 0 raises its group's openings count, which
// tells seatOf that its stored answers may be out of date. The net per key is kept for writeBack.
void SeatMatrix::move(const SeatKey& key, int delta) {
  const QString k = key.folded();
  for (int i : rowsOfKey(k)) {
    SeatRow& r = rows_[i];
    if (r.allotted) *r.allotted += delta;
    if (r.pending) {
      // "had" is taken before the change. For example, pending 0 with delta -1 ends at 1 and
      // counts as an opening; pending 2 with delta -1 ends at 3 and does not.
      const bool had = *r.pending > 0;
      *r.pending -= delta;
      if (!had && *r.pending > 0) ++openings_[r.group];
    }
  }
  auto it = delta_.find(k);
  if (it == delta_.end()) it = delta_.insert(k, {key, 0});
  it->second += delta;
}

// A cancellation frees one pending seat and adds one to the key's cancelled count. An opening is
// counted only when pending reaches exactly 1.
void SeatMatrix::cancel(const SeatKey& key) {
  const QString k = key.folded();
  for (int i : rowsOfKey(k)) {
    SeatRow& r = rows_[i];
    if (r.pending && ++*r.pending == 1) ++openings_[r.group];
  }
  auto it = cancelled_.find(k);
  if (it == cancelled_.end()) it = cancelled_.insert(k, {key, 0});
  it->second += 1;
}

// Used when a row carries no quota. It returns the quota of the first row, in search order, that
// has the same reserve, category and university and at least one allotted seat. The degree is
// folded as given, so callers pass the seat code.
std::optional<QString> SeatMatrix::quotaHolding(const SeatKey& key) const {
  for (int i : byCourseCollege_.value(foldKey(key.degree) + '|' + foldKey(key.college))) {
    const SeatRow& r = rows_[i];
    if (foldKey(r.reserve) == foldKey(key.reserve) && foldKey(r.catcode) == foldKey(key.catcode) &&
        foldKey(r.univ) == foldKey(key.univ) && r.allotted.value_or(0) > 0)
      return r.quota;
  }
  return std::nullopt;
}

void SeatMatrix::writeBack(const QSqlDatabase& db) {
  // Allotments raise fallotseats and lower fpendseats by the net delta; cancellations raise
  // fcanseats (null counting as 0) and fpendseats.
  writeBack(db, delta_, "m.fallotseats = m.fallotseats + d.fdelta, m.fpendseats = m.fpendseats - d.fdelta");
  writeBack(db, cancelled_, "m.fcanseats = ifnull(m.fcanseats, 0) + d.fdelta, m.fpendseats = m.fpendseats + d.fdelta");
}

void SeatMatrix::writeBack(const QSqlDatabase& db, QHash<QString, std::pair<SeatKey, int>>& changes,
                           const char* set) {
  // Keys whose moves cancel out to 0 write nothing.
  std::vector<QVariantList> rows;
  for (const auto& d : std::as_const(changes))
    if (d.second != 0)
      rows.push_back({d.first.degree, d.first.college, d.first.reserve, d.first.catcode, d.first.quota,
                      d.first.univ, d.second});
  // The change map is emptied before writing, so a later writeBack never applies the same delta
  // twice.
  changes.clear();
  if (rows.empty()) return;
  runSql(db,
         "create temporary table if not exists tmpallotseats (fdegree varchar(100), fcollcode varchar(100), "
         "freserve varchar(100), fcatcode varchar(100), fquota varchar(100), funiv varchar(100), fdelta int) "
         "default charset=utf8mb4");
  runSql(db, "delete from tmpallotseats");
  insertRows(db, "insert into tmpallotseats (fdegree, fcollcode, freserve, fcatcode, fquota, funiv, fdelta)", 7,
             rows);
  // The join compares the six codes as the database compares them, matching the folded keys the
  // deltas were summed under. Every matrix row of a key gets the same delta, as move gave each in
  // memory.
  runSql(db, QStringLiteral("update %1 m join tmpallotseats d on m.fdegree = d.fdegree "
                            "and m.fcollcode = d.fcollcode and m.freserve = d.freserve "
                            "and m.fcatcode = d.fcatcode and m.fquota = d.fquota and m.funiv = d.funiv set %2")
                 .arg(table_, QLatin1String(set)));
}

// ---------------------------------------------------------------- RowStore

void RowStore::load(const QSqlDatabase& db, const QString& table, const QString& scope,
                    const QVariantList& values) {
  // The scope and its values are kept, because writeBack deletes by the same condition before it
  // reinserts.
  table_ = table;
  scope_ = scope;
  scopeValues_ = values;
  byApp_.clear();
  touched_.clear();
  lastRows_ = nullptr;
  lastTouched_ = QString();
  // "select *" makes the table's columns, in their order, the layout of every row here and of the
  // reinsert.
  QSqlQuery q = runSql(db, QStringLiteral("select * from %1 where %2").arg(table, scope), values);
  const QSqlRecord rec = q.record();
  columns_.clear();
  colIndex_.clear();
  colByLiteral_.clear();
  for (int i = 0; i < rec.count(); ++i) {
    columns_ << rec.fieldName(i);
    // Column names are stored in lower case, so col must be asked with lower-case names.
    colIndex_.insert(rec.fieldName(i).toLower(), i);
  }
  const int app = col("fappno");
  while (q.next()) {
    Row r;
    r.v.reserve(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) r.v.push_back(q.value(i));
    // Rows are grouped by folded application number. Rows of one applicant keep their read order.
    byApp_[foldKey(r.v[app].toString())].push_back(std::move(r));
  }
}

// Caches the index found for each literal name, so repeated calls with the same literal skip the
// name lookup. An unknown name gives -1.
int RowStore::col(const char* name) const {
  auto it = colByLiteral_.constFind(name);
  if (it == colByLiteral_.constEnd()) it = colByLiteral_.insert(name, colIndex_.value(QString::fromLatin1(name), -1));
  return *it;
}

// An unknown column reads as an invalid QVariant, which counts as null and empty.
QVariant RowStore::value(const Row& r, const char* name) const {
  const int i = col(name);
  return i < 0 ? QVariant() : r.v[i];
}
QString RowStore::text(const Row& r, const char* name) const { return value(r, name).toString(); }
bool RowStore::isNull(const Row& r, const char* name) const { return value(r, name).isNull(); }

// Writing to an unknown column is silently ignored.
void RowStore::set(Row& r, const char* name, const QVariant& v) {
  const int i = col(name);
  if (i >= 0) r.v[i] = v;
}

// The last lookup is cached by the exact text of the application number. The returned pointer
// points into byApp_ and holds until a new applicant is inserted.
RowStore::Rows* RowStore::rowsOf(const QString& appno) {
  if (lastRows_ && appno == lastApp_) return lastRows_;
  auto it = byApp_.find(foldKey(appno));
  if (it == byApp_.end()) return nullptr;
  lastApp_ = appno;
  return lastRows_ = &*it;
}

// Marks the applicant so that writeBack rewrites all of their rows. The shortcut compares the
// exact text last touched.
void RowStore::touch(const QString& appno) {
  if (!lastTouched_.isNull() && appno == lastTouched_) return;
  touched_.insert(foldKey(appno));
  lastTouched_ = appno;
}

// A new row starts with every column null except fappno and, when a clock is set, fallotdate.
RowStore::Row& RowStore::insert(const QString& appno) {
  Row r;
  r.isNew = true;
  r.v.resize(columns_.size());
  set(r, "fappno", appno);
  if (clock_) set(r, "fallotdate", clock_());
  touch(appno);
  Rows* rows = rowsOf(appno);
  // Adding a key to byApp_ can relocate the stored lists, so the cached pointer is dropped first.
  if (!rows) {
    // A new applicant: the places of the others' rows may move.
    lastRows_ = nullptr;
    rows = &byApp_[foldKey(appno)];
  }
  rows->push_back(std::move(r));
  return rows->back();
}

// The applicant is touched only when a row was really removed. Their emptied list stays in byApp_,
// and writeBack then deletes their rows without inserting any.
int RowStore::removeIf(const QString& appno, const std::function<bool(const Row&)>& pred) {
  Rows* rows = rowsOf(appno);
  if (!rows) return 0;
  const auto before = rows->size();
  rows->erase(std::remove_if(rows->begin(), rows->end(), pred), rows->end());
  const int removed = int(before - rows->size());
  if (removed) touch(appno);
  return removed;
}

// Same as removeIf over all applicants. Keys are already folded, so they go straight into
// touched_.
int RowStore::removeAllIf(const std::function<bool(const Row&)>& pred) {
  int removed = 0;
  for (auto it = byApp_.begin(); it != byApp_.end(); ++it) {
    const auto before = it->size();
    it->erase(std::remove_if(it->begin(), it->end(), pred), it->end());
    if (it->size() != before) {
      removed += int(before - it->size());
      touched_.insert(it.key());
    }
  }
  return removed;
}

// Passes each row with its own application number as stored, not the folded key.
void RowStore::forEach(const std::function<void(const QString&, Row&)>& f) {
  const int app = col("fappno");
  for (auto& rows : byApp_)
    for (Row& r : rows) f(r.v[app].toString(), r);
}

// For every touched applicant, all of their rows within the scope are deleted and their rows in
// memory are inserted again. Edits, removals and new rows are all carried this way.
void RowStore::writeBack(const QSqlDatabase& db, const QVariant& now) {
  if (touched_.isEmpty()) return;
  fillAppList(db, touched_);
  runSql(db,
         QStringLiteral("delete from %1 where fappno in (select fappno from tmpallotapps) and (%2)")
             .arg(table_, scope_),
         scopeValues_);
  const int date = col("fallotdate");
  std::vector<QVariantList> rows;
  for (const QString& app : std::as_const(touched_)) {
    auto it = byApp_.find(app);
    if (it == byApp_.end()) continue;
    for (Row& r : *it) {
      // A new row with no date from the clock gets the write-back time; after this, every row
      // counts as read from the table.
      if (r.isNew && date >= 0 && r.v[date].isNull()) r.v[date] = now;
      r.isNew = false;
      rows.push_back(QVariantList(r.v.begin(), r.v.end()));
    }
  }
  touched_.clear();
  lastTouched_ = QString();
  insertRows(db, QStringLiteral("insert into %1 (%2)").arg(table_, columns_.join(", ")), int(columns_.size()),
             rows);
}

// ---------------------------------------------------------------- AllotmentRun

AllotmentRun::AllotmentRun(QSqlDatabase db, AllotmentVariant variant, AllotmentInput input, Caption caption)
    : db_(std::move(db)), v_(std::move(variant)), in_(std::move(input)), caption_(std::move(caption)) {
  // Round "M" is kept as "0" from here on, as the round number and the stored rounds use it.
  if (in_.round == QLatin1String("M")) in_.round = QStringLiteral("0");
}

// Same last-lookup cache as RowStore::rowsOf. The pointer goes into applicantRows_, which is
// filled once in run().
ApplicantState* AllotmentRun::applicant(const QString& appno) {
  if (lastApplicantState_ && appno == lastApplicant_) return lastApplicantState_;
  const auto it = applicants_.constFind(foldKey(appno));
  if (it == applicants_.constEnd()) return nullptr;
  lastApplicant_ = appno;
  return lastApplicantState_ = &applicantRows_[*it];
}

// Unknown applicants are ignored. A known one is marked dirty, so writeBack updates
// entstudadm.fpriority.
void AllotmentRun::setPriority(const QString& appno, const std::optional<int>& priority) {
  if (ApplicantState* a = applicant(appno)) {
    a->priority = priority;
    a->dirty = true;
  }
}

SeatKey AllotmentRun::seatKeyOf(const RowStore& store, const RowStore::Row& r) const {
  return heldSeat({seatCode(store.text(r, "fdegree")), store.text(r, "fcollcode"), store.text(r, "freserve"),
                   store.text(r, "fcatcode"), store.text(r, "fquota"), in_.univ});
}

// Only for quota-free variants: a held allotment without a quota is matched to the quota its seat
// row was counted under, so the counter move lands on that row.
SeatKey AllotmentRun::heldSeat(SeatKey key) const {
  if (v_.quotaFree && key.quota.isEmpty())
    if (const auto quota = seats_.quotaHolding(key)) key.quota = *quota;
  return key;
}

SeatKey AllotmentRun::seatKeyOf(const FoundSeat& s) const {
  return {seatCode(s.course), s.college, s.reserve, s.catcode, s.quota, in_.univ};
}

SeatMatrix::Prepared AllotmentRun::prepareSearch(const OptionRow& row) const {
  return seats_.prepare({row.course, row.college, reserveClass(row.hk), row.category, row.splcat, in_.univ, row.seatKey},
                        v_.seatTries(*this, row));
}

const SeatRow* AllotmentRun::searchSeat(const OptionRow& row) const { return seats_.search(prepareSearch(row)); }

// Returns the seat row index for this option, or -1. The answer is shared by every row asking the
// same question.
int AllotmentRun::seatOf(const Slot& slot) {
  if (slot.ask < 0) return -1;
  Answer& a = answers_[slot.ask];
  if (a.group < 0) return -1;
  // The answer stands until a seat row of the course and college has pending
  // seats again; a row found stands while it still has pending seats.
  const int at = seats_.openings(a.group);
  // A cached -1 stays valid while the group's openings count is unchanged, because only an opening
  // can make a seat appear. A cached row stays valid while it still has pending seats, since seats
  // only leave rows of the group by being taken.
  if (a.at == at && (a.row < 0 || seats_.row(a.row).pending.value_or(0) > 0)) return a.row;
  a.row = seats_.indexOf(seats_.search(questions_[slot.ask].search));
  a.at = at;
  return a.row;
}

// An option is offered only while its preference number is below the applicant's priority, with
// null counting as 0. For example, priority 3 offers preferences 1 and 2 but not 3. commonCommit
// sets the priority to the preference of the seat taken.
bool offeredAbovePreference(const AllotmentRun&, const OptionRow& row, const ApplicantState& applicant) {
  return applicant.priority.value_or(0) > (row.preference.isNull() ? 0 : row.preference.toInt());
}

// Successful payments of other rounds, keyed by folded application number, course and college;
// they are read once per run.
bool AllotmentRun::paidElsewhere(const QString& appno, const QString& course, const QString& college) const {
  return !paidElsewhere_.isEmpty() &&
         paidElsewhere_.contains(foldKey(appno) + '|' + foldKey(course) + '|' + foldKey(college));
}

void AllotmentRun::writeBack() {
  // The work table of the last undo sweep, made again as the sweep makes it.
  if (sweepDirty_) {
    makeSweepTable(db_);
    std::vector<QVariantList> rows;
    for (const auto& [course, rank] : sweepRanks_) rows.push_back({course, rank});
    insertRows(db_, "insert into tmpentsa (fdegree, frank)", 2, rows);
    sweepDirty_ = false;
  }
  const bool students = std::any_of(applicantRows_.cbegin(), applicantRows_.cend(),
                                    [](const ApplicantState& a) { return a.dirty; });
  // Nothing is read or written when no store, seat counter or priority changed.
  if (!seats_.dirty() && !allots_.dirty() && !records_.dirty() && !students) return;
  const QVariant now = [&] {
    QSqlQuery q = runSql(db_, "select now()");
    q.next();
    return q.value(0);
  }();
  // One transaction: a removal and the rows written in its place stand or fall together.
  inOneTransaction(db_, [&] {
    seats_.writeBack(db_);
    allots_.writeBack(db_, now);
    records_.writeBack(db_, now);
    if (students) {
      runSql(db_,
             "create temporary table if not exists tmpallotprio (fappno varchar(20) not null primary key, "
             "fpriority int) default charset=utf8mb4");
      runSql(db_, "delete from tmpallotprio");
      std::vector<QVariantList> rows;
      for (auto it = applicants_.cbegin(); it != applicants_.cend(); ++it) {
        ApplicantState& a = applicantRows_[*it];
        if (!a.dirty) continue;
        // A priority of none is written as a typed null int, so the update sets fpriority to null.
        rows.push_back({it.key(), a.priority ? QVariant(*a.priority) : QVariant(QMetaType(QMetaType::Int))});
        a.dirty = false;
      }
      insertRows(db_, "insert ignore into tmpallotprio (fappno, fpriority)", 2, rows);
      runSql(db_, "update entstudadm s join tmpallotprio p on p.fappno = s.fappno set s.fpriority = p.fpriority");
    }
  });
}

// Fills options_, the per-course slot lists and the shared seat questions. Everything later refers
// to option rows by their index in options_.
void AllotmentRun::loadPassState() {
  // Option rows, read once: what changes between passes is only which of
  // them the applicants' preference numbers still offer. The texts that
  // repeat from row to row are held once.
  options_.clear();
  optionRows_.clear();
  unnumbered_.clear();
  answers_.clear();
  questions_.clear();
  QSet<QString> texts;
  // QSet::insert returns the stored element, so equal texts share one copy.
  const auto shared = [&texts](const QString& t) { return *texts.insert(t); };
  const auto sharedOpt = [&shared](const QVariant& v) {
    return v.isNull() ? std::optional<QString>() : std::optional<QString>(shared(v.toString()));
  };
  QHash<QString, int> asks, applicants;
  QString askKey;
  CourseRows* rows = nullptr;
  QString courseText;
  int applicant = -1;
  {
    const auto [sql, values] = v_.optionRows(*this);
    QSqlQuery q = runSql(db_, sql, values);
    const QSqlRecord rec = q.record();
    const int iApp = rec.indexOf("fappno"), iDeg = rec.indexOf("fdegree"), iRank = rec.indexOf("frank"),
              iColl = rec.indexOf("fcollcode"), iPref = rec.indexOf("fpriority"), iCat = rec.indexOf("fcategory"),
              iHk = rec.indexOf("fhk"), iQuota = rec.indexOf("fquota"), iSpl = rec.indexOf("fsplcat"),
              iNew = rec.indexOf("fnewquota"), iUniv = rec.indexOf("funiv");
    OptionRow last;
    while (q.next()) {
      OptionRow r;
      const QString appno = q.value(iApp).toString();
      // Rows of one applicant that come in a row reuse the folded key and the applicant index of
      // the row before.
      if (!last.appno.isNull() && appno == last.appno) {
        r.appno = last.appno;
        r.appKey = last.appKey;
      } else {
        r.appno = appno;
        r.appKey = foldKey(appno);
        // Gives each folded application number an index in order of first appearance. An applicant
        // met again keeps the index it already had.
        applicant = *applicants.insert(r.appKey, applicants.value(r.appKey, int(applicants.size())));
      }
      r.course = shared(q.value(iDeg).toString());
      r.rank = q.value(iRank);
      r.college = shared(q.value(iColl).toString());
      r.preference = q.value(iPref);
      r.category = shared(q.value(iCat).toString());
      r.hk = shared(q.value(iHk).toString());
      r.quotas = sharedOpt(q.value(iQuota));
      r.splcat = sharedOpt(q.value(iSpl));
      if (iNew >= 0) r.optionRound = shared(q.value(iNew).toString());
      if (iUniv >= 0) r.univ = shared(q.value(iUniv).toString());
      r.seatKey = shared(seatCourseCollegeKey(r.course, r.college));
      // An option without a preference number cannot be ordered against the
      // one held; whether the run reads it is told before anything changes.
      if (r.preference.isNull() && !unnumbered_.contains(foldKey(r.course)))
        unnumbered_.insert(foldKey(r.course), QStringLiteral("Option without a preference number: application %1, "
                                                             "course %2, college %3")
                                                  .arg(r.appno, r.course, r.college));
      // The slot list is looked up again only when the course text changes; the pointer is taken
      // straight after any insert into optionRows_, so it stays valid.
      if (!rows || r.course != courseText) {
        courseText = r.course;
        rows = &optionRows_[foldKey(r.course)];
      }
      // Rows that ask the seat search the same question share its answer.
      askKey.resize(0);
      // Fields are joined with the unit separator 0x1f. Optional fields are written as "=" plus
      // the text, or "-" for null, so a null quota and an empty quota ask different questions.
      for (const QString* t : {&r.seatKey, &r.course, &r.college, &r.hk, &r.category, &r.optionRound, &r.univ})
        askKey.append(*t).append(QChar(0x1f));
      for (const std::optional<QString>* t : {&r.quotas, &r.splcat})
        askKey.append(*t ? QLatin1Char('=') + **t : QStringLiteral("-")).append(QChar(0x1f));
      auto ask = asks.constFind(askKey);
      if (ask == asks.constEnd()) {
        ask = asks.insert(askKey, int(answers_.size()));
        answers_.emplace_back();
        questions_.emplace_back();
      }
      rows->compact.push_back({-1, r.preference.toInt(), applicant, *ask, int(options_.size())});
      last.appno = r.appno;
      last.appKey = r.appKey;
      options_.push_back(std::move(r));
    }
  }
  // The rows stay where they are from here on: each answer keeps a row that asks it.
  for (const CourseRows& c : std::as_const(optionRows_))
    for (const Slot& slot : c.compact) {
      Question& q = questions_[slot.ask];
      if (!q.asker) q.asker = &options_[slot.row];
    }
}

// An option without a preference number stops the run, before anything
// changes, when the run would read it: when its course is one the run
// allots. Those are the courses of the first phase's degree list (the Reset
// may lock the held-back ones first) and, once the first phase has a course,
// the held-back courses the phase end unlocks. A deleted course, or one
// locked and not held back, is never read.
void AllotmentRun::checkPreferenceNumbers() {
  // Nothing is unnumbered, so there is nothing to check.
  if (unnumbered_.isEmpty()) return;
  QSet<QString> held;
  for (const QString& c : v_.heldBack) held.insert(foldKey(c));
  const bool heldLocked = in_.resetAll && v_.resetLocksHeldBack;
  QStringList read;
  {
    const auto [sql, values] = v_.degreeList(*this);
    QSqlQuery q = runSql(db_, sql, values);
    while (q.next())
      if (!(heldLocked && held.contains(foldKey(q.value(0).toString())))) read << q.value(0).toString();
  }
  if (read.isEmpty()) return;  // "No records found!!" before any option row is read
  if (!v_.heldBack.isEmpty()) {
    // Held-back courses are added in entdeg's order, leaving out deleted ones. Every held-back
    // course goes through the statement's placeholders.
    QSqlQuery q = runSql(db_,
                         "select fdegree from entdeg where fdegree in (" +
                             QStringList(v_.heldBack.size(), "?").join(", ") +
                             ") and ifnull(fdeleted, '') <> 'T' order by forder, fdegree",
                         QVariantList(v_.heldBack.cbegin(), v_.heldBack.cend()));
    while (q.next()) read << q.value(0).toString();
  }
  // The first course read, in order, that has an unnumbered option raises error "94" with that
  // course's message.
  for (const QString& course : std::as_const(read))
    if (const auto it = unnumbered_.constFind(foldKey(course)); it != unnumbered_.constEnd())
      throw AllotmentError(*it, QStringLiteral("94"));
}

AllotmentRun::Outcome AllotmentRun::run() {
  changes_ = 0;
  // The variant's eligible set comes first, then the option rows; the preference check runs before
  // the reset, so a run it stops changes nothing.
  v_.eligibleSet(*this);
  loadPassState();
  checkPreferenceNumbers();
  if (in_.resetAll) v_.reset(*this);

  // What the pass loop changes, held in memory from here on.
  {
    // Read after the reset, so priorities the reset changed are seen. A second row of the same
    // folded application number is ignored.
    const auto [cond, values] = v_.applicants(*this);
    QSqlQuery q = runSql(db_, "select fappno, fpriority, fquota from entstudadm where " + cond, values);
    applicants_.clear();
    applicantRows_.clear();
    lastApplicantState_ = nullptr;
    while (q.next()) {
      const QString key = foldKey(q.value(0).toString());
      if (applicants_.contains(key)) continue;
      applicants_.insert(key, int(applicantRows_.size()));
      applicantRows_.push_back({optInt(q.value(1)), optText(q.value(2)), false});
    }
    for (CourseRows& c : optionRows_)
      for (Slot& slot : c.compact) {
        OptionRow& r = options_[slot.row];
        // An option whose applicant is not among the rows read gets -1; allotCourse then treats
        // that applicant as priority 0.
        slot.who = r.who = applicants_.value(r.appKey, -1);
      }
  }
  seats_.load(db_, "entseatmatrix", in_.univ);
  // The seat matrix must be loaded first: each question gets its group and its prepared search
  // from the rows just read.
  for (size_t i = 0; i < answers_.size(); ++i) {
    answers_[i].group = seats_.groupOf(questions_[i].asker->seatKey);
    questions_[i].search = prepareSearch(*questions_[i].asker);
  }
  {
    // The fast path reads priorities straight from the slots. It is used only when the variant's
    // offered test is exactly offeredAbovePreference as a plain function pointer; any other
    // callable goes through the general call.
    const auto test = v_.offered.target<bool (*)(const AllotmentRun&, const OptionRow&, const ApplicantState&)>();
    byPreference_ = test && *test == &offeredAbovePreference;
  }
  {
    const auto [scope, values] = v_.allotScope(*this);
    allots_.load(db_, "entseatallot", scope, values);
  }
  {
    const auto [scope, values] = v_.recordScope(*this);
    records_.load(db_, "entseatrecord", scope, values);
  }
  {
    // An allotment takes the database's time of when it is made: the time
    // the pass loop began and the time gone since, to the second.
    QSqlQuery q = runSql(db_, "select now()");
    const QDateTime start = q.next() ? q.value(0).toDateTime() : QDateTime();
    if (start.isValid()) {
      auto clock = std::make_shared<QElapsedTimer>();
      clock->start();
      auto last = std::make_shared<std::pair<qint64, QVariant>>(-1, QVariant());
      // The time is the database start time plus the whole seconds elapsed. It is cached per
      // second, so rows made within one second share one value.
      const auto now = [start, clock, last] {
        const qint64 second = clock->elapsed() / 1000;
        if (second != last->first) *last = {second, QVariant(start.addSecs(second))};
        return last->second;
      };
      allots_.setClock(now);
      records_.setClock(now);
    }
  }
  {
    // Round "0" and the current round are left out, so only successful payments of other rounds
    // keep an applicant from a course and college.
    QSqlQuery q = runSql(db_,
                         "select fappno, fdegree, fcollcode from entseatallot where funiv = ? "
                         "and ifnull(fallotround, '') <> '0' and fallotround <> ? and fpaymentstatus = 'success'",
                         {in_.univ, in_.round});
    paidElsewhere_.clear();
    while (q.next())
      paidElsewhere_.insert(foldKey(q.value(0).toString()) + '|' + foldKey(q.value(1).toString()) + '|' +
                            foldKey(q.value(2).toString()));
  }

  QStringList held;
  // Single quotes are doubled, so each held-back course is a quoted text inside the unlock
  // statement.
  for (const QString& c : v_.heldBack) held << "'" + QString(c).replace("'", "''") + "'";
  const QString heldList = "(" + held.join(", ") + ")";
  for (phase_ = 1; phase_ <= 2; ++phase_) {
    // Before the second phase, memory is written back and the held-back courses are unlocked. The
    // degree list read again at the phase's first pass then includes them.
    if (phase_ == 2 && !held.isEmpty()) {
      writeBack();
      runSql(db_, QStringLiteral("update entdeg set flock = null where fdegree in %1").arg(heldList));
    }
    for (pass_ = 1; pass_ <= kMaxPasses; ++pass_) {
      // Every pass after the first begins with an undo sweep. A sweep that undoes nothing ends the
      // phase, since the next pass would find what this one found.
      if (pass_ > 1) {
        undoSweep();
        if (changes_ == 0) break;
        changes_ = 0;
      }
      // An empty degree list ends the run as NoCourses, after the changes so far are written back.
      if (!runPass()) {
        writeBack();
        return Outcome::NoCourses;
      }
    }
  }
  writeBack();
  // The copy-back and the round-2 payment restore run after the final write-back, so they see
  // everything the passes changed.
  v_.copyBack(*this);
  if (v_.round2PaymentRestore) v_.round2PaymentRestore(*this);
  return Outcome::Completed;
}

bool AllotmentRun::runPass() {
  caption("Checking for selected degree range..." + QString::number(pass_));
  // The degree list, read at the first pass of a phase: within a phase the
  // run changes nothing it reads (the locks, the courses, the ranks and the
  // applicants there are), so every pass of the phase would read the same.
  if (pass_ == 1) {
    const auto [sql, values] = v_.degreeList(*this);
    QSqlQuery q = runSql(db_, sql, values);
    courses_.clear();
    while (q.next()) courses_ << q.value(0).toString();
  }
  // Returning false tells run() to stop with NoCourses.
  if (courses_.isEmpty()) return false;
  CourseRows none;
  for (const QString& course : std::as_const(courses_)) {
    caption("Processing..." + course + ", " + QString::number(pass_));
    const auto it = optionRows_.find(foldKey(course));
    // A course with no option rows is still allotted with an empty list, so the variant hooks see
    // it.
    allotCourse(course, it == optionRows_.end() ? none : *it);
  }
  return true;
}

void AllotmentRun::undoSweep() {
  // The sweep acts only on rows of this run's university and round.
  const int round = in_.roundNumber();
  const QString univ = foldKey(in_.univ);
  struct Columns {
    int univ, round, status, course, rank, quota;
  };
  const auto columns = [](const RowStore& s) {
    return Columns{s.col("funiv"), s.col("fallotround"), s.col("fseatstatus"),
                   s.col("fdegree"), s.col("frank"),       s.col("fquota")};
  };
  const Columns rc = columns(records_), ac = columns(allots_);
  const auto ofRound = [&](const RowStore& store, const Columns& c, const RowStore::Row& r) {
    return codeIs(store.cell(r, c.univ), univ) && roundIs(store.cell(r, c.round), round);
  };
  struct Undo {
    QString appno, course, college, reserve, catcode, quota;
    int rank;
    QString courseKey;
  };
  std::vector<Undo> rows;
  // When the variant gives its own undo SQL, the sweep runs on the database. Memory is written
  // first, so the statements see every allotment made so far.
  if (v_.undoRows || v_.undoBasis) {
    // On the database: what memory holds is written back first.
    writeBack();
    makeSweepTable(db_);
    if (v_.undoBasis) {
      const auto [basis, basisValues] = v_.undoBasis(*this);
      runSql(db_, "insert into tmpentsa (fdegree, frank) " + basis, basisValues);
    } else {
      runSql(db_,
             "insert into tmpentsa (fdegree, frank) "
             "select fdegree, min(if(fseatstatus like 'Choice 2 to Higher%', 1, frank)) from entseatrecord "
             "where ifnull(fseatstatus, '') <> '' and funiv = ? and fallotround = ? group by fdegree order by fdegree",
             {in_.univ, in_.round});
    }
    // The table was just filled by the database, so writeBack must not fill it again from
    // sweepRanks_.
    sweepDirty_ = false;
    const auto [sql, values] =
        v_.undoRows ? v_.undoRows(*this)
                    : std::pair<QString, QVariantList>{
                          "select a.fappno, a.fdegree, a.fcollcode, a.freserve, a.fcatcode, a.fquota "
                          "from entseatallot a join tmpentsa b on a.fdegree = b.fdegree "
                          "where a.frank >= b.frank and a.fallotround = ? and a.funiv = ? "
                          "and not (ifnull(a.fpaymentstatus, '') = 'success' or ifnull(a.fsuspend, '') = 'T') "
                          "order by a.fdegree, a.frank",
                          {in_.round, in_.univ}};
    QSqlQuery q = runSql(db_, sql, values);
    while (q.next())
      rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString(), q.value(5).toString(), 0, QString()});
  } else {
    // tmpentsa: per course, the lowest rank among the round's history rows
    // that carry a status, a status "Choice 2 to Higher..." counting as rank 1.
    QHash<QString, int> saIndex;
    sweepRanks_.clear();
    records_.forEach([&](const QString&, RowStore::Row& r) {
      const QVariant& statusValue = records_.cell(r, rc.status);
      if (isBlank(statusValue) || !ofRound(records_, rc, r)) return;
      const QVariant rank = foldKey(statusValue.toString()).startsWith(QLatin1String("CHOICE 2 TO HIGHER"))
                                ? QVariant(1)
                                : records_.cell(r, rc.rank);
      const QString course = records_.cell(r, rc.course).toString();
      const QString key = foldKey(course);
      auto it = saIndex.constFind(key);
      if (it == saIndex.constEnd()) {
        saIndex.insert(key, int(sweepRanks_.size()));
        sweepRanks_.push_back({course, rank});
        return;
      }
      QVariant& least = sweepRanks_[*it].second;
      if (!rank.isNull() && (least.isNull() || rank.toInt() < least.toInt())) least = rank.toInt();
    });
    // Ordered by folded course, like the database path's "order by fdegree". The index is rebuilt
    // afterwards, because sorting moved the entries.
    std::sort(sweepRanks_.begin(), sweepRanks_.end(),
              [](const auto& a, const auto& b) { return foldKey(a.first) < foldKey(b.first); });
    saIndex.clear();
    for (int i = 0; i < int(sweepRanks_.size()); ++i) saIndex.insert(foldKey(sweepRanks_[i].first), i);
    sweepDirty_ = true;

    // The round's allotments in those courses at or below that rank.
    allots_.forEach([&](const QString& appno, RowStore::Row& r) {
      if (!ofRound(allots_, ac, r) || allots_.cell(r, ac.rank).isNull()) return;
      const QString course = allots_.cell(r, ac.course).toString();
      // The raw course text is tried first; a course whose stored text differs from its folded key
      // is found on the second lookup.
      auto it = saIndex.constFind(course);
      if (it == saIndex.constEnd()) it = saIndex.constFind(foldKey(course));
      if (it == saIndex.constEnd()) return;
      const QVariant& least = sweepRanks_[*it].second;
      const int rank = allots_.cell(r, ac.rank).toInt();
      // Allotments ranked below the least rank stay in place, as do those the variant spares. For
      // example, with least rank 25, ranks 25 and 30 are undone and rank 20 stays.
      if (least.isNull() || rank < least.toInt() || v_.undoSpares(*this, r)) return;
      rows.push_back({appno, course, allots_.text(r, "fcollcode"), allots_.text(r, "freserve"),
                      allots_.text(r, "fcatcode"), allots_.cell(r, ac.quota).toString(), rank, foldKey(course)});
    });
    // Undone in course order, then by rank, as the database path orders them.
    std::stable_sort(rows.begin(), rows.end(), [](const Undo& a, const Undo& b) {
      return a.courseKey != b.courseKey ? a.courseKey < b.courseKey : a.rank < b.rank;
    });
  }
  const QString count = QString::number(rows.size());
  for (const Undo& u : rows) {
    caption("Reconfiguring Seats..." + u.course + ", " + count + ", " + u.appno);
    // Each undone allotment gives its seat back to the counters before its rows go.
    seats_.move(heldSeat({seatCode(u.course), u.college, u.reserve, u.catcode, u.quota, in_.univ}), -1);
    const QString quota = foldKey(u.quota);
    for (const auto& [store, c] : {std::pair{&records_, &rc}, std::pair{&allots_, &ac}})
      store->removeIf(u.appno, [&, store = store, c = c](const RowStore::Row& r) {
        // The applicant's rows of the round in both stores are removed. When the variant is not
        // quota-free, only rows of the undone allotment's quota go.
        return ofRound(*store, *c, r) && (v_.quotaFree || codeIs(store->cell(r, c->quota), quota));
      });
    v_.afterUndo(*this, u.appno, u.quota);
  }
  // Any undo makes the next pass run. The status rows of the university are then cleared: those of
  // this round, or of every round when the variant says so.
  if (!rows.empty()) {
    changes_ = 1;
    records_.removeAllIf([&](const RowStore::Row& r) {
      return !isBlank(records_.cell(r, rc.status)) && codeIs(records_.cell(r, rc.univ), univ) &&
             (v_.undoClearsEveryRound || roundIs(records_.cell(r, rc.round), round));
    });
  }
}

// Allots one course from its slot list. The rows offered are fixed at the start, so priorities
// lowered by commits during the course do not change them.
void AllotmentRun::allotCourse(const QString& course, CourseRows& c) {
  // The rows offered at the start of the course.
  std::vector<int>& offered = offered_;
  offered.clear();
  const int all = int(c.compact.size());
  if (byPreference_) {
    for (int i = 0; i < all; ++i) {
      const Slot& s = c.compact[i];
      if ((s.who < 0 ? 0 : applicantRows_[s.who].priority.value_or(0)) > s.preference) offered.push_back(i);
    }
  } else {
    static const ApplicantState nobody;
    for (int i = 0; i < all; ++i) {
      const ApplicantState* a = applicantAt(c.compact[i].who);
      if (v_.offered(*this, options_[c.compact[i].row], a ? *a : nobody)) offered.push_back(i);
    }
  }
  const int n = int(offered.size());
  QString head, count;  // of the progress text, made when the first is due
  int best = -1, bestSeat = -1;  // the applicant's last row with a seat found, and the seat row
  for (int k = 0; k < n; ++k) {
    const Slot& s = c.compact[offered[k]];
    // Slots of one applicant must be next to each other; the walk treats each run of equal
    // applicant indices as one applicant.
    if (k > 0 && c.compact[offered[k - 1]].applicant != s.applicant) best = -1;
    // Without a due test, every row updates the caption. With one, it is asked only every 64th
    // row.
    if (!rowCaptionDue_ || ((++rowTick_ & 63) == 0 && rowCaptionDue_())) {
      if (head.isNull()) {
        head = "Processing..." + QString::number(pass_) + ", " + course + ", ";
        count = QString::number(n);
      }
      const OptionRow& r = options_[s.row];
      caption(head + r.appno + ", " + count + ", " + r.rank.toString());
    }
    // Seats are looked up row by row; the applicant's last offered row that finds a seat is the
    // one used.
    if (const int seat = seatOf(s); seat >= 0) {
      best = s.row;
      bestSeat = seat;
    }
    // Nothing is committed until the applicant's last offered row, and nothing at all when none of
    // their rows found a seat.
    if (best < 0 || (k + 1 < n && c.compact[offered[k + 1]].applicant == s.applicant)) continue;
    // The applicant's end with a seat found.
    const OptionRow& r = options_[best];
    const SeatRow& seat = seats_.row(bestSeat);
    // The course is the one being allotted; catcode, reserve and quota come from the seat row
    // found.
    const FoundSeat found{true,         r.appno,      course,       r.college, seat.catcode,
                          seat.reserve, seat.quota, r.preference, r.rank};
    // The variant's check may move the applicant off an allotment held in this round, and may
    // refuse the seat before the commit.
    if (v_.currentAllotmentCheck(*this, found)) v_.commit(*this, found);
    caption(QString());
    best = -1;
  }
}

// The held row is taken by value, because removeIf below erases the row it was copied from.
void AllotmentRun::moveFrom(const QString& appno, RowStore::Row held, const QString& newCourse) {
  const QString quota = foldKey(allots_.text(held, "fquota"));
  const QString univ = foldKey(in_.univ);
  const int round = in_.roundNumber();
  seats_.move(seatKeyOf(allots_, held), -1);
  // History rows of the round that match (university unless moveAnyUniv, quota unless quotaFree)
  // and have no status are marked "Shifted to" the new course. The applicant is touched even when
  // no row changed.
  if (RowStore::Rows* recs = records_.rowsOf(appno)) {
    for (RowStore::Row& r : *recs)
      if (!records_.isNull(r, "fallotround") && records_.value(r, "fallotround").toInt() == round &&
          (v_.moveAnyUniv || foldKey(records_.text(r, "funiv")) == univ) &&
          (v_.quotaFree || foldKey(records_.text(r, "fquota")) == quota) && records_.isNull(r, "fseatstatus"))
        records_.set(r, "fseatstatus", QString("Shifted to " + newCourse));
    records_.touch(appno);
  }
  allots_.removeIf(appno, [&](const RowStore::Row& r) {
    return !allots_.isNull(r, "fallotround") && allots_.value(r, "fallotround").toInt() == round &&
           (v_.moveAnyUniv || foldKey(allots_.text(r, "funiv")) == univ) &&
           (v_.quotaFree || foldKey(allots_.text(r, "fquota")) == quota);
  });
}

bool AllotmentRun::commonCurrentAllotmentCheck(AllotmentRun& run, const FoundSeat& seat) {
  // The applicant's allotment of the round. Unless the variant moves round-M
  // allotments, round M ("0") never counts, so a round-M run leaves an
  // earlier allotment of the round in place.
  if (run.v_.roundMMoves || run.in_.roundNumber() != 0) {
    // Only the first held row of this round and university is moved. The loop must stop right
    // after, because moveFrom erases rows of the list it walks.
    if (RowStore::Rows* held = run.allots_.rowsOf(seat.appno)) {
      const int round = run.in_.roundNumber();
      const QString univ = foldKey(run.in_.univ);
      for (const RowStore::Row& r : *held)
        if (!run.allots_.isNull(r, "fallotround") && run.allots_.value(r, "fallotround").toInt() == round &&
            foldKey(run.allots_.text(r, "funiv")) == univ) {
          run.moveFrom(seat.appno, r, seat.course);
          break;
        }
    }
  }
  // The seat is refused when the applicant has paid for this course and college in another round.
  return !run.paidElsewhere(seat.appno, seat.course, seat.college);
}

void AllotmentRun::commonCommit(AllotmentRun& run, const FoundSeat& seat) {
  // The allotment and its history row get the same fields; fallotround takes the round number, so
  // round M is stored as 0.
  for (RowStore* store : {&run.allots_, &run.records_}) {
    RowStore::Row& r = store->insert(seat.appno);
    store->set(r, "fdegree", seat.course);
    store->set(r, "fcollcode", seat.college);
    store->set(r, "frank", seat.rank);
    store->set(r, "fcatcode", seat.catcode);
    store->set(r, "freserve", seat.reserve);
    store->set(r, "fallotround", run.in_.roundNumber());
    store->set(r, "fpriority", seat.preference);
    store->set(r, "funiv", run.in_.univ);
    store->set(r, "fquota", seat.quota);
  }
  // The applicant's priority becomes the preference of the seat taken, so later passes offer only
  // options with a smaller preference number.
  run.setPriority(seat.appno, seat.preference.toInt());
  // The counters move by one seat of the seat code's key, and the change count makes the run keep
  // passing.
  run.seats_.move(run.seatKeyOf(seat), 1);
  ++run.changes_;
}

}  // namespace zemra::pg_admission
