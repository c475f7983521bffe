// The forms of the option-round allotment that cancel a lower choice, and the
// forms without quotas, each as the steps in which it differs from the
// common option-round allotment (or from a form declared before it).
#include "pg_admission/allot_variants_more.h"

#include <QSqlQuery>

#include "pg_admission/allot_common.h"
#include "platform/dialogs/dialogs.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {

using shell::runSql;

namespace {

using Query = std::pair<QString, QVariantList>;
using Row = RowStore::Row;

const char* const kPaidOrSuspendedHolders =
    "fappno not in (select fappno from entseatallot "
    "where (ifnull(fpaymentstatus, '') = 'success' or fsuspend = 'T'))";
const char* const kPaidHolders =
    "fappno not in (select fappno from entseatallot where ifnull(fpaymentstatus, '') = 'success')";
const char* const kLowerChoice = "Choice 2 to Higher";

bool isRound(const RowStore& s, const Row& r, int round) {
  return !s.isNull(r, "fallotround") && s.value(r, "fallotround").toInt() == round;
}
bool is(const RowStore& s, const Row& r, const char* column, const QString& value) {
  return foldKey(s.text(r, column)) == foldKey(value);
}

// ---- Reset

void clearApplicants(AllotmentRun& run, const QString& where, const QVariantList& values) {
  runSql(run.db(),
         "update entstudadm set fpriority = 99, fdegree = null, fcollcode = null, fround = null, frank = null, "
         "fseatcat = null, freserve = null where " + where,
         values);
}

// The seat counters of the university, of the Quota or of every quota; the
// cancelled seats too, or not.
void resetCounters(AllotmentRun& run, bool ofQuota, bool cancelledToo = true) {
  QString sql = cancelledToo ? "update entseatmatrix set fpendseats = ftotseats, fallotseats = 0, fcanseats = 0"
                             : "update entseatmatrix set fpendseats = ftotseats, fallotseats = 0";
  QVariantList values{run.input().univ};
  sql += " where funiv = ?";
  if (ofQuota) {
    sql += " and fquota = ?";
    values << run.input().quota;
  }
  runSql(run.db(), sql, values);
}

// The round's allotments and history rows of the university, of the Quota
// or of every quota, the paid and suspended ones kept or not; then the lock
// of the held-back courses when the form locks them.
void deleteRoundRows(AllotmentRun& run, bool ofQuota, bool keepPaid) {
  QString cond = "fallotround = ? and funiv = ?";
  QVariantList values{run.input().round, run.input().univ};
  if (ofQuota) {
    cond += " and fquota = ?";
    values << run.input().quota;
  }
  if (keepPaid) cond += " and ifnull(fpaymentstatus, '') <> 'success' and ifnull(fsuspend, '') <> 'T'";
  for (const char* table : {"entseatallot", "entseatrecord"})
    runSql(run.db(), QStringLiteral("delete from %1 where %2").arg(table, cond), values);
  const QStringList& held = run.variant().heldBack;
  if (run.variant().resetLocksHeldBack && !held.isEmpty())
    runSql(run.db(), "update entdeg set flock = 'T' where fdegree in (" + QStringList(held.size(), "?").join(", ") + ")",
           QVariantList(held.begin(), held.end()));
}

// ---- Option rows, applicants and the rows in play

Query optionRows(const AllotmentRun& run, const QString& where, QVariantList values, bool bySpecialMarks) {
  values.prepend(run.input().lastCourse);
  values.prepend(run.input().firstCourse);
  return {QStringLiteral("select a.fappno, a.fdegree, a.frank, b.fcollcode, b.fpriority, s.fcategory_ver as fcategory, "
                         "s.fhk_ver as fhk, s.funiv, s.fquota, s.fsplcat from entoptdeg a "
                         "join entoptions b on b.fappno = a.fappno and b.fdegree = a.fdegree "
                         "join entstudadm s on s.fappno = a.fappno "
                         "where a.fdegree between ? and ? and ifnull(a.frank, 0) > 0 and %1 "
                         "order by a.fdegree, a.frank, %2a.fappno, b.fpriority desc")
              .arg(where, bySpecialMarks ? "s.fsplcatmarks desc, " : ""),
          values};
}

// Every row of the university and every row of its applicants, of any
// round, quota or university: a cancellation reaches them all.
Query universityRows(const AllotmentRun& run) {
  return {"funiv = ? or fappno in (select fappno from entstudadm where funiv = ?)",
          {run.input().univ, run.input().univ}};
}

// The status rows of every round of the university, a lower choice counting
// as rank 1.
Query everyRoundsStatus(const AllotmentRun& run) {
  return {"select fdegree, min(if(fseatstatus like 'Choice 2 to Higher%', 1, frank)) from entseatrecord "
          "where ifnull(fseatstatus, '') <> '' and funiv = ? group by fdegree order by fdegree",
          {run.input().univ}};
}

// The round's allotments of the Quota in the courses of tmpentsa, at or
// below the rank; paid and suspended ones stay, as in every form.
Query undoOfQuota(const AllotmentRun& run) {
  return {"select a.fappno, a.fdegree, a.fcollcode, a.freserve, a.fcatcode, a.fquota "
          "from entseatallot a join tmpentsa b on a.fdegree = b.fdegree "
          "where a.frank >= b.frank and a.fallotround = ? and a.funiv = ? and a.fquota = ? "
          "and not (ifnull(a.fpaymentstatus, '') = 'success' or ifnull(a.fsuspend, '') = 'T') "
          "order by a.fdegree, a.frank",
          {run.input().round, run.input().univ, run.input().quota}};
}

bool holdsPaid(const AllotmentRun& run, const QString& appno, bool suspendedToo) {
  if (const RowStore::Rows* rows = run.allots().rowsOf(appno))
    for (const Row& r : *rows)
      if (is(run.allots(), r, "fpaymentstatus", "success") || (suspendedToo && is(run.allots(), r, "fsuspend", "T")))
        return true;
  return false;
}

// An undone applicant of a form without quotas: the preference number from
// before round 2 comes back (in every round, or for 'ZJP' in round 2 only),
// then it is 99 unless the applicant still holds a paid (or suspended)
// allotment. Applicants the run does not hold are written at once.
void undoneWithoutQuota(AllotmentRun& run, const QString& appno, bool restoreAlways, bool suspendedToo) {
  const AllotmentInput& in = run.input();
  if (restoreAlways || (in.univ == QLatin1String("ZJP") && in.round == QLatin1String("2"))) {
    if (run.applicant(appno)) {
      QSqlQuery q = runSql(run.db(), "select fpriority from entstudadm_bf2ndrnd where fappno = ? limit 1", {appno});
      if (q.next()) run.setPriority(appno, q.value(0).isNull() ? std::nullopt : std::optional<int>(q.value(0).toInt()));
    } else {
      runSql(run.db(),
             "update entstudadm a join entstudadm_bf2ndrnd b on a.fappno = b.fappno set a.fpriority = b.fpriority "
             "where a.fappno = ? and a.funiv = ?",
             {appno, in.univ});
    }
  }
  if (run.applicant(appno) && !holdsPaid(run, appno, suspendedToo)) run.setPriority(appno, 99);
}

// ---- Current-allotment check and the cancellation of the lower choice

// The first of the applicant's allotments that is neither cancelled nor of
// round M: of the Type or of every university, of the stored round or of any.
std::optional<Row> firstHeld(const AllotmentRun& run, const QString& appno, bool storedRoundOnly, bool anyUniv) {
  const RowStore& s = run.allots();
  if (const RowStore::Rows* rows = s.rowsOf(appno))
    for (const Row& r : *rows) {
      if (isRound(s, r, 0) || is(s, r, "fcancel", "T")) continue;
      if (!anyUniv && !is(s, r, "funiv", run.input().univ)) continue;
      if (storedRoundOnly && !isRound(s, r, run.input().roundNumber())) continue;
      return r;
    }
  return std::nullopt;
}

// A cancelled allotment of the applicant, not of round M, in the found
// course and college.
bool cancelledThere(const AllotmentRun& run, const FoundSeat& seat) {
  const RowStore& s = run.allots();
  if (const RowStore::Rows* rows = s.rowsOf(seat.appno))
    for (const Row& r : *rows)
      if (!isRound(s, r, 0) && is(s, r, "fcancel", "T") && is(s, r, "funiv", run.input().univ) &&
          is(s, r, "fcollcode", seat.college) && is(s, r, "fdegree", seat.course))
        return true;
  return false;
}

enum class Cancel {
  Ask,    // with the "check" box, after the same-seat and cancelled-seat tests
  Quiet,  // the same without the box
  Short,  // no tests; seat and history marked in every round; no quota
};

// Cancellation of the lower choice: the held allotment gives way to the
// found seat. True when the found seat is to be committed.
bool cancelLowerChoice(AllotmentRun& run, const FoundSeat& seat, const Row& held, Cancel form) {
  RowStore& allots = run.allots();
  RowStore& records = run.records();
  const QString heldQuota = allots.text(held, "fquota");
  const int heldRound = allots.value(held, "fallotround").toInt();
  const bool heldHasRound = !allots.isNull(held, "fallotround");
  if (form == Cancel::Ask) dialogs::Dialogs::message("check");
  if (form != Cancel::Short) {
    // The course and college are compared as the procedure holds them.
    if (allots.text(held, "fcollcode") == seat.college && allots.text(held, "fdegree") == seat.course) return false;
    if (cancelledThere(run, seat)) return false;
  }
  if (form == Cancel::Short || (heldHasRound && heldRound == 3)) {
    run.seats().cancel(run.seatKeyOf(allots, held));
    if (RowStore::Rows* rows = records.rowsOf(seat.appno)) {
      for (Row& r : *rows)
        if (records.isNull(r, "fseatstatus") && (form == Cancel::Short || is(records, r, "fquota", heldQuota)))
          records.set(r, "fseatstatus", QString(kLowerChoice) + seat.course + " 2");
      records.touch(seat.appno);
    }
  }
  if (RowStore::Rows* rows = allots.rowsOf(seat.appno)) {
    for (Row& r : *rows)
      if (heldHasRound && isRound(allots, r, heldRound) &&
          (form == Cancel::Short || is(allots, r, "fquota", heldQuota))) {
        allots.set(r, "fcancel", "T");
        allots.set(r, "fcanremarks", kLowerChoice);
      }
    allots.touch(seat.appno);
  }
  return true;
}

// CR forms: an allotment of the stored round under the Quota is moved; one
// under another quota gives way by the cancellation, after asking.
bool crCheck(AllotmentRun& run, const FoundSeat& seat) {
  const auto held = firstHeld(run, seat.appno, true, false);
  if (!held) return true;
  if (run.allots().text(*held, "fquota") == run.input().quota) {
    run.moveFrom(seat.appno, *held, seat.course);
    return true;
  }
  return cancelLowerChoice(run, seat, *held, Cancel::Ask);
}

// DI form: the first held allotment of any round decides; one of the stored
// round and the Quota is moved unless a cancelled allotment holds the found
// place; any other gives way without asking.
bool diCheck(AllotmentRun& run, const FoundSeat& seat) {
  const auto held = firstHeld(run, seat.appno, false, false);
  if (!held) return true;
  if (isRound(run.allots(), *held, run.input().roundNumber()) &&
      run.allots().text(*held, "fquota") == run.input().quota) {
    if (cancelledThere(run, seat)) return false;
    run.moveFrom(seat.appno, *held, seat.course);
    return true;
  }
  return cancelLowerChoice(run, seat, *held, Cancel::Quiet);
}

// Forms without quotas: an allotment of the stored round is moved, one of
// another round gives way by the short cancellation; the seat is committed.
bool noQuotaCheck(AllotmentRun& run, const FoundSeat& seat) {
  const auto held = firstHeld(run, seat.appno, false, run.variant().moveAnyUniv);
  if (!held) return true;
  if (isRound(run.allots(), *held, run.input().roundNumber())) {
    run.moveFrom(seat.appno, *held, seat.course);
    return true;
  }
  return cancelLowerChoice(run, seat, *held, Cancel::Short);
}

// The form for unpaid applicants: the applicant's allotment of the stored
// round, round M included, of any university, is moved.
bool unpaidCheck(AllotmentRun& run, const FoundSeat& seat) {
  if (const RowStore::Rows* rows = run.allots().rowsOf(seat.appno))
    for (const Row& r : *rows)
      if (isRound(run.allots(), r, run.input().roundNumber())) {
        run.moveFrom(seat.appno, r, seat.course);
        break;
      }
  return true;
}

// The Commit of the forms without quotas writes no quota into the new rows.
void commitWithoutQuota(AllotmentRun& run, const FoundSeat& seat) {
  AllotmentRun::commonCommit(run, seat);
  for (RowStore* store : {&run.allots(), &run.records()}) store->set(store->rowsOf(seat.appno)->back(), "fquota", {});
}

// ---- Copy-back

// The round's allotments onto the applicant rows of the university (the
// applicant's own university) and onto the applicants' course rows, of the
// Quota or of every quota, with a further condition on each.
void copyBackOf(AllotmentRun& run, bool ofQuota, const QString& studentCond = {}, const QString& courseCond = {}) {
  const AllotmentInput& in = run.input();
  QVariantList values{in.round, in.univ};
  if (ofQuota) values << in.quota;
  const QString quota = ofQuota ? " and b.fquota = ?" : "";
  runSql(run.db(),
         "update entstudadm a join entseatallot b on a.fappno = b.fappno set a.fdegree = b.fdegree, "
         "a.fcollcode = b.fcollcode, a.fround = b.fallotround, a.fseatcat = b.fcatcode, a.freserve = b.freserve, "
         "a.frank = b.frank where b.fallotround = ? and a.funiv = ?" + quota + studentCond,
         values);
  runSql(run.db(),
         "update entoptdeg a join entseatallot b on a.fappno = b.fappno and a.fdegree = b.fdegree "
         "set a.fcollcode = b.fcollcode, a.fseatcat = b.fcatcode, a.freserve = b.freserve, "
         "a.fround = b.fallotround, a.fpriority = b.fpriority where b.fallotround = ? and b.funiv = ?" + quota +
             courseCond,
         values);
}

}  // namespace

