// Revaluation fees and day counts of an exam: taken from its row in `degree`,
// asked of the operator when none are set there and stored after the
// operator confirms them.
#include "export/results/revaluation_fees.h"

#include <QSqlQuery>
#include <cmath>

#include "export/results/results_steps.h"
#include "platform/dialogs/dialogs.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"

namespace zemra::exporting::results {

using dialogs::Dialogs;

QString plainNumber(double value) {
  // Compared as a double, so -0.0 also takes this branch and prints "0".
  if (value == 0) return QStringLiteral("0");  // no "-0"
  // Fifteen significant digits: 500 prints "500" and 250.5 prints "250.5", while 1e16 would print
  // in exponent form.
  return QString::number(value, 'g', 15);
}

double feeFromText(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  // Empty or non-numeric text fails the conversion, and an infinite or NaN result is refused too;
  // both give the same error, which ends the run as Failed.
  if (!ok || !std::isfinite(v)) throw shell::RunError(QStringLiteral("Type mismatch"));
  return v;
}

qint16 dayCountFromText(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) throw shell::RunError(QStringLiteral("Type mismatch"));
  // "2.5" becomes 2 and "3.5" becomes 4; the range is checked on the rounded value, so "32767.4"
  // passes and "40000" gives Overflow.
  const double whole = std::nearbyint(v);  // the default rounding mode: halves to even
  if (whole < -32768 || whole > 32767) throw shell::RunError(QStringLiteral("Overflow"));
  return qint16(whole);
}

namespace {

// The operator's answer without its spaces; a cancelled box is the empty text.
QString answerWithoutSpaces(const QString& prompt) {
  const std::optional<QString> answer = Dialogs::input(prompt);
  // Only space characters are removed, so an answer of spaces alone counts as cancelled.
  return answer ? QString(*answer).remove(QLatin1Char(' ')) : QString();
}

bool confirm(const QString& text) {
  return Dialogs::message(text, {}, dialogs::Icon::Question, dialogs::Buttons::YesNo) ==
         dialogs::Answer::Yes;
}

}  // namespace

