// The last step of every exam file set: the examination's dates in degexam.
// A new row gets today as its result date; an existing one gets the exam date
// and its short form again and keeps a result date it already has.
#include <QDate>

#include "export/results/results_steps.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {

void exportExaminationDates(ResultsExam& exam) {
  const QSqlDatabase db = exam.web();
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  shell::runSql(db,
                QStringLiteral("insert ignore into degexam(fdegree, fexamno, fyear, fexamtype, fexamdate, "
                               "fsexamdate, fresultdate) values(?, ?, ?, ?, ?, ?, ?)"),
                {exam.examDegree, exam.examLetter, exam.examYear, exam.examType, exam.examDate,
                 exam.shortExamDate, today});
  shell::runSql(db,
                QStringLiteral("update degexam set fexamdate = ?, fsexamdate = ?, "
                               "fresultdate = if(ifnull(fresultdate,'') = '', ?, fresultdate) "
                               "where fdegree = ? and fexamno = ? and fyear = ? and fexamtype = ?"),
                {exam.examDate, exam.shortExamDate, today, exam.examDegree, exam.examLetter,
                 exam.examYear, exam.examType});
}

}  // namespace zemra::exporting::results
