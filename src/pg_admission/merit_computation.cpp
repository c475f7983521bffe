/*
 * Builds one course's merit data with a fixed series of SQL statements and keeps the ranks taken
 * from it. computeMerit must run first. It creates tmpentcandlist1 and tmpentcandlist2 from the
 * course's applicants and joins them into tmpentcandlist. It then fills that table's computed
 * columns with updates whose order matters, using tmpentcandlist3 and tmpentcandlist4 for the
 * overall totals. Each of its statements goes through runWithWorkTables, which drops a leftover
 * work table named in a failure and retries. replaceCandidateRows then copies tmpentcandlist into
 * entcandlist, and the rank helpers clear, set and copy frank between entoptdeg and entcandlist.
 */
#include "pg_admission/merit_computation.h"

#include <QSet>
#include <QStringList>

#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::pg_admission::merit {

namespace {

// Longer names first: "tmpentcandlist" is part of every other name.
constexpr const char* kWorkTables[] = {"tmpentcandlist4", "tmpentcandlist3", "tmpentcandlist2",
                                       "tmpentcandlist1", "tmpentcandlist"};

// The 58 columns of tmpentcandlist, which the candidate list repeats.
const QStringList& candidateColumns() {
  // Built by the lambda on the first call only; later calls return the same list.
  static const QStringList cols = [] {
    QStringList c{"fdegree", "fappno", "fregno", "fname", "fcategory", "fspcat", "funiv", "fhk",
                  "funivstud1", "fqdegree", "fqregno1"};
    // The pieces are joined as letter then kind, so this yields famo, fbmo … ffmo and then famm …
    // ffmm, the names step 2 of computeMerit gives its sums.
    for (const char* kind : {"mo", "mm"})
      for (const char* s : {"a", "b", "c", "d", "e", "f"}) c << QStringLiteral("f%1%2").arg(s, kind);
    c << "fdegree1" << "fappno1" << "fqregno" << "funivstud" << "fregno1";
    // fnoatta to fnoattf come from step 1, one per valuation letter.
    for (const char* s : {"a", "b", "c", "d", "e", "f"}) c << QStringLiteral("fnoatt%1").arg(s);
    c << "fentmarks";
    // Each letter adds its maximum and then its obtained column. The order only has to agree
    // between the two uses of the joined list in replaceCandidateRows, which it always does.
    for (const char* s : {"a", "b", "c", "d", "e", "f"})
      c << QStringLiteral("fmaxmarks%1").arg(s) << QStringLiteral("fmarks%1").arg(s);
    // The eleven columns added in step 4 of computeMerit.
    c << "ftotsec" << "ftotmax" << "fototsec" << "fototmax" << "fnoatt" << "fper" << "foper" << "feffper"
      << "fper3" << "fper2" << "fper1";
    return c;
  }();
  return cols;
}

}  // namespace

// Each pass either returns, rethrows, or drops a table not yet dropped. So one call runs the
// statement at most six times and drops each of the five work tables at most once.
QSqlQuery runWithWorkTables(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSet<QString> dropped;
  for (;;) {
    try {
      // The query goes back to the caller. A success on a later pass looks no different from a
      // success on the first.
      return shell::runSql(db, sql, params);
    } catch (const shell::SqlFailure& f) {
      const QString why = f.description();
      QString table;
      // The first name found in list order wins. For example, a description mentioning
      // tmpentcandlist1 matches tmpentcandlist1 rather than its prefix tmpentcandlist, because the
      // longer names are tried first.
      for (const char* name : kWorkTables)
        if (why.contains(QLatin1String(name))) {
          table = QLatin1String(name);
          break;
        }
      // A table dropped once for this statement that is named again means
      // the drop did not help: report the failure instead of looping.
      if (table.isEmpty() || dropped.contains(table)) throw;
      dropped.insert(table);
      // The drop goes through runSql directly, so a failing drop leaves the loop with that drop's
      // SqlFailure instead of being retried.
      shell::runSql(db, QStringLiteral("drop table ") + table);
    }
  }
}

