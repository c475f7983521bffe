// The examination-registration section of the import run: one line per
// registered subject, from the online applications ("&All") or from the
// registrations that have a receipt (any other option).
#include "download/import_run.h"
#include "platform/dialogs/dialogs.h"

namespace zemra::download {

namespace {

// The backtick marks empty fields, as in the admission files.
const QString kBlank = QStringLiteral("`");

// Keeps a subject only when its summary row holds a positive fee for its letter.
QString feeLetterFilter() {
  // Builds instr over the letters A to J, one for each positive fexamfee column. For example,
  // positive fees in fexamfeea and fexamfeec give AC, so exam numbers A and C pass and B does not.
  QString sql = QStringLiteral(" and instr(concat(");
  for (char letter = 'a'; letter <= 'j'; ++letter) {
    if (letter != 'a') sql += QLatin1Char(',');
    sql += QStringLiteral("case when ifnull(fexamfee%1,0) > 0 then '%2' else '' end")
               .arg(QChar(letter))
               .arg(QChar(letter).toUpper());
  }
  return sql + QStringLiteral("),canddet.fexamno) > 0");
}

QString registrationLine(const QSqlQuery& q) {
  const auto text = [&](int c) { return valueText(q.value(c)); };
  QString present = text(5);
  // A presence of P is written as A; every other value is kept as read.
  if (present == QLatin1String("P")) present = QStringLiteral("A");
  // The registration number is upper-cased and the exam type cut to its first character before the
  // blank check.
  const QStringList fields{QStringLiteral("AP"),
                           orBlank(text(0), kBlank),
                           orBlank(text(1), kBlank),
                           orBlank(text(2), kBlank),
                           orBlank(text(3).toUpper(), kBlank),
                           orBlank(text(4), kBlank),
                           orBlank(present, kBlank),
                           orBlank(text(6), kBlank),
                           orBlank(text(7).left(1), kBlank)};
  return officeLine(fields, QLatin1Char(','));
}

}  // namespace

SectionEnd runRegistrationSection(ImportContext& ctx) {
  const ImportInputs& in = ctx.in;
  if (!reconnect()) return SectionEnd::EndRun;

  // Option 3 reads the online applications; any other option reads registrations that have a
  // receipt date.
  const bool applications = in.option == 3;
  QString sql;
  QString condition;
  if (applications) {
    // Yes keeps only applications whose payment status is success; No keeps any application that
    // has a log date.
    const bool paidOnly = dialogs::Dialogs::askYesNo(
        QStringLiteral("Do you want to download fee paid and received at university only?"), {},
        dialogs::Icon::None);
    condition = paidOnly ? QStringLiteral(
                               " and ifnull(canddet.fdeleted,'F') <> 'T' and candsum.fpaymentstatus"
                               " = 'success' and ifnull(fpassmth,'') = ''")
                         : QStringLiteral(
                               " and ifnull(canddet.fdeleted,'F') <> 'T' and candsum.flogdate is"
                               " not null and ifnull(fpassmth,'') = ''");
    // distinct removes subject rows repeated across applications, and the join also matches the
    // application number.
    sql = QStringLiteral(
        "select distinct canddet.fdegree, canddet.fexamno, canddet.fcollcode, canddet.fregno,"
        " canddet.fsubcode, canddet.fpresent, canddet.fyear, canddet.fexamtype"
        " from appcandsum candsum, appcanddet canddet where candsum.fdegree = canddet.fdegree"
        " and candsum.fregno = canddet.fregno and candsum.appno = canddet.appno");
  } else {
    condition = QStringLiteral(
        " and ifnull(canddet.fdeleted,'F') <> 'T' and candsum.frecptdate is not null"
        " and ifnull(fpassmth,'') = ''");
    sql = QStringLiteral(
        "select canddet.fdegree, canddet.fexamno, canddet.fcollcode, canddet.fregno,"
        " canddet.fsubcode, canddet.fpresent, canddet.fyear, canddet.fexamtype"
        " from candsum, canddet where candsum.fdegree = canddet.fdegree"
        " and candsum.fregno = canddet.fregno");
  }
  // The added text starts with "and" because both selects already end in a where clause. Only the
  // degree and college ranges apply here, not the exam or subject ranges.
  sql += QStringLiteral(" and canddet.fdegree between ? and ? and canddet.fcollcode between ? and ?"
                        " and candsum.fyear = ? and candsum.fexamtype = ?") +
         condition + feeLetterFilter() +
         QStringLiteral(" order by canddet.fdegree, canddet.fexamno, canddet.fcollcode,"
                        " canddet.fregno, canddet.fsubcode");
  QSqlQuery rows = openRows(sql, {in.degreeFrom(), in.degreeTo(), in.collegeFrom(),
                                  in.collegeTo(), in.year(), in.examType()});
  // The result of writeOwnFile is not checked, and no sectionTail runs, so the section always
  // returns Next once reconnected.
  writeOwnFile(ctx, rows,
               importFilePath(applications ? QStringLiteral("IMP_AP_ALL_")
                                           : QStringLiteral("IMP_AP_APP_")),
               QString::fromLatin1(kImportCaption) + QLatin1Char(' ') + in.chkCaption[2], {},
               registrationLine);
  return SectionEnd::Next;
}

}  // namespace zemra::download
