// The mark details of an exam file set (marks per sub-subject) loaded into
// resmarksdet, then the tabulation codes of the office's TABULATE.DBF (QP
// code, packet, register code, bundle number) written into those rows.
#include "export/results/results_steps.h"
#include "export/results/subject_results.h"
#include "export/work_tables.h"
#include "platform/dbase/folder.h"
#include "shell/pipe_file.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {
namespace {

// " and fregno in(select fregno from mresult ...)" with RV Only: only the
// candidates of the office's revaluation table.
void addRevaluationFilter(const ResultsExam& exam, QString& sql, QVariantList& params) {
  if (!exam.in.rvOnly) return;
  sql += QStringLiteral(" and fregno in(select fregno from mresult where fregno between ? and ?)");
  params << exam.in.regFrom << exam.in.regTo;
}

void loadMarkDetails(ResultsExam& exam) {
  const ResultsInputs& in = exam.in;
  QString sql = QStringLiteral(
      "select * from rvdet where fregno in(select fregno from rvstud where fdegree = ? and fexamno = ?"
      " and fcollcode between ? and ? and fregno between ? and ?)  ");
  QVariantList params{exam.examDegree, exam.examLetter, in.collegeFrom, in.collegeTo, in.regFrom, in.regTo};
  addRevaluationFilter(exam, sql, params);
  sql += QStringLiteral(" order by fregno, fsubcode");
  dbase::Cursor c = exam.officeQuery(sql, params);
  const qint64 total = c.rowCount();
  if (total == 0) return;

  RowProgress rows = exam.beginRows(total);
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("resdet.csv")));
  QString caption = exam.progress.caption();
  auto t = [&c](const char* name) { return c.text(QString::fromLatin1(name)); };
  while (c.next()) {
    const QString regno = t("fregno");
    if (!regno.trimmed().isEmpty()) {
      const QString degree = t("fdegree");
      caption = QStringLiteral("Export Utility . . . Processing resmarksdet...") + exam.examLetter +
                QStringLiteral(" - ") + degree + QStringLiteral(", ") + regno;
      out.writeRow(QStringList{regno, exam.lineDegree(degree), t("fscheme"), t("fexamno"), t("fsubcode"),
                               t("fssubname"), t("fmarks"), exam.examYear, exam.examType, QStringLiteral("F")});
    }
    rows.step(caption);
  }
  out.close();
  rows.finish();

  exam.progress.setCaption(QStringLiteral("Exporting to Web ") + exam.examLetter +
                           QStringLiteral(" - resmarksdet"));
  shell::loadPipeFile(exam.web(), out.path(), QStringLiteral("resmarksdet"),
               QStringLiteral("fregno, fdegree, fscheme, fexamno, fsubcode, fssubname, fmarks, fyear, fexamtype, fdeleted"));
  exam.closeFolder();
}

void loadTabulationCodes(ResultsExam& exam) {
  const ResultsInputs& in = exam.in;
  // A tabulation row's subject code is the subject code followed by the
  // sub-subject code of the exam's subject file; a blank sub-subject code
  // (Null from the folder) adds nothing: "201" and "" give "201".
  QString sql = QStringLiteral(
      "select tabulate.fdegree, tabulate.fexamno, tabulate.fregno, tabulate.fsubcode,"
      " tabulate.fregcode, tabulate.fpacket, tabulate.fexregno, subject.fqpcode"
      " from tabulate, rvsub subject where tabulate.fdegree = subject.fdegree"
      " and tabulate.fexamno = subject.fexamno"
      " and tabulate.fsubcode = ifnull(subject.fsubcode, '') || ifnull(subject.fssubcode, '')"
      " and tabulate.fdegree = ? and tabulate.fexamno = ? and tabulate.fregno in(select fregno from rvstud"
      " where fcollcode between ? and ? and fregno between ? and ?) ");
  QVariantList params{exam.examDegree, exam.examLetter, in.collegeFrom, in.collegeTo, in.regFrom, in.regTo};
  if (in.rvOnly) {
    sql += QStringLiteral(" and tabulate.fregno in(select fregno from mresult where fregno between ? and ?)");
    params << in.regFrom << in.regTo;
  }
  sql += QStringLiteral(" order by tabulate.fdegree, tabulate.fexamno, tabulate.fregno, tabulate.fsubcode");
  dbase::Cursor c = exam.officeQuery(sql, params);
  const qint64 total = c.rowCount();
  if (total == 0) return;

  RowProgress rows = exam.beginRows(total);
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("restab.csv")));
  QString caption = exam.progress.caption();
  // Columns by position: the join names fdegree and fsubcode in both tables.
  auto t = [&c](int column) { return c.text(column); };
  while (c.next()) {
    const QString degree = t(0);
    if (!degree.trimmed().isEmpty()) {
      caption = QStringLiteral("Export Utility . . . Processing ressubject...") + exam.examLetter +
                QStringLiteral(" - ") + degree + QStringLiteral(", ") + t(1) + QStringLiteral(", ") + t(2) +
                QStringLiteral(", ") + t(3);
      out.writeRow(QStringList{exam.examLineDegree(degree), t(1), t(2), t(3), t(4), t(7), t(5), t(6),
                               QStringLiteral("F")});
    }
    rows.step(caption);
  }
  out.close();
  rows.finish();

  exam.progress.setCaption(QStringLiteral("Exporting to Web ") + exam.examLetter + QStringLiteral(" - tmprestab"));
  const QSqlDatabase db = exam.web();
  dropTemporaryTable(db, QStringLiteral("tmprestab"));
  shell::runSql(db, QStringLiteral(
                        "create temporary table tmprestab(fdegree varchar(5), fexamno varchar(1), fregno varchar(10),"
                        " fsubcode varchar(5), fregcode varchar(20), fqpcode varchar(10), fpacket varchar(4),"
                        " fexregno varchar(10), fdeleted varchar(1))"));
  shell::runSql(db, QStringLiteral("CREATE INDEX tmprestab_idx ON tmprestab (fdegree, fexamno, fregno, fsubcode)"));
  shell::loadPipeFile(db, out.path(), QStringLiteral("tmprestab"),
               QStringLiteral("fdegree, fexamno, fregno, fsubcode, fregcode, fqpcode, fpacket, fexregno, fdeleted"));
  shell::runSql(db,
                QStringLiteral("update resmarksdet a, tmprestab b set a.fqpcode = b.fqpcode, a.fpacket = b.fpacket,"
                               " a.fregcode = b.fregcode, a.fbundleno = b.fexregno where a.fdegree = b.fdegree"
                               " and a.fexamno = b.fexamno and a.fregno = b.fregno and a.fsubcode = b.fsubcode"
                               " and a.fyear = ? and a.fexamtype = ?"),
                {exam.examYear, exam.examType});
  dropTemporaryTable(db, QStringLiteral("tmprestab"));
  exam.closeFolder();
}

}  // namespace

void exportMarkDetails(ResultsExam& exam) {
  loadMarkDetails(exam);
  // The earlier mark details the subject result step removed are replaced now
  // (or the exam has none in range): the replacement is complete.
  commitResultReplacement(exam);
  loadTabulationCodes(exam);
}

}  // namespace zemra::exporting::results
