/*
 * Reads and writes single records for the Verify-1 corrections. The lookups for student, degree
 * exam, subject, registrations and mark slots serve the caller's checks before the matching
 * inserts; those inserts take a NewSubjectRow and store only the first character of its exam.
 * Centre changes rewrite marks_pr, and searchTaggedGroup builds and drops a work table named after
 * the current time. changeCollegeOfRange is the only function that wraps its statements in a
 * transaction.
 */
#include "verification/verify_one_corrections.h"

#include <QDateTime>
#include <QSqlQuery>

#include "shell/sql_error.h"
#include "shell/transaction.h"
#include "shell/user_log.h"

namespace zemra::verification::verify_one {

using shell::runSql;

namespace {

// Null columns are read as empty strings.
QString str(const QSqlQuery& q, int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); }

}  // namespace

std::optional<StudentInfo> findStudent(const QSqlDatabase& db, const QString& regno) {
  QSqlQuery q = runSql(db, QStringLiteral("select fdegree, fexamno, fcollcode, fname from student where fregno = ?"),
                       {regno});
  // Only the first matching student row is used; an unknown registration number yields no value.
  if (!q.next()) return std::nullopt;
  return StudentInfo{str(q, 0), str(q, 1), str(q, 2), str(q, 3)};
}

std::optional<MainExam> findDegreeExam(const QSqlDatabase& db, const QString& degree, const QString& exam) {
  QSqlQuery q = runSql(db, QStringLiteral("select fmeyear, fmeexamtyp from degree where fdegree = ? and fexamno = ?"),
                       {degree, exam});
  if (!q.next()) return std::nullopt;
  return MainExam{str(q, 0), str(q, 1)};
}

bool subjectExists(const QSqlDatabase& db, const QString& degree, const QString& subject, bool byCodeAndSubCode) {
  const QString sql = byCodeAndSubCode
                          ? QStringLiteral("select 1 from subject where fdegree = ? and concat(fsubcode, fssubcode) = ?")
                          : QStringLiteral("select 1 from subject where fdegree = ? and fsubcode = ?");
  // With byCodeAndSubCode, subject code "101" and sub-subject code "A" match the text "101A";
  // without it only fsubcode is compared.
  return runSql(db, sql, {degree, subject}).next();
}

int registeredSubjectCount(const QSqlDatabase& db, const QString& degree, const QString& regno,
                           const QString& subject) {
  QSqlQuery q = runSql(db, QStringLiteral("select count(*) from canddet where fdegree = ? and fregno = ? and fsubcode = ?"),
                       {degree, regno, subject});
  // count(*) returns one row; the fallback to 0 covers a query that returns none.
  return q.next() ? q.value(0).toInt() : 0;
}

void insertRegisteredSubject(const QSqlDatabase& db, const NewSubjectRow& row, bool present) {
  // Only the first character of the typed exam is stored, and present chooses 'P' over 'F'.
  runSql(db,
         QStringLiteral("insert into canddet(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fpresent) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?)"),
         {row.degree, row.exam.left(1), row.college, row.regno, row.subject, row.mainExam.year, row.mainExam.examType,
          present ? QStringLiteral("P") : QStringLiteral("F")});
}

qint64 markRegisteredSubjectPresent(const QSqlDatabase& db, const QString& degree, const QString& regno,
                                    const QString& subject) {
  // Every exam letter of that degree, registration number and subject is updated at once. The
  // result is the driver's affected-row count.
  return runSql(db, QStringLiteral("update canddet set fpresent = 'P' where fdegree = ? and fregno = ? and fsubcode = ?"),
         {degree, regno, subject})
      .numRowsAffected();
}

bool markSlotExists(const QSqlDatabase& db, bool practical, const QString& regno, const QString& subject) {
  const QString sql = practical ? QStringLiteral("select 1 from marks_pr where fregno = ? and fsubcode = ?")
                                : QStringLiteral("select 1 from marks where fregno = ? and fsubcode = ?");
  // Only the registration number and subject are compared, so a slot under another degree or exam
  // counts as existing.
  return runSql(db, sql, {regno, subject}).next();
}

