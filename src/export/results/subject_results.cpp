// The subject results of an exam file set: the earlier results (and mark
// details) of the candidates in range are removed, the new ones loaded into
// resmarks, then the withheld candidates lose their revaluation type, each
// candidate's class group is spread over their rows and the subjects' credits
// are copied.
#include "export/results/subject_results.h"

#include "export/results/results_steps.h"
#include "platform/dbase/folder.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {

void beginResultReplacement(ResultsExam& exam) {
  // A second call while a transaction is open does nothing, so one transaction spans the removal
  // and the loads until the commit.
  if (exam.webTransactionOpen) return;
  QSqlDatabase db = exam.web();
  // A failed start throws SqlFailure with the driver's error; the flag stays false, so handleError
  // has nothing to roll back.
  if (!db.transaction()) throw shell::SqlFailure(db.lastError(), QStringLiteral("start transaction"));
  exam.webTransactionOpen = true;
}

void commitResultReplacement(ResultsExam& exam) {
  if (!exam.webTransactionOpen) return;
  QSqlDatabase db = exam.web();
  // The flag is cleared only after a successful commit; a failed commit leaves it set for
  // handleError to roll back.
  if (!db.commit()) throw shell::SqlFailure(db.lastError(), QStringLiteral("commit"));
  exam.webTransactionOpen = false;
}

QString publishedPassMonth(const QString& value) {
  QString v = value;
  // Both tests ignore case and the second wins: "passed" becomes "Pass", a value holding both
  // words becomes "Fail", and anything else is kept as it is.
  if (v.toUpper().contains(QLatin1String("PASS"))) v = QStringLiteral("Pass");
  if (v.toUpper().contains(QLatin1String("FAIL"))) v = QStringLiteral("Fail");
  return v;
}

namespace {

// The 30 columns of resmarks, in the order exportSubjectResults writes each row's fields; the two
// lists must change together.
const QString kColumns = QStringLiteral(
    "fregno, fdegree, fscheme, fexamno, fsubcode, fthue, fthvv, fthia, fthtot, fprue,"
    " fprvv, fpria, fprtot, fthpassmth, fprpassmth, fmaxmarks, ftotmarks, fprevmax, fprevtot,"
    " fpercent, fclass, fmcnumber, fyear, fexamtype, fclgr, fgp, fcp, fgrade, fsgpa, fdeleted");

// Removes the rows the new subject results and mark details replace: the
// exam's rows of every candidate in range, whatever degree the candidate's
// web student row carries now.
void removeEarlierResults(ResultsExam& exam) {
  const ResultsInputs& in = exam.in;
  const QSqlDatabase db = exam.web();
  // RV Only relies on tmpmres, which exportRevaluationCases creates on the same connection earlier
  // in the set.
  if (in.rvOnly) {
    // Every row of a listed candidate in the examination is marked, whatever
    // subjects are under revaluation; then every marked row goes.
    const QVariantList marked{exam.examYear, exam.examType, exam.examDegree, exam.examLetter};
    // Both tables are marked before either is deleted from, so the deletes below need only the
    // exam's keys and the 'T' mark.
    for (const char* table : {"resmarks", "resmarksdet"})
      shell::runSql(db,
                    QStringLiteral("update %1 a, tmpmres b set a.fdeleted = 'T'"
                                   " where a.fdegree = b.fdegree and a.fexamno = b.fexamno"
                                   " and a.fregno = b.fregno and a.fyear = ? and a.fexamtype = ?"
                                   " and a.fdegree = ? and a.fexamno = ?")
                        .arg(QLatin1String(table)),
                    marked);
    const QVariantList exam4{exam.examDegree, exam.examLetter, exam.examYear, exam.examType};
    for (const char* table : {"resmarks", "resmarksdet"})
      shell::runSql(db,
                    QStringLiteral("delete from %1 where fdegree = ? and fexamno = ? and fyear = ?"
                                   " and fexamtype = ? and fdeleted = 'T'")
                        .arg(QLatin1String(table)),
                    exam4);
    return;
  }
  // Outside RV Only the candidates in range come from the web student table; mark details are
  // matched through res_fee, whose college and register number carry the range.
  shell::runSql(db,
                QStringLiteral("delete from resmarks where fdegree = ? and fexamno = ? and fyear = ? and fexamtype = ?"
                               " and fregno in(select fregno from student"
                               " where fcollcode between ? and ? and fregno between ? and ?)"),
                {exam.examDegree, exam.examLetter, exam.examYear, exam.examType, in.collegeFrom, in.collegeTo,
                 in.regFrom, in.regTo});
  shell::runSql(
      db,
      QStringLiteral(
          "delete resmarksdet from resmarksdet inner join res_fee on resmarksdet.fdegree = res_fee.fdegree"
          " and resmarksdet.fexamno = res_fee.fexamno and resmarksdet.fregno = res_fee.fregno"
          " and resmarksdet.fyear = res_fee.fyear and resmarksdet.fexamtype = res_fee.fexamtype"
          " where resmarksdet.fdegree = ? and resmarksdet.fexamno = ?"
          " and resmarksdet.fyear = ? and resmarksdet.fexamtype = ?"
          " and res_fee.fcollcode between ? and ? and res_fee.fregno between ? and ?"),
      {exam.examDegree, exam.examLetter, exam.examYear, exam.examType, in.collegeFrom, in.collegeTo, in.regFrom,
       in.regTo});
}

// The remarks of a withheld result, when the office's withheld table gives one.
QString withheldRemarks(ResultsExam& exam, const QString& regno, const QString& mcnumber) {
  dbase::Cursor w = exam.officeQueryHere(
      QStringLiteral("select * from withheld where fdegree = ? and fexamno = ? and fregno = ?"
                     " and freasoncd = 'GR' and fremarks <> '' and fyear = ? and fexamtype = ?"),
      {exam.examDegree, exam.examLetter, regno, exam.examYear, exam.examType});
  // The first matching GR row with non-empty remarks supplies the text; otherwise the office's
  // mcnumber is kept.
  return w.next() ? w.text(QStringLiteral("fremarks")) : mcnumber;
}

}  // namespace

