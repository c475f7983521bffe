/*
 * Open-round list window: the shared course-range window with its own name, caption, check-box top
 * (1590) and file stem, writing each course through writeOpenRoundSheet.
 */
#include "pg_admission/open_round_list_window.h"

#include "pg_admission/open_round_list.h"

namespace zemra::pg_admission {

OpenRoundListWindow::OpenRoundListWindow(QWidget* parent)
    : CourseRangeListWindow(QStringLiteral("PGCANDLISTOR"), QStringLiteral("Candidate List (Open Round). . ."), 1590,
                            QStringLiteral("PGCANDLISTOR"), parent) {}

void OpenRoundListWindow::listCourse(spreadsheet::Workbook& book, const ListCourse& course) {
  // The result is not used: a course without rows just adds no sheet. Progress texts go to the
  // frame caption.
  writeOpenRoundSheet(book, course, [this](const QString& t) { setProgress(t); });
}

}  // namespace zemra::pg_admission