AllotmentVariant crRoundVariant() {
  AllotmentVariant v = optionRoundVariant();
  v.procedure = "Allot_Seats_CR_Round";
  v.rounds = "M*1*2*3*4*5*";
  // Eligible set: none; the applicants of the Type whose quota list holds the Quota.
  v.eligibleSet = [](AllotmentRun&) {};
  v.reset = [](AllotmentRun& run) {
    clearApplicants(run,
                    "fappno in (select fappno from entoptions where fentoptround = 'CR') "
                    "and funiv = ? and instr(fquota, ?) > 0",
                    {run.input().univ, run.input().quota});
    resetCounters(run, true);
    deleteRoundRows(run, true, true);
  };
  v.optionRows = [](const AllotmentRun& run) {
    return optionRows(run, "s.funiv = ? and instr(s.fquota, ?) > 0 and b.fentoptround = 'CR'",
                      {run.input().univ, run.input().quota}, true);
  };
  v.applicants = [](const AllotmentRun& run) -> Query {
    return {"funiv = ? and instr(fquota, ?) > 0", {run.input().univ, run.input().quota}};
  };
  // Seat search: seats of the Quota alone.
  v.seatTries = [](const AllotmentRun& run, const OptionRow&) -> std::vector<SeatTry> {
    const QString& quota = run.input().quota;
    return {{quota, quota == QLatin1String("GEN") ? CategoryForm::Own : CategoryForm::Special}};
  };
  v.allotScope = &universityRows;
  v.recordScope = &universityRows;
  v.undoRows = &undoOfQuota;
  v.currentAllotmentCheck = &crCheck;
  v.copyBack = [](AllotmentRun& run) { copyBackOf(run, true); };
  return v;
}

