// The college-wise allotments of installations "048" and "042" against the
// statement-by-statement run they replaced (kept here as the reference): on
// generated cases both leave the same seat counters and the same rows of
// entcandlist_new, in the same order.
#include "allot_fixture.h"
#include "collegewise_reference.h"
#include "lib/allot_case_gen.h"
#include "support/table_dumps.h"
#include "pg_admission/allot_collegewise.h"

using namespace zemra;
using pg_admission::CollegeAllotment;
using pg_admission::CollegeAllotmentInput;

namespace {

class CollegeDifferentialTest : public test::AllotTest {
 protected:
  struct Run {
    const char* round;
    bool reset;
    const char* firstCourse = "0";
    const char* lastCourse = "ZZZZZ";
    const char* firstCollege = "0";
    const char* lastCollege = "ZZZZZ";
  };
  static CollegeAllotmentInput input(bool quota, const Run& r) {
    CollegeAllotmentInput in;
    in.scheme = quota ? CollegeAllotmentInput::Scheme::Quota042 : CollegeAllotmentInput::Scheme::Intake048;
    in.round = r.round;
    in.firstCourse = r.firstCourse;
    in.lastCourse = r.lastCourse;
    in.firstCollege = r.firstCollege;
    in.lastCollege = r.lastCollege;
    in.resetAll = r.reset;
    return in;
  }
  // The seat rows sorted, and the listed rows in the order they were written
  // (every column but the insertion time, which must be set).
  QStringList snapshot() {
    QStringList seats;
    for (const QStringList& r :
         db_->rows("select fdegree, fcollcode, fcatcode, freserve, fquota, ftotseats, ifnull(fallotseats, '-'), "
                   "ifnull(fpendseats, '-'), ifnull(fcanseats, '-') from entseatmatrix"))
      seats << r.join("|");
    seats.sort();
    QStringList columns = pg_admission::candListCopiedColumns(true);
    columns << "fallotquota" << "fallotcoll" << "fallotcatcode" << "fmoduser" << "ftype" << "fround"
            << "fallotreserve";
    for (QString& c : columns) c = "ifnull(" + c + ", '-')";
    QStringList listed;
    for (const QStringList& r :
         db_->rows("select " + columns.join(", ") + ", fmoddate is null from entcandlist_new order by fallotno"))
      listed << r.join("|");
    return {"entseatmatrix: " + seats.join("\n"), "entcandlist_new: " + listed.join("\n")};
  }
};

TEST_F(CollegeDifferentialTest, TheProgramLeavesTheRowsOfTheStatementByStatementRun) {
  struct Case {
    std::uint32_t seed;
    bool quota;
    std::vector<Run> runs;
    double seatShare = 0.5;
  };
  const std::vector<Case> cases{
      {11, false, {{"1", true}}},
      // Without Reset All first (the counters as they stand, a few used up),
      // then again with it over a part of the ranges.
      {12, false, {{"2", false}, {"2", true, "C005", "C012", "K010", "K019"}, {"2", false}}},
      {13, true, {{"3", true}}},
      // Rounds of one course, the reset of a round, a course with a "1".
      {14, true,
       {{"3", true, "MAKN1", "MAKN1"}, {"4", false, "MAKN1", "MAKN1"}, {"3", true, "MAKN1", "MAKN1"},
        {"M", false, "C004", "C004", "K005", "K020"}},
       4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    tools::CollegeCasePlan plan;
    plan.form = c.quota ? tools::CollegeCasePlan::Form::Quota : tools::CollegeCasePlan::Form::Intake;
    // The reference spends a few statements per option row; ZEMRA_COLLEGE_DIFF_OPTIONS
    // raises the options per applicant (30 in the benchmark's cases).
    plan.applicants = 1000;
    plan.options = qEnvironmentVariableIntValue("ZEMRA_COLLEGE_DIFF_OPTIONS") > 0
                       ? qEnvironmentVariableIntValue("ZEMRA_COLLEGE_DIFF_OPTIONS")
                       : 10;
    plan.seed = c.seed;
    plan.seatShare = c.seatShare;
    tools::generateCollegeCase(db_->root(), plan);
    for (const Run& r : c.runs)
      ASSERT_EQ(test::ReferenceCollegeAllotment(shell::mainConnection(), input(c.quota, r), [](const QString&) {})
                    .run(),
                test::ReferenceCollegeAllotment::Outcome::Completed);
    const QStringList expected = snapshot();
    tools::generateCollegeCase(db_->root(), plan);
    for (const Run& r : c.runs)
      ASSERT_EQ(CollegeAllotment(shell::mainConnection(), input(c.quota, r), [](const QString&) {}).run(),
                CollegeAllotment::Outcome::Completed);
    test::expectSameTables(snapshot(), expected, "program");
    // The case is not empty: many were listed, in both reserve classes (and
    // for "042" both quotas and other universities), and seats ran out.
    EXPECT_GT(db_->rows("select 1 from entcandlist_new").size(), 100u);
    EXPECT_GT(db_->rows("select 1 from entseatmatrix where fpendseats = 0 and ftotseats > 0").size(), 10u);
    EXPECT_EQ(db_->rows("select distinct fallotquota from entcandlist_new").size(), 2u);
    if (c.quota) {
      EXPECT_EQ(db_->rows("select distinct fallotreserve from entcandlist_new").size(), 2u);
      EXPECT_FALSE(db_->rows("select 1 from entcandlist_new where funiv in ('OUK', 'OUOK', 'AUT')").empty());
      EXPECT_FALSE(db_->rows("select 1 from entcandlist_new where fallotcatcode = 'SC' and fallotreserve = 'P'").empty());
    }
  }
}

}  // namespace
