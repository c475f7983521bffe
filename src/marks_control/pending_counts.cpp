/*
 * Builds one grouped count over marks (I.A.) or marks_pr (practical), joined with the candidate,
 * candidate-summary and subject tables and limited by eight bound range values. Each group with at
 * least one pending mark becomes a CSV line, and the text is written in the code page from
 * platform encoding. The previous file is deleted first, and the new one is only created when the
 * query returns a row, so a zero return leaves no file at all.
 */
#include "marks_control/pending_counts.h"

#include <QFile>
#include <QSqlQuery>

#include "platform/encoding/codepage.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::marks_control {

namespace {
// A null QString becomes an empty-string value before binding, so each range bound is passed as
// text.
QVariant bound(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }
}  // namespace

QString pendingCountsPath(bool ia) {
  return shell::session().programPath(ia ? QStringLiteral("CSV/IAMISS.csv") : QStringLiteral("CSV/PRMISS.csv"));
}

int writePendingCounts(const PendingRanges& r) {
  const QString path = pendingCountsPath(r.ia);
  // Removed before the query runs, so a run that finds nothing leaves no stale file from an
  // earlier run.
  if (QFile::exists(path)) QFile::remove(path);

  // I.A. counts look at fmarks, practical counts at fmarks11.
  const QString mark = r.ia ? QStringLiteral("mk.fmarks") : QStringLiteral("mk.fmarks11");
  // A slot is pending when its mark is null or -1, since ifnull maps null to -1. For example,
  // marks 12, null and -1 in one group give a pending count of 2.
  const QString pending = QStringLiteral("sum(case when ifnull(%1,-1) = -1 then 1 else 0 end)").arg(mark);
  // Candidates count only with a receipt date, a positive total fee, present 'P' and an empty pass
  // method. The having clause repeats the pending sum, so groups with nothing missing are dropped.
  // The eight placeholders are degree, exam, registration number and subject, each as from then
  // to.
  const QString sql =
      QStringLiteral("select mk.fcollcode, mk.fdegree, mk.fexamno, mk.fsubcode, "
                     " concat(s.fsubname, ' - ', s.fssubname) as fsubname, count(mk.fregno) as ftotcnt, ") +
      pending + QStringLiteral(" as fpend ") +
      (r.ia ? QStringLiteral(" from marks mk, canddet cd, candsum cs, subject s ")
            : QStringLiteral(" from marks_pr mk, canddet cd, candsum cs, subject s ")) +
      QStringLiteral(
          " Where mk.fdegree = s.fdegree And mk.fexamno = s.fexamno And mk.fsubcode = s.fcsubcode "
          " and mk.fdegree = cd.fdegree and mk.fexamno = cd.fexamno and mk.fregno = cd.fregno "
          " and cd.fdegree = s.fdegree and cd.fexamno = s.fexamno and cd.fsubcode = s.fsubcode "
          " and cd.fdegree = cs.fdegree and cd.fregno = cs.fregno "
          " and ifnull(cs.frecptdate,'') <> '' and ifnull(ftotalfee,0) > 0 "
          " and cd.fpresent = 'P' and ifnull(cd.fpassmth,'') = '' ") +
      (r.ia ? QStringLiteral(" and s.fintass = 'T' and s.fretain = 'T' ")
            : QStringLiteral(" and ifnull(s.ftheory,'') <> 'T' ")) +
      QStringLiteral(
          " and mk.fdegree between ? and ? and mk.fexamno between ? and ?"
          " and mk.fregno between ? and ?  and mk.fsubcode between ? and ? "
          " group by mk.fcollcode, mk.fdegree, mk.fexamno, mk.fsubcode, s.fsubname, s.fssubname "
          " having ") +
      pending + QStringLiteral(" > 0  order by mk.fcollcode, mk.fdegree, mk.fexamno, mk.fsubcode");
  // The bound values follow the placeholder order exactly, so a change to the range conditions
  // needs a matching change here.
  QSqlQuery q = shell::runSql(shell::mainConnection(), sql,
                              {bound(r.degreeFrom), bound(r.degreeTo), bound(r.examFrom), bound(r.examTo),
                               bound(r.regnoFrom), bound(r.regnoTo), bound(r.subjectFrom), bound(r.subjectTo)});
  // The first row is fetched before the file is opened, so an empty result returns 0 without
  // creating the file.
  if (!q.next()) return 0;

  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw ReportFileFailure(int(f.error()), f.errorString());
  QString text = QStringLiteral("College,Degree,Exam,Sub Code,Subject name,Total Count, Pending\r\n");
  int rows = 0;
  do {
    QStringList fields;
    // Takes the seven selected columns in order; a null becomes an empty field.
    for (int c = 0; c < 7; ++c) fields << (q.isNull(c) ? QString() : q.value(c).toString());
    text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    ++rows;
  } while (q.next());
  // The whole text is built first and then written in one call; a failed write throws with the
  // file's error number and text.
  if (f.write(encoding::toCodePage(text)) < 0) throw ReportFileFailure(int(f.error()), f.errorString());
  f.close();
  // The number of groups written, not counting the header line.
  return rows;
}

}  // namespace zemra::marks_control
