// The registration-summary phase: the per-letter values worked out from the
// office tables, the staging line, the merges that keep recorded payments,
// the activation and receipt stamp of "&Active", and the branches of
// institutions "001" and "003".
#include <QDate>
#include <gtest/gtest.h>

#include "export/phases/candsum.h"
#include "export/phases/candsum_values.h"
#include "shell/sql_error.h"
#include "support/dbf_fixture.h"
#include "support/registrations_office.h"

using namespace zemra;
using test::OfficeDegree;
using test::OfficeOption;
using test::OfficeResult;
using test::OfficeStudent;

namespace {

class CandsumPhaseTest : public test::RegistrationsTest {
 protected:
  void SetUp() override {
    RegistrationsTest::SetUp();
    if (IsSkipped()) return;
    QList<OfficeDegree> degrees;
    for (QString l : {"A", "B", "C", "D", "E"}) degrees << OfficeDegree{"BA1", l};
    degrees << OfficeDegree{"MA1", "A"};
    test::writeDegrees(officeDir(), degrees);
    test::writeOptions(officeDir(), {});
    test::writeResults(officeDir(), {});
  }
  exporting::AppExportInputs inputs(bool active = false) const {
    auto in = test::wholeRangeInputs(officeDir(), "ABCDE");
    in.active = active;
    return in;
  }
  // fregno, appear word, fee word, receipt word, remarks, fresh letter.
  std::vector<QStringList> summary(const QString& where = "1=1") const {
    return db_->rows("select fregno, " + test::appearWord() + ", " + test::feeWord() + ", " +
                     test::receiptWord() + ", ifnull(fremarks,'-'), ifnull(ffreshexam,'-') from candsum where " +
                     where + " order by fdegree, fregno");
  }
};

std::array<QVariant, 10> attempts(std::initializer_list<std::pair<int, int>> set) {
  std::array<QVariant, 10> a{};
  for (auto [letter, count] : set) a[letter] = count;
  return a;
}

const QString kNoFee = "0,0,0,0,0,0,0,0,0,0";
const QString kNoReceipt = ".,.,.,.,.,.,.,.,.,.";

// One candidate per case: the office flags, attempt counts, subject rows and
// result rows, and the summary row the phase (with "&Active") leaves.
TEST_F(CandsumPhaseTest, WorksOutEachLettersStatusFeeReceiptAndTheFreshLetter) {
  struct Case {
    const char* regno;
    QString results;
    std::array<QVariant, 10> attempts;
    QStringList optionLetters;
    QList<OfficeResult> resultRows;
    QString appear, fee, receipt, remarks, fresh;
  };
  const QList<Case> cases = {
      // "N" registered, "Y" passed, empty not registered; A is the fresh letter.
      {"R01", "NY", {}, {}, {}, "APNNNNNNNN", kNoFee, kNoReceipt, "", "A"},
      // An empty flag with a subject row of the letter becomes "N": registered, fresh.
      {"R02", "", {}, {"C"}, {}, "NNANNNNNNN", kNoFee, kNoReceipt, "", "C"},
      // A and C both qualify: the last one wins.
      {"R03", "NYN", {}, {}, {}, "APANNNNNNN", kNoFee, kNoReceipt, "", "C"},
      // An active result of B in the same year and type: fee 1, receipt "D",
      // and B is no longer fresh.
      {"R04", " N", {}, {}, {{"R04", "B"}}, "NANNNNNNNN", "0,1,0,0,0,0,0,0,0,0", ".,D,.,.,.,.,.,.,.,.",
       "DIRECT ACTIVE", ""},
      // The same with B not registered: the activation merge registers it.
      {"R05", "N", {}, {}, {{"R05", "B"}}, "AANNNNNNNN", "0,1,0,0,0,0,0,0,0,0", ".,D,.,.,.,.,.,.,.,.",
       "DIRECT ACTIVE", "A"},
      // Active result rows of another year, another type, or not active: nothing.
      {"R06", "NN", {}, {}, {{"R06", "B", true, 2023}}, "AANNNNNNNN", kNoFee, kNoReceipt, "", "B"},
      {"R07", "NN", {}, {}, {{"R07", "B", true, 2024, "S"}}, "AANNNNNNNN", kNoFee, kNoReceipt, "", "B"},
      {"R08", "NN", {}, {}, {{"R08", "B", false}}, "AANNNNNNNN", kNoFee, kNoReceipt, "", "B"},
      // 999 attempts recorded by the office itself count the same way.
      {"R09", "YYYN", attempts({{3, 999}}), {}, {}, "PPPANNNNNN", "0,0,0,1,0,0,0,0,0,0",
       ".,.,.,D,.,.,.,.,.,.", "DIRECT ACTIVE", ""},
      // No attempt recorded or "0" qualifies; 2 attempts do not.
      {"R10", "NN", attempts({{0, 0}, {1, 2}}), {}, {}, "AANNNNNNNN", kNoFee, kNoReceipt, "", "A"},
      // Any other flag is "N"; a passed letter keeps "P" despite its subject row.
      {"R11", "XY", {}, {"B"}, {}, "NPNNNNNNNN", kNoFee, kNoReceipt, "", ""},
  };
  QList<OfficeStudent> students;
  QList<OfficeOption> options;
  QList<OfficeResult> results;
  for (const Case& c : cases) {
    students << OfficeStudent{"BA1", c.regno, "C01", "A", c.results, c.attempts};
    for (const QString& l : c.optionLetters) options << OfficeOption{"BA1", l, c.regno, "S" + l};
    results << c.resultRows;
  }
  // A student without a register number gives no line.
  students << OfficeStudent{"BA1", "", "C01", "A", "N"};
  test::writeStudents(officeDir(), students);
  test::writeOptions(officeDir(), options);
  test::writeResults(officeDir(), results);

  run(exporting::exportCandsum, inputs(true));

  std::vector<QStringList> expected;
  for (const Case& c : cases) expected.push_back({c.regno, c.appear, c.fee, c.receipt, c.remarks, c.fresh});
  EXPECT_EQ(summary(), expected);
  // Direct activation stamps the receipt date and a total fee of 1.
  EXPECT_EQ(db_->scalar("select group_concat(fregno order by fregno) from candsum"
                        " where frecptdate = date_format(curdate(), '%Y-%m-%d') and ftotalfee = 1")
                .toString(),
            QString("R04,R05,R09"));

  const QStringList staged = test::stagingText("CANDSUMEXP.csv").split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(staged.size(), cases.size());
  EXPECT_EQ(staged[0],
            QString("BA1|A|C01|R01|A|P|N|N|N|N|N|N|N|N|0|0|0|0|0|0|0|0|0|0||||||||||||2024|R|C01|A|W"));
  EXPECT_EQ(progress_.captions.value(progress_.captions.size() - 2),
            QString("Export Utility . . . Processing Candsum...R11"));
  EXPECT_EQ(progress_.caption(), QString("Exporting to Web candsum"));
  // The window repaints with the web step before the loads and merges, not
  // still showing the last office row.
  EXPECT_EQ(progress_.repainted.value(progress_.repainted.size() - 1), QString("Exporting to Web candsum"));
  EXPECT_EQ(progress_.percent(), 100);
  // The work table stays in the folder.
  EXPECT_TRUE(QFile::exists(officeDir() + "/TMPEXPST.DBF"));
}

// The work table takes the students of the ranges whose degree has a row of
// one of the Exam box's letters; the subject rows mark every letter, joined on
// the candidate's degree and register number, and a result row counts only
// with its table's letter.
TEST_F(CandsumPhaseTest, WorkTableTakesTheRangesAndMarksByDegreeAndRegisterNumber) {
  test::writeDegrees(officeDir(), {{"BA1", "B"}, {"BA1", "C"}, {"MA1", "B"}, {"MB1", "E"}, {"ZA1", "A"}});
  test::writeStudents(officeDir(), {{"BA1", "R01", "C01", "A", "Y"},
                                    {"MA1", "R02", "C01", "A", "N"},    // only letter B: not in ACE
                                    {"MB1", "R03", "C01", "A", "N"},
                                    {"BA1", "S01", "C01", "A", "N"},    // register number out of range
                                    {"ZA1", "R04", "C01", "A", "N"}});  // degree out of range
  // A subject row of letter D under another degree leaves D of R01 alone;
  // one of letter E under its own degree marks E.
  test::writeOptions(officeDir(), {{"MA1", "D", "R01", "SD"}, {"BA1", "E", "R01", "SE"}});
  // An active row with another letter in the B table counts for nothing.
  test::writeResults(officeDir(), {{"R01", "C"}});
  QList<QVariantList> resultB{{"R01", "C", true, 2024, "R"}};
  test::writeDbf(officeDir(), "RESULTB.DBF",
                 {{"FREGNO", 'C', 12}, {"FEXAMNO", 'C', 1}, {"FACTIVE", 'L', 1}, {"FYEAR", 'N', 4},
                  {"FEXAMTYPE", 'C', 1}},
                 resultB);
  auto in = test::wholeRangeInputs(officeDir(), "ACE");
  in.degreeTo = "Y";
  in.regTo = "RZZ";
  in.active = true;
  run(exporting::exportCandsum, in);
  EXPECT_EQ(summary(), (std::vector<QStringList>{
                           {"R01", "PNANANNNNN", "0,0,1,0,0,0,0,0,0,0", ".,.,D,.,.,.,.,.,.,.", "DIRECT ACTIVE", "E"},
                           {"R03", "ANNNNNNNNN", kNoFee, kNoReceipt, "", "A"}}));
}

TEST_F(CandsumPhaseTest, WithoutActiveOnlyTheOfficesOwn999AttemptsActivate) {
  test::writeStudents(officeDir(), {{"BA1", "R01", "C01", "A", "NN", attempts({{3, 999}})}});
  test::writeResults(officeDir(), {{"R01", "B"}});
  run(exporting::exportCandsum, inputs(false));
  EXPECT_EQ(summary(), (std::vector<QStringList>{{"R01", "AANNNNNNNN", "0,0,0,1,0,0,0,0,0,0",
                                                  ".,.,.,D,.,.,.,.,.,.", "DIRECT ACTIVE", "B"}}));
  // No receipt stamp without "&Active".
  EXPECT_EQ(db_->scalar("select count(*) from candsum where ifnull(frecptdate,'') <> ''").toInt(), 0);
}

TEST_F(CandsumPhaseTest, AltDegreeAndTwoExaminationsOfOneStudent) {
  // MA1's letters carry different years: two work rows, two lines, one key.
  test::writeDegrees(officeDir(), {{"BA1", "A"}, {"MA1", "A", 2024}, {"MA1", "B", 2025}});
  test::writeStudents(officeDir(), {{"BA1", "R01", "C01", "A", "N"}, {"MA1", "R02", "C02", "B", "NN"}});
  run(exporting::exportCandsum, inputs());
  // Which of the two lines comes first is the work table's affair; one wins.
  EXPECT_EQ(db_->rows("select fdegree, fregno, if(fyear in ('2024', '2025'), 'one of them', fyear) from candsum"
                      " order by fregno"),
            (std::vector<QStringList>{{"BA1", "R01", "one of them"}, {"MA1", "R02", "one of them"}}));
  EXPECT_EQ(test::stagingText("CANDSUMEXP.csv").count("|R02|"), 2);

  db_->exec("delete from candsum");
  auto in = inputs();
  in.altDegree = "XYZ";
  run(exporting::exportCandsum, in);
  EXPECT_EQ(db_->rows("select fdegree, fregno from candsum order by fregno"),
            (std::vector<QStringList>{{"XYZ", "R01"}, {"XYZ", "R02"}}));
}

TEST_F(CandsumPhaseTest, NoStudentInTheRangesLeavesEverythingAsItWas) {
  test::writeStudents(officeDir(), {{"BA1", "R01", "C01", "A", "N"}});
  run(exporting::exportCandsum, inputs());
  const QString earlier = test::stagingText("CANDSUMEXP.csv");
  db_->exec("update candsum set fcollcode = 'OLD'");
  auto in = inputs();
  in.regFrom = "S";  // nobody
  run(exporting::exportCandsum, in);
  EXPECT_EQ(test::stagingText("CANDSUMEXP.csv"), earlier);
  EXPECT_EQ(db_->scalar("select fcollcode from candsum").toString(), QString("OLD"));
}

TEST_F(CandsumPhaseTest, AWorkTableOfAnEarlierRunIsReplaced) {
  test::writeStudents(officeDir(), {{"BA1", "R01", "C01", "A", "N"}});
  run(exporting::exportCandsum, inputs());
  test::writeStudents(officeDir(), {{"BA1", "R01", "C01", "A", "N"}, {"BA1", "R02", "C01", "A", "Y"}});
  run(exporting::exportCandsum, inputs());
  EXPECT_EQ(db_->scalar("select count(*) from candsum").toInt(), 2);
}

// ---- merges ------------------------------------------------------------------

// Existing summary rows with payments recorded on the web, and office lines
// for each of them (flags "NN" + empty: A, B registered).
class CandsumMergeTest : public CandsumPhaseTest {
 protected:
  void SetUp() override {
    CandsumPhaseTest::SetUp();
    if (IsSkipped()) return;
    test::writeStudents(officeDir(), {{"BA1", "M1", "C01", "A", "NN"},
                                      {"BA1", "M2", "C01", "A", "NN"},
                                      {"BA1", "M3", "C01", "A", "NN"},
                                      {"BA1", "M4", "C01", "A", "NN"}});
    test::writeResults(officeDir(), {});
    const QString cols =
        "fdegree, fregno, fexamno, fyear, fexamtype, fcollcode, fappeara, fappearb, fappearc, fappeard, fappeare, "
        "fappearf, fappearg, fappearh, fappeari, fappearj, fexamfeea, fexamfeeb, fexamfeec, fexamfeed, fexamfeee, "
        "fexamfeef, fexamfeeg, fexamfeeh, fexamfeei, fexamfeej, frecptnob, fremarks, ftotalfee, frecptdate, fdeleted";
    db_->exec("insert into candsum (" + cols + ") values "
              // M1: paid 500 for B; nothing registered on the web.
              "('BA1', 'M1', 'B', '2020', 'X', 'OLD', 'P','N','P','P','N','N','N','N','N','N',"
              " 0,500,0,0,0,0,0,0,0,0, null, null, 500, '2024-01-05', null),"
              // M2: paid, fee of D null.
              "('BA1', 'M2', 'B', '2020', 'X', 'OLD', 'N','N','N','P','N','N','N','N','N','N',"
              " 0,500,0,null,0,0,0,0,0,0, null, null, 500, '2024-01-05', null),"
              // M3: no total fee, a fee of 750 for A and a receipt 1234 for B.
              "('BA1', 'M3', 'B', '2020', 'X', 'OLD', 'N','N','N','N','N','N','N','N','N','N',"
              " 750,0,0,0,0,0,0,0,0,0, '1234', 'Manual', null, null, 'T'),"
              // M4: made directly active for B by an earlier export.
              "('BA1', 'M4', 'B', '2020', 'X', 'OLD', 'N','A','N','N','N','N','N','N','N','N',"
              " 0,1,0,0,0,0,0,0,0,0, 'D', 'DIRECT ACTIVE', 1, '2024-01-05', 'W'),"
              // Outside the ranges: a directly active row not yet stamped.
              "('MA1', 'Z9', 'A', '2024', 'R', 'C09', 'A','N','N','N','N','N','N','N','N','N',"
              " 1,0,0,0,0,0,0,0,0,0, null, 'DIRECT ACTIVE', null, null, 'W')");
  }
  std::vector<QStringList> rows() const {
    return db_->rows("select fregno, fcollcode, fexamno, fyear, fexamtype, " + test::appearWord() + ", " +
                     test::feeWord() + ", " + test::receiptWord() +
                     ", ifnull(fremarks,'-'), ifnull(cast(ftotalfee as signed),'-'), ifnull(frecptdate,'-'),"
                     " ifnull(fdeleted,'-') from candsum order by fregno");
  }
};

TEST_F(CandsumMergeTest, RecordedPaymentsSurviveAndPaidRowsTakeOnlyTheStatusesOfUnpaidLetters) {
  run(exporting::exportCandsum, inputs());
  const std::vector<QStringList> expected = {
      // Total fee: no refresh; the statuses of the letters with fee 0 are.
      {"M1", "OLD", "B", "2020", "X", "ANNNNNNNNN", "0,500,0,0,0,0,0,0,0,0", "-,-,-,-,-,-,-,-,-,-", "-", "500",
       "2024-01-05", "-"},
      // A null fee keeps its letter's status (D stays "P").
      {"M2", "OLD", "B", "2020", "X", "ANNPNNNNNN", "0,500,0,-,0,0,0,0,0,0", "-,-,-,-,-,-,-,-,-,-", "-", "500",
       "2024-01-05", "-"},
      // No total fee: refreshed, but the fee above 1 and the receipt mark stay;
      // exam letter, year and type stay too.
      {"M3", "C01", "B", "2020", "X", "AANNNNNNNN", "750,0,0,0,0,0,0,0,0,0", ".,1234,.,.,.,.,.,.,.,.", "", "-",
       "-", "W"},
      // Directly active earlier, exported without "&Active": fee 1, "D" and
      // the remarks stay; the letters without a fee are refreshed.
      {"M4", "OLD", "B", "2020", "X", "AANNNNNNNN", "0,1,0,0,0,0,0,0,0,0", "-,D,-,-,-,-,-,-,-,-",
       "DIRECT ACTIVE", "1", "2024-01-05", "W"},
      // Not in the file, no "&Active": untouched.
      {"Z9", "C09", "A", "2024", "R", "ANNNNNNNNN", "1,0,0,0,0,0,0,0,0,0", "-,-,-,-,-,-,-,-,-,-",
       "DIRECT ACTIVE", "-", "-", "W"},
  };
  EXPECT_EQ(rows(), expected);
}

// The merges write only the rows they change, and a web value that differs
// from the office's only in letter case or trailing blanks is a change.
TEST_F(CandsumMergeTest, ValuesThatDifferOnlyInLetterCaseOrTrailingBlanksAreRefreshed) {
  run(exporting::exportCandsum, inputs());
  for (const char* college : {"c01", "C01 "}) {
    SCOPED_TRACE(college);
    db_->exec(QString("update candsum set fcollcode = '%1', fappearc = 'n' where fregno = 'M3'").arg(college));
    run(exporting::exportCandsum, inputs());
    EXPECT_EQ(lines("select concat('[', fcollcode, ']'), fappearc from candsum where fregno = 'M3'"),
              QStringList({"[C01] N"}));
  }
}

TEST_F(CandsumMergeTest, ActiveStampsEveryUnstampedDirectlyActiveRowOfTheTable) {
  run(exporting::exportCandsum, inputs(true));
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  EXPECT_EQ(lines("select fregno, ifnull(cast(ftotalfee as signed),'-'), ifnull(frecptdate,'-') from candsum"
                  " order by fregno"),
            QStringList({"M1 500 2024-01-05", "M2 500 2024-01-05", "M3 - -", "M4 1 2024-01-05",
                         "Z9 1 " + today}));
}

// Institution "003" with "&Update for Fee Paid" takes every status of the
// line; any other combination only the statuses of the letters without a fee.
TEST_F(CandsumMergeTest, FeePaidOf003TakesAllStatuses) {
  struct Case {
    const char* code;
    bool feePaid;
    const char* m1, *m2;
  };
  const Case cases[] = {{"003", true, "AANNNNNNNN", "AANNNNNNNN"},
                        {"003", false, "ANNNNNNNNN", "ANNPNNNNNN"},
                        {"999", true, "ANNNNNNNNN", "ANNPNNNNNN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 fee paid %2").arg(c.code).arg(c.feePaid).toStdString());
    db_->exec("update candsum set fappeara='P', fappearb='N', fappearc='P', fappeard='P' where fregno in ('M1','M2')");
    auto in = inputs();
    in.feePaid = c.feePaid;
    runAs(exporting::exportCandsum, in, c.code);
    EXPECT_EQ(lines("select " + test::appearWord() + " from candsum where fregno in ('M1','M2') order by fregno"),
              QStringList({c.m1, c.m2}));
  }
}

