// The admissions section of the import run: the admission entries of one
// admission year, their subject options and their fee lines, in three
// pipe-separated files with a header line each.
#include <QDate>

#include "download/import_run.h"
#include "shell/session.h"

namespace zemra::download {

namespace {

// The backtick marks an empty field in the three admission files. The conduct sections use X
// instead, so the two kinds of file differ in their blank marker.
const QString kBlank = QStringLiteral("`");

// Passes the column's text through orBlank with the backtick, without trimming. A value of spaces
// is therefore kept as it stands.
QString field(const QSqlQuery& q, int column) { return orBlank(valueText(q.value(column)), kBlank); }

// A date column gives its date; a text column counts only when it reads as a date.
QString birthDate(const QVariant& v) {
  // A null value writes the blank marker, whatever the column type.
  if (v.isNull()) return kBlank;
  if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
    return v.toDate().isValid() ? valueText(v) : kBlank;
  // Text is tried against each format in turn, and the first that parses keeps the original,
  // untrimmed value. For example, " 5/3/2001" trims to 5/3/2001, fails dd/MM/yyyy and passes
  // d/M/yyyy, so " 5/3/2001" is written as stored, not reformatted.
  const QString text = v.toString().trimmed();
  for (const char* format : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy", "d-M-yyyy",
                             "dd.MM.yyyy", "dd-MMM-yyyy"})
    if (QDate::fromString(text, QString::fromLatin1(format)).isValid()) return v.toString();
  // Text that fits none of the formats, such as an empty string or 31/02/2001, is written as the
  // blank marker.
  return kBlank;
}

// Writes the first count columns in select order, each through field, joined with pipes. The
// option and fee files use it because their headers match their selects column for column.
QString joinFields(const QSqlQuery& q, int count) {
  QStringList fields;
  for (int c = 0; c < count; ++c) fields << field(q, c);
  return officeLine(fields, QLatin1Char('|'));
}

}  // namespace

