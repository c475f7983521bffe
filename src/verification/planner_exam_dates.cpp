/*
 * Moves a degree's theory papers onto shared examination dates. Each round takes the earliest
 * unprocessed paper as anchor and offers it each remaining paper. A paper moves to the anchor's
 * date unless mascomb lists two of its subjects among the placed, anchor and candidate names.
 */
#include "verification/planner_exam_dates.h"

#include <QDate>
#include <QSqlQuery>
#include <vector>

#include "shell/sql_error.h"

namespace zemra::verification {
namespace {

struct Paper {
  QString code;
  QString shortName;
  QVariant doe;
};

// Dates compare as calendar dates; a missing or zero date as its text.
QString dateKey(const QVariant& v) {
  // Papers without a valid date key as their text, so two undated papers with equal text count as
  // sharing a date.
  const QDate d = v.toDate();
  return d.isValid() ? d.toString("yyyy-MM-dd") : v.toString();
}

std::vector<Paper> unprocessed(const QSqlDatabase& db, const QString& degree, const QString& processed) {
  // instr(processed, fsubcode) <= 0 keeps codes not found in the '*'-joined processed list; the
  // fdoe ordering puts the anchor first.
  QSqlQuery q = shell::runSql(db,
                              "select fsubcode, fsubshort, fdoe from subject where fdegree = ? and ftheory = 'T' "
                              "and ifnull(fintass,'') <> 'T' and instr(?,fsubcode) <= 0 order by fdoe, fsubcode",
                              {degree, processed});
  std::vector<Paper> out;
  while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2)});
  return out;
}

}  // namespace

PlanOutcome planExamDates(const QSqlDatabase& db, const QString& degree) {
  QString processed(""), placed("");
  bool anchored = false;
  for (;;) {
    std::vector<Paper> papers = unprocessed(db, degree, processed);
    // Completed after at least one round; NoSubjects when no paper qualified at all.
    if (papers.empty()) return anchored ? PlanOutcome::Completed : PlanOutcome::NoSubjects;
    const Paper anchor = papers.front();
    anchored = true;
    // Adding the anchor before the re-read keeps it out of every later round, so each round
    // shrinks the set and the loop ends.
    processed += anchor.code + QLatin1Char('*');
    // Every paper already on the anchor's date, an earlier anchor included,
    // sits on that date: it counts as placed there, so that no paper taken
    // with it is moved onto the date.
    if (anchor.doe.toDate().isValid()) {
      QSqlQuery onDate = shell::runSql(db,
                                       "select fsubshort from subject where fdegree = ? and ftheory = 'T' and "
                                       "ifnull(fintass,'') <> 'T' and fdoe = ?",
                                       {degree, anchor.doe.toDate().toString("yyyy-MM-dd")});
      while (onDate.next()) placed += onDate.value(0).toString() + QLatin1Char('*');
    }
    // The remaining papers, read after the anchor joined the processed list.
    papers = unprocessed(db, degree, processed);
    for (const Paper& p : papers) {
      if (dateKey(p.doe) == dateKey(anchor.doe)) {
        placed += p.shortName + QLatin1Char('*');
        continue;
      }
      // For example, anchor "PHY" and candidate "CHE" clash with a mascomb row that holds PHY and
      // CHE.
      const QString l = placed + anchor.shortName + p.shortName;
      QSqlQuery clash = shell::runSql(db,
                                      "select 1 from mascomb where fdegree = ? and ((instr(?,fsub1) > 0 and "
                                      "instr(?,fsub2) > 0) or (instr(?,fsub1) > 0 and instr(?,fsub3) > 0) or "
                                      "(instr(?,fsub2) > 0 and instr(?,fsub3) > 0)) limit 1",
                                      {degree, l, l, l, l, l, l});
      // On a clash the paper keeps its date and is not counted as placed.
      if (clash.next()) continue;
      const QDate anchorDate = anchor.doe.toDate();
      shell::runSql(db,
                    "update subject set fdoe = ? where fdegree = ? and fsubcode = ? and ftheory = 'T' and "
                    "ifnull(fintass,'') <> 'T'",
                    {anchorDate.isValid() ? anchorDate.toString("yyyy-MM-dd") : anchor.doe.toString(), degree,
                     p.code});
      // A moved paper joins placed, so later candidates are checked against it too.
      placed += p.shortName + QLatin1Char('*');
    }
  }
}

}  // namespace zemra::verification
