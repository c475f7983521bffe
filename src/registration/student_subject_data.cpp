#include "registration/student_subject_data.h"

#include <QSqlQuery>

#include "registration/subject_keys.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::registration {

using shell::runSql;

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

const char* kAppearColumns[] = {"fappeara", "fappearb", "fappearc", "fappeard", "fappeare",
                                "fappearf", "fappearg", "fappearh", "fappeari", "fappearj"};

// Staged values are texts: an empty cell goes in as empty text, not null.
QString filled(const QString& v) { return v.isNull() ? QStringLiteral("") : v; }

}  // namespace

std::vector<StudentSubjectLine> loadStudentSubjects(const QSqlDatabase& db, const QString& regNo) {
  QSqlQuery q = runSql(db,
                       "select distinct d.fdegree, d.fexamno, d.fcollcode, d.fsubcode, s.fsubname,"
                       " d.fpassmth, d.fpresent, d.fthpr"
                       " from canddet d, subject s"
                       " where d.fdegree = s.fdegree and d.fexamno = s.fexamno"
                       " and d.fsubcode = s.fsubcode and d.fregno = ?"
                       " order by d.fdegree, d.fexamno, d.fsubcode",
                       {regNo});
  std::vector<StudentSubjectLine> lines;
  while (q.next())
    lines.push_back({text(q.value(0)), text(q.value(3)), text(q.value(4)), text(q.value(5)),
                     text(q.value(6)), text(q.value(7)), q.value(2)});
  return lines;
}

StudentSubjectSaveOutcome saveStudentSubjects(const QSqlDatabase& db, const QString& regNo,
                                              QString& loadedDegree, const QString& college,
                                              const std::vector<StudentSubjectRow>& rows) {
  QSqlQuery main = runSql(db, "select distinct fmeyear, fmeexamtyp from degree where fdegree = ?",
                          {loadedDegree});
  if (!main.next()) return StudentSubjectSaveOutcome::InvalidDegree;
  const QString year = text(main.value(0));
  const QString type = text(main.value(1));
  main.finish();

  runSql(db, "drop temporary table if exists tmpwecanddetx");
  runSql(db, "create temporary table tmpwecanddetx like canddet");

  // A subject ticked on one line is removed, also where another line shows
  // the same subject (under another exam letter or sub-subject name): those
  // lines would stage it again and the removal would not be made.
  SubjectKeys removed;
  for (const StudentSubjectRow& row : rows) {
    if (row.subCode.trimmed().isEmpty()) break;
    if (row.remove) removed.add(row.degree, row.subCode);
  }

  shell::Transaction tx(db);
  const QString stagedRegNo = regNo.toUpper();
  QString tuples;
  QVariantList values;
  for (const StudentSubjectRow& row : rows) {
    loadedDegree = row.degree;
    if (row.subCode.trimmed().isEmpty()) break;
    if (row.remove) {
      // The subject goes under every exam letter of the degree.
      runSql(db, "delete from canddet where fdegree = ? and fregno = ? and fsubcode = ?",
             {row.degree, regNo, row.subCode});
      continue;
    }
    if (removed.contains(row.degree, row.subCode)) continue;
    if (!tuples.isEmpty()) tuples += ", ";
    tuples += "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'T')";
    for (const QString& v : {row.degree, row.subCode.left(1), stagedRegNo, row.subCode, college,
                             row.passMonth, row.present, row.thPr, year, type})
      values << filled(v);
  }
  // A save that keeps no row only removes; the staging table stays empty.
  if (!tuples.isEmpty())
    runSql(db,
           "insert ignore into tmpwecanddetx(fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth,"
           " fpresent, fthpr, fyear, fexamtype, finserted) values" + tuples,
           values);
  runSql(db,
         "insert ignore into canddet(fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth,"
         " fpresent, fthpr, fyear, fexamtype, finserted)"
         " select fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth,"
         " fpresent, fthpr, fyear, fexamtype, finserted from tmpwecanddetx where fregno = ?",
         {regNo});
  runSql(db,
         "update canddet a1, tmpwecanddetx b1"
         " set a1.fpassmth = b1.fpassmth, a1.fpresent = b1.fpresent, a1.fthpr = b1.fthpr"
         " where a1.fdegree = b1.fdegree and a1.fexamno = b1.fexamno"
         " and a1.fregno = b1.fregno and a1.fsubcode = b1.fsubcode and a1.fregno = ?",
         {regNo});
  // Appear status per exam letter: a letter with a subject still to pass is
  // appearing, unless it is already 'P'.
  const QString letters = "ABCDEFGHIJ";
  for (int i = 0; i < 10; ++i) {
    const QString col = QString::fromLatin1(kAppearColumns[i]);
    runSql(db,
           "update candsum s, canddet d set s." + col + " = if(ifnull(s." + col +
               ",'') <> 'P','A',ifnull(s." + col + ",''))"
               " where s.fdegree = d.fdegree and s.fregno = d.fregno and d.fexamno = ?"
               " and ifnull(d.fpassmth,'') = '' and d.fregno = ?",
           {QString(letters[i]), regNo});
  }
  tx.commit();
  return StudentSubjectSaveOutcome::Updated;
}

}  // namespace zemra::registration
