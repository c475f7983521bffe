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
    one_ = "(" + QStringList(width, "?").join(", ") + ")";
  }
  ~Inserter() noexcept(false) { flush(); }
  void add(const QVariantList& row) {
    values_ << row;
    if (values_.size() >= 500 * width_) flush();
  }
  void flush() {
    if (values_.isEmpty()) return;
    QStringList groups;
    for (int i = 0; i < values_.size() / width_; ++i) groups << one_;
    exec(db_, head_ + " values " + groups.join(", "), values_);
    values_.clear();
  }

 private:
  const QSqlDatabase& db_;
  QString head_, one_;
  int width_;
  QVariantList values_;
};

}  // namespace

AllotCaseSummary generateAllotCase(const QSqlDatabase& db, const AllotCasePlan& plan) {
  std::mt19937 rng(plan.seed);
  auto pick = [&](int n) { return int(rng() % std::uint32_t(n)); };
  AllotCaseSummary sum;
  for (const char* t : {"entdeg", "entmascat", "entseatmatrix", "entstudadm", "entoptdeg", "entoptions",
                        "entseatallot", "entseatrecord"})
    exec(db, QStringLiteral("delete from %1").arg(t));

  // Courses: the held-back ones use the seat rows of their code without "1".
  QStringList courses{"MAKN1", "MAEN1", "MAJM1"};
  for (int i = int(courses.size()); i < plan.courses; ++i) courses << QStringLiteral("C%1").arg(i, 3, 10, QChar('0'));
  {
    Inserter ins(db, "insert into entdeg (fdegree, forder)", 2);
    for (int i = 0; i < courses.size(); ++i) ins.add({courses[i], (i * 7) % courses.size()});
  }
  const QStringList cats{"GM", "SC", "ST", "CAT-I", "IIA", "IIB", "IIIA", "IIIB", "PH", "NSS", "EX", "HK"};
  {
    Inserter ins(db, "insert into entmascat (fcategory, forder)", 2);
    for (int i = 0; i < cats.size(); ++i) ins.add({cats[i], i + 1});
  }
  // Seat matrix: three categories and both reserve classes per course and college.
  const QStringList seatCats{"GM", "SC", "IIA"};
  const QStringList quotas = plan.ssSeats ? QStringList{"GEN", "SS"} : QStringList{"GEN"};
  const qint64 rowsWanted = qint64(courses.size()) * plan.colleges * seatCats.size() * 2 * quotas.size();
  const int perRow = std::max(1, int(plan.applicants * plan.seatShare / rowsWanted));
  {
    Inserter ins(db,
                 "insert into entseatmatrix (fdegree, fcollcode, fcatcode, freserve, fquota, funiv, ftotseats, "
                 "fallotseats, fpendseats, fcanseats)",
                 10);
    for (const QString& c : courses) {
      QString code = c;
      code.remove('1');
      for (int k = 0; k < plan.colleges; ++k)
        for (const QString& cat : seatCats)
          for (const char* res : {"NHK", "HK"})
            for (const QString& q : quotas) {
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
  std::vector<int> nextRank(courses.size(), 1);
  {
    Inserter stud(db,
                  "insert into entstudadm (fappno, funiv, fquota, fapprstatus, fpriority, fcategory_ver, fhk_ver, "
                  "fsplcat, fsplcatmarks)",
                  9);
    for (int a = 0; a < plan.applicants; ++a) {
      const QString appno = QStringLiteral("A%1").arg(a, 6, 10, QChar('0'));
      const int r = pick(100);
      const QString cat = r < 50 ? "GM" : r < 70 ? "SC" : r < 80 ? "ST" : r < 95 ? "IIA" : "HK";
      const QString quota = pick(4) == 0 ? "GEN SS" : "GEN";
      const QString status = pick(20) == 0 ? "Pending" : "Accepted";
      const QString hk = pick(5) == 0 ? "Yes" : "No";
      const QString splcat = pick(6) == 0 ? "IIA*NSS" : pick(6) == 0 ? "SC" : "";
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
      while (int(mine.size()) < std::min(plan.coursesPerApplicant, int(courses.size()))) {
        const int c = pick(int(courses.size()));
        if (std::find(mine.begin(), mine.end(), c) == mine.end()) mine.push_back(c);
      }
      rankedIn[a] = mine;
    }
    std::vector<int> order(plan.applicants);
    for (int i = 0; i < plan.applicants; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (int a : order) {
      const QString appno = QStringLiteral("A%1").arg(a, 6, 10, QChar('0'));
      for (int c : rankedIn[a]) {
        const int rank = (pick(20) == 0 && nextRank[c] > 1) ? nextRank[c] - 1 : nextRank[c]++;
        ranks.add({appno, courses[c], rank});
        ++sum.courseRows;
      }
    }
    for (int a = 0; a < plan.applicants; ++a) {
      const QString appno = QStringLiteral("A%1").arg(a, 6, 10, QChar('0'));
      std::vector<int> prefs(plan.options);
      for (int i = 0; i < plan.options; ++i) prefs[i] = i + 1;
      std::shuffle(prefs.begin(), prefs.end(), rng);
      const QString round = pick(3) == 0 ? "SS" : "DI";
      std::vector<QString> used;
      for (int i = 0; i < plan.options; ++i) {
        const QString course = courses[rankedIn[a][i % rankedIn[a].size()]];
        QString college;
        do {
          college = QStringLiteral("K%1").arg(pick(plan.colleges), 3, 10, QChar('0'));
        } while (std::find(used.begin(), used.end(), course + college) != used.end() &&
                 int(used.size()) < plan.colleges * int(rankedIn[a].size()));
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
    for (int a = 0; a < plan.applicants; a += 97) {
      const QString appno = QStringLiteral("A%1").arg(a, 6, 10, QChar('0'));
      const int kind = pick(3);
      ins.add({appno, courses[rankedIn[a][0]], "K000", 1, "GM", "NHK", "GEN", plan.univ, 5, 1,
               kind == 0 ? QVariant("success") : QVariant(QMetaType(QMetaType::QString)),
               kind == 1 ? QVariant("T") : QVariant(QMetaType(QMetaType::QString))});
    }
  }
  sum.applicants = plan.applicants;
  return sum;
}

}  // namespace zemra::tools
