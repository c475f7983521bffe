/*
 * Fills gaps in database-wide lists and mark tables from the candidate registrations.
 * refreshCollegeDegrees derives college-degree and college-exam pairs. addPlaceholderMarkSlots
 * builds the work tables tpr, t1 and tia in turn; each flags rows that already exist and inserts
 * the rest with mark -1, and collia is completed from marks at the end. The viva-voce step reads
 * marks_pr after the practical step has written to it, so the steps must keep their order.
 */
#include "verification/verify_one_bulk_repairs.h"

#include "shell/sql_error.h"

namespace zemra::verification::verify_one {

using shell::runSql;

void refreshCollegeDegrees(const QSqlDatabase& db) {
  // A pair counts as known when the college code and degree code joined together appear in colldeg
  // the same way.
  runSql(db, QStringLiteral("insert into colldeg(fcollcode, fdegree) select distinct fcollcode, fdegree from student "
                            "where concat(fcollcode, fdegree) not in(select concat(fcollcode, fdegree) from colldeg)"));
  // insert ignore leaves pairs already in collexam as they are; new pairs start as not suspended
  // and not deleted.
  for (const char* table : {"marks", "marks_pr", "canddet"})
    runSql(db, QStringLiteral("insert ignore into collexam(fcollcode, fdegree, fexamno, fsuspend, fdeleted) "
                              "select distinct fcollcode, fdegree, fexamno, 'F','F' from ") +
                   QLatin1String(table));
}

namespace {

// A registered subject the candidate sits (present) and has not passed yet.
const char* kSitting =
    "c.fdegree = s.fdegree and c.fexamno = s.fexamno and c.fsubcode = s.fsubcode and c.fpresent = 'P' "
    "and trim(ifnull(c.fpassmth,'')) = ''";

}  // namespace

void addPlaceholderMarkSlots(const QSqlDatabase& db, const QString& instCode) {
  // Practical slots: subjects that are neither theory nor internal assessment.
  runSql(db, QStringLiteral("drop table if exists tpr"));
  // The slot code is the subject code followed by the sub-subject code, and the candidate's own
  // college is also the tagged centre. A mark of -1 means no mark has been entered.
  runSql(db, QStringLiteral("create table tpr select distinct c.fdegree, c.fexamno, c.fcollcode, "
                            "c.fcollcode as focollcode, c.fregno, concat(c.fsubcode, s.fssubcode) as fsubcode, "
                            "-1 as fmarks11, c.fyear, c.fexamtype, 'F' as fdeleted from canddet c, subject s where ") +
                 QLatin1String(kSitting) +
                 QStringLiteral(" and ifnull(s.ftheory,'') <> 'T' and ifnull(s.fintass,'') <> 'T'"));
  // Rows that already exist in marks_pr for the same degree, exam, subject and registration number
  // are flagged 'C', and only the 'F' rows are inserted. The flag column itself is not copied.
  runSql(db, QStringLiteral("update tpr t, marks_pr m set t.fdeleted = 'C' where t.fdegree = m.fdegree and "
                            "t.fexamno = m.fexamno and t.fsubcode = m.fsubcode and t.fregno = m.fregno"));
  runSql(db, QStringLiteral("insert ignore into marks_pr(fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, "
                            "fmarks11, fyear, fexamtype) select fdegree, fexamno, fcollcode, focollcode, fregno, "
                            "fsubcode, fmarks11, fyear, fexamtype from tpr where fdeleted = 'F'"));
  runSql(db, QStringLiteral("drop table if exists tpr"));

  // Runs before the viva-voce step, so no viva-voce slot is made for those degrees; the rows
  // deleted from practical_master stay deleted.
  if (instCode == QLatin1String("003"))
    runSql(db, QStringLiteral("delete from practical_master where fdegree like 'bca%'"));

  // Viva-voce slots beside each practical slot, at its tagged centre. A pair
  // without a viva-voce code yields none.
  runSql(db, QStringLiteral("drop table if exists t1"));
  // Every practical slot that has a viva-voce code, including those inserted just above, yields a
  // viva-voce slot with the same own college and tagged centre.
  runSql(db, QStringLiteral("create table t1 select distinct m.fdegree, m.fexamno, m.fcollcode, m.focollcode, m.fregno, "
                            "p.fvvcode as fsubcode, m.fmarks11, m.fyear, m.fexamtype, 'F' as fdeleted "
                            "from marks_pr m, practical_master p where m.fdegree = p.fdegree and m.fsubcode = p.fprcode "
                            "and trim(ifnull(p.fvvcode,'')) <> ''"));
  runSql(db, QStringLiteral("update t1 t, marks_pr m set t.fdeleted = 'T' where t.fdegree = m.fdegree and "
                            "t.fexamno = m.fexamno and t.fsubcode = m.fsubcode and t.fregno = m.fregno"));
  // The select copied fmarks11 from the practical slot, which may already hold an entered mark.
  // Resetting it to -1 keeps the new viva-voce slot unentered.
  runSql(db, QStringLiteral("update t1 set fmarks11 = -1"));
  runSql(db, QStringLiteral("insert ignore into marks_pr(fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, "
                            "fmarks11, fyear, fexamtype) select fdegree, fexamno, fcollcode, focollcode, fregno, "
                            "fsubcode, fmarks11, fyear, fexamtype from t1 where fdeleted = 'F'"));
  runSql(db, QStringLiteral("drop table if exists t1"));

  // Internal-assessment slots: retained internal-assessment subjects.
  runSql(db, QStringLiteral("drop table if exists tia"));
  // Only internal-assessment subjects flagged as retained get slots. They go to marks, with -1 in
  // fmarks.
  runSql(db, QStringLiteral("create table tia select distinct c.fdegree, c.fexamno, c.fcollcode, c.fregno, "
                            "concat(c.fsubcode, s.fssubcode) as fsubcode, -1 as fmarks, c.fyear, c.fexamtype, "
                            "'F' as fdeleted from canddet c, subject s where ") +
                 QLatin1String(kSitting) + QStringLiteral(" and s.fintass = 'T' and s.fretain = 'T'"));
  // Same flagging as for practical slots, checked against marks.
  runSql(db, QStringLiteral("update tia t, marks m set t.fdeleted = 'C' where t.fdegree = m.fdegree and "
                            "t.fexamno = m.fexamno and t.fsubcode = m.fsubcode and t.fregno = m.fregno"));
  runSql(db, QStringLiteral("insert ignore into marks(fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks, fyear, "
                            "fexamtype) select fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks, fyear, fexamtype "
                            "from tia where fdeleted = 'F'"));
  runSql(db, QStringLiteral("drop table if exists tia"));

  // Every distinct college, degree, exam, subject, year and type in marks is offered, and insert
  // ignore keeps only those not already in collia.
  runSql(db, QStringLiteral("insert ignore into collia(fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype) "
                            "select distinct fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype from marks"));
}

}  // namespace zemra::verification::verify_one