void insertMarkSlot(const QSqlDatabase& db, bool practical, const NewSubjectRow& row) {
  if (practical) {
    // A practical slot names the candidate's college both as own college and as centre, with mark
    // -1.
    runSql(db,
           QStringLiteral("insert into marks_pr(fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fyear, "
                          "fexamtype, fmarks11) values (?, ?, ?, ?, ?, ?, ?, ?, -1)"),
           {row.degree, row.exam.left(1), row.college, row.college, row.regno, row.subject, row.mainExam.year,
            row.mainExam.examType});
  } else {
    runSql(db,
           QStringLiteral("insert into marks(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks) "
                          "values (?, ?, ?, ?, ?, ?, ?, -1)"),
           {row.degree, row.exam.left(1), row.college, row.regno, row.subject, row.mainExam.year,
            row.mainExam.examType});
  }
}

std::vector<PracticalSlotOfCandidate> practicalSlotsOf(const QSqlDatabase& db, const QString& regno) {
  // Inner joins drop any slot whose centre, student or subject has no row in its table. The
  // subject is matched on fcsubcode and shown by its first three characters.
  QSqlQuery q = runSql(
      db,
      QStringLiteral("select distinct m.fdegree, m.fexamno, left(m.fsubcode,3) as fsubcode, m.focollcode, m.fcollcode, "
                     "c.fcollname, s.fname, u.fsubname from marks_pr m, student s, college c, subject u "
                     "where m.focollcode = c.fcollcode and m.fregno = s.fregno and m.fdegree = u.fdegree "
                     "and m.fsubcode = u.fcsubcode and m.fregno = ?"),
      {regno});
  std::vector<PracticalSlotOfCandidate> out;
  while (q.next())
    out.push_back({str(q, 0), str(q, 1), str(q, 2), str(q, 3), str(q, 4), str(q, 5), str(q, 6), str(q, 7)});
  return out;
}

qint64 changeTaggedCentre(const QSqlDatabase& db, const GroupChange& c) {
  QString sql = QStringLiteral(
      "update marks_pr set fcollcode = ? where focollcode = ? and fdegree like ? and fregno between ? and ?");
  // Values are bound in placeholder order, so each optional condition appends its value after the
  // five fixed ones.
  QVariantList params{c.centre, c.college, c.degreePattern, c.regFrom, c.regTo};
  if (!c.exam.isEmpty()) {
    sql += QStringLiteral(" and fexamno = ?");
    params << c.exam;
  }
  if (!c.subjectFilter.isEmpty()) {
    sql += QStringLiteral(" and fsubcode like ?");
    // The filter is cut to three characters, so "12345" matches every slot code that begins with
    // "123".
    params << c.subjectFilter.left(3) + QLatin1Char('%');
  }
  return runSql(db, sql, params).numRowsAffected();
}

QString taggedGroupWorkTable(const QDateTime& at) {
  // Gives tmpmarks_pr followed by fourteen digits: day, month and year, then hour, minute and
  // second.
  return QStringLiteral("tmpmarks_pr") + at.toString(QStringLiteral("ddMMyyyy")) + at.toString(QStringLiteral("HHmmss"));
}

