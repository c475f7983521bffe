/*
 * Reads a candidate's student row, paid applications and application subjects, and writes
 * corrected subjects back into appcanddet. Each list line built by paidApplicationLines holds the
 * application number in its first 12 characters, which applicationNumberOf cuts back out for
 * loading and saving. Saving stages the kept rows in a temporary copy of appcanddet. It then
 * inserts the staged rows the application lacks and copies pass month, presence and
 * theory/practical indicator onto the rows it already has.
 */
#include "registration/application_correction_data.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

#include "registration/subject_keys.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::registration {

using shell::runSql;

namespace {

// Dates and timestamps get fixed formats, so list columns and staged values keep one shape. A null
// gives a null QString, which studentLine shows as nothing and filled turns into empty text.
QString text(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString("yyyy-MM-dd");
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
  return v.toString();
}

// Left-aligned in exactly `width` characters: padded with blanks or cut.
QString field(const QVariant& v, int width) { return text(v).leftJustified(width, ' ', true); }

// Staged values are texts: an empty cell goes in as empty text, not null.
QString filled(const QString& v) { return v.isNull() ? QStringLiteral("") : v; }

}  // namespace

std::optional<ApplicationStudent> findApplicationStudent(const QSqlDatabase& db,
                                                         const QString& regNo) {
  // Only the first matching row is used.
  QSqlQuery q = runSql(db, "select fname, fcollcode, fdegree from student where fregno = ?", {regNo});
  if (!q.next()) return std::nullopt;
  return ApplicationStudent{q.value(0), q.value(1), q.value(2)};
}

QString studentLine(const ApplicationStudent& s) {
  return "Name : " + text(s.name) + ", College : " + text(s.college) + ", Degree : " +
         text(s.degree);
}

QStringList paidApplicationLines(const QSqlDatabase& db, const QString& regNo) {
  QSqlQuery q = runSql(db,
                       "select appno, fdate, fregno, fpaymentype, fpaymentstatus from appcandsum"
                       " where fregno = ? and fpaymentstatus = 'success'",
                       {regNo});
  QStringList lines;
  // Example: an application number of 8 characters gets 4 blanks, so the date always starts at
  // character 14 and left(12) gives the number back.
  while (q.next())
    lines << field(q.value(0), 12) + "  " + field(q.value(1), 10) + "  " + field(q.value(3), 3) +
                 "  " + text(q.value(4));
  return lines;
}

// A line shorter than 12 characters is padded back to 12, so the result always has the width of
// the list's first column, trailing blanks included.
QString applicationNumberOf(const QString& line) { return line.left(12).leftJustified(12, ' '); }

std::vector<ApplicationSubjectLine> loadApplicationSubjects(const QSqlDatabase& db,
                                                            const QString& appNo) {
  // The inner join drops appcanddet rows with no subject row for their degree, exam letter and
  // subject code, and distinct folds duplicates. Degree and exam letter are selected only for the
  // ordering. The number is trimmed here, unlike in the save.
  QSqlQuery q = runSql(db,
                       "select distinct d.fdegree, d.fexamno, d.fcollcode, d.fsubcode, s.fsubname,"
                       " d.fpassmth, d.fpresent, d.fthpr"
                       " from appcanddet d, subject s"
                       " where d.fdegree = s.fdegree and d.fexamno = s.fexamno"
                       " and d.fsubcode = s.fsubcode and d.appno = ?"
                       " order by d.fdegree, d.fexamno, d.fsubcode",
                       {appNo.trimmed()});
  std::vector<ApplicationSubjectLine> lines;
  while (q.next())
    lines.push_back({text(q.value(3)), text(q.value(4)), text(q.value(5)), text(q.value(6)),
                     text(q.value(7))});
  return lines;
}

