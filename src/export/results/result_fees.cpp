// Result fees and last dates: one res_fee line per candidate with the exam's
// five revaluation fees and the last dates of application, worked out from
// the candidate's result date and the exam's day counts. A candidate with a
// revaluation case gets no last dates and "RV" as its case.
#include "export/results/result_fees.h"

#include <QDate>
#include <QHash>

#include "export/phases/degrees_shared.h"
#include "export/results/results_exam.h"
#include "export/results/revaluation_fees.h"
#include "export/work_tables.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {

namespace {

const QString kColumns = QStringLiteral(
    "fdegree, fexamno, fregno, fcollcode, fresultdate, frvlastdate, frtlastdate, fxeroxlastdate, "
    "fcvlastdate, frilastdate, frvfee, frtfee, fxrfee, fcvfee, frifee, fyear, fexamtype, fcorrtype, "
    "fdeleted");
const QString kNoDate = QStringLiteral("0000-00-00");
const QString kKeyJoin = QStringLiteral(
    "a.fdegree = b.fdegree and a.fexamno = b.fexamno and a.fregno = b.fregno and a.fyear = b.fyear "
    "and a.fexamtype = b.fexamtype");

// Last date of one service: the result date plus the day count, the office's
// fallback date when the service has a fee but no day count, none without a fee.
QString lastDate(double fee, qint16 days, const QDate& first, const QString& fallback) {
  if (fee <= 0) return kNoDate;
  if (days > 0) return first.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
  return fallback;
}

// The revaluation cases ("RV") of the exam by register number, the office
// system's case text kept as it stands. Register numbers compare as the
// office's text comparison does: without regard to letter case.
QHash<QString, QString> revaluationCases(ResultsExam& exam) {
  QHash<QString, QString> cases;
  dbase::Cursor c = exam.officeQueryHere(
      QStringLiteral("select fregno, fcorrtype from mresult where fdegree = ? and fexamno = ? and fcorrtype = 'RV'"),
      {exam.examDegree, exam.examLetter});
  while (c.next()) {
    const QString key = shell::fieldText(c.value(0)).toUpper();
    if (!cases.contains(key)) cases.insert(key, shell::fieldText(c.value(1)));
  }
  return cases;
}

}  // namespace

void exportResultFees(ResultsExam& exam, const QString& studentSql, const QVariantList& params) {
  const QHash<QString, QString> cases = revaluationCases(exam);
  dbase::Cursor c = exam.officeQueryHere(studentSql, params);
  const qint64 total = c.rowCount();

  RowProgress rows = exam.beginRows(total);
  shell::PipeFileWriter out(shell::stagingFilePath(QStringLiteral("rvstud.csv")));
  QString caption = exam.progress.caption();
  const RevaluationFees& fees = exam.fees;
  const RevaluationDays& days = exam.days;
  const QStringList feeTexts{plainNumber(fees.rv), plainNumber(fees.rt), plainNumber(fees.xerox),
                             plainNumber(fees.cv), plainNumber(fees.ri)};
  auto t = [&c](const char* name) { return shell::fieldText(c.value(QString::fromLatin1(name))); };
  while (c.next()) {
    const QString regno = t("fregno");
    const QVariant firstValue = c.value(QStringLiteral("ffirstdate"));
    const bool skip = regno.trimmed().isEmpty() ||
                      (!firstValue.isNull() && shell::fieldText(firstValue).trimmed().isEmpty());
    if (!skip) {
      const QString college = t("fcollcode");
      caption = QStringLiteral("Export Utility . . . Processing Student Fee...") + exam.examLetter +
                QStringLiteral(" - ") + exam.examDegree + QStringLiteral(", ") + exam.examLetter +
                QStringLiteral(", ") + college + QStringLiteral(", ") + regno;
      const QString corrType = cases.value(regno.toUpper());
      const QString resultDate = stagedDate(firstValue);
      QStringList line{exam.lineDegree(t("fdegree")), t("fexamno"), regno, college, resultDate};
      if (!shell::fieldText(firstValue).isEmpty() && corrType.isEmpty()) {
        const QDate first = QDate::fromString(resultDate, QStringLiteral("yyyy-MM-dd"));
        if (!first.isValid()) throw shell::RunError(QStringLiteral("Type mismatch"));
        const QString fallback = stagedDate(c.value(QStringLiteral("frvrtdate")));
        line << lastDate(fees.rv, days.rv, first, fallback) << lastDate(fees.rt, days.rt, first, fallback)
             << lastDate(fees.xerox, days.xr, first, fallback) << lastDate(fees.cv, days.cv, first, fallback)
             << lastDate(fees.ri, days.ri, first, fallback);
      } else {
        line << kNoDate << kNoDate << kNoDate << kNoDate << kNoDate;
      }
      line << feeTexts << exam.examYear << exam.examType << corrType << QStringLiteral("F");
      out.writeRow(line);
    }
    rows.step(caption);
  }
  out.close();
  rows.finish();

  exam.progress.setCaption(QStringLiteral("Exporting to Web ") + exam.examLetter + QStringLiteral(" - res_fee"));
  const QSqlDatabase db = exam.web();
  createTemporaryCopy(db, QStringLiteral("tmpres_fee"), QStringLiteral("res_fee"));
  shell::loadPipeFile(db, out.path(), QStringLiteral("tmpres_fee"), kColumns);
  // An existing row without a result date takes every value of a line that has one.
  shell::runSql(db, QStringLiteral(
                        "update res_fee a, tmpres_fee b set a.fresultdate = b.fresultdate, "
                        "a.frvlastdate = b.frvlastdate, a.frtlastdate = b.frtlastdate, "
                        "a.fcvlastdate = b.fcvlastdate, a.fxeroxlastdate = b.fxeroxlastdate, "
                        "a.frilastdate = b.frilastdate, a.frvfee = b.frvfee, a.frtfee = b.frtfee, "
                        "a.fxrfee = b.fxrfee, a.fcvfee = b.fcvfee, a.frifee = b.frifee, "
                        "a.fcollcode = b.fcollcode, a.fcorrtype = b.fcorrtype where ") +
                        kKeyJoin +
                        QStringLiteral(" and ifnull(a.fresultdate,'') = '' and ifnull(b.fresultdate,'') <> ''"));
  // A case reaches an existing row that has none.
  shell::runSql(db, QStringLiteral("update res_fee a, tmpres_fee b set a.fcorrtype = b.fcorrtype where ") +
                        kKeyJoin +
                        QStringLiteral(" and ifnull(b.fcorrtype,'') <> '' and ifnull(a.fcorrtype,'') = ''"));
  if (exam.instCode() == QLatin1String("027"))
    shell::runSql(db, QStringLiteral(
                          "update res_fee a, tmpres_fee b set a.frvlastdate = null, a.frtlastdate = null, "
                          "a.fcvlastdate = null, a.fxeroxlastdate = null where ") +
                          kKeyJoin + QStringLiteral(" and (a.fcorrtype = 'RI' or a.fcorrtype = 'RV')"));
  shell::loadPipeFile(db, out.path(), QStringLiteral("res_fee"), kColumns);
  dropTemporaryTable(db, QStringLiteral("tmpres_fee"));
  exam.closeFolder();
}

}  // namespace zemra::exporting::results
