#include "registration/student_id_run.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "shell/connection.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::registration {

using dialogs::Dialogs;
using dialogs::Icon;
using shell::runSql;

StudentIdOutcome generateStudentIds(const RegGenRanges& ranges, const QString& startingNo,
                                    const PhaseCaption& phase) {
  if (startingNo.trimmed().isEmpty()) {
    StudentIdOutcome missing{kStartingNoMissing, Icon::Information};
    missing.focus = 4;
    return missing;
  }

  phase(QStringLiteral("Connecting to DB..."));
  if (!shell::openConnection()) return {};
  const QSqlDatabase db = shell::mainConnection();

  const QString inRanges = QStringLiteral(
      " fdegree between ? and ? and fcollcode between ? and ?"
      " and ifnull(fdeleted,'') <> 'T' and ifnull(faregno,'') <> '' and ifnull(fstudid,'') = ''");
  const QVariantList rangeValues{nonNull(ranges.degreeFrom), nonNull(ranges.degreeTo),
                                 nonNull(ranges.collegeFrom), nonNull(ranges.collegeTo)};

  phase(QStringLiteral("Checking for admission entry data..."));
  qlonglong n = 0;
  {
    QSqlQuery q = runSql(db, "select count(*) from studadm where" + inRanges, rangeValues);
    if (q.next()) n = q.value(0).toLongLong();
  }
  if (n == 0) return {QStringLiteral("No records found!!")};

  // The first and last identifiers as eight-digit texts; a start that is not a
  // number stays as typed and stops the run once the work table is made.
  qlonglong start = 0;
  const bool isNumber = wholeNumber(startingNo, &start);
  const QString first = isNumber ? zeroPadded(start, 8) : startingNo;
  const qlonglong lastNo = n - 1 + static_cast<qlonglong>(leadingNumber(first));
  const QString last = zeroPadded(lastNo, 8);
  // The last identifier must fit control as a whole: one cut to the column
  // would make the window propose identifiers already issued.
  if (isNumber) {
    const QString tooLong = controlCounterTooLong(db, QStringLiteral("fstudid"), QStringLiteral("Student Id."), last);
    if (!tooLong.isEmpty()) {
      StudentIdOutcome stop{tooLong};
      stop.focus = 4;
      return stop;
    }
  }

  // Identifiers are stored without leading zeros below eight digits, and older
  // ones may carry them: the span is compared by number value, so every
  // identifier already issued is found whatever its width.
  const QString issuedInSpan = QStringLiteral(
      " fstudid regexp '^[0-9]+$' and cast(fstudid as decimal(30)) between ? and ?"
      " and ifnull(fdeleted,'') <> 'T' and ifnull(faregno,'') <> ''");
  if (isNumber) {
    phase(QStringLiteral("Checking for duplicates..."));
    QSqlQuery q = runSql(db, "select faregno from studadm where" + issuedInSpan, {start, lastNo});
    if (q.next()) return {QStringLiteral("Student Id. is already generated for the given range!!")};
  }

  phase("Generating Student Id..." + first + " to " + last);
  runSql(db, QStringLiteral("drop temporary table if exists tmpstidgen"));
  runSql(db, QStringLiteral("create temporary table tmpstidgen select faregno, fdegree, fexamno, "
                            "fcollcode, fcombcode, fname, fappno, fstudid from studadm where 1=2"));
  if (!isNumber) throw typeMismatch();

  // The identifiers are written all together or not at all.
  shell::Transaction tx(db);
  runSql(db,
         "insert into tmpstidgen(faregno, fdegree, fexamno, fcollcode, fcombcode, fname, fappno, "
         "fstudid) select faregno, fdegree, fexamno, fcollcode, fcombcode, fname, fappno, "
         "? + row_number() over (order by fdegree, fcollcode, faregno) as freg from studadm where" +
             inRanges,
         QVariantList{start - 1} + rangeValues);
  // An admission without an application number is linked by its other keys.
  runSql(db,
         "update studadm s, tmpstidgen d set s.fstudid = d.fstudid where s.fdegree = d.fdegree "
         "and s.faregno = d.faregno and s.fappno <=> d.fappno and s.fdegree between ? and ? "
         "and s.fcollcode between ? and ? and ifnull(s.fdeleted,'') <> 'T' "
         "and ifnull(s.faregno,'') <> '' and ifnull(s.fstudid,'') = '' and ifnull(d.fstudid,'') <> ''",
         rangeValues);
  // Every admission counted has its own identifier of the span, or nothing is kept.
  {
    QSqlQuery q = runSql(db, "select count(*), count(distinct cast(fstudid as decimal(30))) from studadm where" +
                                 issuedInSpan,
                         {start, lastNo});
    const qlonglong written = q.next() ? q.value(0).toLongLong() : 0;
    const qlonglong distinct = q.value(1).toLongLong();
    if (written != n || distinct != n)
      return {"Student Id. generation stopped: only " + QString::number(std::min(written, distinct)) + " of " +
              QString::number(n) + " admissions could be given an identifier of their own.\n"
              "Nothing was changed!!"};
  }
  tx.commit();

  if (Dialogs::askYesNo(QStringLiteral("Do you want to update in control file")))
    runSql(db, QStringLiteral("update control set fstudid = ?"), {last});

  StudentIdOutcome done;
  done.nextStart = zeroPadded(lastNo + 1, 8);
  done.message = "Student Id Generation Completed!!\n\nTotal Stud Ids Generated : " + QString::number(n);
  done.icon = Icon::Information;
  done.completed = true;
  return done;
}

}  // namespace zemra::registration