std::vector<TaggedGroupRow> searchTaggedGroup(const QSqlDatabase& db, const QString& college,
                                              const QString& degreePrefix) {
  // The name is built from digits only, so it is a plain identifier.
  const QString work = taggedGroupWorkTable(QDateTime::currentDateTime());
  const QVariantList where{college, degreePrefix + QLatin1Char('%')};
  // A table left behind under the same name is dropped before it is created again.
  runSql(db, QStringLiteral("drop table if exists ") + work);
  std::vector<TaggedGroupRow> out;
  try {
    // fsubname starts as twenty spaces of char(20) so the update below has a column of that width
    // to fill. Rows without a matching subject keep the spaces.
    runSql(db,
           QStringLiteral("create table ") + work +
               QStringLiteral(" select distinct fdegree, fexamno, left(fsubcode,4) as fsubcode, focollcode, fcollcode, "
                              "cast(space(20) as char(20)) as fsubname from marks_pr "
                              "where focollcode = ? and fdegree like ?"),
           where);
    // The subject is matched against the four-character code stored in the work table.
    runSql(db, QStringLiteral("update ") + work +
                   QStringLiteral(" a, subject s set a.fsubname = left(s.fsubname,20) where a.fdegree = s.fdegree "
                                  "and a.fexamno = s.fexamno and a.fsubcode = s.fsubcode"));
    // The same college and degree conditions are applied again with the same bound values. Rows
    // come sorted by degree, exam, subject and centre.
    QSqlQuery q = runSql(db,
                         QStringLiteral("select distinct m.fdegree, m.fexamno, left(m.fsubcode,4), m.focollcode, "
                                        "m.fcollcode, m.fsubname from ") +
                             work +
                             QStringLiteral(" m where m.focollcode = ? and m.fdegree like ? "
                                            "order by m.fdegree, m.fexamno, left(m.fsubcode,4), m.fcollcode"),
                         where);
    while (q.next()) out.push_back({str(q, 0), str(q, 1), str(q, 2), str(q, 3), str(q, 4), str(q, 5)});
  } catch (...) {
    // The work table lives only during one search.
    QSqlQuery(db).exec(QStringLiteral("drop table if exists ") + work);
    // The drop before this goes through a plain QSqlQuery whose result is not checked, so the
    // exception that is rethrown is the original one.
    throw;
  }
  // On success the work table is dropped as well, so no work table is left after the call.
  runSql(db, QStringLiteral("drop table if exists ") + work);
  return out;
}

qint64 changeTaggedRow(const QSqlDatabase& db, const QString& centre, const QString& college, const QString& degree,
                       const QString& exam, const QString& subject) {
  // The subject is a prefix: "1234" moves every slot whose code begins with it.
  return runSql(db,
         QStringLiteral("update marks_pr set fcollcode = ? where focollcode = ? and fdegree = ? and fexamno = ? "
                        "and fsubcode like ?"),
         {centre, college, degree, exam, subject + QLatin1Char('%')})
      .numRowsAffected();
}

const std::vector<QString>& collegeChangeTables() {
  // A function-local static, built on the first call and returned by reference afterwards.
  static const std::vector<QString> tables{"student", "marks",      "marks_pr",   "candsum",   "canddet",
                                           "studfee", "appcandsum", "appcanddet", "appstudfee"};
  return tables;
}

qint64 changeCollegeOfRange(const QSqlDatabase& db, const QString& newCollege, const QString& regFrom,
                            const QString& regTo, const QString& userName) {
  // All the updates below and the log row share this transaction; only the commit at the end keeps
  // them.
  shell::Transaction tx(db);
  qint64 matched = 0;
  for (const QString& table : collegeChangeTables()) {
    // Table names come from the fixed list above.
    if (table == QLatin1String("marks_pr")) {
      matched += runSql(db, QStringLiteral("update marks_pr set focollcode = ?, fcollcode = ? where fregno between ? and ?"),
                        {newCollege, newCollege, regFrom, regTo})
                     .numRowsAffected();
    } else {
      matched += runSql(db, QStringLiteral("update ") + table +
                                QStringLiteral(" set fcollcode = ? where fregno between ? and ?"),
                        {newCollege, regFrom, regTo})
                     .numRowsAffected();
    }
  }
  // The count is summed over all nine tables, so a range found in any one of them is logged and
  // committed.
  if (matched == 0) return 0;  // rolled back: nothing to log
  // The log row is written inside the transaction, so it is kept or lost together with the
  // updates. A failure here throws before the commit.
  shell::writeUserLog(db, userName,
                      QStringLiteral("College Change : ") + newCollege + QStringLiteral(", ") + regFrom +
                          QStringLiteral(" - ") + regTo,
                      QStringLiteral("CLCH"));
  tx.commit();
  return matched;
}

}  // namespace zemra::verification::verify_one