// The work tables are not dropped at the end. The next call's create statements rely on
// runWithWorkTables removing a table that a failure names.
void computeMerit(const QSqlDatabase& db, const MeritInputs& in) {
  const bool is048 = in.instCode == QLatin1String("048");
  const bool is023 = in.instCode == QLatin1String("023");
  // aggregate is true when the course's first subject is "ATOT". It changes how valuation rows are
  // matched in step 1 and, together with "023", how previous marks are picked in step 2.
  const bool aggregate = in.firstSubject == QLatin1String("ATOT");
  // The queries are discarded because every statement here creates, alters or updates a table.
  const auto run = [&db](const QString& sql, const QVariantList& params = {}) {
    runWithWorkTables(db, sql, params);
  };
  // The course (and, except for "048", the University box) as bound values.
  QVariantList where{in.course};
  QString whereText = QStringLiteral(" where a1.fdegree = ?");
  if (!is048) {
    whereText += QStringLiteral(" and s1.funiv = ?");
    where << in.university;
  }
  // Only applicants with a successful payment and an eligibility row of the course for their
  // qualifying degree are kept. A null fdeleted counts as not deleted.
  const QString applicants = QStringLiteral(
      " from entoptdeg a1 inner join entstudadm s1"
      " on a1.fappno = s1.fappno and s1.fpaystatus = 'success'"
      " inner join enteligdeg e1 on a1.fdegree = e1.fdegree "
      " and s1.fqdegree = e1.fprevdeg and ifnull(e1.fdeleted,'') <> 'T'");

  // 1. Attempts, entrance marks and valuation sums per applicant.
  QString sql = QStringLiteral(" create table tmpentcandlist1 select a1.fdegree as fdegree1, a1.fappno as fappno1,"
                               " s1.fqregno, s1.funivstud,");
  // For "048" the register number comes from the applicant master; otherwise it comes from the
  // course row.
  sql += is048 ? QStringLiteral(" s1.fregno as fregno1,") : QStringLiteral(" a1.fregno as fregno1,");
  sql += QStringLiteral(
      " ifnull(t1.fnoatta,0) as fnoatta, ifnull(t1.fnoattb,0) as fnoattb, ifnull(t1.fnoattc,0) as fnoattc,"
      " ifnull(t1.fnoattd,0) as fnoattd, ifnull(t1.fnoatte,0) as fnoatte, ifnull(t1.fnoattf,0) as fnoattf,"
      " ifnull(a1.fentmarks,0) as fentmarks,");
  // Each valuation row adds to only its own letter's pair. For example, a row with fexamno 'C',
  // fmarks 70 and fmaxmarks 100 adds 70 to fmarksc and 100 to fmaxmarksc, and 0 to the other ten
  // sums.
  QStringList sums;
  for (const char* letter : {"A", "B", "C", "D", "E", "F"}) {
    const QString l = QLatin1String(letter);
    sums << QStringLiteral(" SUM(case when v1.fexamno = '%1' then ifnull(v1.fmaxmarks,0) else 0 end) as fmaxmarks%2")
                .arg(l, l.toLower())
         << QStringLiteral(" SUM(case when v1.fexamno = '%1' then ifnull(v1.fmarks,0) else 0 end) as fmarks%2")
                .arg(l, l.toLower());
  }
  sql += sums.join(QLatin1Char(','));
  sql += applicants;
  // Both joins are outer, so an applicant with no attempt or valuation rows is still listed. Their
  // sums are 0, because the case expression falls to 0 when v1 is null. Every '3' and '2' is
  // removed from the stored fdegree before it is compared.
  sql += QStringLiteral(
      " left outer join entattempt t1 on s1.fqdegree = replace(replace(t1.fdegree,'3',''),'2','')"
      " and s1.fqregno = t1.fregno"
      " left outer join entvalmarks v1"
      " on s1.fqdegree = replace(replace(v1.fdegree,'3',''),'2','') and s1.fqregno = v1.fregno"
      " and e1.fprevdeg = replace(replace(v1.fdegree,'3',''),'2','') ");
  // These conditions are appended to the valuation join's on clause. They limit which valuation
  // rows are summed, not which applicants appear.
  if (aggregate)
    sql += is023 ? QStringLiteral(" and e1.fnewsub = 'ATOT' and v1.fsubtype = 'O'")
                 : QStringLiteral(" and e1.fnewsub = 'ATOT'");
  else
    sql += QStringLiteral(" and e1.fnewsub = v1.fnewsub");
  sql += whereText;
  // Only applicants marked present ('P') are kept, one row per course and application number.
  sql += QStringLiteral(" and a1.fpresent = 'P' group by a1.fdegree, s1.fappno"
                        " order by a1.fdegree, s1.fappno, v1.fregno limit 9999");
  run(sql, where);

  // 2. Identity and entered cognate marks per applicant.
  sql = QStringLiteral(" create table tmpentcandlist2 select a1.fdegree, a1.fappno,");
  sql += is048 ? QStringLiteral(" s1.fregno,") : QStringLiteral(" a1.fregno,");
  // fspcat joins one abbreviation per 'Yes' flag, each followed by ", ". For example, fnss and
  // fsports both 'Yes' give "NSS, SP, ".
  sql += QStringLiteral(
      " s1.fname, s1.fcategory, "
      " concat(if(s1.fkanm='Yes','KM, ',''), if(s1.fnss='Yes','NSS, ',''), if(s1.fNCC='Yes','NCC, ',''),"
      " if(s1.fsports='Yes','SP, ',''), if(s1.fdefence='Yes','DQ, ',''), if(s1.fpdp='Yes','PDP, ',''),"
      " if(s1.fcoh='Yes','HIV, ',''), if(s1.fexservice='Yes','ExS, ',''), if(s1.fcovid='Yes','C19, ',''),"
      " if(s1.fhandicap='Yes','PH, ','')) as fspcat,"
      " if(s1.funivstud='Y','JXV, ','') as funiv, s1.fhk as fhk, s1.funivstud as funivstud1, s1.fqdegree,"
      " s1.fqregno as fqregno1,"
      " sum(ifnull(famo,0)) as famo, sum(ifnull(fbmo,0)) as fbmo, sum(ifnull(fcmo,0)) as fcmo,"
      " sum(ifnull(fdmo,0)) as fdmo, sum(ifnull(femo,0)) as femo, sum(ifnull(ffmo,0)) as ffmo,"
      " sum(ifnull(famm,0)) as famm, sum(ifnull(fbmm,0)) as fbmm, sum(ifnull(fcmm,0)) as fcmm,"
      " sum(ifnull(fdmm,0)) as fdmm, sum(ifnull(femm,0)) as femm, sum(ifnull(ffmm,0)) as ffmm");
  sql += applicants;
  // This is an inner join, so an applicant without matching previous-marks rows is missing from
  // tmpentcandlist2 and so from tmpentcandlist.
  sql += QStringLiteral(" inner join entprevmarks p1 on a1.fappno = p1.fappno and e1.fprevdeg = p1.fdegree");
  // For "023" with "ATOT", every entered row except combination code 'lan' is summed; otherwise
  // only the rows of the eligibility row's subject code are summed.
  if (is023 && aggregate)
    sql += QStringLiteral("  and e1.fnewsub = 'ATOT' and p1.fcombcode <> 'lan'");
  else
    sql += QStringLiteral(" and e1.fsubcode = p1.fsubcode");
  sql += whereText;
  sql += QStringLiteral(" and a1.fpresent = 'P' group by a1.fdegree, s1.fappno"
                        " order by a1.fdegree, s1.fappno limit 9999");
  run(sql, where);

  // 3. Applicants present in both.
  run(QStringLiteral(" create table tmpentcandlist select a1.*, b1.* from tmpentcandlist2 a1 inner join tmpentcandlist1 b1"
                     " on a1.fappno = b1.fappno1"));
  // 4. The computed columns.
  for (const char* col : {"ftotsec", "ftotmax", "fototsec", "fototmax", "fnoatt"})
    run(QStringLiteral("alter table tmpentcandlist add %1 decimal(12)").arg(QLatin1String(col)));
  // The totals and the attempt count hold whole numbers; the percentages keep two decimals.
  for (const char* col : {"fper", "foper", "feffper", "fper3", "fper2", "fper1"})
    run(QStringLiteral("alter table tmpentcandlist add %1 decimal(12,2)").arg(QLatin1String(col)));
  // 5.-12. Cognate totals, attempts, percentages and the attempt penalty.
  run(QStringLiteral("update tmpentcandlist set ftotsec = 0, ftotmax = 0, fototsec = 0, fototmax = 0,"
                     " fnoatt = 0, fper = 0, feffper = 0, fper3 = 0, fper2 = 0, fper1 = 0"));
  // The zeroing just above is needed because added columns start null and several updates below
  // are conditional. A skipped row keeps 0, which the fall-back to entered totals tests for.
  // Students not marked 'Y' take their entered cognate marks.
  run(QStringLiteral("update tmpentcandlist set ftotsec = famo + fbmo + fcmo + fdmo + femo + ffmo,"
                     " ftotmax = famm + fbmm + fcmm + fdmm + femm + ffmm where ifnull(funivstud,'') <> 'Y'"));
  // Students marked 'Y' take each semester's valuation marks, with the entered mark used where the
  // valuation is 0. For example, fmarksa 0 and famo 62 count 62.
  run(QStringLiteral(
      "update tmpentcandlist set ftotsec = if(fmarksa=0,famo,fmarksa) + if(fmarksb=0,fbmo,fmarksb)"
      " + if(fmarksc=0,fcmo,fmarksc) + if(fmarksd=0,fdmo,fmarksd) + if(fmarkse=0,femo,fmarkse) + if(fmarksf=0,ffmo,fmarksf),"
      " ftotmax = if(fmaxmarksa=0,famm,fmaxmarksa) + if(fmaxmarksb=0,fbmm,fmaxmarksb)"
      " + if(fmaxmarksc=0,fcmm,fmaxmarksc) + if(fmaxmarksd=0,fdmm,fmaxmarksd) + if(fmaxmarkse=0,femm,fmaxmarkse)"
      " + if(fmaxmarksf=0,ffmm,fmaxmarksf)"
      " where ifnull(funivstud,'') = 'Y'"));
  // Percentage example: ftotsec 450 and ftotmax 600 give fper 75. A row with ftotmax 0 keeps fper
  // and fnoatt at 0.
  run(QStringLiteral("update tmpentcandlist set fnoatt = fnoatta + fnoattb + fnoattc + fnoattd + fnoatte + fnoattf,"
                     " fper = ftotsec * 100 / ftotmax where ftotmax > 0"));
  // The semester pairs give fper3 for E+F, fper2 for C+D and fper1 for A+B. Each is guarded
  // against a zero maximum and breaks ties in meritOrderClause.
  run(QStringLiteral("update tmpentcandlist set fper3 = (fmarkse + fmarksf) * 100 / (fmaxmarkse + fmaxmarksf)"
                     " where fmaxmarkse + fmaxmarksf > 0"));
  run(QStringLiteral("update tmpentcandlist set fper2 = (fmarksc + fmarksd) * 100 / (fmaxmarksc + fmaxmarksd)"
                     " where fmaxmarksc + fmaxmarksd > 0"));
  run(QStringLiteral("update tmpentcandlist set fper1 = (fmarksa + fmarksb) * 100 / (fmaxmarksa + fmaxmarksb)"
                     " where fmaxmarksa + fmaxmarksb > 0"));
  // Each attempt costs 3 points. For example, fper 75 with 2 attempts gives 69, and fper 5 with 2
  // attempts gives -1.
  run(QStringLiteral("update tmpentcandlist set feffper = round(fper - (fnoatt * 3),2)"));
  // 13.-19. Overall totals: valuation marks for own students, the entered
  // overall row for the others and as a fall-back.
  run(QStringLiteral("create table tmpentcandlist3 select fregno, sum(fmarks) as fmarks, sum(fmaxmarks) as fmaxmarks"
                     " from entvalmarks group by fregno"));
  // Matched on the qualifying register number. A student marked 'Y' without a match keeps the 0
  // from the zeroing step.
  run(QStringLiteral("update tmpentcandlist a, tmpentcandlist3 b set a.fototsec = b.fmarks, a.fototmax = b.fmaxmarks"
                     " where a.fqregno = b.fregno and a.funivstud = 'Y'"));
  // The entered overall row of each application, the one with combination TOT and subject ATOT.
  run(QStringLiteral("create table tmpentcandlist4 select fappno, famo + fbmo + fcmo + fdmo + femo + ffmo as fmarks,"
                     " famm + fbmm + fcmm + fdmm + femm + ffmm as fmaxmarks from entprevmarks"
                     " where fcombcode = 'TOT' and fsubcode = 'ATOT' group by fappno"));
  // Students not marked 'Y' use only the entered overall row.
  run(QStringLiteral("update tmpentcandlist a, tmpentcandlist4 b set a.fototsec = b.fmarks, a.fototmax = b.fmaxmarks"
                     " where a.fappno = b.fappno and ifnull(a.funivstud,'') <> 'Y'"));
  // Students marked 'Y' fall back to the entered row where the valuation total is 0. For example,
  // fototsec 0 and b.fmarks 1200 give 1200, while a nonzero fototsec is kept.
  run(QStringLiteral("update tmpentcandlist a, tmpentcandlist4 b set a.fototsec = if(a.fototsec = 0, b.fmarks, a.fototsec),"
                     " a.fototmax = if(a.fototmax = 0, b.fmaxmarks, a.fototmax)"
                     " where a.fappno = b.fappno and a.funivstud = 'Y'"));
  // foper was left out of the zeroing step, so rows with fototmax 0 are still null at this point.
  run(QStringLiteral("update tmpentcandlist set foper = fototsec * 100 / fototmax where fototmax > 0"));
  // This turns those null rows into 0.
  run(QStringLiteral("update tmpentcandlist set foper = 0 where foper is null"));
}

