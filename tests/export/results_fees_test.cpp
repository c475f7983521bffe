// Revaluation fees, day counts and last dates of the results export: the
// fees and day counts come from the exam's degree row or from the operator
// (confirmed, then stored), every candidate gets one res_fee line with the
// exam's fees and the last dates worked out from its result date, and the
// examination's dates are recorded in degexam.
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

#include "export/results/result_fees.h"
#include "export/results/results_steps.h"
#include "export/results/revaluation_fees.h"
#include "platform/dialogs/dialogs.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "support/results_office.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using exporting::results::ResultsExam;
using exporting::results::settleRevaluationFees;

namespace {

// Compared word for word with the texts Dialogs records, so this must stay identical to the prompt
// the fee question shows.
const QString kFeePrompt =
    "RV / RT / Xerox / CV / RI fee not identified. Enter RV / RT / Xerox / CV / RI fee seperated by comma (,). "
    "Enter 0 if no fee exist";
// Shown when the degree row gives no day counts. The cases expect it after the fee question, or
// alone when the fees are already set.
const QString kDayPrompt =
    "RV / RT / Xerox / CV / RI No. of days not identified. Enter RV / RT / Xerox / CV / RI days seperated by "
    "comma (,). Enter 0 if not applicable";

// Exercises settleRevaluationFees alone: each case writes the BA1/A degree row, queues the
// operator's inputs and answers, and then checks the return value, the dialogs shown, the exam's
// fees and days, and the stored row.
class RevaluationFeesTest : public test::ResultsTest {
 protected:
  // Null columns read as "-" so a cleared value differs from 0. No row at all gives an empty list,
  // which lets a case state that no degree row was created.
  QStringList storedFeesAndDays() const {
    const auto rows = db_->rows(
        "select ifnull(frvfee,'-'), ifnull(frtfee,'-'), ifnull(fxeroxfee,'-'), ifnull(fcvfee,'-'), "
        "ifnull(frifee,'-'), ifnull(frvdays,'-'), ifnull(frtdays,'-'), ifnull(fxrdays,'-'), ifnull(fcvdays,'-'), "
        "ifnull(fridays,'-'), ifnull(fdbtype,'-') from degree where fdegree = 'BA1' and fexamno = 'A'");
    return rows.empty() ? QStringList{} : rows[0];
  }
  // QString::number gives the shortest form, so the exam holds 250.5 and 500 while the stored
  // decimal columns read "250.50" and "500.00".
  static QStringList feesOf(const ResultsExam& e) {
    return {QString::number(e.fees.rv), QString::number(e.fees.rt), QString::number(e.fees.xerox),
            QString::number(e.fees.cv), QString::number(e.fees.ri)};
  }
  // The xerox day count is the field named xr.
  static QStringList daysOf(const ResultsExam& e) {
    return {QString::number(e.days.rv), QString::number(e.days.rt), QString::number(e.days.xr),
            QString::number(e.days.cv), QString::number(e.days.ri)};
  }
};

// The questions asked, the answers and what the exam and `degree` end with.
TEST_F(RevaluationFeesTest, QuestionsAnswersAndWhatIsStored) {
  // One operator conversation: what the degree row holds before, the queued replies, and
  // everything expected afterwards.
  struct Case {
    const char* name;
    // Spliced after ('BA1', 'A', in the insert below, so it must list all eleven values in column
    // order including fdbtype.
    const char* degreeRow;  // values of the BA1/A row, or nullptr for none
    bool resultsOnly;
    // Consumed one per input box in order; std::nullopt is what a cancelled input box returns.
    std::vector<std::optional<QString>> inputs;
    std::vector<Answer> answers;
    // The expected return of settleRevaluationFees: false ends the run.
    bool goesOn;
    QStringList shown;  // dialog texts, in order
    QStringList fees, days;
    // In every case that writes typed values here, fdbtype turns from "X" to "D". Where nothing is
    // written, the row keeps "X".
    QStringList stored;  // the degree row afterwards ({} when none)
  };
  // The confirmation built from the answer "100,50,0,0,0" for the fees and "10,5,0,0,0" for the
  // days.
  const QString feeConfirm = "RV = 100, RT = 50, Xerox = 0, CV = 0, RI = 0. Do you want continue!!";
  const QString dayConfirm = "Days for RV = 10, RT = 5, Xerox = 0, CV = 0, RI = 0. Do you want continue!!";
  // Example: in "fees set, no days", the nonzero fees of the row skip the fee question. The zero
  // days bring the day prompt; "10, 5, 0, 0, 0" and Yes set the days to 10,5,0,0,0 and store them
  // with fdbtype "D". With Results Only the stored days stay 15,10,… while the exam's days are 0.
  const Case cases[] = {
      {"all set: no question", "500, 250.5, 10, 20, 30, 15, 10, 5, 3, 2, 'X'", false, {}, {}, true, {},
       {"500", "250.5", "10", "20", "30"}, {"15", "10", "5", "3", "2"},
       {"500.00", "250.50", "10.00", "20.00", "30.00", "15", "10", "5", "3", "2", "X"}},
      {"Results Only: no question, days 0", "0, 0, 0, 0, 0, 15, 10, 5, 3, 2, 'X'", true, {}, {}, true, {},
       {"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"},
       {"0.00", "0.00", "0.00", "0.00", "0.00", "15", "10", "5", "3", "2", "X"}},
      {"fees set, no days: only the day question", "100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 'X'", false,
       {"10, 5, 0, 0, 0"}, {Answer::Yes}, true, {kDayPrompt, dayConfirm},
       {"100", "50", "0", "0", "0"}, {"10", "5", "0", "0", "0"},
       {"100.00", "50.00", "0.00", "0.00", "0.00", "10", "5", "0", "0", "0", "D"}},
      {"both asked, spaces removed, sixth part ignored", "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
       false, {"100, 50, 0, 0, 0, 7", "10,5,0,0,0"}, {Answer::Yes, Answer::Yes}, true,
       {kFeePrompt, feeConfirm, kDayPrompt, dayConfirm}, {"100", "50", "0", "0", "0"}, {"10", "5", "0", "0", "0"},
       {"100.00", "50.00", "0.00", "0.00", "0.00", "10", "5", "0", "0", "0", "D"}},
      {"fee answer cancelled: no day question", nullptr, false, {std::nullopt}, {}, true, {kFeePrompt},
       {"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"}, {}},
      {"fee answer of spaces only", "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X'", false, {"   "}, {}, true, {kFeePrompt},
       {"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"},
       {"0.00", "0.00", "0.00", "0.00", "0.00", "0", "0", "0", "0", "0", "X"}},
      {"four fees: ends the run", "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X'", false, {"1,2,3,4"}, {}, false,
       {kFeePrompt, "Identify all 5 fees!!"}, {"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"},
       {"0.00", "0.00", "0.00", "0.00", "0.00", "0", "0", "0", "0", "0", "X"}},
      {"No at the fee confirmation: degree unchanged", "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X'", false,
       {"100,50,0,0,0"}, {Answer::No}, false, {kFeePrompt, feeConfirm}, {"100", "50", "0", "0", "0"},
       {"0", "0", "0", "0", "0"}, {"0.00", "0.00", "0.00", "0.00", "0.00", "0", "0", "0", "0", "0", "X"}},
      {"four days: ends the run, fees stay stored", "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X'", false,
       {"100,50,0,0,0", "1,2,3,4"}, {Answer::Yes}, false, {kFeePrompt, feeConfirm, kDayPrompt, "Identify the days properly!!"},
       {"100", "50", "0", "0", "0"}, {"0", "0", "0", "0", "0"},
       {"100.00", "50.00", "0.00", "0.00", "0.00", "0", "0", "0", "0", "0", "D"}},
      {"No at the day confirmation", "100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 'X'", false, {"10,5,0,0,0"}, {Answer::No},
       false, {kDayPrompt, dayConfirm}, {"100", "50", "0", "0", "0"}, {"10", "5", "0", "0", "0"},
       {"100.00", "50.00", "0.00", "0.00", "0.00", "0", "0", "0", "0", "0", "X"}},
      {"day answer empty: days 0, the run goes on", "100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 'X'", false, {""}, {}, true,
       {kDayPrompt}, {"100", "50", "0", "0", "0"}, {"0", "0", "0", "0", "0"},
       {"100.00", "50.00", "0.00", "0.00", "0.00", "0", "0", "0", "0", "0", "X"}},
      {"missing degree row: typed fees serve the run, no row changed", nullptr, false,
       {"100,50,0,0,0", ""}, {Answer::Yes}, true, {kFeePrompt, feeConfirm, kDayPrompt},
       {"100", "50", "0", "0", "0"}, {"0", "0", "0", "0", "0"}, {}},
  };
  // Each case empties degree first, so a row written by one case cannot satisfy the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("delete from degree");
    if (c.degreeRow)
      db_->exec(QString("insert into degree (fdegree, fexamno, frvfee, frtfee, fxeroxfee, fcvfee, frifee, frvdays, "
                        "frtdays, fxrdays, fcvdays, fridays, fdbtype) values ('BA1', 'A', %1)")
                    .arg(c.degreeRow));
    // Clears both the queued replies and the recorded texts, so shownTexts holds only this case's
    // dialogs.
    Dialogs::reset();
    for (const auto& i : c.inputs) Dialogs::queueInput(i);
    for (Answer a : c.answers) Dialogs::queueAnswer(a);
    auto in = inputs();
    in.resultsOnly = c.resultsOnly;
    auto exam = examFor(in);
    // Called exactly once per case, so the queues must hold just the replies this path consumes.
    EXPECT_EQ(settleRevaluationFees(*exam), c.goesOn);
    EXPECT_EQ(Dialogs::shownTexts(), c.shown);
    EXPECT_EQ(feesOf(*exam), c.fees);
    EXPECT_EQ(daysOf(*exam), c.days);
    EXPECT_EQ(storedFeesAndDays(), c.stored);
  }
}

