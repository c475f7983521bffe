/*
 * Builds the open-round candidate statement and writes one course's open-round sheet from it.
 * openRoundSelection joins entcandlist_coll to entstudint on the mobile number and left-joins
 * entseatallot on application, course and college. It keeps rows with no allotment and finterested
 * 'F', optionally narrowed to 371(J) rows. writeOpenRoundSheet binds the course code, returns
 * false without touching the workbook when nothing matches, and otherwise writes the headings and
 * one row per candidate through ListSheetWriter, college block by college block.
 */
#include "pg_admission/open_round_list.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "shell/connection.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

// The left join together with "c.fdegree is null" keeps only rows without a matching allotment.
// The optional 371(J) condition goes in before the fixed conditions so the chain of "and"s stays
// whole. Ordering by option order and college keeps each college's rows together, which
// collegeBlock needs: a college whose rows were split would open two blocks.
QString openRoundSelection(bool only371J) {
  return QStringLiteral(
             "select a.*, b.* from entcandlist_coll a inner join entstudint b on a.fmobileno = b.fmobile"
             " left outer join entseatallot c"
             " on a.fappno = c.fappno and a.fdegree = c.fdegree and a.fcollcode = c.fcollcode"
             " where a.fdegree = ?") +
         (only371J ? only371JCondition(QStringLiteral("a.fhk")) : QString()) +
         QStringLiteral(" and c.fdegree is null and b.finterested = 'F'"
                        " order by a.forder, a.fcollcode, a.frank, a.ffinalper desc");
}

bool writeOpenRoundSheet(spreadsheet::Workbook& book, const ListCourse& course, const ListProgress& progress) {
  QSqlQuery rows = shell::runSql(shell::mainConnection(), openRoundSelection(course.only371J), {course.code});
  // This first next() both tests for an empty result and puts the query on the first row for the
  // loop below.
  if (!rows.next()) return false;
  ListSheetWriter w(book, course.code, collegewiseTitle(course, QStringLiteral(" (Open Round)")));
  w.heading(QStringLiteral("Sl. No."), 5);
  w.heading(QStringLiteral("App. No."), 12);
  w.heading(QStringLiteral("Name of the Candidate"), 25, true);
  w.heading(QStringLiteral("Reg. No."), 9);
  w.heading(QStringLiteral("Cat."), 5.5);
  w.heading(QStringLiteral("Sp. Cat."), 8);
  w.heading(QStringLiteral("HK"), 5);
  // These fourteen headings share width 6; with the seven above and Rank the sheet has 22 columns.
  for (const char* h : {"Qual. Degree", "Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Overall Sec.",
                        "Overall Max.", "Overall Per.", "Ent. Marks", "Degree Per. (50%)", "Ent. Marks (50%)",
                        "Tot. Marks (for 100)", "Vacant", "Enhanced", "Mnmgt."})
    w.heading(QString::fromLatin1(h), 6);
  w.heading(QStringLiteral("Rank"), 5);
  // A do-while, because the query already stands on the first row.
  do {
    const QSqlRecord row = rows.record();
    w.collegeBlock(collegeKey(row), textOf(row, "fcollname"));
    progress(QStringLiteral("Processing...") + course.code + QStringLiteral(", ") + textOf(row, "fappno"));
    w.nextRow();
    // The serial number restarts at 1 in each college block.
    w.put(double(w.serial()));
    // The cells follow the heading order: 8 text cells, 7 mark cells and 7 stored cells make the
    // 22 columns.
    for (const char* c : {"fappno", "fname", "fregno", "fcategory"}) w.put(textOf(row, c));
    w.put(specialCategories(row));
    w.put(hkText(row));
    w.put(textOf(row, "fqdegree"));
    for (const char* c : {"ftotsec", "ftotmax", "fper", "fototsec", "fototmax", "foper", "fentmarks"})
      w.put(marksOf(row, c));
    // Stored values keep their numeric type, and a null gives an empty cell.
    for (const char* c : {"feffper50", "fentmarks50", "ffinalper", "fvacant", "fenhanced", "fmanagment", "frank"})
      w.put(storedOf(row, c));
    w.nextSerial();
  } while (rows.next());
  return true;
}

}  // namespace zemra::pg_admission
