/*
 * Copies the admissions of a degree range and a college range into the main examination system.
 * After checking the six boxes it counts pending admissions and, in one transaction, inserts them
 * as students, registration summaries and subject details, records college-degree and college-exam
 * pairs, and sends students and logins to the portal tables. Pending means not deleted, with a
 * register number, student identifier, degree and college, of the chosen exam letter and lateral
 * kind, inside both ranges, and for some institution codes verified and approved. The student,
 * summary and detail inserts each skip admissions already present in their own table.
 */
#include "registration/update_main_run.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::registration {

using dialogs::Icon;
using shell::runSql;

namespace {

// The student columns filled from the admission, in the order the insert
// names them; fregno takes the allotted number and fcaste (at "026") the
// caste category.
const char* const kStudentColumns[] = {
    "fslno",      "faregno",   "fdegree",   "fexamno",    "fcollcode",   "fregno",     "fname",
    "fayear",     "ffatname",  "ffat_occ",  "fmotname",   "fmot_occ",    "femail",     "fdob",
    "fsex",       "fcaste",    "fblood_group", "fcontact_no", "fnational", "fenglish",  "fcurradd1",
    "fcurradd2",  "fcurradd3", "fcurradd4", "fpermadd1",  "fpermadd2",   "fpermadd3",  "fpermadd4",
    "fsubdegree", "fphotopath", "freligion", "fuserid",   "flogname",    "flogdate",   "fdeleted",
    "fgender",    "fstudid",   "fxregno",   "faadharno",  "frollno",     "fconstype",  "fhonours",
    "fappno",     "ffatmob",   "fmotmob"};

// The columns of a student-portal login: from the registration (c) or the
// admission (s).
const char* const kLoginColumns[][2] = {
    {"FMOBILENO", "c.FMOBILENO"},         {"FMOBILEOTP", "c.FMOBILEOTP"},
    {"FMOBOTPTIME", "c.FMOBOTPTIME"},     {"FOTPCOUNTER", "c.FOTPCOUNTER"},
    {"FMOBILEVALID", "c.FMOBILEVALID"},   {"FEMAIL", "c.FEMAIL"},
    {"FEMAILOTP", "c.FEMAILOTP"},         {"FEMAILOTPTIME", "c.FEMAILOTPTIME"},
    {"FEMAILHASH", "c.FEMAILHASH"},       {"FEMAILVALID", "c.FEMAILVALID"},
    {"FREGNO", "s.FAREGNO"},              {"FDOB", "s.FDOB"},
    {"FADHARNO", "s.FAADHARNO"},          {"FPARENTMOB", "s.fmobile_no"},
    {"FPASSWD", "c.FPASSWD"},             {"FUNIVCODE", "c.FUNIVCODE"},
    {"FACTIVE", "c.factive"},             {"FRESETOTP", "c.FRESETOTP"},
    {"FRESETOTPTIME", "c.FRESETOTPTIME"}, {"FRESETOTPCOUNT", "c.FRESETOTPCOUNT"},
    {"FUPDTIME", "c.FUPDTIME"}};

}  // namespace

