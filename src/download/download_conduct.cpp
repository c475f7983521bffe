// The absentee, malpractice and service-application sections of the import
// run: what the web database holds about the conduct of an examination and
// the candidates' revaluation, retotalling and copy applications.
#include "download/import_run.h"

namespace zemra::download {

namespace {

// X marks an empty field in these comma-separated lines. runServiceSection also compares against X
// to find empty year and exam-type columns.
const QString kBlank = QStringLiteral("X");

// Trims before the blank check, so a column holding only spaces is written as X.
QString trimmedField(const QSqlQuery& q, int c) {
  return orBlank(valueText(q.value(c)).trimmed(), kBlank);
}

// Puts the record type first, then the first columns fields in select order. For example, the
// absentee line is AB followed by seven fields.
QString plainLine(const char* type, const QSqlQuery& q, int columns) {
  QStringList fields{QString::fromLatin1(type)};
  for (int c = 0; c < columns; ++c) fields << trimmedField(q, c);
  return officeLine(fields, QLatin1Char(','));
}

// The ten parameters follow the placeholder order of every section query here: four from/to pairs,
// then year and exam type. The fourth pair binds to a.fqpcode for absentees, fcsubcode for
// malpractice and fsubcode for services.
QVariantList rangesAndExam(const ImportInputs& in) {
  return {in.degreeFrom(), in.degreeTo(),   in.examFrom(),    in.examTo(),
          in.collegeFrom(), in.collegeTo(), in.subjectFrom(), in.subjectTo(),
          in.year(),        in.examType()};
}

QString sectionCaption(const ImportInputs& in, int box) {
  return QString::fromLatin1(kImportCaption) + QLatin1Char(' ') + in.chkCaption[box];
}

// An EndRun from writing is passed on without sectionTail; any other outcome runs the tail and
// becomes Next.
SectionEnd finish(ImportContext& ctx, SectionEnd end) {
  if (end == SectionEnd::EndRun) return end;
  sectionTail(ctx);
  return SectionEnd::Next;
}

}  // namespace

SectionEnd runAbsenteeSection(ImportContext& ctx) {
  if (!reconnect()) return SectionEnd::EndRun;
  // One line per registered subject and sub-subject set on the absentee's QP
  // code; only theory papers that are neither IA nor retained.
  QSqlQuery rows = openRows(
      QStringLiteral("select distinct c.fdegree, c.fexamno, c.fcollcode, c.fregno,"
                     " concat(c.fsubcode,s.fssubcode) as fsubcode, a.fqpcode,"
                     " right(a.fabstype,1) as fabstype"
                     " from absent a, canddet c, subject s"
                     " where c.fdegree = s.fdegree and c.fexamno = s.fexamno"
                     " and c.fsubcode = s.fsubcode and c.fregno = a.fregno"
                     " and s.fqpcode = a.fqpcode"
                     " and ifnull(ftheory,'') = 'T' and ifnull(fintass,'') <> 'T'"
                     " and ifnull(fretain,'') <> 'T' and ifnull(s.fqpcode,'') <> ''"
                     " and c.fdegree between ? and ? and c.fexamno between ? and ?"
                     " and c.fcollcode between ? and ? and a.fqpcode between ? and ?"
                     " and a.fyear = ? and a.fexamtype = ?"
                     " order by c.fcollcode, c.fdegree, c.fexamno, c.fsubcode, c.fregno"),
      rangesAndExam(ctx.in));
  // The seven fields are degree, exam, college, registration number, subject joined with its
  // sub-subject, QP code, and the last character of the absence type.
  return finish(ctx, writeContinuingSection(ctx, rows, QStringLiteral("IMP_AB_"),
                                            sectionCaption(ctx.in, 4), {},
                                            [](const QSqlQuery& q) { return plainLine("AB", q, 7); }));
}

SectionEnd runMalpracticeSection(ImportContext& ctx) {
  if (!reconnect()) return SectionEnd::EndRun;
  // Only absence type M counts as malpractice, and distinct writes each candidate and subject
  // once.
  QSqlQuery rows = openRows(
      QStringLiteral("select distinct fdegree, fexamno, fcollcode, fregno, fcsubcode from absent"
                     " where fdegree between ? and ? and fexamno between ? and ?"
                     " and fcollcode between ? and ? and fcsubcode between ? and ?"
                     " and fyear = ? and fexamtype = ? and ifnull(fabstype,'') = 'M'"
                     " order by fcollcode, fdegree, fexamno, fcsubcode, fregno"),
      rangesAndExam(ctx.in));
  return finish(ctx, writeContinuingSection(ctx, rows, QStringLiteral("IMP_MP_"),
                                            sectionCaption(ctx.in, 5), {},
                                            [](const QSqlQuery& q) { return plainLine("MP", q, 5); }));
}

SectionEnd runServiceSection(ImportContext& ctx) {
  const ImportInputs& in = ctx.in;
  // Option 0 needs both an acknowledgement date and a university receipt date, option 1 only the
  // acknowledgement date, option 2 a challan number, and option 3 adds no filter.
  const char* const filters[4] = {" and fackdate is not null and funivrecdate is not null",
                                  " and fackdate is not null", " and ifnull(fchallanno,'') <> ''",
                                  ""};
  // Any option outside 0 to 3 falls back to the empty filter.
  const QString filter = QString::fromLatin1(filters[in.option >= 0 && in.option < 4 ? in.option : 3]);
  if (!reconnect()) return SectionEnd::EndRun;
  QSqlQuery rows = openRows(
      QStringLiteral("select distinct fdegree, fexamno, fcollcode, fregno, fsubcode, fcorrtype,"
                     " appno, fappdate, fyear, fexamtype, fmobile, fpaymentype, fchallanno,"
                     " fchallandate, fchallanbank, fchallanamount, fackdate, funivrecdate"
                     " from res_stud where fdegree between ? and ? and fexamno between ? and ?"
                     " and fcollcode between ? and ? and fsubcode between ? and ?"
                     " and ifnull(appno,'') <> '' and fyear = ? and fexamtype = ? ") +
          filter + QStringLiteral(" order by fdegree, fexamno, fsubcode, fregno"),
      rangesAndExam(in));
  // The typed year and exam type fill columns that came back empty. For example, a row with a null
  // fyear writes the year box instead of X.
  const QString yearBox = in.year().trimmed();
  const QString typeBox = in.examType().trimmed();
  const auto line = [yearBox, typeBox](const QSqlQuery& q) {
    QStringList v;
    // All 18 columns are read first, then reordered so that year and exam type come before
    // application number and date, as the header lists them.
    for (int c = 0; c < 18; ++c) v << trimmedField(q, c);
    if (v[8] == QLatin1String("X")) v[8] = yearBox;
    if (v[9] == QLatin1String("X")) v[9] = typeBox;
    // Every XR in the correction type is rewritten as PC; other types pass unchanged.
    const QString service = QString(v[5]).replace(QStringLiteral("XR"), QStringLiteral("PC"));
    return officeLine({QStringLiteral("RR"), v[0], v[1], v[2], v[3], v[4], service, v[8], v[9], v[6],
                       v[7], v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17]},
                      QLatin1Char(','));
  };
  return finish(
      ctx, writeContinuingSection(
               ctx, rows, QStringLiteral("IMP_RV_"), sectionCaption(in, 6),
               QStringLiteral("FTYPE,FDEGREE,FEXAMNO,FCOLLCODE,FREGNO,FSUBCODE,FRTTYPE,FYEAR,"
                              "FEXAMTYPE,FAPPNO,FAPPDATE,FMOBILE,FPAYTYPE,FCHALLANNO,"
                              "FCHALLANDATE,FBANKNAME,FACKDATE,FUNIVRECDATE"),
               line));
}

}  // namespace zemra::download