void exportSubjectResults(ResultsExam& exam) {
  const ResultsInputs& in = exam.in;
  QString sql = QStringLiteral(
      "select * from rvmark where fregno in(select fregno from rvstud"
      " where fcollcode between ? and ? and fregno between ? and ?) ");
  // The values must follow the order of the ? marks the text builds up; RV Only appends four more
  // for its mresult filter.
  QVariantList params{in.collegeFrom, in.collegeTo, in.regFrom, in.regTo};
  if (in.rvOnly) {
    sql += QStringLiteral(" and fregno in(select fregno from mresult where fdegree = ? and fexamno = ?"
                          " and fregno between ? and ?)");
    params << exam.examDegree << exam.examLetter << in.regFrom << in.regTo;
  }
  sql += QStringLiteral(" order by fregno, fsubcode");
  dbase::Cursor c = exam.officeQuery(sql, params);
  const qint64 total = c.rowCount();
  // With no rows the set's earlier results stay untouched: no transaction is begun and nothing is
  // removed.
  if (total == 0) return;

  exam.progress.setCaption(QStringLiteral("Export Utility . . . Processing resmarks (checking prev. records)...") +
                           exam.examLetter + QStringLiteral(" - resmarks and resmarksdet"));
  // The removal stays undone until the mark details step has loaded the new
  // mark details and commits.
  beginResultReplacement(exam);
  // The removal comes before the load, so its deletes cannot reach the rows loaded below.
  removeEarlierResults(exam);

  const bool classGroups = exam.instCode() == QLatin1String("027");
  RowProgress rows = exam.beginRows(total);
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("resmarks.csv")));
  // The caption keeps the last row that had a register number, so rows with a blank one still step
  // under the previous text.
  QString caption = exam.progress.caption();
  auto t = [&c](const char* name) { return c.text(QString::fromLatin1(name)); };
  while (c.next()) {
    const QString regno = t("fregno");
    // Rows with a blank register number are not written, but rows.step still counts them so
    // progress reaches the total.
    if (!regno.trimmed().isEmpty()) {
      const QString degree = t("fdegree");
      caption = QStringLiteral("Export Utility . . . Processing resmarks...") + exam.examLetter +
                QStringLiteral(" - ") + degree + QStringLiteral(", ") + regno;
      const QString subcode = t("fsubcode");
      QString mcnumber = t("fmcnumber");
      // A subject code ending in WH, after trimming, marks a withheld result: its mcnumber column
      // carries the withheld remarks when there are any.
      if (subcode.trimmed().endsWith(QLatin1String("WH"))) mcnumber = withheldRemarks(exam, regno, mcnumber);
      QString classGroup;
      if (classGroups) {
        const QString g = t("fclgr").trimmed();
        // Only institution 027 sends class groups: the last three characters of the trimmed value,
        // so "AB123" gives "123"; other institutions send an empty group.
        if (!g.isEmpty()) classGroup = g.right(3).trimmed();
      }
      out.writeRow(QStringList{regno,
                               exam.lineDegree(degree),
                               t("fscheme"),
                               t("fexamno"),
                               subcode,
                               t("fthue"),
                               t("fthvv"),
                               t("fthia"),
                               t("fthtot"),
                               t("fprue"),
                               t("fprvv"),
                               t("fpria"),
                               t("fprtot"),
                               publishedPassMonth(t("fthpassmth")),
                               publishedPassMonth(t("fprpassmth")),
                               t("fmaxmarks"),
                               t("ftotmarks"),
                               t("fprevmax"),
                               t("fprevtot"),
                               t("fpercent"),
                               t("fclass"),
                               mcnumber,
                               exam.examYear,
                               exam.examType,
                               classGroup,
                               t("fgp"),
                               t("fcgp"),
                               t("fgrade"),
                               t("fsgpa"),
                               QStringLiteral("F")});
    }
    rows.step(caption);
  }
  out.close();
  rows.finish();

  exam.progress.setCaption(QStringLiteral("Exporting to Web ") + exam.examLetter + QStringLiteral(" - resmarks"));
  const QSqlDatabase db = exam.web();
  // Loaded on the connection whose transaction holds the removal, so handleError's rollback covers
  // the loaded rows as well.
  shell::loadPipeFile(db, out.path(), QStringLiteral("resmarks"), kColumns);

  // A withheld result ends the candidate's revaluation request.
  shell::runSql(db, QStringLiteral(
                        "update res_fee, resmarks set res_fee.fcorrtype = null where res_fee.fdegree = resmarks.fdegree"
                        " and res_fee.fexamno = resmarks.fexamno and res_fee.fregno = resmarks.fregno"
                        " and res_fee.fyear = resmarks.fyear and res_fee.fexamtype = resmarks.fexamtype"
                        " and right(left(resmarks.fsubcode,3),2) = 'WH'"));

  // One class group per candidate and examination, on every row of theirs.
  // The work table is emptied by a delete: a truncate would end the
  // transaction that keeps the removal above undone.
  shell::runSql(db, QStringLiteral(
                        "create temporary table if not exists tmpresmarksclgr(fdegree varchar(5) not null,"
                        " fexamno varchar(1) not null, fregno varchar(8) not null, fyear varchar(4) not null,"
                        " fexamtype varchar(1) not null, fclgr varchar(3),"
                        " PRIMARY KEY (fdegree, fexamno, fregno, fyear, fexamtype))"));
  shell::runSql(db, QStringLiteral("delete from tmpresmarksclgr"));
  // Two class groups of one candidate cannot both be his: the run stops with
  // the candidate and the groups named, and the removal above is undone.
  {
    // Checked before the insert below: that insert selects distinct candidate and group pairs, so
    // a candidate with two groups would break the work table's primary key.
    QSqlQuery twice = shell::runSql(
        db,
        QStringLiteral("select fregno, fdegree, fexamno, group_concat(distinct fclgr order by fclgr separator ', ')"
                       " from resmarks where fdegree = ? and fexamno = ? and fyear = ? and fexamtype = ?"
                       " and fregno in(select distinct fregno from student where fcollcode between ? and ?"
                       " and fregno between ? and ?) and ifnull(fclgr,'') <> ''"
                       " group by fdegree, fexamno, fregno having count(distinct fclgr) > 1"
                       " order by fregno limit 1"),
        {exam.examDegree, exam.examLetter, exam.examYear, exam.examType, in.collegeFrom, in.collegeTo, in.regFrom,
         in.regTo});
    // Only the first such candidate by register number is named; the throw reaches handleError,
    // which rolls back the transaction.
    if (twice.next())
      throw shell::RunError(QStringLiteral("Candidate ") + twice.value(0).toString() + QStringLiteral(" (") +
                            twice.value(1).toString() + QLatin1Char('-') + twice.value(2).toString() +
                            QStringLiteral(") has more than one class group in the results: ") +
                            twice.value(3).toString() +
                            QStringLiteral(". A candidate has one class group per examination; correct the office "
                                           "results and export again. Nothing of these results was kept."));
  }
  // Rows without a class group are left out, so each candidate in range who has a group gives
  // exactly one row.
  shell::runSql(db,
                QStringLiteral(
                    "insert into tmpresmarksclgr(fdegree, fexamno, fregno, fclgr, fyear, fexamtype)"
                    " select distinct fdegree, fexamno, fregno, fclgr, fyear, fexamtype from resmarks"
                    " where fdegree = ? and fexamno = ? and fyear = ? and fexamtype = ?"
                    " and fregno in(select distinct fregno from student where fcollcode between ? and ?"
                    " and fregno between ? and ?) and ifnull(fclgr,'') <> ''"),
                {exam.examDegree, exam.examLetter, exam.examYear, exam.examType, in.collegeFrom, in.collegeTo,
                 in.regFrom, in.regTo});
  // Copies the group onto every row of the candidate for that examination, including rows the
  // office left without one; candidates without any group are not touched.
  shell::runSql(db, QStringLiteral(
                        "update resmarks a, tmpresmarksclgr b set a.fclgr = b.fclgr where a.fdegree = b.fdegree"
                        " and a.fexamno = b.fexamno and a.fregno = b.fregno and a.fyear = b.fyear"
                        " and a.fexamtype = b.fexamtype"));

  // Credits come from the web subject table for the exam's degree and letter; rows whose subject
  // has no entry there keep their fcredits.
  shell::runSql(db,
                QStringLiteral("update resmarks a, subject b set a.fcredits = b.fcredits where a.fdegree = b.fdegree"
                               " and a.fexamno = b.fexamno and a.fsubcode = b.fsubcode"
                               " and a.fdegree = ? and a.fexamno = ?"),
                {exam.examDegree, exam.examLetter});
  // Only the office folder is closed; the web transaction begun above stays open.
  exam.closeFolder();
}

}  // namespace zemra::exporting::results
