/*
 * Reads the answer-book examination dates and completes the college-degree and college-exam lists,
 * using plain statements on the given connection with none of them wrapped in a transaction.
 */
#include "verification/verify_two_degree_selection.h"

#include <QDate>
#include <QSqlQuery>

#include "shell/sql_error.h"

namespace zemra::verification {

QStringList allotmentExamDates(const QSqlDatabase& db) {
  // ifnull(fdoe,'') <> '' drops null and empty dates; distinct and order by give each stored date
  // once, in stored order.
  QSqlQuery q = shell::runSql(
      db,
      "select distinct fdoe from subject where ftheory = 'T' and ifnull(fintass,'') <> 'T' and "
      "ifnull(fdoe,'') <> '' order by fdoe");
  QStringList dates;
  while (q.next()) {
    const QVariant v = q.value(0);
    const QDate d = v.toDate();
    // A zero date ("0000-00-00") has no calendar form; it is shown as stored.
    dates << (d.isValid() ? d.toString("dd/MM/yyyy") : v.toString());
  }
  return dates;
}

void runDegreeSelection(const QSqlDatabase& db) {
  // The concat test skips a pair that colldeg already has, and distinct keeps one row per pair
  // however many students share it.
  shell::runSql(db,
                "insert into colldeg(fcollcode, fdegree) select distinct fcollcode, fdegree from student "
                "where concat(fcollcode, fdegree) not in(select concat(fcollcode, fdegree) from colldeg)");
  // Source tables from a fixed list.
  for (const char* source : {"marks", "marks_pr", "canddet"})
    shell::runSql(db, QStringLiteral("insert ignore into collexam(fcollcode, fdegree, fexamno, fsuspend, "
                                     "fdeleted) select distinct fcollcode, fdegree, fexamno, 'F','F' from ") +
                          QLatin1String(source));
}

}  // namespace zemra::verification