// Example: feffper 69 and fentmarks 80 give feffper50 34.5, fentmarks50 40 and ffinalper 74.5. A
// null in either column counts as 0.
QString scoreColumns(const QString& alias) {
  // An empty alias gives bare column names; "a" gives "a.feffper" and so on.
  const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  return QStringLiteral("round(ifnull(%1feffper,0)/2,2) as feffper50, round(ifnull(%1fentmarks,0)/2,2) as fentmarks50,"
                        " round((ifnull(%1feffper,0) + ifnull(%1fentmarks,0))/2,2) as ffinalper")
      .arg(a);
}

// The first key repeats the ffinalper expression of scoreColumns, so the order matches the printed
// final score. Ties fall to fper and then to the semester-pair percentages.
QString meritOrderClause(const QString& alias) {
  const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  return QStringLiteral(" order by round((ifnull(%1feffper,0) + ifnull(%1fentmarks,0))/2,2) desc, %1fper desc,"
                        " %1fper3 desc, %1fper2 desc, %1fper1 desc")
      .arg(a);
}

// between is inclusive at both ends and compares the course codes as the database compares them.
void clearRanks(const QSqlDatabase& db, const QString& from, const QString& to) {
  runWithWorkTables(db, QStringLiteral("update entoptdeg set frank = null where fdegree between ? and ?"), {from, to});
}