// Early returns carry a message, an icon and the index of the box to focus: degree from and to (0,
// 1), college from and to (2, 3), year (4) and exam type (5), as the placeholders below use them.
UpdateMainOutcome updateMainSystem(const UpdateMainInputs& in, const PhaseCaption& phase) {
  // The first blank box wins: with boxes 2 and 5 blank, focus goes to 2.
  for (int i = 0; i < 6; ++i)
    if (in.text[i].trimmed().isEmpty())
      return {QStringLiteral("Information should be entered!!"), Icon::Information, i};
  // Years from 2019 up to next calendar year pass, judged by the leading number; 2018, or two
  // years ahead, is refused.
  const double year = leadingNumber(in.text[4]);
  if (year < 2019 || year > QDate::currentDate().year() + 1)
    return {QStringLiteral("Invalid Year!!"), Icon::Information, 4};
  const double type = leadingNumber(in.text[5]);
  // Types 1 to 5 pass, so 0 or 6 is refused.
  if (type < 1 || type > 5) return {QStringLiteral("Invalid Exam Type!!"), Icon::Information, 5};

  const QString code = shell::session().profile.instCode;
  // statusFilter adds the verified-and-approved condition to most steps and groups turns on the
  // BA/BSc subject-group expansion; both follow instCodeInList for the listed codes.
  const bool statusFilter = instCodeInList(QStringLiteral("003*027*041*042*050*052*"));
  const bool groups = instCodeInList(QStringLiteral("041*042*"));
  // A lateral run registers under exam letter C and marks fappearc; otherwise letter A and
  // fappeara.
  const QString exam = in.lateral ? QStringLiteral("C") : QStringLiteral("A");
  const QString appear = in.lateral ? QStringLiteral("fappearc") : QStringLiteral("fappeara");
  // Year and type go into the rows as the trimmed texts, not the leading numbers checked above.
  const QString y = in.text[4].trimmed();
  const QString e = in.text[5].trimmed();

  // P, the pending admission, on an alias; its values follow.
  const auto pending = [&](const QString& alias) {
    // An empty alias leaves the columns unqualified for the single-table selects; "a" qualifies
    // them in the options join. Its five placeholders take pendingValues in order: exam letter,
    // degree from, degree to, college from, college to.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral(
               " and ifnull(%1fdeleted,'') <> 'T' and ifnull(%1faregno,'') <> ''"
               " and ifnull(%1fstudid,'') <> '' and ifnull(%1fdegree,'') <> ''"
               " and ifnull(%1fcollcode,'') <> '' and ifnull(%1flateral_entry,'') ")
               .arg(a) +
           (in.lateral ? QStringLiteral("= 'T'") : QStringLiteral("<> 'T'")) +
           QStringLiteral(" and %1fexamno = ? and %1fdegree between ? and ? and %1fcollcode between ? and ?")
               .arg(a);
  };
  const QVariantList pendingValues{exam, nonNull(in.text[0]), nonNull(in.text[1]),
                                   nonNull(in.text[2]), nonNull(in.text[3])};
  const QVariantList rangeValues{nonNull(in.text[0]), nonNull(in.text[1]), nonNull(in.text[2]),
                                 nonNull(in.text[3])};
  // Adds no placeholder, so the value lists stay the same whether it is on or off.
  const auto verified = [](const QString& alias, bool on) {
    if (!on) return QString();
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral(" and %1fappstatus = 'verified' and %1fapprstatus = 'approved'").arg(a);
  };
  // K, the published admission.
  const QString published = QStringLiteral(
      " ifnull(s.faregno,'') <> '' and ifnull(s.fstudid,'') <> ''"
      " and s.fdegree between ? and ? and s.fcollcode between ? and ?");

  phase(QStringLiteral("Connecting to DB..."));
  // The boxes are checked before any connection; a failed connection ends with an empty outcome.
  if (!shell::openConnection()) return {};
  const QSqlDatabase db = shell::mainConnection();
  phase(QStringLiteral("Pushing data to Main System..."));

  const QString notStudent =
      QStringLiteral(" ifnull(faregno,'') not in(select ifnull(fregno,'') from student)");
  qlonglong n = 0;
  {
    // Uses the same filter as the student insert, so n is the number of admissions that insert
    // picks up, unless its limit cuts them short.
    QSqlQuery q = runSql(db,
                         "select count(*) from studadm where" + notStudent + pending({}) +
                             verified({}, statusFilter),
                         pendingValues);
    if (q.next()) n = q.value(0).toLongLong();
  }
  // Nothing is written when no admission is pending, not even the portal and college-pair steps,
  // whose filter could still match.
  if (n == 0) return {QStringLiteral("No records found!!")};

  // One transaction from the first insert to the last: a run that fails
  // half-way (a duplicate register number, a refused login) leaves no student
  // without its registration, and the next run finds them all again.
  shell::Transaction tx(db);

  // Students.
  QStringList targets, sources;
  // targets and sources grow in step, so each selected studadm column lands in the student column
  // at the same position.
  for (const char* c : kStudentColumns) {
    const QString column = QString::fromLatin1(c);
    targets << column;
    if (column == QLatin1String("fregno"))
      sources << QStringLiteral("faregno");
    else if (column == QLatin1String("fcaste") && code == QLatin1String("026"))
      sources << QStringLiteral("fcatbirth");
    else
      sources << column;
  }
  // At most 99999 students per run; the rest stay pending, and a later run finds them because
  // inserted ones are skipped.
  runSql(db,
         "insert into student(" + targets.join(',') + ") select " + sources.join(',') +
             " from studadm where" + notStudent + pending({}) + verified({}, statusFilter) +
             " limit 99999",
         pendingValues);

  // The candidates whose subject groups are expanded below: BA and BSc
  // degrees not yet registered.
  if (groups) {
    runSql(db, QStringLiteral("drop temporary table if exists tmpumscs"));
    // Filled before the summary insert below, because both pick admissions not yet in candsum and
    // afterwards this run's admissions are there. It applies the verified condition whether or not
    // statusFilter is on; its first placeholder is the exam letter, then pendingValues.
    runSql(db,
           "create temporary table tmpumscs (primary key(fregno)) select fdegree, ? as fexamno, fcollcode, "
           "faregno as fregno from studadm where ifnull(faregno,'') not in(select fregno from candsum)" +
               pending({}) + verified({}, true) +
               " and (fdegree like 'BA%' or fdegree like 'BSC%') limit 99999",
           QVariantList{exam} + pendingValues);
  }

  // Registration summary.
  runSql(db,
         "insert into candsum(fdegree, fexamno, fcollcode, fregno, " + appear +
             ", fyear, fexamtype, ffreshexam) select fdegree, ?, fcollcode, faregno, 'A', ?, ?, ? "
             "from studadm where ifnull(faregno,'') not in(select fregno from candsum)" +
             pending({}) + verified({}, statusFilter) + " limit 99999",
         QVariantList{exam, y, e, exam} + pendingValues);

  // Registration detail from the subjects chosen in the admission.
  const QString optionsJoin = code == QLatin1String("008")
                                  ? QStringLiteral(" and a.fcollcode = b.fcollcode and a.fslno = b.fslno")
                                  : QStringLiteral(" and a.fappno = b.fappno");
  // The summary insert above sets the appear column to 'A' and takes exam letter, year, type and
  // the exam letter again as ffreshexam. Here each subject chosen in options becomes a detail row,
  // matched by college and serial number for institution 008 and by application number otherwise.
  // An admission with any canddet row is skipped whole, and insert ignore drops rows that would
  // duplicate a unique key.
  runSql(db,
         "insert ignore into canddet(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype) "
         "select distinct a.fdegree, ?, a.fcollcode, a.faregno, b.fsubcode, ?, ? "
         "from studadm a inner join options b on a.fdegree = b.fdegree" +
             optionsJoin + " where ifnull(a.faregno,'') not in(select fregno from canddet)" +
             pending(QStringLiteral("a")) + verified(QStringLiteral("a"), statusFilter) +
             " limit 999999",
         QVariantList{exam, y, e} + pendingValues);

  // Runs after the detail insert because it reads those rows: for a candidate in tmpumscs, a row
  // whose subject code is a group gains one row per other subject of that group, with the same
  // exam letter, year and type. With group G holding G, X and Y, rows for X and Y are added.
  if (groups)
    runSql(db, QStringLiteral(
                   "insert ignore into canddet(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, "
                   "fexamtype) select distinct c.fdegree, c.fexamno, c.fcollcode, c.fregno, s.fsubcode, "
                   "c.fyear, c.fexamtype from canddet c, subject s where c.fdegree = s.fdegree "
                   "and c.fexamno = s.fexamno and c.fsubcode = s.fsubgrp and s.fsubcode <> s.fsubgrp "
                   "and c.fregno in(select fregno from tmpumscs) "
                   "and (c.fdegree like 'BA%' or c.fdegree like 'BSC%')"));

  // This and the next insert use the published filter: every admission in the ranges with a
  // register number and student identifier, new or not, of any exam letter or lateral kind; insert
  // ignore keeps existing pairs.
  runSql(db,
         "insert ignore into colldeg(fcollcode, fdegree) select distinct fcollcode, fdegree "
         "from studadm s where" + published,
         rangeValues);
  // New college-exam rows start with fsuspend and fdeleted 'F'. The portal insert after it sends
  // published admissions that are students, including those added in this run, with the
  // institution code as funivcode and user type 900.
  runSql(db,
         "insert ignore into collexam(fcollcode, fdegree, fexamno, fsuspend, fdeleted) "
         "select distinct fcollcode, fdegree, fexamno, 'F','F' from studadm s where" + published,
         rangeValues);

  // The student portal.
  runSql(db,
         "insert ignore into tarnova3_comexam.pushstud(funivcode, fregno, fdegree, fcollcode, fname, "
         "fsex, fdob, fcaste, ffather, fmother, fusertype, fphotopath) select ?, s.faregno, s.fdegree, "
         "s.fcollcode, s.fname, s.fsex, s.fdob, s.fcaste, s.ffatname, s.fmotname, 900, null "
         "from studadm s where" + published +
             " and ifnull(s.faregno,'') in(select fregno from student)",
         QVariantList{nonNull(code)} + rangeValues);

  // Both lists grow in step, pairing each masuser column with its collstud (c) or studadm (s)
  // source.
  QStringList loginTargets, loginSources;
  for (const auto& column : kLoginColumns) {
    loginTargets << QString::fromLatin1(column[0]);
    loginSources << QString::fromLatin1(column[1]);
  }
  // Logins come from active collstud rows matched to admissions by mobile number, limited to
  // admissions that are students; insert ignore skips logins already there.
  runSql(db,
         "insert ignore into tarnova3_comexam.masuser(" + loginTargets.join(", ") + ") select " +
             loginSources.join(", ") +
             " from collstud c inner join studadm s on c.fmobileno = s.fcontact_no where c.factive = 'T'" +
             (statusFilter ? QStringLiteral(" and ifnull(s.fappstatus,'') = 'verified'"
                                            " and ifnull(s.fapprstatus,'') = 'APPROVED'")
                           : QString()) +
             " and ifnull(s.faregno,'') in(select fregno from student)"
             " and s.fdegree between ? and ? and s.fcollcode between ? and ?"
             " and ifnull(s.fstudid,'') <> ''",
         rangeValues);

  tx.commit();
  // n is the count taken before the inserts, so it reports pending admissions rather than rows
  // written by each step.
  return {"Update to Main System Completed!!. \nNo. of students updated is : " + QString::number(n),
          Icon::Information, 0, true};
}

}  // namespace zemra::registration
