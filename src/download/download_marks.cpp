// The internal-assessment and practical marks sections of the import run: the
// marks colleges entered on the portal, one line per mark, for the office
// system. IA marks are given out only when every entry of the ranges is frozen.
#include <QDir>

#include "download/import_run.h"
#include "platform/dialogs/dialogs.h"

namespace zemra::download {

namespace {

// These are the eight range parameters in placeholder order. The mark queries append year and exam
// type, while the unfrozen check uses only these, so it finds open entries of any year or exam
// type.
QVariantList ranges(const ImportInputs& in) {
  return {in.degreeFrom(), in.degreeTo(),   in.examFrom(),    in.examTo(),
          in.collegeFrom(), in.collegeTo(), in.subjectFrom(), in.subjectTo()};
}

// Trims the column text without a blank check; markLine adds the X itself.
QString trimmedText(const QSqlQuery& q, int column) { return valueText(q.value(column)).trimmed(); }

// IA,BCOM,A,015,U15BC001,BC101,18,2024,1: nine fields, blanks as "X".
QString markLine(const char* type, const QSqlQuery& q) {
  QStringList fields{QString::fromLatin1(type)};
  for (int c = 0; c < 8; ++c) fields << orBlank(trimmedText(q, c), QStringLiteral("X"));
  return officeLine(fields, QLatin1Char(','));
}

// The entries still open in the ranges, written to IMP_IA_NOT_FREEZED; true
// when there were any (the run then stops).
bool listUnfrozen(ImportContext& ctx) {
  // An entry counts as open when ffreezed is null or empty. College and subject names are joined
  // in only to make the listing readable.
  QSqlQuery rows = openRows(QStringLiteral(
      "select collia.fdegree, collia.fexamno, collia.fsubcode, collia.fcollcode,"
      " concat(college.fcollname,', ',college.ftown) as fcollname,"
      " concat(subject.fsubname,', ',subject.fssubname) as fsubname,"
      " collia.fyear, collia.fexamtype"
      " from collia, college, subject"
      " where collia.fcollcode = college.fcollcode and collia.fdegree = subject.fdegree"
      " and collia.fexamno = subject.fexamno and collia.fsubcode = subject.fcsubcode"
      " and collia.fdegree between ? and ? and collia.fexamno between ? and ?"
      " and collia.fcollcode between ? and ? and collia.fsubcode between ? and ?"
      " and ifnull(collia.ffreezed,'') = ''"),
      ranges(ctx.in));
  // A size below one, including -1 when the driver cannot count, is taken as no open entries, and
  // IA marks may then be written.
  if (rows.size() <= 0) return false;

  const QString path = importFilePath(QStringLiteral("IMP_IA_NOT_FREEZED"));
  OfficeFile file(path);
  while (rows.next()) {
    // Pairs a code with its name, for example "015 - name, town", for the college and subject
    // columns.
    const auto named = [&](int code, int name) {
      return (valueText(rows.value(code)) + QStringLiteral(" - ") + valueText(rows.value(name)))
          .trimmed();
    };
    // Each line holds IA, degree, exam, college, subject, year and exam type. It is a plain comma
    // join, not officeLine, and has no blank marker.
    file.writeLine(QStringList{QStringLiteral("IA"), trimmedText(rows, 0), trimmedText(rows, 1),
                               named(3, 4), named(2, 5), trimmedText(rows, 6),
                               trimmedText(rows, 7)}
                       .join(QLatin1Char(',')));
  }
  // The file is closed before the warning, so the listing is complete on disk while the message
  // points to it.
  file.close();
  dialogs::Dialogs::message(QStringLiteral("Freezing Incomplete!!.") + QStringLiteral("\r\n") +
                                QStringLiteral(" Refer ") + QDir::toNativeSeparators(path),
                            {}, dialogs::Icon::Warning);
  return true;
}

}  // namespace

SectionEnd runInternalAssessmentSection(ImportContext& ctx) {
  if (!reconnect()) return SectionEnd::EndRun;
  // Open entries end the whole run, in the same way as a failed reconnect.
  if (listUnfrozen(ctx)) return SectionEnd::EndRun;

  QVariantList params = ranges(ctx.in);
  params << ctx.in.year() << ctx.in.examType();
  // Null marks, -1 marks and marks with no log date are left out.
  const QString conditions = QStringLiteral(
      " where marks.fdegree between ? and ? and marks.fexamno between ? and ?"
      " and marks.fcollcode between ? and ? and marks.fsubcode between ? and ?"
      " and marks.fyear = ? and marks.fexamtype = ?"
      " and ifnull(marks.fmarks,-1) <> -1 and marks.flogdate is not null");
  const QString columns = QStringLiteral(
      "select marks.fdegree, marks.fexamno, marks.fcollcode, marks.fregno, marks.fsubcode,"
      " marks.fmarks, marks.fyear, marks.fexamtype");
  const QString order = QStringLiteral(
      " order by marks.fcollcode, marks.fdegree, marks.fexamno, marks.fsubcode, marks.fregno");
  // "(Fresh Only)": only the marks of each candidate's fresh-examination letter.
  const QString sql =
      ctx.in.chk[9] ? columns + QStringLiteral(" from marks inner join candsum on marks.fdegree ="
                                               " candsum.fdegree and marks.fregno = candsum.fregno"
                                               " and marks.fexamno = candsum.ffreshexam") +
                          conditions + order
                    : columns + QStringLiteral(" from marks") + conditions + order;
  QSqlQuery rows = openRows(sql, params);
  // The result of writeContinuingSection is returned directly, without the sectionTail that the
  // practical section runs.
  return writeContinuingSection(
      ctx, rows, QStringLiteral("IMP_IA_MKS_"),
      QString::fromLatin1(kImportCaption) + QStringLiteral(" , ") + ctx.in.chkCaption[0], {},
      [](const QSqlQuery& q) { return markLine("IA", q); });
}

SectionEnd runPracticalSection(ImportContext& ctx) {
  if (!reconnect()) return SectionEnd::EndRun;
  QVariantList params = ranges(ctx.in);
  params << ctx.in.year() << ctx.in.examType();
  // Practical marks come from fmarks11, skipping null and -1. There is no freeze check and no
  // Fresh Only choice here.
  QSqlQuery rows = openRows(
      QStringLiteral("select fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks11, fyear,"
                     " fexamtype from marks_pr"
                     " where fdegree between ? and ? and fexamno between ? and ?"
                     " and fcollcode between ? and ? and fsubcode between ? and ?"
                     " and fyear = ? and fexamtype = ? and ifnull(marks_pr.fmarks11,-1) <> -1"),
      params);
  const SectionEnd end = writeContinuingSection(
      ctx, rows, QStringLiteral("IMP_PR_MKS_"),
      QString::fromLatin1(kImportCaption) + QLatin1Char(' ') + ctx.in.chkCaption[1], {},
      [](const QSqlQuery& q) { return markLine("PR", q); });
  if (end == SectionEnd::EndRun) return end;
  sectionTail(ctx);
  return SectionEnd::Next;
}

}  // namespace zemra::download
