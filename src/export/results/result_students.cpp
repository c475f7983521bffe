// Result students: the candidates of the exam file set inside the college and
// register-number ranges (with "RV Only", only those with a revaluation row)
// in `student`; new students are added, existing ones take the names and the
// college of the file. Their fee lines follow on the same candidate list.
#include "export/results/result_fees.h"
#include "export/results/results_steps.h"
#include "export/work_tables.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {

namespace {
const QString kColumns =
    QStringLiteral("fregno, fdegree, fexamno, fcollcode, fname, ffatname, fmotname, fdeleted");
}  // namespace

void exportResultStudents(ResultsExam& exam) {
  exam.progress.yieldToWindow();
  const ResultsInputs& in = exam.in;
  QString sql = QStringLiteral(
      "select * from rvstud where fcollcode between ? and ? and fregno between ? and ? ");
  QVariantList params{in.collegeFrom, in.collegeTo, in.regFrom, in.regTo};
  if (in.rvOnly) {
    sql += QStringLiteral(" and fregno in(select fregno from mresult where fregno between ? and ?)");
    params << in.regFrom << in.regTo;
  }
  sql += QStringLiteral(" order by fdegree, fexamno, fregno");

  {
    dbase::Cursor c = exam.officeQuery(sql, params);
    const qint64 total = c.rowCount();
    if (total == 0) return;  // no students: no fee lines either

    RowProgress rows = exam.beginRows(total);
    // The three names have their "'" turned into "`".
    shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("rvstud.csv")), shell::Backquoted::fields({4, 5, 6}));
    QString caption = exam.progress.caption();
    auto t = [&c](const char* name) { return shell::fieldText(c.value(QString::fromLatin1(name))); };
    while (c.next()) {
      const QString regno = t("fregno");
      if (!regno.trimmed().isEmpty()) {
        const QString college = t("fcollcode");
        caption = QStringLiteral("Export Utility . . . Processing Student...") + exam.examLetter +
                  QStringLiteral(" - ") + college + QStringLiteral(", ") + regno;
        out.writeRow(QStringList{regno, exam.lineDegree(t("fdegree")), t("fexamno"), college, t("fname"),
                                 t("ffatname"), t("fmotname"), QStringLiteral("F")});
      }
      rows.step(caption);
    }
    out.close();
    rows.finish();

    exam.progress.setCaption(QStringLiteral("Exporting to Web ") + exam.examLetter + QStringLiteral(" - student"));
    const QSqlDatabase db = exam.web();
    // New students first, so that the update below reaches them too.
    shell::loadPipeFile(db, out.path(), QStringLiteral("student"), kColumns);
    createTemporaryCopy(db, QStringLiteral("tmpstudent"), QStringLiteral("student"));
    shell::loadPipeFile(db, out.path(), QStringLiteral("tmpstudent"), kColumns);
    shell::runSql(db, QStringLiteral(
                          "update student, tmpstudent set student.fname = tmpstudent.fname, "
                          "student.ffatname = tmpstudent.ffatname, student.fmotname = tmpstudent.fmotname, "
                          "student.fcollcode = tmpstudent.fcollcode where student.fregno = tmpstudent.fregno"));
    dropTemporaryTable(db, QStringLiteral("tmpstudent"));
  }
  exportResultFees(exam, sql, params);
}

}  // namespace zemra::exporting::results