TEST_F(RevaluationFeesTest, ConfirmationsShowFractionsAndBadNumbersEndTheRunWithAConversionError) {
  // 12.5 is shown as typed, not as 12.50. The No ends the run at the fee confirmation, so that
  // confirmation is the last text shown.
  Dialogs::queueInput("12.5,0,0,0,0");
  Dialogs::queueAnswer(Answer::No);
  settleRevaluationFees(*examFor(inputs()));
  EXPECT_EQ(Dialogs::shownTexts().last(), "RV = 12.5, RT = 0, Xerox = 0, CV = 0, RI = 0. Do you want continue!!");

  struct Case {
    const char* name;
    QStringList answers;
    const char* error;
  };
  // The RunError messages expected: a part that is not a number, or an empty part between commas,
  // gives "Type mismatch". A day count of 40000, beyond 32767, gives "Overflow".
  const Case cases[] = {
      {"fee that is no number", {"10,x,0,0,0"}, "Type mismatch"},
      {"an empty fee part", {"10,,0,0,0"}, "Type mismatch"},
      {"day count out of range", {"10,0,0,0,0", "40000,0,0,0,0"}, "Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs::reset();
    for (const QString& a : c.answers) Dialogs::queueInput(a);
    // The Yes confirms the fees so the third case reaches the day question. In the first two cases
    // the Yes is left unused.
    Dialogs::queueAnswer(Answer::Yes);
    try {
      settleRevaluationFees(*examFor(inputs()));
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would stop the test.
      ADD_FAILURE() << "no error";
    } catch (const shell::RunError& e) {
      EXPECT_EQ(e.message(), QString(c.error));
    }
  }

  // A stored day count beyond 16 bits is the same error, not a silently changed count.
  db_->exec("insert into degree (fdegree, fexamno, frvfee, frvdays) values ('BA1', 'A', 100, 40000)");
  // The fees are set (the other fee columns are null), but the stored day count of 40000 cannot be
  // read. The error comes before any dialog, as the empty list below confirms.
  Dialogs::reset();
  try {
    settleRevaluationFees(*examFor(inputs()));
    ADD_FAILURE() << "no error";
  } catch (const shell::RunError& e) {
    EXPECT_EQ(e.message(), QString("Overflow"));
  }
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
}

// Last dates and fee lines of the candidates.
class ResultFeesTest : public test::ResultsTest {
 protected:
  // Five rvstud rows, one per date situation, and three mresult rows of which only R2's BA1/A "RV"
  // row makes a revaluation case.
  void SetUp() override {
    ResultsTest::SetUp();
    if (IsSkipped()) return;
    set_.rvdeg = {test::rvdegRow("BA1")};
    // Fields: register number, degree, exam letter, college, three names, first date, fallback
    // date.
    set_.rvstud = {
        // first date 25 January 2024, fallback date 10 March 2024
        {"R1", "BA1", "A", "C01", "A", "", "", QDate(2024, 1, 25), QDate(2024, 3, 10)},
        // a revaluation case: no last dates, "RV"
        {"R2", "BA1", "A", "C01", "B", "", "", QDate(2024, 1, 25), QDate(2024, 3, 10)},
        // no first date: undated line, empty result date
        {"R3", "BA1", "A", "C02", "C", "", "", QVariant(), QVariant()},
        // no fallback date
        {"R4", "BA1", "A", "C02", "D", "", "", QDate(2024, 1, 25), QVariant()},
        // blank register number: nothing
        {" ", "BA1", "A", "C02", "E", "", "", QDate(2024, 1, 25), QVariant()},
    };
    test::writeExamFileSet(officeDir(), set_);
    // Only a row with the same degree and exam letter and case type "RV" marks a case: R1's "RI"
    // row and R4's row under BSC1 do not.
    test::writeFolderTables(officeDir(), {.mresult = {{"BA1", "A", "R2", "101", "RV"},
                                                      // another case type, or another degree: no case
                                                      {"BA1", "A", "R1", "101", "RI"},
                                                      {"BSC1", "A", "R4", "101", "RV"}}});
    copyToDbfs(set_);
  }
  // Runs the student step (which runs the fee step) with the exam's fees and days.
  void runFees(const exporting::results::RevaluationFees& fees, const exporting::results::RevaluationDays& days,
               const QString& alt = {}) {
    auto in = inputs();
    in.altDegreeTyped = alt;
    auto exam = examFor(in);
    exam->fees = fees;
    exam->days = days;
    // The fee lines come out of the student step, so rvstud.csv and res_fee are filled by this one
    // call.
    exporting::results::exportResultStudents(*exam);
  }
  std::vector<QStringList> feeRows() const {
    return db_->rows(
        "select fdegree, fexamno, fregno, fyear, fexamtype, ifnull(fcollcode,'-'), ifnull(fresultdate,'-'), "
        "ifnull(frvlastdate,'-'), ifnull(frtlastdate,'-'), ifnull(fxeroxlastdate,'-'), ifnull(fcvlastdate,'-'), "
        "ifnull(frilastdate,'-'), cast(frvfee as char), cast(frtfee as char), cast(fxrfee as char), cast(fcvfee as char), cast(frifee as char), ifnull(fcorrtype,'-'), fdeleted "
        "from res_fee order by fregno");
  }
  test::ExamFileSet set_;
};

// Traced for R1: first date 2024-01-25; RV +10 days gives 2024-02-04; RT with 0 days and RI with
// -1 days take the fallback 2024-03-10. Xerox without a fee gives 0000-00-00 despite its 30 days,
// and CV +7 gives 2024-02-01. R4 has no fallback, so RT and RI are empty.
TEST_F(ResultFeesTest, LinesByteForByteAndNewRows) {
  // RV: fee and 10 days; RT: fee, no days (fallback date); Xerox: no fee;
  // CV: fee and 7 days; RI: fee and -1 days (fallback date).
  runFees({500, 250.5, 0, 100, 75}, {10, 0, 30, 7, -1}, " ALT ");
  // " ALT " is trimmed. Fees are written in shortest form, and the blank register number gives no
  // line, so four lines follow in register order.
  EXPECT_EQ(test::stagingText("rvstud.csv"),
            "ALT|A|R1|C01|2024-01-25|2024-02-04|2024-03-10|0000-00-00|2024-02-01|2024-03-10|500|250.5|0|100|75|2024|R||F\r\n"
            "ALT|A|R2|C01|2024-01-25|0000-00-00|0000-00-00|0000-00-00|0000-00-00|0000-00-00|500|250.5|0|100|75|2024|R|RV|F\r\n"
            "ALT|A|R3|C02||0000-00-00|0000-00-00|0000-00-00|0000-00-00|0000-00-00|500|250.5|0|100|75|2024|R||F\r\n"
            "ALT|A|R4|C02|2024-01-25|2024-02-04||0000-00-00|2024-02-01||500|250.5|0|100|75|2024|R||F\r\n");
  const auto rows = feeRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (QStringList{"ALT", "A", "R1", "2024", "R", "C01", "2024-01-25", "2024-02-04", "2024-03-10",
                                  "0000-00-00", "2024-02-01", "2024-03-10", "500.00", "250.50", "0.00", "100.00",
                                  "75.00", "", "F"}));
  EXPECT_EQ(rows[1][17], "RV");
  // R3 had no first date, so its stored result date is empty rather than null.
  EXPECT_EQ(rows[2][6], "");
  EXPECT_TRUE(progress_.captions.contains("Export Utility . . . Processing Student Fee...A - BA1, A, C02, R4"));
  EXPECT_TRUE(progress_.captions.contains("Exporting to Web A - res_fee"));
  // The work table tmpres_fee is dropped once the step ends.
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_name = 'tmpres_fee'").toInt(), 0);
}