bool settleRevaluationFees(ResultsExam& exam) {
  const QSqlDatabase db = exam.web();
  {
    QSqlQuery q = shell::runSql(
        db,
        QStringLiteral(
            "select fdegree, fexamno, ifnull(frvfee,0) as frvfee, ifnull(frtfee,0) as frtfee, "
            "ifnull(fxeroxfee,0) as fxeroxfee, ifnull(fcvfee,0) as fcvfee, ifnull(frifee,0) as frifee, "
            "ifnull(frvdays,0) as frvdays, ifnull(frtdays,0) as frtdays, ifnull(fxrdays,0) as fxrdays, "
            "ifnull(fcvdays,0) as fcvdays, ifnull(fridays,0) as fridays from degree "
            "where fdegree = ? and fexamno = ?"),
        {exam.examDegree, exam.examLetter});
    // ifnull turns missing values into 0; without a matching row, fees and days keep what the exam
    // already held.
    if (q.next()) {
      auto fee = [&q](const char* name) { return q.value(QString::fromLatin1(name)).toDouble(); };
      // Day counts are 16-bit as the office keeps them; a larger stored value is an error.
      auto days = [&q](const char* name) { return dayCountFromText(q.value(QString::fromLatin1(name)).toString()); };
      exam.fees = {fee("frvfee"), fee("frtfee"), fee("fxeroxfee"), fee("fcvfee"), fee("frifee")};
      exam.days = {days("frvdays"), days("frtdays"), days("fxrdays"), days("fcvdays"), days("fridays")};
    }
  }

  // Results Only clears the day counts, keeps any fees read, and asks nothing.
  if (exam.in.resultsOnly) {
    exam.days = {};
    return true;
  }

  if (exam.fees.allZero()) {
    const QString answer = answerWithoutSpaces(QStringLiteral(
        "RV / RT / Xerox / CV / RI fee not identified. Enter RV / RT / Xerox / CV / RI fee seperated "
        "by comma (,). Enter 0 if no fee exist"));
    // A cancelled or blank answer returns true at once, so the day counts are not asked for either
    // and the fees stay zero.
    if (answer.isEmpty()) return true;
    const QStringList parts = answer.split(QLatin1Char(','));
    // Fewer than five parts ends the run as an operator abort; parts beyond the fifth are ignored.
    // For "500,250.5,100,0,0" the confirmation reads "RV = 500, RT = 250.5, Xerox = 100, CV = 0,
    // RI = 0".
    if (parts.size() < 5) {
      Dialogs::message(QStringLiteral("Identify all 5 fees!!"));
      return false;
    }
    RevaluationFees typed;
    // A part that is no number throws RunError, which ends the run as Failed rather than
    // OperatorAbort.
    typed.rv = feeFromText(parts[0]);
    typed.rt = feeFromText(parts[1]);
    typed.xerox = feeFromText(parts[2]);
    typed.cv = feeFromText(parts[3]);
    typed.ri = feeFromText(parts[4]);
    // Stored in the exam before confirmation, so a No leaves the typed fees there while the degree
    // row stays unchanged.
    exam.fees = typed;
    if (!confirm(QStringLiteral("RV = ") + plainNumber(typed.rv) + QStringLiteral(", RT = ") +
                 plainNumber(typed.rt) + QStringLiteral(", Xerox = ") + plainNumber(typed.xerox) +
                 QStringLiteral(", CV = ") + plainNumber(typed.cv) + QStringLiteral(", RI = ") +
                 plainNumber(typed.ri) + QStringLiteral(". Do you want continue!!")))
      return false;
    shell::runSql(db,
                  QStringLiteral("update degree set fdbtype = 'D', frvfee = ?, frtfee = ?, fxeroxfee = ?, "
                                 "fcvfee = ?, frifee = ? where fdegree = ? and fexamno = ?"),
                  {typed.rv, typed.rt, typed.xerox, typed.cv, typed.ri, exam.examDegree, exam.examLetter});
  }

  if (exam.days.allZero()) {
    const QString answer = answerWithoutSpaces(QStringLiteral(
        "RV / RT / Xerox / CV / RI No. of days not identified. Enter RV / RT / Xerox / CV / RI days "
        "seperated by comma (,). Enter 0 if not applicable"));
    if (answer.isEmpty()) return true;
    const QStringList parts = answer.split(QLatin1Char(','));
    if (parts.size() < 5) {
      Dialogs::message(QStringLiteral("Identify the days properly!!"));
      return false;
    }
    RevaluationDays typed;
    // Each part is rounded as dayCountFromText does, and the confirmation shows the rounded
    // counts.
    typed.rv = dayCountFromText(parts[0]);
    typed.rt = dayCountFromText(parts[1]);
    typed.xr = dayCountFromText(parts[2]);
    typed.cv = dayCountFromText(parts[3]);
    typed.ri = dayCountFromText(parts[4]);
    exam.days = typed;
    if (!confirm(QStringLiteral("Days for RV = %1, RT = %2, Xerox = %3, CV = %4, RI = %5. Do you want continue!!")
                     .arg(typed.rv)
                     .arg(typed.rt)
                     .arg(typed.xr)
                     .arg(typed.cv)
                     .arg(typed.ri)))
      return false;
    shell::runSql(db,
                  QStringLiteral("update degree set fdbtype = 'D', frvdays = ?, frtdays = ?, fxrdays = ?, "
                                 "fcvdays = ?, fridays = ? where fdegree = ? and fexamno = ?"),
                  {int(typed.rv), int(typed.rt), int(typed.xr), int(typed.cv), int(typed.ri),
                   exam.examDegree, exam.examLetter});
  }
  return true;
}

}  // namespace zemra::exporting::results
