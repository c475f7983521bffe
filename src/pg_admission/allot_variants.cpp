// The forms of the seat allotment built on the engine: the common option-round
// procedure, the window's live allotment, and the option-round forms for
// rounds M to 6 and for the SS option round, each as the steps in which it
// differs from the form it starts from.
#include <QSqlQuery>

#include "pg_admission/allot_engine.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

using shell::runSql;

namespace {

using Query = std::pair<QString, QVariantList>;

const char* const kPaidOrSuspended = "(ifnull(fpaymentstatus, '') = 'success' or ifnull(fsuspend, '') = 'T')";

QString heldBackList(const AllotmentRun& run) {
  QStringList held;
  for (const QString& c : run.variant().heldBack) held << "'" + QString(c).replace("'", "''") + "'";
  return "(" + held.join(", ") + ")";
}

// ---- Reset

void resetCounters(AllotmentRun& run, const QString& quota) {
  runSql(run.db(),
         "update entseatmatrix set fpendseats = ftotseats, fallotseats = 0, fcanseats = 0 "
         "where funiv = ? and fquota = ?",
         {run.input().univ, quota});
}

// The round's unpaid, unsuspended allotments and history rows of the quota,
// then the lock of the held-back courses.
void resetRoundRows(AllotmentRun& run) {
  const AllotmentInput& in = run.input();
  for (const char* table : {"entseatallot", "entseatrecord"})
    runSql(run.db(),
           QStringLiteral("delete from %1 where fallotround = ? and funiv = ? and fquota = ? and not %2")
               .arg(table, kPaidOrSuspended),
           {in.round, in.univ, in.quota});
  if (run.variant().resetLocksHeldBack && !run.variant().heldBack.isEmpty())
    runSql(run.db(), QStringLiteral("update entdeg set flock = 'T' where fdegree in %1").arg(heldBackList(run)));
}

const char* const kClearApplicant =
    "update entstudadm set fpriority = 99, fdegree = null, fcollcode = null, fround = null, "
    "frank = null, fseatcat = null, freserve = null ";

void resetFromEligibleSet(AllotmentRun& run) {
  runSql(run.db(), QString(kClearApplicant) + "where funiv = ? and fappno in (select fappno from tmpentelig)",
         {run.input().univ});
}

// ---- Eligible set of the option rounds

// Accepted applicants of the Type ranked in a course, with or without the
// condition that they hold no allotment row of another round.
QString optionRoundEligible(const QString& optionRound, bool noOtherRound) {
  QString sql = QStringLiteral(
                    "select distinct a.fappno, '%1' from entstudadm a join entoptdeg b on a.fappno = b.fappno "
                    "where ifnull(b.frank, 0) > 0 and ifnull(a.fapprstatus, '') = 'Accepted' and a.funiv = ? ")
                    .arg(optionRound);
  if (noOtherRound) sql += "and a.fappno not in (select fappno from entseatallot where fallotround <> ?) ";
  return sql;
}

// The eligible set's work table, in the character set of the applicant
// tables: in another one its key could not serve the joins with them (the
// Reset's update read the whole table once per applicant).
void createEligibleTable(AllotmentRun& run) {
  runSql(run.db(), "drop table if exists tmpentelig");
  runSql(run.db(),
         "create table tmpentelig (fappno varchar(20), fquota varchar(50), key (fappno)) engine=InnoDB "
         "default charset=utf8mb4");
}

void eligibleSsDi(AllotmentRun& run, bool ssTakeOtherRounds) {
  const AllotmentInput& in = run.input();
  createEligibleTable(run);
  QVariantList ss{in.univ};
  if (!ssTakeOtherRounds) ss << in.round;
  runSql(run.db(),
         "insert into tmpentelig (fappno, fquota) " + optionRoundEligible("SS", !ssTakeOtherRounds) +
             "and a.fappno in (select fappno from entoptions where fentoptround = 'SS')",
         ss);
  runSql(run.db(),
         "insert into tmpentelig (fappno, fquota) " + optionRoundEligible("DI", true) +
             "and a.fappno not in (select fappno from tmpentelig)",
         {in.univ, in.round});
}

// ---- Option rows

const char* const kOptionColumns =
    "select a.fappno, a.fdegree, a.frank, b.fcollcode, b.fpriority, s.fcategory_ver as fcategory, "
    "s.fhk_ver as fhk, s.funiv, s.fquota, s.fsplcat";
const char* const kOptionOrder = " order by a.fdegree, a.frank, s.fsplcatmarks desc, a.fappno, b.fpriority desc";

// ---- Seat search

std::vector<SeatTry> quotaTries(const AllotmentRun& run, const OptionRow& row, bool ssNeedsQuotaList) {
  const QString& quota = run.input().quota;
  if (quota == QLatin1String("GEN")) return {{QString("GEN"), CategoryForm::Own}};
  if (quota == QLatin1String("SS")) {
    std::vector<SeatTry> tries{{QString("GEN"), CategoryForm::Own}};
    if (!ssNeedsQuotaList || (row.quotas && row.quotas->contains(QLatin1String("SS"))))
      tries.push_back({quota, CategoryForm::Own});
    return tries;
  }
  return {{quota, CategoryForm::Special}};
}

// ---- Undo sweep

// The applicant has no seat again when the quota list holds the Quota.
void priorityBackTo99(AllotmentRun& run, const QString& appno) {
  ApplicantState* a = run.applicant(appno);
  if (a && a->quotas && a->quotas->toUpper().contains(run.input().quota.toUpper()))
    run.setPriority(appno, 99);
}

// Round 2 of "ZJP": the preference number before the round comes back from
// the backup of the applicant rows when the quota list is the allotment's quota.
void restoreBeforeRound2(AllotmentRun& run, const QString& appno, const QString& quota) {
  const AllotmentInput& in = run.input();
  if (in.univ != QLatin1String("ZJP") || in.round != QLatin1String("2")) return;
  QHash<QString, QVariant>& backup = run.cache("entstudadm_bf2ndrnd");
  if (backup.isEmpty()) {
    backup.insert(QString(), QVariant());  // loaded, even when the backup holds no row
    QSqlQuery q = runSql(run.db(), "select fappno, fpriority from entstudadm_bf2ndrnd");
    while (q.next()) {
      const QString key = foldKey(q.value(0).toString());
      if (!backup.contains(key)) backup.insert(key, q.value(1));
    }
  }
  ApplicantState* a = run.applicant(appno);
  const auto it = backup.constFind(foldKey(appno));
  if (!a || it == backup.constEnd() || foldKey(appno).isEmpty()) return;
  if (!a->quotas || foldKey(*a->quotas) != foldKey(quota)) return;
  run.setPriority(appno, it->isNull() ? std::nullopt : std::optional<int>(it->toInt()));
}

// ---- Copy-back and Round-2 payment restore

void copyBack(AllotmentRun& run) {
  const AllotmentInput& in = run.input();
  runSql(run.db(),
         "update entstudadm s join entseatallot a on a.fappno = s.fappno "
         "set s.fdegree = a.fdegree, s.fcollcode = a.fcollcode, s.fround = a.fallotround, "
         "s.fseatcat = a.fcatcode, s.freserve = a.freserve, s.frank = a.frank "
         "where a.funiv = ? and a.fallotround = ?",
         {in.univ, in.round});
  runSql(run.db(),
         "update entoptdeg o join entseatallot a on a.fappno = o.fappno and a.fdegree = o.fdegree "
         "set o.fcollcode = a.fcollcode, o.fseatcat = a.fcatcode, o.freserve = a.freserve, "
         "o.fround = a.fallotround, o.fpriority = a.fpriority "
         "where a.funiv = ? and a.fallotround = ?",
         {in.univ, in.round});
}

void round2PaymentRestore(AllotmentRun& run) {
  if (run.input().round == QLatin1String("2")) restoreRound2Payments(run);
}

}  // namespace

