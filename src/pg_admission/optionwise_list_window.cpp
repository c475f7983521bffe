/*
 * Option-wise list window. It rebuilds each course's option-wise rows unless 371J is ticked,
 * selects them from entcandlist_coll in college order, and passes them to writeOptionwiseSheet.
 * runStatement is overridden so that a failure naming a leftover tmpentcandlist table drops that
 * table and runs the statement once more.
 */
#include "pg_admission/optionwise_list_window.h"

#include "pg_admission/optionwise_list_sheet.h"
#include "pg_admission/optionwise_table.h"
#include "shell/connection.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

OptionwiseListWindow::OptionwiseListWindow(QWidget* parent)
    : CourseRangeListWindow(QStringLiteral("PGCANDLISTCOLL"), QStringLiteral("Candidate List (Optionswise). . ."),
                            1665, QStringLiteral("PGCANDLISTCOLL"), parent) {}

// Only one retry is made: the second call is outside the try, so a second failure, or a failing
// drop, propagates to generate.
QSqlQuery OptionwiseListWindow::runStatement(const QString& sql, const QVariantList& values) {
  try {
    return CourseRangeListWindow::runStatement(sql, values);
  } catch (const shell::SqlFailure& f) {
    // The merit computation's work tables, the numbered ones first.
    for (const char* table : {"tmpentcandlist4", "tmpentcandlist3", "tmpentcandlist2", "tmpentcandlist1",
                              "tmpentcandlist"}) {
      // The numbered names are tried first because "tmpentcandlist" is contained in each of them.
      // Checked first, it would match a message about tmpentcandlist4 and drop the wrong table.
      if (!f.description().contains(QLatin1String(table))) continue;
      shell::runSql(shell::mainConnection(), QStringLiteral("drop table ") + QLatin1String(table));
      return CourseRangeListWindow::runStatement(sql, values);
    }
    // A failure naming none of the work tables goes on unchanged.
    throw;
  }
}

void OptionwiseListWindow::listCourse(spreadsheet::Workbook& book, const ListCourse& course) {
  // With 371J ticked the rows of the last rebuild are listed as they stand.
  if (!course.only371J) rebuildOptionwiseCourse(course.code);
  QSqlQuery rows = runStatement(QStringLiteral("select * from entcandlist_coll where fdegree = ?") +
                                    (course.only371J ? only371JCondition(QStringLiteral("fhk")) : QString()) +
                                    QStringLiteral(" order by forder, fcollcode, frank, ffinalper desc"),
                                {course.code});
  // A course without rows gets no sheet; otherwise the query is left on its first row for the
  // writer.
  if (!rows.next()) return;
  writeOptionwiseSheet(book, course, rows, [this](const QString& t) { setProgress(t); });
}

}  // namespace zemra::pg_admission
