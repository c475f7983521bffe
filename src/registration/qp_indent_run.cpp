/*
 * Turns pending admissions of a degree range and a college range into students and registers them,
 * using four statements. A check query first looks for an admission of exam letter 'A' that is not
 * yet a student. Only then do three inserts run inside one transaction: studadm rows into student,
 * students without a summary into candsum, and subjects from options into canddet. Every statement
 * binds the same four range values, degree bounds before college bounds.
 */
#include "registration/qp_indent_run.h"

#include <QSqlQuery>

#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::registration {

using shell::runSql;

namespace {

// The ranges as bound values, in the order the range conditions use them.
QVariantList rangeValues(const QpIndentRanges& r) {
  return {r.degreeFrom, r.degreeTo, r.collegeFrom, r.collegeTo};
}

// Uses unqualified column names, so it fits statements over one table. The canddet insert joins
// two tables and writes its own qualified range.
const char* kRange = " and fdegree between ? and ? and fcollcode between ? and ?";

}  // namespace

QpIndentOutcome runQpIndent(const QSqlDatabase& db, const QpIndentRanges& ranges) {
  const QVariantList range = rangeValues(ranges);

  // Admissions of the first examination ready to become students.
  QSqlQuery check = runSql(
      db,
      QStringLiteral("select faregno from studadm s where fexamno = 'A'") + kRange +
          " and ifnull(fdeleted,'') <> 'T' and ifnull(faregno,'') <> '' and ifnull(fstudid,'') <> ''"
          " and fappstatus = 'verified' and fapprstatus = 'approved'"
          " and ifnull(fdegree,'') <> '' and ifnull(fcollcode,'') <> ''"
          " and ifnull(faregno,'') not in(select ifnull(fregno,'') from student)"
          " order by fdegree, fcollcode",
      range);
  // Only the check restricts to exam letter 'A'. Once one such admission exists, the insert below
  // moves the pending admissions of every exam letter in the ranges.
  if (!check.next()) return QpIndentOutcome::NoRecords;
  // Releases the check's result before the transaction starts on the same connection.
  check.finish();

  // The insert copies faregno into both faregno and fregno. Its not-in test against student fregno
  // keeps a second run from inserting the same admission twice.
  shell::Transaction tx(db);
  // Every pending admission of the ranges, regular or lateral, becomes a
  // student under its allotted registration number.
  runSql(db,
         QStringLiteral(
             "insert into student(fslno,faregno,fdegree,fexamno,fcollcode,fregno,fname,fayear,"
             "ffatname,ffat_occ,fmotname,fmot_occ,femail,fdob,fsex,fcaste,fblood_group,"
             " fcontact_no,fnational,fenglish,fcurradd1,fcurradd2,fcurradd3,fcurradd4,fpermadd1,"
             "fpermadd2,fpermadd3,fpermadd4,fsubdegree,fphotopath,"
             " freligion,fuserid,flogname,flogdate,fdeleted,fgender,fstudid,fxregno,faadharno,"
             "frollno,fconstype,fhonours,fappno)"
             " select fslno,faregno,fdegree,fexamno,fcollcode,faregno,fname,fayear,"
             "ffatname,ffat_occ,fmotname,fmot_occ,femail,fdob,fsex,fcaste,fblood_group,"
             " fcontact_no,fnational,fenglish,fcurradd1,fcurradd2,fcurradd3,fcurradd4,fpermadd1,"
             "fpermadd2,fpermadd3,fpermadd4,fsubdegree,fphotopath,"
             " freligion,fuserid,flogname,flogdate,fdeleted,fgender,fstudid,fxregno,faadharno,"
             "frollno,fconstype,fhonours,fappno"
             " from studadm"
             " where ifnull(faregno,'') not in(select ifnull(fregno,'') from student)"
             " and ifnull(faregno,'') <> '' and ifnull(fstudid,'') <> ''"
             " and fappstatus = 'verified' and fapprstatus = 'approved'"
             " and ifnull(fdeleted,'') <> 'T'"
             " and ifnull(fdegree,'') <> '' and ifnull(fcollcode,'') <> ''") +
             kRange + " limit 99999",
         range);
  // Every student of the ranges without a registration summary.
  runSql(db,
         QStringLiteral(
             "insert into candsum(fdegree, fexamno, fcollcode, fregno, fappeara, fyear, fexamtype,"
             " ffreshexam)"
             " select fdegree, 'A', fcollcode, fregno, 'A', '2018', '2', 'A' from student"
             " where fregno not in(select fregno from candsum) and ifnull(fdeleted,'') <> 'T'") +
             kRange + " limit 99999",
         range);
  // The subjects of the students' admissions, matched by application number.
  runSql(db,
         QStringLiteral(
             "insert into canddet(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype)"
             " select a.fdegree, 'A' as fexamno, a.fcollcode, a.fregno, b.fsubcode, '2018' as fyear,"
             " '2' as fexamtype"
             " from student a, options b"
             " where a.fdegree = b.fdegree and a.fappno = b.fappno"
             " and a.fregno not in(select fregno from canddet)"
             " and a.fdegree between ? and ? and a.fcollcode between ? and ?"
             " limit 999999"),
         range);
  // Reached only when all three inserts succeed. The candsum and canddet inserts also pick up
  // students of the ranges, moved by earlier runs, that still lack those rows.
  tx.commit();
  return QpIndentOutcome::Completed;
}

}  // namespace zemra::registration