ApplicationSaveOutcome saveApplicationSubjects(const QSqlDatabase& db, const QString& regNo,
                                               const QString& appNo12, const QString& degree,
                                               const QString& college,
                                               const std::vector<ApplicationSubjectRow>& rows) {
  QSqlQuery main =
      runSql(db, "select distinct fmeyear, fmeexamtyp from degree where fdegree = ?", {degree});
  // An unknown degree returns before the staging table is touched, so nothing is written.
  if (!main.next()) return ApplicationSaveOutcome::InvalidDegree;
  const QString year = text(main.value(0));
  const QString type = text(main.value(1));
  // Releases the result set before the next statements run on the same connection.
  main.finish();

  runSql(db, "drop temporary table if exists tmpwecanddety");
  runSql(db, "create temporary table tmpwecanddety like appcanddet");

  // A subject ticked on one line is removed, also where another line shows
  // the same subject (a sub-subject name of its own): that line would stage
  // it again and the removal would not be made.
  SubjectKeys removed;
  for (const ApplicationSubjectRow& row : rows) {
    // Same stop rule as the staging loop below, so both loops see the same rows.
    if (row.subCode.trimmed().isEmpty()) break;
    if (row.remove) removed.add(degree, row.subCode);
  }

  shell::Transaction tx(db);
  const QString stagedRegNo = regNo.toUpper();
  QString tuples;
  QVariantList values;
  for (const ApplicationSubjectRow& row : rows) {
    if (row.subCode.trimmed().isEmpty()) break;
    if (row.remove) {
      // Ticked rows are deleted at once, inside the transaction, for this degree, number and
      // application only.
      runSql(db,
             "delete from appcanddet where fdegree = ? and fregno = ? and fsubcode = ? and appno = ?",
             {degree, regNo, row.subCode, appNo12});
      continue;
    }
    if (removed.contains(degree, row.subCode)) continue;
    if (!tuples.isEmpty()) tuples += ", ";
    tuples += "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'T')";
    // Eleven bound values per row, in the order of the staged column list. The exam letter is the
    // first character of the subject code, the number is upper-cased, and finserted is always 'T'.
    // Two kept rows give two tuples and 22 values.
    for (const QString& v : {appNo12, degree, row.subCode.left(1), stagedRegNo, row.subCode,
                             college, row.passMonth, row.present, row.thPr, year, type})
      values << filled(v);
  }
  // A save that keeps no row only removes; the staging table stays empty.
  if (!tuples.isEmpty())
    runSql(db,
           "insert ignore into tmpwecanddety(appno, fdegree, fexamno, fregno, fsubcode, fcollcode,"
           " fpassmth, fpresent, fthpr, fyear, fexamtype, finserted) values" + tuples,
           values);
  // Insert ignore skips staged rows that collide with a row the application already has, leaving
  // those to the update below.
  runSql(db,
         "insert ignore into appcanddet(appno, fdegree, fexamno, fregno, fsubcode, fcollcode,"
         " fpassmth, fpresent, fthpr, fyear, fexamtype, finserted)"
         " select appno, fdegree, fexamno, fregno, fsubcode, fcollcode,"
         " fpassmth, fpresent, fthpr, fyear, fexamtype, finserted from tmpwecanddety"
         " where fregno = ? and appno = ?",
         {regNo, appNo12});
  // Runs after the insert, so it sets the three corrected columns on old and newly inserted rows
  // alike. Rows are matched on degree, exam letter, application, number and subject.
  runSql(db,
         "update appcanddet a1, tmpwecanddety b1"
         " set a1.fpassmth = b1.fpassmth, a1.fpresent = b1.fpresent, a1.fthpr = b1.fthpr"
         " where a1.fdegree = b1.fdegree and a1.fexamno = b1.fexamno and a1.appno = b1.appno"
         " and a1.fregno = b1.fregno and a1.fsubcode = b1.fsubcode"
         " and a1.fregno = ? and a1.appno = ?",
         {regNo, appNo12});
  tx.commit();
  return ApplicationSaveOutcome::Updated;
}

}  // namespace zemra::registration
