/*
 * Compares each office degree of the run with the web candsum registrations. It returns a stop
 * message at the first degree whose web rows differ from the office exam in both year and exam
 * type.
 */
#include "export/previous_exam_check.h"

#include "shell/sql_error.h"

namespace zemra::exporting {

QString findPreviousExam(AppExportContext& ctx) {
  const AppExportInputs& in = ctx.in;
  QString sql = QStringLiteral(
      "select distinct fdegree, fyear, fexamtype from degree"
      " where fdegree between ? and ? and instr(?, fexamno) > 0 ");
  QVariantList params{in.degreeFrom, in.degreeTo, in.examLetters};
  // With an alternative degree, only that office degree is checked.
  if (!in.altDegree.trimmed().isEmpty()) {
    sql += QStringLiteral(" and fdegree = ?");
    params << in.altDegree;
  }
  sql += QStringLiteral(" order by fdegree");

  dbase::Cursor office = ctx.officeQuery(sql, params);
  while (office.next()) {
    const QString degree = office.text(0);
    // Both values must differ: for an office exam of year Y and type A, a web row of another year
    // but still type A is not reported.
    QSqlQuery web = shell::runSql(
        ctx.web(),
        QStringLiteral("select distinct fyear, fexamtype from candsum where fdegree = ?"
                       " and ifnull(fyear,'') <> ? and ifnull(fexamtype,'') <> ?"),
        {degree, office.text(1), office.text(2)});
    if (web.next()) {
      return QStringLiteral(
                 "Previous exam details exist for this degree!!. Delete the previous data before "
                 "uploading.\r\nOld details:\r\n") +
             degree + QLatin1Char('-') + web.value(0).toString() + QLatin1Char('-') +
             web.value(1).toString();
    }
  }
  return {};
}

}  // namespace zemra::exporting