void restoreRound2Payments(AllotmentRun& run) {
  const AllotmentInput& in = run.input();
  runSql(run.db(),
         "update entseatallot a join entseatallot_bf2ndrnd b on a.fappno = b.fappno "
         "set a.fpaymentstatus = b.fpaymentstatus, a.fpaymentid = b.fpaymentid, "
         "a.fpaymentdate = b.fpaymentdate, a.forderid = b.forderid, a.fpaytype = b.fpaytype, "
         "a.fadmfee = b.fadmfee, a.fseatstatus = 'Confirmed. 2nd Round', a.fchoice = '1', a.fchoicedate = now() "
         "where a.fallotround = ? and ifnull(b.fpaymentstatus, '') = 'success' and ifnull(b.fchoice, '') = '2' "
         "and b.funiv = ? and ifnull(a.fpaymentstatus, '') = ''",
         {in.round, in.univ});
}

AllotmentVariant optionRoundVariant() {
  AllotmentVariant v;
  v.procedure = "Allot_Seats_SS_DI";
  v.rounds = "M*1*2*3*4*5*6*7*8*9*";
  v.wholeEntryRound = true;

  v.eligibleSet = [](AllotmentRun& run) { eligibleSsDi(run, false); };

  v.reset = [](AllotmentRun& run) {
    resetFromEligibleSet(run);
    resetCounters(run, run.input().quota);
    // The Quota "SS" also takes 'GEN' seats.
    if (run.input().quota == QLatin1String("SS")) resetCounters(run, "GEN");
    resetRoundRows(run);
  };

  v.degreeList = [](const AllotmentRun& run) -> Query {
    return {"select fdegree from entdeg where fdegree between ? and ? "
            "and ifnull(flock, '') <> 'T' and ifnull(fdeleted, '') <> 'T' "
            "and fdegree in (select fdegree from entoptdeg where ifnull(frank, 0) > 0) "
            "order by forder, fdegree",
            {run.input().firstCourse, run.input().lastCourse}};
  };

  // Options of the applicant's option round ('SS' or 'DI').
  v.optionRows = [](const AllotmentRun& run) -> Query {
    return {QString(kOptionColumns) + ", e.fquota as fnewquota "
                "from entoptdeg a join entoptions b on a.fdegree = b.fdegree and a.fappno = b.fappno "
                "join tmpentelig e on e.fappno = b.fappno and b.fentoptround = e.fquota "
                "join entstudadm s on s.fappno = e.fappno and a.fappno = s.fappno "
                "where a.fdegree between ? and ? and s.funiv = ? and ifnull(a.frank, 0) > 0" +
                kOptionOrder,
            {run.input().firstCourse, run.input().lastCourse, run.input().univ}};
  };
  v.applicants = [](const AllotmentRun& run) -> Query { return {"funiv = ?", {run.input().univ}}; };
  v.offered = &offeredAbovePreference;

  v.seatTries = [](const AllotmentRun& run, const OptionRow& row) { return quotaTries(run, row, true); };

  v.allotScope = [](const AllotmentRun& run) -> Query {
    return {"funiv = ? and fallotround = ?", {run.input().univ, run.input().round}};
  };
  v.recordScope = [](const AllotmentRun& run) -> Query {
    return {"funiv = ? and (fallotround = ? or ifnull(fseatstatus, '') <> '')",
            {run.input().univ, run.input().round}};
  };

  // Paid and suspended allotments of the round stay where the undo meets
  // their course: their holders are out of the eligible set and would not be
  // allotted again.
  v.undoSpares = [](const AllotmentRun& run, const RowStore::Row& r) {
    const RowStore& a = run.allots();
    return foldKey(a.text(r, "fpaymentstatus")) == QLatin1String("SUCCESS") ||
           foldKey(a.text(r, "fsuspend")) == QLatin1String("T");
  };
  v.afterUndo = [](AllotmentRun& run, const QString& appno, const QString& quota) {
    restoreBeforeRound2(run, appno, quota);
    priorityBackTo99(run, appno);
  };

  v.currentAllotmentCheck = &AllotmentRun::commonCurrentAllotmentCheck;
  v.commit = &AllotmentRun::commonCommit;
  v.copyBack = &copyBack;
  v.round2PaymentRestore = &round2PaymentRestore;
  return v;
}

