/*
 * Answer-book numbers are strings of a prefix and trailing ASCII digits. The helpers step them by
 * a count, keeping the digit width, and order them by value when their prefixes match.
 * AnswerBookAllotment::run copies ansdist and an empty ansallot into temporary tables and fills
 * the allotment copy with the theory papers of present candidates in the date range. It walks
 * those papers, handing out consecutive numbers from each centre's next open range and recording
 * each range's last number given. One transaction then copies both temporary tables into the live
 * ones.
 */
#include "verification/allotment_answer_books.h"

#include <QDate>
#include <QSqlQuery>
#include <stdexcept>

#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::verification {
namespace {

// Splits a number into its prefix and its trailing digits.
bool split(const QString& number, QString& prefix, QString& digits) {
  // Scans back from the end; only ASCII digits count, since isDigit also accepts digits of other
  // scripts. "AB00123" gives prefix "AB" and digits "00123".
  int i = number.size();
  while (i > 0 && number.at(i - 1).isDigit() && number.at(i - 1).unicode() < 128) --i;
  prefix = number.left(i);
  digits = number.mid(i);
  // Fails on a number without trailing digits, such as "ABC", or with more than 18 digits, which
  // could overflow qint64.
  return !digits.isEmpty() && digits.size() <= 18;
}

std::optional<QString> step(const QString& number, int by) {
  QString prefix, digits;
  if (!split(number, prefix, digits)) return std::nullopt;
  // "AB00999" stepped by 1 gives 1000, padded to five digits: "AB01000". rightJustified never
  // truncates, so "AB99999" gives "AB100000".
  const qint64 value = digits.toLongLong() + by;
  if (value < 0) return std::nullopt;
  return prefix + QString::number(value).rightJustified(digits.size(), QLatin1Char('0'));
}

std::optional<QString> required(std::optional<QString> n, const QString& from) {
  // Turns an empty result into an exception naming the number that could not be stepped; run does
  // not catch it.
  if (!n) throw std::runtime_error(("Answer-book number cannot be continued: " + from).toStdString());
  return n;
}

}  // namespace

std::optional<QString> answerBookAfter(const QString& number) { return step(number, 1); }

// With equal prefixes the digits compare by value: "A9" is before "A10". "A010" and "A10" compare
// equal. Other pairs fall back to QString::compare.
int compareAnswerBooks(const QString& a, const QString& b) {
  QString pa, da, pb, db;
  const bool okA = split(a, pa, da), okB = split(b, pb, db);
  if (!okA || !okB || pa != pb) return QString::compare(a, b);
  const qint64 va = da.toLongLong(), vb = db.toLongLong();
  return va < vb ? -1 : (va > vb ? 1 : 0);
}

QString allotmentDate(const QString& listEntry) {
  // A blank entry gives an empty string. A dd/MM/yyyy entry is rewritten as yyyy-MM-dd, and
  // anything else is returned trimmed.
  if (listEntry.trimmed().isEmpty()) return QString("");
  const QDate d = QDate::fromString(listEntry.trimmed(), "dd/MM/yyyy");
  return d.isValid() ? d.toString("yyyy-MM-dd") : listEntry.trimmed();
}