AllotmentVariant crExclRound4Variant() {
  AllotmentVariant v = crRoundVariant();
  v.procedure = "Allot_Seats_CR_Excl_R4";
  // Holders of an allotment of round 4 are neither reset nor offered an option.
  v.reset = [](AllotmentRun& run) {
    clearApplicants(run,
                    "fappno in (select fappno from entoptions where fentoptround = 'CR') "
                    "and fappno not in (select fappno from entseatallot where fallotround = '4') "
                    "and funiv = ? and instr(fquota, ?) > 0",
                    {run.input().univ, run.input().quota});
    resetCounters(run, true);
    deleteRoundRows(run, true, true);
  };
  v.offered = [base = v.offered](const AllotmentRun& run, const OptionRow& row, const ApplicantState& a) {
    if (!base(run, row, a)) return false;
    if (const RowStore::Rows* rows = run.allots().rowsOf(row.appno))
      for (const Row& r : *rows)
        if (isRound(run.allots(), r, 4)) return false;
    return true;
  };
  return v;
}

AllotmentVariant diRoundVariant() {
  AllotmentVariant v = crRoundVariant();
  v.procedure = "Allot_Seats_DI_Round";
  v.rounds = "M*1*2*3*";
  // Holders of a paid or suspended allotment are left out.
  v.reset = [](AllotmentRun& run) {
    clearApplicants(run, QString(kPaidOrSuspendedHolders) + " and funiv = ? and instr(fquota, ?) > 0",
                    {run.input().univ, run.input().quota});
    resetCounters(run, true);
    deleteRoundRows(run, true, true);
  };
  v.optionRows = [](const AllotmentRun& run) {
    return optionRows(run, "s.funiv = ? and instr(s.fquota, ?) > 0 and b.fentoptround = 'DI'",
                      {run.input().univ, run.input().quota}, true);
  };
  v.applicants = [](const AllotmentRun& run) -> Query {
    return {"funiv = ? and instr(fquota, ?) > 0 and " + QString(kPaidOrSuspendedHolders),
            {run.input().univ, run.input().quota}};
  };
  v.undoBasis = &everyRoundsStatus;
  v.currentAllotmentCheck = &diCheck;
  return v;
}

