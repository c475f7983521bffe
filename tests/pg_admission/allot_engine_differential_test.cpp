// The allotment engine's live form against the statement-by-statement run it
// replaced (kept here as the reference): on generated cases both leave the
// same allotments, history rows and statuses, seat counters, applicant and
// course rows, locks and work tables.
#include "allot_fixture.h"
#include "allot_reference.h"
#include "lib/allot_case_gen.h"
#include "support/table_dumps.h"
#include "pg_admission/allot_iterative.h"

using namespace zemra;

namespace {

int envOr(const char* name, int otherwise) {
  const int v = qEnvironmentVariableIntValue(name);
  return v > 0 ? v : otherwise;
}

class AllotDifferentialTest : public test::AllotTest {
 protected:
  // Every row the run may leave, as sorted texts; the allotment times are left out.
  QStringList snapshot() {
    const QStringList queries{
        "select fappno, fdegree, fcollcode, frank, fcatcode, freserve, fquota, funiv, fallotround, fpriority, "
        "ifnull(fpaymentstatus, '-'), ifnull(fsuspend, '-'), fallotdate is null from entseatallot",
        "select fappno, fdegree, fcollcode, frank, fcatcode, freserve, fquota, funiv, fallotround, fpriority, "
        "ifnull(fseatstatus, '-'), fallotdate is null from entseatrecord",
        "select fdegree, fcollcode, fcatcode, freserve, fquota, ftotseats, fallotseats, fpendseats, fcanseats "
        "from entseatmatrix",
        "select fappno, ifnull(fpriority, '-'), ifnull(fdegree, '-'), ifnull(fcollcode, '-'), ifnull(fround, '-'), "
        "ifnull(frank, '-'), ifnull(fseatcat, '-'), ifnull(freserve, '-') from entstudadm",
        "select fappno, fdegree, ifnull(fcollcode, '-'), ifnull(fseatcat, '-'), ifnull(freserve, '-'), "
        "ifnull(fround, '-'), ifnull(fpriority, '-') from entoptdeg",
        "select fdegree, ifnull(flock, '-') from entdeg",
        "select fappno, fquota from tmpentelig",
        "select fdegree, frank from tmpentsa"};
    QStringList out;
    for (const QString& q : queries) {
      QStringList rows;
      for (const QStringList& r : db_->rows(q)) rows << r.join("|");
      rows.sort();
      out << q.section(" from ", -1).section(' ', 0, 0) + ": " + rows.join("\n");
    }
    return out;
  }
  struct Run {
    const char* quota;
    const char* round;
    bool reset;
  };
  QStringList reference(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
      test::ReferenceIterativeAllotment run(shell::mainConnection(),
                                            {"U1", r.round, r.quota, "A", "ZZZZZ", r.reset}, [](const QString&) {});
      run.run();
    }
    return snapshot();
  }
  QStringList engine(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
      pg_admission::IterativeAllotment run(shell::mainConnection(), {"U1", r.round, r.quota, "A", "ZZZZZ", r.reset},
                                           [](const QString&) {});
      run.run();
    }
    return snapshot();
  }
};

TEST_F(AllotDifferentialTest, TheEngineLeavesTheRowsOfTheStatementByStatementRun) {
  struct Case {
    std::uint32_t seed;
    bool ssSeats;
    std::vector<Run> runs;
  };
  const std::vector<Case> cases{
      {1, false, {{"GEN", "1", true}}},
      {2, true, {{"SS", "2", true}}},
      {3, false, {{"GEN", "M", true}}},
      {4, false, {{"GEN", "3", true}, {"GEN", "3", false}, {"GEN", "4", true}}},
      {5, false, {{"IIA", "1", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    tools::AllotCasePlan plan;
    // The reference spends about half a millisecond per option row and pass;
    // ZEMRA_ALLOT_DIFF_APPLICANTS and ZEMRA_ALLOT_DIFF_OPTIONS raise the
    // applicants and their options (30 in the benchmark's cases) for a longer
    // comparison.
    plan.applicants = envOr("ZEMRA_ALLOT_DIFF_APPLICANTS", 150);
    plan.options = envOr("ZEMRA_ALLOT_DIFF_OPTIONS", 6);
    plan.coursesPerApplicant = 2;
    plan.seed = c.seed;
    plan.ssSeats = c.ssSeats;
    plan.seatShare = 0.4;
    tools::generateAllotCase(db_->root(), plan);
    if (c.seed == 5) db_->exec("update entseatmatrix set fquota = 'IIA'; update entstudadm set fquota = 'IIA'");
    const QStringList expected = reference(c.runs);
    tools::generateAllotCase(db_->root(), plan);
    if (c.seed == 5) db_->exec("update entseatmatrix set fquota = 'IIA'; update entstudadm set fquota = 'IIA'");
    db_->exec("drop table if exists tmpentelig; drop table if exists tmpentsa");
    const QStringList got = engine(c.runs);
    test::expectSameTables(got, expected, "engine");
    // Something was allotted, moved and undone: the case is not empty (one
    // allotment in ten applicants, or more).
    EXPECT_GT(db_->rows("select 1 from entseatallot where fallotround <> 5").size(), std::size_t(plan.applicants / 10));
  }
}

}  // namespace
