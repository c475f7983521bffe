#include "verification/verify_two_candidate.h"

#include <QSqlQuery>

#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::verification {

std::optional<StudentFound> findStudent(const QSqlDatabase& db, const QString& regNo) {
  QSqlQuery q = shell::runSql(
      db, "select fname, fcollcode, fdegree, fregno, fdeleted from student where fregno = ?", {regNo});
  if (!q.next()) return std::nullopt;
  StudentFound s;
  s.name = q.value(0).toString();
  s.college = q.value(1).toString();
  s.degree = q.value(2).toString();
  s.deletionMarked = q.value(4).toString() == QLatin1String("T");
  return s;
}

bool isAdminType(const QString& userType) {
  return (userType.toLower() + QLatin1Char('*')).contains(QLatin1String("admin*"));
}

void changeCentre(const QSqlDatabase& db, const QString& regNo, const QString& centre) {
  shell::runSql(db, "update candsum set fcntrcode = ? where fregno = ?", {centre, regNo});
}

bool pushesPortalLogins(const QString& instCode) {
  return !instCode.isEmpty() &&
         QStringLiteral("003*023*027*030*041*042*050*052*").contains(instCode + QLatin1Char('*'));
}

void pushToStudentPortal(const QSqlDatabase& db, const QString& instCode) {
  shell::runSql(db,
                "insert ignore into tarnova3_comexam.pushstud select ?, fregno, fdegree, fcollcode, fname, "
                "fsex, fdob, fcaste, ffatname, fmotname,900,null from student",
                {instCode});
  if (!pushesPortalLogins(instCode)) return;
  shell::runSql(
      db,
      "insert ignore into tarnova3_comexam.masuser(FMOBILENO, FMOBILEOTP, FMOBOTPTIME, FOTPCOUNTER, "
      "FMOBILEVALID, FEMAIL, FEMAILOTP, FEMAILOTPTIME, FEMAILHASH, FEMAILVALID, FREGNO, FDOB, FADHARNO, "
      "FPARENTMOB, FPASSWD, FUNIVCODE, FACTIVE, FRESETOTP, FRESETOTPTIME, FRESETOTPCOUNT, FUPDTIME) "
      "select c.FMOBILENO, FMOBILEOTP, FMOBOTPTIME, FOTPCOUNTER, FMOBILEVALID, c.FEMAIL, FEMAILOTP, "
      "FEMAILOTPTIME, FEMAILHASH, FEMAILVALID, s.FAREGNO, s.FDOB, s.FAADHARNO, s.fmobile_no, FPASSWD, "
      "FUNIVCODE, factive, FRESETOTP, FRESETOTPTIME, FRESETOTPCOUNT, FUPDTIME "
      "from collstud c inner join studadm s on c.fmobileno = s.fcontact_no where factive = 'T' and "
      "ifnull(s.fappstatus,'') = 'verified' and ifnull(s.fapprstatus,'') = 'APPROVED' and "
      "ifnull(s.faregno,'') <> '' and faregno in(select fregno from student)");
}

std::optional<QString> freshExamOf(const QSqlDatabase& db, const QString& regNo) {
  QSqlQuery q = shell::runSql(db, "select ffreshexam from candsum where fregno = ?", {regNo});
  if (!q.next()) return std::nullopt;
  return q.value(0).isNull() ? QString() : q.value(0).toString();
}

bool isFreshExamLetter(const QString& letter) {
  return QStringLiteral("ABCDEFGHIJ").contains(letter, Qt::CaseSensitive);
}

void updateFreshExam(const QSqlDatabase& db, const QString& regNo, const QString& letter) {
  shell::runSql(db, "update candsum set ffreshexam = ? where fregno = ?", {letter, regNo});
}

QString examCentreOfCollege(const QSqlDatabase& db, const QString& college) {
  QSqlQuery q = shell::runSql(db, "select fcollcode, fexamcodet from college where fcollcode = ?", {college});
  return q.next() ? q.value(1).toString() : QString();
}

void changeCollege(const QSqlDatabase& db, const QString& regNo, const QString& newCollege,
                   const StudentFound& before) {
  // The move is whole or not at all: a candidate is never left under two
  // colleges, and the log row names the college the candidate really left.
  // The work tables are this connection's own temporary tables, so they
  // neither end the transaction nor meet another workstation's move.
  shell::Transaction tx(db);
  for (const char* table : {"student", "candsum", "appcandsum"})
    shell::runSql(db, QStringLiteral("update %1 set fcollcode = ? where fregno = ?").arg(QLatin1String(table)),
                  {newCollege, regNo});

  // A row moves unless the candidate already has the same subject under the
  // new college in that table; the work table keeps those rows apart. A
  // practical slot belongs to the candidate's own college (focollcode), not
  // to the centre it is tagged to, so a slot tagged to the new college but
  // owned by the old one moves too.
  struct Moved {
    const char* table;
    const char* work;
    const char* college;
    const char* set;
  };
  const Moved moved[] = {
      {"canddet", "tmpcdcollchange", "fcollcode", "fcollcode = ?"},
      {"appcanddet", "tmpacdcollchange", "fcollcode", "fcollcode = ?"},
      {"marks", "tmpmarkscollchange", "fcollcode", "fcollcode = ?"},
      {"marks_pr", "tmpmarksprcollchange", "focollcode", "fcollcode = ?, focollcode = ?"},
  };
  for (const Moved& m : moved) {
    const QString table = QLatin1String(m.table);
    const QString work = QLatin1String(m.work);
    shell::runSql(db, QStringLiteral("drop temporary table if exists %1").arg(work));
    shell::runSql(db, QStringLiteral("create temporary table %1 like %2").arg(work, table));
    shell::runSql(db,
                  QStringLiteral("insert into %1 select * from %2 where %3 = ? and fregno = ?")
                      .arg(work, table, QLatin1String(m.college)),
                  {newCollege, regNo});
    QVariantList params{newCollege};
    if (table == QLatin1String("marks_pr")) params << newCollege;
    params << regNo;
    shell::runSql(db,
                  QStringLiteral("update %1 set %2 where fregno = ? and concat(fregno, fsubcode) not "
                                 "in(select concat(fregno, fsubcode) from %3)")
                      .arg(table, QLatin1String(m.set), work),
                  params);
    shell::runSql(db, QStringLiteral("drop temporary table %1").arg(work));
  }

  shell::runSql(db,
                "insert into changecoll(fdegree, fcollcode, fregno, fnewcoll, fdate) values(?, ?, ?, ?, sysdate())",
                {before.degree, before.college, regNo, newCollege});
  tx.commit();
}

}  // namespace zemra::verification