AllotmentVariant noQuotaVariant() {
  AllotmentVariant v = optionRoundVariant();
  v.procedure = "Allot_Seats_No_Quota";
  v.rounds = "M*1*2*3*";
  v.quotaFree = true;
  v.eligibleSet = [](AllotmentRun&) {};
  v.reset = [](AllotmentRun& run) {
    clearApplicants(run, QString(kPaidOrSuspendedHolders) + " and funiv = ?", {run.input().univ});
    resetCounters(run, false);
    deleteRoundRows(run, false, true);
  };
  // Options of every option round; equal ranks by application number.
  v.optionRows = [](const AllotmentRun& run) { return optionRows(run, "s.funiv = ?", {run.input().univ}, false); };
  v.applicants = [](const AllotmentRun& run) -> Query {
    return {"funiv = ? and " + QString(kPaidOrSuspendedHolders), {run.input().univ}};
  };
  // Seats of every quota, of the applicant's category or 'GM'.
  v.seatTries = [](const AllotmentRun&, const OptionRow&) -> std::vector<SeatTry> {
    return {{std::nullopt, CategoryForm::Own}};
  };
  v.allotScope = &universityRows;
  v.recordScope = &universityRows;
  v.undoBasis = &everyRoundsStatus;
  v.afterUndo = [](AllotmentRun& run, const QString& appno, const QString&) {
    undoneWithoutQuota(run, appno, false, true);
  };
  v.currentAllotmentCheck = &noQuotaCheck;
  v.commit = &commitWithoutQuota;
  v.copyBack = [](AllotmentRun& run) { copyBackOf(run, false); };
  return v;
}