AllotmentVariant liveVariant() {
  AllotmentVariant v = optionRoundVariant();
  v.procedure = "Allot_Seats";
  // Input check: the round followed by "*" occurs in the list, rounds to 10.
  v.rounds = "M*1*2*3*4*5*6*7*8*9*10*";
  v.wholeEntryRound = false;

  // Eligible set: accepted, ranked applicants of the Type whose quota list
  // holds the Quota and who hold no paid or suspended allotment anywhere.
  v.eligibleSet = [](AllotmentRun& run) {
    const AllotmentInput& in = run.input();
    createEligibleTable(run);
    runSql(run.db(),
           QStringLiteral("insert into tmpentelig (fappno, fquota) "
                          "select distinct s.fappno, ? from entstudadm s join entoptdeg o on o.fappno = s.fappno "
                          "where ifnull(o.frank, 0) > 0 and ifnull(s.fapprstatus, '') = 'Accepted' and s.funiv = ? "
                          "and instr(ifnull(s.fquota, ''), ?) > 0 "
                          "and not exists (select 1 from entseatallot p where p.fappno = s.fappno and %1)")
               .arg(QString(kPaidOrSuspended).replace("fpaymentstatus", "p.fpaymentstatus")
                        .replace("fsuspend", "p.fsuspend")),
           {in.quota, in.univ, in.quota});
  };
  // Reset: no second counter reset for the Quota "SS".
  v.reset = [](AllotmentRun& run) {
    resetFromEligibleSet(run);
    resetCounters(run, run.input().quota);
    resetRoundRows(run);
  };
  // Degree list: the ranked applicant must be in the applicant master.
  v.degreeList = [](const AllotmentRun& run) -> Query {
    return {"select d.fdegree from entdeg d where d.fdegree between ? and ? "
            "and ifnull(d.flock, '') <> 'T' and ifnull(d.fdeleted, '') <> 'T' "
            "and exists (select 1 from entoptdeg o join entstudadm s on s.fappno = o.fappno "
            "where o.fdegree = d.fdegree and ifnull(o.frank, 0) > 0) "
            "order by d.forder, d.fdegree",
            {run.input().firstCourse, run.input().lastCourse}};
  };
  // Option rows: every option of an eligible applicant whose quota list holds the Quota.
  v.optionRows = [](const AllotmentRun& run) -> Query {
    return {QString(kOptionColumns) + ", e.fquota as fnewquota "
                "from entoptdeg a join entoptions b on b.fappno = a.fappno and b.fdegree = a.fdegree "
                "join entstudadm s on s.fappno = a.fappno join tmpentelig e on e.fappno = a.fappno "
                "where a.fdegree between ? and ? and instr(ifnull(s.fquota, ''), ?) > 0 and s.funiv = ? "
                "and ifnull(a.frank, 0) > 0" +
                kOptionOrder,
            {run.input().firstCourse, run.input().lastCourse, run.input().quota, run.input().univ}};
  };
  // Current-allotment check: an allotment of round M is moved like any other.
  v.roundMMoves = true;
  // Undo sweep: no restore from the round-2 backup.
  v.afterUndo = [](AllotmentRun& run, const QString& appno, const QString&) { priorityBackTo99(run, appno); };
  v.round2PaymentRestore = nullptr;
  return v;
}