// A second export over rows already on the web, by institution.
TEST_F(ResultFeesTest, ExistingRowsAreFilledOnceMarkedAsCasesAndClearedFor027) {
  struct Case {
    const char* inst;
    QStringList r1, r2;  // fresultdate, frvlastdate, frtlastdate, fxeroxlastdate, fcvlastdate, frilastdate, frvfee, fcorrtype
  };
  // R1's old row has an empty result date, so it takes its whole line: college C01, fees and
  // dates, and its "RV" cleared. R2's row keeps its date, fees and college C09 and only gains the
  // "RV" case. Under "027" R2's case dates are also nulled, all but RI's.
  const Case cases[] = {
      {"999",
       // R1 had no result date: it takes every value of its line, its "RV" cleared
       {"2024-01-25", "2024-02-04", "0000-00-00", "0000-00-00", "0000-00-00", "0000-00-00", "500.00", ""},
       // R2 had a result date: dates and fees kept, only the case added
       {"2023-01-01", "2023-02-01", "2023-02-01", "2023-02-01", "2023-02-01", "2023-02-01", "1.00", "RV"}},
      {"027",
       {"2024-01-25", "2024-02-04", "0000-00-00", "0000-00-00", "0000-00-00", "0000-00-00", "500.00", ""},
       // the case's last dates but RI's are cleared
       {"2023-01-01", "-", "-", "-", "-", "2023-02-01", "1.00", "RV"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inst);
    // Set before each export because the institution code chooses the branch of the fee merge.
    setInstitution(c.inst);
    db_->exec(
        "delete from res_fee;"
        "insert into res_fee (fdegree, fexamno, fregno, fyear, fexamtype, fcollcode, fresultdate, frvlastdate, "
        "frtlastdate, fxeroxlastdate, fcvlastdate, frilastdate, frvfee, frtfee, fxrfee, fcvfee, frifee, fcorrtype, "
        "fdeleted) values "
        "('BA1', 'A', 'R1', '2024', 'R', 'C09', '', '', '', '', '', '', 1, 1, 1, 1, 1, 'RV', 'F'),"
        "('BA1', 'A', 'R2', '2024', 'R', 'C09', '2023-01-01', '2023-02-01', '2023-02-01', '2023-02-01', "
        "'2023-02-01', '2023-02-01', 1, 1, 1, 1, 1, NULL, 'F')");
    runFees({500, 0, 0, 0, 0}, {10, 0, 0, 0, 0});
    const auto rows = feeRows();
    // R1 and R2 are updated in place, and R3 and R4 are added from their lines.
    ASSERT_EQ(rows.size(), 4u);
    // Picks fresultdate, the five last dates, frvfee and fcorrtype in the order the Case lists
    // them.
    auto pick = [](const QStringList& r) {
      return QStringList{r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[17]};
    };
    EXPECT_EQ(pick(rows[0]), c.r1);
    EXPECT_EQ(pick(rows[1]), c.r2);
    EXPECT_EQ(rows[0][5], "C01");
    EXPECT_EQ(rows[1][5], "C09");
  }
}

TEST_F(ResultFeesTest, AFirstDateThatIsNoDateEndsTheStep) {
  // This row is written to the exam folder; the dbfs copy is then replaced by a table whose
  // FFIRSTDATE is a character column.
  set_.rvstud = {{"R1", "BA1", "A", "C01", "A", "", "", QVariant(), QVariant()}};
  test::writeExamFileSet(officeDir(), set_);
  // rvstud with a text first date the fee step cannot read as a date
  test::writeDbf(exporting::results::ResultsExam::dbfsFolder(), "rvstud.dbf",
                 {{"FREGNO", 'C', 12}, {"FDEGREE", 'C', 15}, {"FEXAMNO", 'C', 1}, {"FCOLLCODE", 'C', 4},
                  {"FNAME", 'C', 40}, {"FFATNAME", 'C', 40}, {"FMOTNAME", 'C', 40}, {"FFIRSTDATE", 'C', 10},
                  {"FRVRTDATE", 'D', 8}},
                 {{"R1", "BA1", "A", "C01", "A", "", "", "32/13/2024", QVariant()}});
  // The error surfaces through runFees as RunError "Type mismatch" after the students were already
  // written.
  try {
    runFees({500, 0, 0, 0, 0}, {10, 0, 0, 0, 0});
    FAIL() << "no error";
  } catch (const shell::RunError& e) {
    EXPECT_EQ(e.message(), QString("Type mismatch"));
  }
  // The students were loaded before; no fee row.
  EXPECT_EQ(db_->scalar("select count(*) from student").toInt(), 1);
  EXPECT_EQ(db_->scalar("select count(*) from res_fee").toInt(), 0);
}

// Checks degexam: one row per degree, letter, year and type. Exam dates are always replaced, and
// the result date is today unless a non-empty one was stored.
TEST_F(ResultFeesTest, ExamDatesAreRecordedOnceWithTheirResultDate) {
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  struct Case {
    const char* name;
    // Spliced as an SQL literal, quotes included: '' inserts an empty result date.
    const char* before;  // fresultdate already stored (nullptr: no row)
    QString examDate;
    QStringList row;  // fexamdate, fsexamdate, fresultdate
  };
  // The short date takes the first three characters, a backquote and the last two characters, as
  // "NOV 2024" to "NOV`24" and "XY" to "XY`XY".
  const Case cases[] = {
      {"new row", nullptr, "NOV 2024", {"NOV 2024", "NOV`24", today}},
      {"existing row keeps its result date", "'2023-06-01'", "DEC 2024", {"DEC 2024", "DEC`24", "2023-06-01"}},
      {"existing row with an empty result date", "''", "DEC 2024", {"DEC 2024", "DEC`24", today}},
      {"two-character exam date on both sides", nullptr, "XY", {"XY", "XY`XY", today}},
      {"empty exam date: a lone backquote", nullptr, "", {"", "`", today}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("delete from degexam");
    // The old row has the same key, with OLD exam dates to show they get overwritten.
    if (c.before)
      db_->exec(QString("insert into degexam values ('BA1', 'A', '2024', 'R', 'OLD', 'OLD', %1)").arg(c.before));
    auto exam = examFor(inputs());
    exam->examDate = c.examDate;
    exam->shortExamDate = ResultsExam::shortDate(c.examDate);
    exporting::results::exportExaminationDates(*exam);
    const auto rows = db_->rows("select fdegree, fexamno, fyear, fexamtype, fexamdate, fsexamdate, fresultdate from degexam");
    // A single row shows the existing one was updated and no second was added.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mid(0, 4), (QStringList{"BA1", "A", "2024", "R"}));
    EXPECT_EQ(rows[0].mid(4), c.row);
  }
}

}  // namespace