// Institution "001" works through its permanent staging table: emptied
// before the loads (a row left by a failed run takes no part) and after.
TEST_F(CandsumMergeTest, Institution001UsesAndEmptiesItsStagingTable) {
  db_->exec("insert into tmpcandsum (fdegree, fregno, fcollcode, fappeara, fremarks) values"
            " ('BA1', 'M3', 'STALE', 'P', 'DIRECT ACTIVE')");
  runAs(exporting::exportCandsum, inputs(), "001");
  EXPECT_EQ(lines("select fcollcode, fappeara from candsum where fregno = 'M3'"), QStringList({"C01 A"}));
  EXPECT_EQ(db_->scalar("select count(*) from tmpcandsum").toInt(), 0);
  EXPECT_EQ(db_->scalar("select count(*) from candsum").toInt(), 5);

  // Without the table the phase stops before anything reaches candsum.
  db_->exec("drop table tmpcandsum");
  test::writeStudents(officeDir(), {{"BA1", "NEW", "C01", "A", "N"}});
  EXPECT_THROW(runAs(exporting::exportCandsum, inputs(), "001"), shell::SqlFailure);
  EXPECT_EQ(db_->scalar("select count(*) from candsum where fregno = 'NEW'").toInt(), 0);
}

TEST_F(CandsumMergeTest, OtherInstitutionsUseATemporaryCopy) {
  db_->exec("insert into tmpcandsum (fdegree, fregno, fcollcode) values ('BA1', 'M3', 'STALE')");
  run(exporting::exportCandsum, inputs());
  EXPECT_EQ(db_->scalar("select fcollcode from candsum where fregno = 'M3'").toString(), QString("C01"));
  // The permanent table of "001" is not this institution's: left alone.
  EXPECT_EQ(db_->scalar("select count(*) from tmpcandsum").toInt(), 1);
}

}  // namespace