SectionEnd runAdmissionSection(ImportContext& ctx) {
  const ImportInputs& in = ctx.in;
  // A failed reconnect ends the whole run, not just this section.
  if (!reconnect()) return SectionEnd::EndRun;
  const QString inst = shell::session().profile.instCode;
  // Institutions 026 and 003 export only approved admissions. Institution 026 also takes fcatbirth
  // instead of fcaste for the FCASTE column.
  const bool approvedOnly = inst == QLatin1String("026") || inst == QLatin1String("003");
  const bool catBirth = inst == QLatin1String("026");

  QSqlQuery students = openRows(
      QStringLiteral("select fslno, fdegree, fexamno, fcollcode, fname, ffatname, fmotname, fdob,"
                     " fsex, fgender, fcaste, fcatbirth, fnational, fenglish,"
                     " fcurradd1, fcurradd2, fcurradd3, fcurradd4,"
                     " fpermadd1, fpermadd2, fpermadd3, fpermadd4, freligion, fcombcode"
                     " from studadm where fdegree between ? and ? and fexamno between ? and ?"
                     " and fcollcode between ? and ? and fayear = ?"
                     " and ifnull(fdeleted,'F') <> 'T'") +
          (approvedOnly ? QStringLiteral(" and fapprstatus = 'APPROVED'") : QString()),
      {in.degreeFrom(), in.degreeTo(), in.examFrom(), in.examTo(), in.collegeFrom(),
       in.collegeTo(), in.year()});
  // A size below one, which includes -1 when the driver cannot count rows, returns before any file
  // is written. The options and fee files are then skipped too, even if they would have rows.
  if (students.size() <= 0) return SectionEnd::Next;

  // The admission files take their caption from check box 3. The options and fee files add "
  // Options" and " Admfee" to it.
  const QString caption = QString::fromLatin1(kImportCaption) + QLatin1Char(' ') + in.chkCaption[3];
  writeOwnFile(
      ctx, students, importFilePath(QStringLiteral("IMP_AD_STU_")), caption,
      QStringLiteral("FSLNO|FDEGREE|FEXAMNO|FCOLLCODE|FREGNO|FNAME|FFATNAME|FMOTNAME|FDOB|FSEX|"
                     "FCASTE|FNATIONAL|FENGLISH|FCURRADD1|FCURRADD2|FCURRADD3|FCURRADD4|"
                     "FPERMADD1|FPERMADD2|FPERMADD3|FPERMADD4|FRELIGION"),
      [catBirth](const QSqlQuery& q) {
        // FREGNO is always written as the blank marker, because the select has no
        // registration-number column.
        QStringList f;
        // fslno is trimmed before the blank check, unlike the other columns read through field.
        f << orBlank(valueText(q.value(0)).trimmed(), kBlank) << field(q, 1) << field(q, 2)
          << field(q, 3) << kBlank << field(q, 4) << field(q, 5) << field(q, 6)
          << birthDate(q.value(7));
        // fsex is used when its trimmed text is not empty; otherwise fgender fills FSEX. For
        // example, fsex " " with fgender "M" writes M.
        f << (valueText(q.value(8)).trimmed().isEmpty() ? field(q, 9) : field(q, 8));
        f << field(q, catBirth ? 11 : 10);
        for (int c = 12; c <= 23; ++c) f << field(q, c);
        return officeLine(f, QLatin1Char('|'));
      });

  // The join to studadm keeps only options of admission entries that pass the same year, deletion
  // and approval filters as the admission file. The subject range applies only to this query.
  QSqlQuery options = openRows(
      QStringLiteral("select options.fdegree, options.fexamno, options.fcollcode, options.fslno,"
                     " options.fsubcode from options inner join studadm"
                     " on options.fdegree = studadm.fdegree and options.fexamno = studadm.fexamno"
                     " and options.fcollcode = studadm.fcollcode and options.fslno = studadm.fslno"
                     " where options.fdegree between ? and ? and options.fexamno between ? and ?"
                     " and options.fcollcode between ? and ? and options.fsubcode between ? and ?"
                     " and studadm.fayear = ? and ifnull(studadm.fdeleted,'F') <> 'T'") +
          (approvedOnly ? QStringLiteral(" and studadm.fapprstatus = 'APPROVED'") : QString()) +
          QStringLiteral(" order by options.fdegree, options.fexamno, options.fcollcode,"
                         " options.fslno, options.fsubcode"),
      {in.degreeFrom(), in.degreeTo(), in.examFrom(), in.examTo(), in.collegeFrom(),
       in.collegeTo(), in.subjectFrom(), in.subjectTo(), in.year()});
  writeOwnFile(ctx, options, importFilePath(QStringLiteral("IMP_AD_OPT_")),
               caption + QStringLiteral(" Options"),
               QStringLiteral("FDEGREE|FEXAMNO|FCOLLCODE|FSLNO|FSUBCODE"),
               [](const QSqlQuery& q) { return joinFields(q, 5); });

  QSqlQuery fees = openRows(
      QStringLiteral("select fyear, fdegree, fexamno, fcollcode, fslno, fheadcode, famount"
                     " from admfeedetl where fdegree between ? and ? and fexamno between ? and ?"
                     " and fcollcode between ? and ? and fyear = ?"
                     " order by fdegree, fexamno, fcollcode, fslno, fheadcode"),
      {in.degreeFrom(), in.degreeTo(), in.examFrom(), in.examTo(), in.collegeFrom(),
       in.collegeTo(), in.year()});
  // Fee lines are filtered by year and the degree, exam and college ranges alone, without the
  // deletion or approval checks used for admission rows.
  writeOwnFile(ctx, fees, importFilePath(QStringLiteral("IMP_AD_FEE_")),
               caption + QStringLiteral(" Admfee"),
               QStringLiteral("FYEAR|FDEGREE|FEXAMNO|FCOLLCODE|FSLNO|FHEADCODE|FAMOUNT"),
               [](const QSqlQuery& q) { return joinFields(q, 7); });

  // sectionTail runs once, after all three files have been written.
  sectionTail(ctx);
  return SectionEnd::Next;
}

}  // namespace zemra::download