AllotmentVariant roundsToSixVariant() {
  AllotmentVariant v = optionRoundVariant();
  v.procedure = "Allot_Seats_SS_DI_R6";
  v.rounds = "M*1*2*3*4*5*6*";
  // Eligible set: the 'SS' rows also take holders of a seat of another round.
  v.eligibleSet = [](AllotmentRun& run) { eligibleSsDi(run, true); };
  return v;
}

AllotmentVariant ssRoundVariant() {
  AllotmentVariant v = optionRoundVariant();
  v.procedure = "Allot_Seats_SS_Round";
  v.rounds = "M*1*2*3*4*5*6*";
  // Eligible set: none; the applicants come straight from the applicant master.
  v.eligibleSet = [](AllotmentRun&) {};
  // Reset: every applicant of the Type with an 'SS' option whose quota list
  // holds the Quota; the counters of the Quota only.
  v.reset = [](AllotmentRun& run) {
    runSql(run.db(),
           QString(kClearApplicant) +
               "where fappno in (select fappno from entoptions where fentoptround = 'SS') "
               "and funiv = ? and instr(fquota, ?) > 0",
           {run.input().univ, run.input().quota});
    resetCounters(run, run.input().quota);
    resetRoundRows(run);
  };
  // Option rows: the 'SS' options of applicants whose quota list holds the Quota.
  v.optionRows = [](const AllotmentRun& run) -> Query {
    return {QString(kOptionColumns) +
                " from entoptdeg a join entoptions b on a.fdegree = b.fdegree and a.fappno = b.fappno "
                "join entstudadm s on a.fappno = s.fappno "
                "where a.fdegree between ? and ? and s.funiv = ? and instr(s.fquota, ?) > 0 "
                "and ifnull(a.frank, 0) > 0 and b.fentoptround = 'SS'" +
                kOptionOrder,
            {run.input().firstCourse, run.input().lastCourse, run.input().univ, run.input().quota}};
  };
  // Seat search: the second query of the Quota "SS" is always of the Quota.
  v.seatTries = [](const AllotmentRun& run, const OptionRow& row) { return quotaTries(run, row, false); };
  return v;
}

}  // namespace zemra::pg_admission