AllotmentVariant fixedUnivVariant() {
  AllotmentVariant v = noQuotaVariant();
  v.procedure = "Allot_Seats_Fixed_Univ";
  v.fixedUniv = QStringLiteral("ZJP");
  // The check and the move take the applicant's allotments of every university.
  v.moveAnyUniv = true;
  // Only a paid allotment keeps an applicant from the reset; the round's
  // allotments go, paid or not.
  v.reset = [](AllotmentRun& run) {
    clearApplicants(run, QString(kPaidHolders) + " and funiv = ?", {run.input().univ});
    resetCounters(run, false);
    deleteRoundRows(run, false, false);
  };
  // Only a paid allotment of the applicant's first choice keeps it out.
  v.applicants = [](const AllotmentRun& run) -> Query {
    return {"funiv = ? and fappno not in (select fappno from entseatallot "
            "where ifnull(fpaymentstatus, '') = 'success' and fchoice = '1')",
            {run.input().univ}};
  };
  v.afterUndo = [](AllotmentRun& run, const QString& appno, const QString&) {
    undoneWithoutQuota(run, appno, true, false);
  };
  v.round2PaymentRestore = [](AllotmentRun& run) {
    if (run.input().roundNumber() > 1) restoreRound2Payments(run);
  };
  return v;
}