AllotmentOutcome AnswerBookAllotment::run(const QSqlDatabase& db, const QString& firstDate,
                                          const QString& lastDate) {
  auto show = [this](const QString& text) {
    if (status) status(text);
  };
  // Run outside the closing transaction, so this clearing stays even when run stops early.
  shell::runSql(db, "update ansallot set fupdated = null");
  shell::runSql(db, "drop table if exists tmpansallot_tmp");
  shell::runSql(db, "create table tmpansallot_tmp like ansallot");
  shell::runSql(db, "drop table if exists tmpansdist_tmp");
  shell::runSql(db, "create table tmpansdist_tmp like ansdist");
  // ansdist is copied whole; last-used numbers are advanced in the copy and reach ansdist only at
  // the end.
  shell::runSql(db, "insert into tmpansdist_tmp select * from ansdist");

  // Selects theory papers that are not internal assessment and have a question paper code and an
  // exam date in the range. Candidates need a receipt date, must be present and have no passing
  // month.
  shell::runSql(db,
                " insert into tmpansallot_tmp(fcntrcode, fcollcode, fqpcode, fregno, fdoe, fsession, fyear, fexamtype)"
                " select distinct c.fcntrcode, c.fcollcode, s.fqpcode, d.fregno, s.fdoe, s.fsession, c.fyear, c.fexamtype"
                " from subject s, canddet d, candsum c"
                " Where c.fdegree = d.fdegree And c.fregno = d.fregno"
                " and d.fdegree = s.fdegree and d.fexamno = s.fexamno"
                " and d.fsubcode = s.fsubcode"
                " and ifnull(s.ftheory,'') = 'T' and ifnull(s.fintass,'') <> 'T'"
                " and ifnull(s.fqpcode,'') <> '' and ifnull(fdoe,'') <> ''"
                " and ifnull(s.fdoe,'') <> '0000-00-00'"
                " and ifnull(c.frecptdate,'') <> ''"
                " and d.fpresent = 'P' and ifnull(d.fpassmth,'') = ''"
                " and s.fdoe between ? and ?"
                " order by c.fcntrcode, c.fcollcode, s.fdoe, s.fqpcode, d.fregno",
                {firstDate, lastDate});

  // Only rows still without an answer-book number are numbered.
  QSqlQuery papers = shell::runSql(db,
                                   " select fcntrcode, fqpcode, fregno, fdoe from tmpansallot_tmp where "
                                   "ifnull(fansbookno,'') = '' order by fcntrcode, fcollcode, fdoe, fsession, "
                                   "fqpcode, fregno");
  // The whole list is read first: the numbering statements below run on the
  // same connection.
  struct Paper {
    QString centre, qp, regNo, doe;
  };
  std::vector<Paper> list;
  while (papers.next())
    list.push_back({papers.value(0).toString(), papers.value(1).toString(), papers.value(2).toString(),
                    papers.value(3).toDate().toString("dd/MM/yyyy")});
  AllotmentOutcome outcome;
  // Returns before any numbering; the temporary tables are left as filled.
  if (list.empty()) {
    outcome.kind = AllotmentOutcome::NoCandidates;
    return outcome;
  }

  bool first = true;
  // inUse keeps the first range change from recording a range that was never taken.
  bool inUse = false;
  // lastGiven is the number handed out last: what the range records.
  QString current, lastGiven, rangeEnd, previousCentre;
  // Writes the last number given into the still-open range of the previous centre that ends at
  // rangeEnd.
  auto recordRange = [&] {
    shell::runSql(db,
                  "update tmpansdist_tmp set flastused = ? where fcollcode = ? and ifnull(fanstype,'') <> 'R' "
                  "and (ifnull(flastused,'') = '' or ifnull(flastused,'') < ifnull(ftoans,'')) and ftoans = ?",
                  {lastGiven, previousCentre, rangeEnd});
  };

  for (const Paper& p : list) {
    show(QString(""));
    // A new range is needed on the first paper, on a change of centre, or once current passes
    // rangeEnd. For a range ending at 100, handing out 100 makes current 101, which compares above
    // 100. A blank previous centre never counts as a change.
    const bool newRange = first || (!previousCentre.trimmed().isEmpty() && previousCentre != p.centre) ||
                          compareAnswerBooks(current, rangeEnd) > 0;
    if (newRange) {
      if (inUse) {
        recordRange();
        if (yield) yield();
      }
      // The centre's open range with the lowest start: not of type R, and its last used number
      // empty or below its end. A range recorded just above as finished drops out here.
      QSqlQuery range = shell::runSql(db,
                                      " select ffromans, ftoans, flastused from tmpansdist_tmp where fcollcode = ? "
                                      " and ifnull(fanstype,'') <> 'R' and (ifnull(flastused,'') = '' or "
                                      "ifnull(flastused,'') < ifnull(ftoans,'')) order by ffromans limit 1",
                                      {p.centre});
      // Returns before the transaction, so ansallot and ansdist are unchanged.
      if (!range.next()) {
        outcome.kind = AllotmentOutcome::Shortage;
        outcome.centre = p.centre;
        return outcome;
      }
      const QString lastUsed = range.value(2).toString();
      // Resumes after the last number used, or starts at the range's first number.
      current = lastUsed.isEmpty() ? range.value(0).toString() : *required(answerBookAfter(lastUsed), lastUsed);
      rangeEnd = range.value(1).toString();
      inUse = true;
      first = false;
    }
    show(p.doe + "  " + p.centre + "  " + p.qp + "  " + p.regNo);
    shell::runSql(db,
                  "update tmpansallot_tmp set fansbookno = ? where fcntrcode = ? and fqpcode = ? and fregno = ? "
                  "and ifnull(fansbookno,'') = ''",
                  {current, p.centre, p.qp, p.regNo});
    // Counts papers numbered, reported in the outcome.
    ++outcome.allotted;
    lastGiven = current;
    // Stepped at once, so the next paper's range check compares the next free number.
    current = *required(answerBookAfter(current), current);
    previousCentre = p.centre;
  }
  // Records the range in use at the end; the list is not empty, so one was always taken.
  recordRange();

  // The allotments and the ranges' last numbers are written together: a
  // failure between them would hand the same numbers out again next time.
  shell::Transaction tx(db);
  // Copies every row of the temporary table, numbered by this run, into ansallot.
  shell::runSql(db, "insert into ansallot select * from tmpansallot_tmp");
  // Ranges are matched by centre and both bounds; type R ranges are left untouched.
  shell::runSql(db,
                "update ansdist x, tmpansdist_tmp y set x.flastused = y.flastused where x.fcollcode = y.fcollcode "
                "and x.ffromans = y.ffromans and x.ftoans = y.ftoans and ifnull(x.fanstype,'') <> 'R'");
  tx.commit();
  return outcome;
}

}  // namespace zemra::verification