void replaceCandidateRows(const QSqlDatabase& db, const QString& course) {
  // The old rows go only together with their replacement: a failed insert
  // leaves the course's previous candidate list in place.
  shell::Transaction transaction(db);
  // The delete runs inside the transaction, so nothing is removed unless the insert after it also
  // succeeds and the commit is reached.
  shell::runSql(db, QStringLiteral("delete from entcandlist where fdegree = ?"), {course});
  // By column name: the further columns (rank, second rank, rejection and
  // the rest) go in empty whatever their place in the table.
  const QString cols = candidateColumns().join(QStringLiteral(", "));
  // The same name list fills both the insert and the select, so each value lands in the column of
  // the same name. Work-table failures are not retried here, because this uses runSql directly.
  shell::runSql(db,
                QStringLiteral("insert into entcandlist (%1) select %1 from tmpentcandlist where fdegree = ?").arg(cols),
                {course});
  // Reached only when both statements succeeded; any SqlFailure leaves the function before this
  // point.
  transaction.commit();
}

// The bound values follow the placeholders: rank, application number, course.
void setRank(const QSqlDatabase& db, const QString& course, const QString& appNo, int rank) {
  runWithWorkTables(db, QStringLiteral("update entoptdeg set frank = ? where fappno = ? and fdegree = ?"),
                    {rank, appNo, course});
}

// Only entcandlist rows with a matching entoptdeg row on both application number and course
// change; other rows keep their frank.
void copyRanks(const QSqlDatabase& db, const QString& from, const QString& to) {
  runWithWorkTables(db,
                    QStringLiteral("update entcandlist a, entoptdeg b set a.frank = b.frank where a.fappno = b.fappno"
                                   " and a.fdegree = b.fdegree and a.fdegree between ? and ?"),
                    {from, to});
}

}  // namespace zemra::pg_admission::merit