AllotmentVariant unpaidOnlyVariant() {
  AllotmentVariant v = noQuotaVariant();
  v.procedure = "Allot_Seats_Unpaid_Only";
  v.fixedUniv = QStringLiteral("ZJP");
  v.moveAnyUniv = true;
  // Applicants whose admission fee is not paid; the round's allotments go,
  // paid or not; the cancelled seats stay counted and no course is locked.
  v.resetLocksHeldBack = false;
  v.reset = [](AllotmentRun& run) {
    clearApplicants(run, "ifnull(fadmpaystatus, '') <> 'success' and funiv = ?", {run.input().univ});
    resetCounters(run, false, false);
    deleteRoundRows(run, false, false);
  };
  // Of them, those who hold no course.
  v.applicants = [](const AllotmentRun& run) -> Query {
    return {"funiv = ? and ifnull(fadmpaystatus, '') <> 'success' and ifnull(fdegree, '') = ''", {run.input().univ}};
  };
  // Withdrawn seat rows are offered too.
  v.seatTries = [](const AllotmentRun&, const OptionRow&) -> std::vector<SeatTry> {
    return {{std::nullopt, CategoryForm::Own, true}};
  };
  // Undo sweep: the status rows of the stored round, each by its own rank.
  v.undoBasis = [](const AllotmentRun& run) -> Query {
    return {"select fdegree, min(frank) from entseatrecord where ifnull(fseatstatus, '') <> '' "
            "and fallotround = ? and funiv = ? group by fdegree order by fdegree",
            {run.input().round, run.input().univ}};
  };
  v.undoClearsEveryRound = false;
  v.afterUndo = [](AllotmentRun& run, const QString& appno, const QString&) {
    if (run.applicant(appno))
      run.setPriority(appno, 99);
    else
      runSql(run.db(), "update entstudadm set fpriority = 99 where fappno = ? and funiv = ?", {appno, run.input().univ});
  };
  v.currentAllotmentCheck = &unpaidCheck;
  v.copyBack = [](AllotmentRun& run) {
    copyBackOf(run, false, " and ifnull(a.fadmpaystatus, '') <> 'success'",
               " and a.fappno in (select fappno from entstudadm where ifnull(fadmpaystatus, '') <> 'success')");
  };
  v.round2PaymentRestore = nullptr;
  return v;
}

}  // namespace zemra::pg_admission
