// The application export as one run: its input checks and their messages, the
// order of the phases and the boxes that steer them, the previous-exam check,
// the reconnection and the finish, and the one error handler (stale work
// table, damaged office index, files and the web database).
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "export/app_export_run.h"
#include "export/phases/canddet.h"
#include "export/phases/colleges.h"
#include "export/phases/malpractice.h"
#include "export/phases/odd_even_resets.h"
#include "export/phases/push.h"
#include "platform/dbase/error.h"
#include "platform/dbase/folder.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "support/dbf_fixture.h"
#include "support/master_data_office.h"
#include "support/registrations_office.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;
using exporting::AppExportEnd;
using exporting::AppExportInputs;
using exporting::AppExportPhases;
using exporting::AppExportRun;

namespace {

// A message as shown: its text and icon.
using Message = std::pair<QString, Icon>;

std::vector<Message> messages() {
  std::vector<Message> out;
  for (const auto& s : Dialogs::shown()) out.emplace_back(s.text, s.icon);
  return out;
}

class AppExportRunTest : public test::MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    // BA1 has exam A of 2024 R, BSC1 exam B of 2023 S.
    test::writeOfficeDegrees(officeDir(), {{"BA1", "Bachelor of Arts", "A", "First", 5, "ART", 2024, "R", QVariant()},
                                           {"BSC1", "Bachelor of Science", "B", "Second", 6, "SCI", 2023, "S",
                                            QVariant()}});
  }

  // Phases that only record that they ran (and the degree list they saw).
  AppExportPhases recorded() {
    AppExportPhases p;
    auto rec = [this](const char* name) {
      return [this, name](exporting::AppExportContext& ctx) {
        calls_ << QString::fromLatin1(name);
        if (QString(name) == "degrees") ctx.degreeList = "'BA1'";
        if (QString(name) == "canddet") {
          listSeen_ = ctx.degreeList;
          shell::closeConnection();  // the reconnection must open it again
        }
        if (QString(name) == "oddEven") connectedAtResets_ = shell::mainConnection().isOpen();
      };
    };
    p.timetable = rec("timetable");
    p.malpractice = rec("malpractice");
    p.degrees = rec("degrees");
    p.subjects = rec("subjects");
    p.colleges = rec("colleges");
    p.students = rec("students");
    p.push = rec("push");
    p.candsum = rec("candsum");
    p.canddet = rec("canddet");
    p.oddEvenResets = rec("oddEven");
    return p;
  }

  AppExportEnd run(const AppExportInputs& in, AppExportPhases phases) {
    Dialogs::reset();
    calls_.clear();
    progress_.setProgressVisible(true);
    AppExportRun r(in, progress_, std::move(phases));
    const AppExportEnd end = r.run();
    focus_ = r.focusBox();
    lastStatement_ = r.context() ? r.context()->lastOfficeStatement() : QString();
    staleDropped_ = r.context() && r.context()->staleWorkTableDropped();
    // The cursor is normal again at every end.
    EXPECT_FALSE(progress_.busy());
    return end;
  }
  AppExportEnd run(const AppExportInputs& in) { return run(in, recorded()); }

  AppExportInputs inputs() const { return test::officeRunInputs(officeDir()); }
  void putWebRegistration(const QString& degree, const QVariant& year, const QVariant& type) {
    QSqlQuery q(db_->root());
    q.prepare("insert into candsum (fdegree, fregno, fyear, fexamtype) values (?, ?, ?, ?)");
    q.addBindValue(degree);
    q.addBindValue("R" + QString::number(++regno_));
    q.addBindValue(year);
    q.addBindValue(type);
    ASSERT_TRUE(q.exec());
  }

  QStringList calls_;
  QString listSeen_;
  bool connectedAtResets_ = false;
  int focus_ = -1;
  QString lastStatement_;
  bool staleDropped_ = false;
  int regno_ = 0;
};

const QStringList kEveryDataPhase{"malpractice", "degrees", "subjects", "colleges", "students",
                                  "push",        "candsum", "canddet",  "oddEven"};
const Message kSuccess{"Exported Successfully", Icon::Information};

TEST_F(AppExportRunTest, InputChecksRefuseInTheirOrderWithNothingChanged) {
  struct Case {
    const char* what;
    std::function<void(AppExportInputs&)> change;
    const char* message;
    int focus;
  };
  const QString emptyFolder = officeDir() + "/empty";
  ASSERT_TRUE(QDir().mkpath(emptyFolder));
  const Case cases[] = {
      // The folder is looked at first, even when only the timetable file is wanted.
      {"folder without DEGREE.DBF",
       [&](AppExportInputs& in) {
         in.folder = emptyFolder;
         in.timetable = true;
         in.degreeFrom.clear();
       },
       "Error in file path", -1},
      {"folder that does not exist", [&](AppExportInputs& in) { in.folder = officeDir() + "/nosuch"; },
       "Error in file path", -1},
      {"no folder chosen", [](AppExportInputs& in) { in.folder.clear(); }, "Error in file path", -1},
      {"blank from degree", [](AppExportInputs& in) { in.degreeFrom = "   "; }, "From degree should be entered", 0},
      {"blank to degree", [](AppExportInputs& in) { in.degreeTo.clear(); }, "To degree should be entered", 1},
      {"blank exam letters", [](AppExportInputs& in) { in.examLetters = " "; }, "From exam should be entered", 2},
      {"blank from register number",
       [](AppExportInputs& in) {
         in.regFrom.clear();
         in.regTo.clear();
       },
       "From Reg. No. should be entered", 9},
      {"blank to register number", [](AppExportInputs& in) { in.regTo = "  "; }, "To Reg. No. should be entered",
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppExportInputs in = inputs();
    in.degrees = in.subjects = in.malpractice = true;
    c.change(in);
    EXPECT_EQ(run(in), AppExportEnd::Refused);
    EXPECT_EQ(messages(), (std::vector<Message>{{c.message, Icon::Warning}}));
    EXPECT_EQ(focus_, c.focus);
    EXPECT_EQ(calls_, QStringList());
    EXPECT_FALSE(progress_.visible());
  }
  // The copy folder is made before the checks.
  EXPECT_TRUE(QDir(shell::session().programPath("DBFS")).exists());
}

TEST_F(AppExportRunTest, OfficeFileNamesInAnyLetterCasePassTheFolderCheck) {
  QFile::rename(officeDir() + "/DEGREE.DBF", officeDir() + "/degree.dbf");
  EXPECT_EQ(run(inputs()), AppExportEnd::Finished);
  EXPECT_EQ(messages(), std::vector<Message>{kSuccess});
}

TEST_F(AppExportRunTest, PhasesRunInTheirOrderEachOnItsBox) {
  // Every box but the timetable's.
  AppExportInputs all = inputs();
  all.malpractice = all.degrees = all.subjects = all.colleges = all.students = all.push = all.candsum =
      all.canddet = true;
  EXPECT_EQ(run(all), AppExportEnd::Finished);
  EXPECT_EQ(calls_, kEveryDataPhase);
  EXPECT_EQ(listSeen_, QString("'BA1'"));  // the degree list goes from phase to phase
  EXPECT_TRUE(connectedAtResets_);         // reconnected before the odd/even stage
  EXPECT_EQ(messages(), std::vector<Message>{kSuccess});
  EXPECT_EQ(progress_.caption(), QString("Export Utility . . ."));
  EXPECT_FALSE(shell::mainConnection().isOpen());  // the finish closes the shared connection
  EXPECT_FALSE(progress_.visible());               // hidden at the start; only a data phase shows it

  // One box at a time: that phase alone, then the resets, which are always called.
  struct Case {
    bool AppExportInputs::*box;
    const char* phase;
  };
  const Case single[] = {{&AppExportInputs::malpractice, "malpractice"}, {&AppExportInputs::degrees, "degrees"},
                         {&AppExportInputs::subjects, "subjects"},       {&AppExportInputs::colleges, "colleges"},
                         {&AppExportInputs::students, "students"},       {&AppExportInputs::push, "push"},
                         {&AppExportInputs::candsum, "candsum"},         {&AppExportInputs::canddet, "canddet"},
                         {&AppExportInputs::updatePhoto, nullptr},       {&AppExportInputs::active, nullptr},
                         {&AppExportInputs::feePaid, nullptr},           {&AppExportInputs::oddEven, nullptr}};
  for (const Case& c : single) {
    AppExportInputs in = inputs();
    in.*(c.box) = true;
    SCOPED_TRACE(c.phase ? c.phase : "option box");
    EXPECT_EQ(run(in), AppExportEnd::Finished);
    EXPECT_EQ(calls_, c.phase ? QStringList({c.phase, "oddEven"}) : QStringList({"oddEven"}));
    EXPECT_EQ(messages(), std::vector<Message>{kSuccess});
  }

  // The timetable file ends the run, whatever else is ticked; no message of the run's own.
  all.timetable = true;
  EXPECT_EQ(run(all), AppExportEnd::TimetableDone);
  EXPECT_EQ(calls_, QStringList{"timetable"});
  EXPECT_EQ(messages(), std::vector<Message>());
}

// The summary and detail phases of the same run replace what the malpractice
// phase set: the detail phase removes the barred subject rows and loads them
// again from the office, neither active nor barred. The rows that phase
// barred end the run barred all the same, and only they.
TEST_F(AppExportRunTest, MalpracticeBarsOutlastTheSummaryAndDetailPhasesOfTheSameRun) {
  test::writeStudents(officeDir(), {{"BA1", "R1"}, {"BA1", "R2"}});
  test::writeOptions(officeDir(),
                     {{"BA1", "A", "R1", "S1"}, {"BA1", "A", "R1", "S2"}, {"BA1", "A", "R1", "S3"},
                      {"BA1", "A", "R2", "S1"}});
  test::writeWithheld(officeDir(), {{"BA1", "A", "R1"}});
  db_->exec("insert into student (fregno, fdegree, fmp) values ('R1', 'BA1', null), ('R2', 'BA1', null)");
  db_->exec("insert into candsum (fdegree, fregno, fyear, fexamtype, fappeara) values"
            " ('BA1', 'R1', '2024', 'R', 'A'), ('BA1', 'R2', '2024', 'R', 'A')");
  // S3 of the withheld candidate is registered but not active: not barred.
  db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode, fpresent) values"
            " ('BA1', 'A', 'R1', 'S1', 'C01', 'P'), ('BA1', 'A', 'R1', 'S2', 'C01', 'P'),"
            " ('BA1', 'A', 'R1', 'S3', 'C01', null), ('BA1', 'A', 'R2', 'S1', 'C01', 'P')");
  auto in = inputs();
  in.malpractice = in.degrees = in.candsum = in.canddet = true;
  ASSERT_EQ(run(in, AppExportPhases::standard()), AppExportEnd::Finished);
  EXPECT_EQ(messages(), std::vector<Message>{kSuccess});
  EXPECT_EQ(db_->rows("select fregno, fexamno, fsubcode, ifnull(fpresent, '-') from canddet"
                      " order by fregno, fsubcode"),
            (std::vector<QStringList>{{"R1", "A", "S1", "X"},
                                      {"R1", "A", "S2", "X"},
                                      {"R1", "A", "S3", "-"},
                                      {"R2", "A", "S1", "P"}}));
  EXPECT_EQ(db_->rows("select fregno, fappeara from candsum order by fregno"),
            (std::vector<QStringList>{{"R1", "M"}, {"R2", "A"}}));
  EXPECT_EQ(db_->rows("select fregno, ifnull(fmp, '-') from student order by fregno"),
            (std::vector<QStringList>{{"R1", "T"}, {"R2", "-"}}));
}

// Progress that notes, each time the window is let repaint, the caption it
// shows and what the web database holds at that moment.
class StateAtRepaint : public test::CaptionRecorder {
 public:
  explicit StateAtRepaint(std::function<QString()> state) : state_(std::move(state)) {}
  void yieldToWindow() override {
    CaptionRecorder::yieldToWindow();
    seen << caption() + " | " + state_();
  }
  QStringList seen;

 private:
  std::function<QString()> state_;
};

// A step's web statements may run long without another repaint: its caption
// is shown, and the window repainted, before the first of them, not after.
TEST_F(AppExportRunTest, EachWebStepIsShownBeforeItsStatementsRun) {
  const QString p = test::processPrefix();
  test::setInstallValue("CollegeLogins", "InitialKeyWord", "Quill");
  test::writeOfficeColleges(officeDir(), {{"C02", "New College", "Town", "", "", "", "", "E02"}});
  test::writeStudents(officeDir(), {{"BA1", "R1"}});
  test::writeOptions(officeDir(), {{"BA1", "A", "R1", "S1"}});
  test::writeWithheld(officeDir(), {{"BA1", "A", "R1"}});
  // The student portal's table is shared by every test process: this
  // process's students carry its own prefix.
  const QString pushed = "select count(*) from tarnova3_comexam.pushstud where fregno like '" + p + "%'";
  db_->exec("delete from tarnova3_comexam.pushstud where fregno like '" + p + "%'");
  db_->exec("insert into student (fregno, fdegree, fcollcode) values ('" + p + "R1', 'BA1', 'C02')");
  db_->exec("insert into candsum (fdegree, fregno, fcollcode, fyear, fexamtype, fappeara, fappearb) values"
            " ('BA1', '" + p + "R1', 'C01', '2024', 'R', 'A', 'A'), ('BA1', 'R1', 'C01', '2024', 'R', 'A', 'A')");
  db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode, fpresent) values"
            " ('BA1', 'A', '" + p + "R1', 'S1', 'C01', 'P'), ('BA1', 'A', 'R1', 'S1', 'C01', 'P')");
  const auto value = [this](const QString& sql) {
    const QVariant v = db_->scalar(sql);
    return v.isNull() ? QString("-") : v.toString();
  };
  const auto bar = [&] { return value("select fpresent from canddet where fregno = 'R1'"); };

  struct Step {
    const char* what;
    std::function<void(exporting::AppExportContext&)> run;
    std::function<QString()> state;
    QStringList shown;  // caption | state, at repaints in this order
    QString after;
  };
  const Step steps[] = {
      {"push", exporting::pushToStudentPortal, [&] { return value(pushed); },
       {"Exporting to Web pushstud | 0"}, "1"},
      {"malpractice", exporting::exportMalpractice, bar, {"Exporting to Web canddet | P"}, "X"},
      // The detail reload leaves the row neither active nor barred.
      {"bar re-application",
       [](exporting::AppExportContext& ctx) {
         exporting::exportMalpractice(ctx);
         exporting::exportCanddet(ctx);
         exporting::reapplyMalpracticeBars(ctx);
       },
       bar, {"Exporting to Web canddet | -"}, "X"},
      // The login load, then the refresh of the summary and of the detail.
      {"colleges", exporting::exportColleges,
       [&] {
         return value("select count(*) from s_sysdb where college_code = 'C02'") + "," +
                value("select fcollcode from candsum where fregno = '" + p + "R1'") + "," +
                value("select fcollcode from canddet where fregno = '" + p + "R1'");
       },
       {"Export Utility . . . Proceesing User File C02 | 0,C01,C01", "Exporting to Web candsum | 1,C01,C01",
        "Exporting to Web canddet | 1,C02,C01"},
       "1,C02,C02"},
      {"odd / even", exporting::oddEvenResets,
       [&] { return value("select fappearb from candsum where fregno = '" + p + "R1'"); },
       {"Exporting to Web candsum | A"}, "N"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Dialogs::reset();
    Dialogs::queueAnswer(dialogs::Answer::Yes);  // "Are you sure about updating odd / even information?"
    AppExportInputs in = inputs();
    in.oddEven = true;
    StateAtRepaint progress(step.state);
    {
      exporting::AppExportContext ctx(in, "999", progress);
      ctx.degreeList = "'BA1'";
      step.run(ctx);
    }
    qsizetype at = -1;
    for (const QString& shown : step.shown) {
      const qsizetype found = progress.seen.indexOf(shown, at + 1);
      EXPECT_GT(found, at) << shown.toStdString() << " not among:\n" << progress.seen.join("\n").toStdString();
      if (found > at) at = found;
    }
    EXPECT_EQ(step.state(), step.after);
  }
  db_->exec("delete from tarnova3_comexam.pushstud where fregno like '" + p + "%'");
}

TEST_F(AppExportRunTest, PreviousExamCheckStopsOnlyForAnotherYearAndType) {
  struct Case {
    const char* what;
    const char* degree;
    QVariant year, type;
    const char* letters;
    const char* altDegree;
    const char* oldDetails;  // null: the run goes on
  };
  const Case cases[] = {
      {"other year and other type", "BA1", "2023", "S", "A", "", "BA1-2023-S"},
      {"same type, other year", "BA1", "2023", "R", "A", "", nullptr},
      {"same year, other type", "BA1", "2024", "S", "A", "", nullptr},
      {"the same examination", "BA1", "2024", "R", "A", "", nullptr},
      {"year and type not recorded", "BA1", QVariant(), QVariant(), "A", "", "BA1--"},
      {"degree whose exam letter is not in the run", "BSC1", "2022", "R", "A", "", nullptr},
      {"the same degree with its letter in the run", "BSC1", "2022", "R", "AB", "", "BSC1-2022-R"},
      {"letters in lower case are taken in upper case", "BSC1", "2022", "R", "b", "", "BSC1-2022-R"},
      {"an Alt Degree restricts the check to itself", "BA1", "2023", "S", "AB", "BSC1", nullptr},
      {"an Alt Degree of the stopping degree", "BA1", "2023", "S", "AB", "BA1", "BA1-2023-S"},
      {"a web degree the office does not hold", "MA1", "2020", "X", "AB", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_->exec("delete from candsum");
    putWebRegistration(c.degree, c.year, c.type);
    AppExportInputs in = inputs();
    in.examLetters = c.letters;
    in.altDegree = c.altDegree;
    in.malpractice = in.degrees = in.candsum = true;
    if (c.oldDetails) {
      EXPECT_EQ(run(in), AppExportEnd::PreviousExam);
      // The malpractice flags come before the check and stay written.
      EXPECT_EQ(calls_, QStringList{"malpractice"});
      EXPECT_EQ(messages(), (std::vector<Message>{{"Previous exam details exist for this degree!!. Delete the "
                                                   "previous data before uploading.\r\nOld details:\r\n" +
                                                       QString(c.oldDetails),
                                                   Icon::Warning}}));
    } else {
      EXPECT_EQ(run(in), AppExportEnd::Finished);
      EXPECT_EQ(calls_, QStringList({"malpractice", "degrees", "candsum", "oddEven"}));
      EXPECT_EQ(messages(), std::vector<Message>{kSuccess});
    }
  }
  // The check's statement is the last one sent to the folder, upper-cased with its values.
  EXPECT_EQ(lastStatement_, QString("SELECT DISTINCT FDEGREE, FYEAR, FEXAMTYPE FROM DEGREE WHERE FDEGREE BETWEEN '0' "
                                    "AND 'ZZZZZ' AND INSTR('AB', FEXAMNO) > 0  ORDER BY FDEGREE"));
  db_->exec("delete from candsum");
  AppExportInputs in = inputs();
  in.altDegree = "bsc1";
  EXPECT_EQ(run(in), AppExportEnd::Finished);
  EXPECT_TRUE(lastStatement_.endsWith("> 0  AND FDEGREE = 'BSC1' ORDER BY FDEGREE")) << lastStatement_.toStdString();
}

TEST_F(AppExportRunTest, StaleWorkTableIsDroppedAndTheSummaryCompletes) {
  test::writeDegrees(officeDir(), {{"BA1", "A"}});
  test::writeStudents(officeDir(), {{"BA1", "R01", "C01", "A", "N"}, {"BA1", "R02", "C01", "A", "N"}});
  test::writeOptions(officeDir(), {});
  test::writeResults(officeDir(), {});
  // Left by an earlier run, with a layout of its own.
  test::writeDbf(officeDir(), "TMPEXPST.DBF", {{"FOLD", 'C', 3}}, {{"old"}});

  AppExportInputs in = inputs();
  in.candsum = true;
  EXPECT_EQ(run(in, AppExportPhases::standard()), AppExportEnd::Finished);
  EXPECT_EQ(messages(), std::vector<Message>{kSuccess});
  EXPECT_TRUE(staleDropped_);
  EXPECT_EQ(db_->scalar("select group_concat(fregno order by fregno) from candsum").toString(), QString("R01,R02"));
  dbase::Folder folder;
  ASSERT_TRUE(folder.open(officeDir(), nullptr));
  auto c = folder.select("select * from tmpexpst order by fregno");
  EXPECT_EQ(c.columnIndex("FOLD"), -1);
  EXPECT_EQ(c.rowCount(), 2);

  // The next run meets the table it left and goes through as well.
  EXPECT_EQ(run(in, AppExportPhases::standard()), AppExportEnd::Finished);
  EXPECT_EQ(messages(), std::vector<Message>{kSuccess});
}

TEST_F(AppExportRunTest, StaleWorkTableIsDroppedAtMostOncePerRun) {
  test::writeDbf(officeDir(), "TMPEXPST.DBF", {{"FOLD", 'C', 3}}, {{"old"}});
  AppExportPhases phases = recorded();
  int created = 0;
  phases.candsum = [&](exporting::AppExportContext& ctx) {
    const QString create = "select fdegree into " + ctx.folderPath() + "TMPEXPST.DBF from degree";
    ctx.officeExec(create);
    ++created;
    ctx.officeExec(create);  // the same error again: no second drop
    ++created;
  };
  AppExportInputs in = inputs();
  in.candsum = in.canddet = true;
  EXPECT_EQ(run(in, phases), AppExportEnd::Failed);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(messages(), (std::vector<Message>{{"Table 'TMPEXPST#DBF' already exists.", Icon::Warning}}));
  EXPECT_EQ(calls_, QStringList());  // nothing after the failing phase
}

TEST_F(AppExportRunTest, OtherErrorsNamingTheWorkTableAreShownAndKeepIt) {
  test::writeDbf(officeDir(), "TMPEXPST.DBF", {{"FNUM", 'N', 2}}, {{"1"}});
  AppExportPhases phases = recorded();
  phases.candsum = [&](exporting::AppExportContext& ctx) {
    ctx.officeExec("update tmpexpst set fnum = 12345");  // does not fit N(2)
  };
  AppExportInputs in = inputs();
  in.candsum = true;
  EXPECT_EQ(run(in, phases), AppExportEnd::Failed);
  EXPECT_FALSE(staleDropped_);
  const std::vector<Message> shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].first.startsWith("Numeric field overflow")) << shown[0].first.toStdString();
  EXPECT_TRUE(QFile::exists(officeDir() + "/TMPEXPST.DBF"));
}

TEST_F(AppExportRunTest, DamagedOfficeIndexShowsTheRepairAdviceAndTheLastStatement) {
  // A record whose deletion flag is neither blank nor "*": the records are out of step.
  test::storeDeletionFlag(officeDir() + "/DEGREE.DBF", 1, 'X');

  progress_.setCaption("Export Utility . . . before");
  AppExportInputs in = inputs();
  in.examLetters = "ace";
  in.degrees = true;
  EXPECT_EQ(run(in), AppExportEnd::Failed);
  EXPECT_EQ(messages(),
            (std::vector<Message>{{"repair dbf using dot exe and then try exporting\r\n"
                                   "SELECT DISTINCT FDEGREE, FYEAR, FEXAMTYPE FROM DEGREE WHERE FDEGREE BETWEEN '0' "
                                   "AND 'ZZZZZ' AND INSTR('ACE', FEXAMNO) > 0  ORDER BY FDEGREE",
                                   Icon::Warning},
                                  {dbase::kDamagedIndexMessage, Icon::Warning}}));
  EXPECT_EQ(calls_, QStringList());
  // The caption keeps what it had; no connection is closed.
  EXPECT_EQ(progress_.caption(), QString("Export Utility . . . before"));
  EXPECT_TRUE(shell::mainConnection().isOpen());
}

TEST_F(AppExportRunTest, DamagedOfficeTableMetByWorkBegunAheadNamesThatWorksStatement) {
  // The registration phases' office work begins before the phases before
  // them; a damaged OPTIONS.DBF fails it, and the advice names the statement
  // that met the damage, not the last one the run sent meanwhile (the
  // degree phase's).
  test::writeStudents(officeDir(), {{"BA1", "R01", "C01", "A", "N"}});
  test::writeOptions(officeDir(), {{"BA1", "A", "R01", "S1"}, {"BA1", "A", "R01", "S2"}});
  test::writeResults(officeDir(), {});
  test::storeDeletionFlag(officeDir() + "/OPTIONS.DBF", 1, 'X');
  db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode) values ('BA1', 'A', 'R01', 'S9')");

  struct Case {
    const char* what;
    bool candsum;
    const char* statement;
  };
  const Case cases[] = {
      {"summary and detail: the summary's first use of OPTIONS", true,
       "UPDATE TMPEXPST SET FRESULTA = 'N' FROM OPTIONS WHERE TMPEXPST.FREGNO = OPTIONS.FREGNO"},
      {"detail alone: its query", false, "SELECT DISTINCT OPTIONS.*, STUDENT.FCOLLCODE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppExportInputs in = inputs();
    in.degrees = true;  // the detail phase holds its removal to the run's degrees
    in.candsum = c.candsum;
    in.canddet = true;
    EXPECT_EQ(run(in, AppExportPhases::standard()), AppExportEnd::Failed);
    const std::vector<Message> shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].first.startsWith("repair dbf using dot exe and then try exporting\r\n" +
                                          QString(c.statement)))
        << shown[0].first.toStdString();
    EXPECT_EQ(shown[1], (Message{dbase::kDamagedIndexMessage, Icon::Warning}));
    // The degree phase ran; the detail's rows are as they were.
    EXPECT_EQ(db_->scalar("select count(*) from degree").toInt(), 2);
    EXPECT_EQ(db_->scalar("select count(*) from candsum").toInt(), 0);
    EXPECT_EQ(db_->rows("select fregno, fsubcode from canddet"), (std::vector<QStringList>{{"R01", "S9"}}));
  }
}

TEST_F(AppExportRunTest, FileAndDatabaseFailuresEndTheRunWithTheirDescription) {
  // A missing staging folder: the degree phase cannot create its file.
  QDir(shell::stagingFolder()).removeRecursively();
  AppExportInputs in = inputs();
  in.degrees = in.subjects = true;
  EXPECT_EQ(run(in, AppExportPhases::standard()), AppExportEnd::Failed);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_TRUE(messages()[0].first.startsWith("Path not found")) << messages()[0].first.toStdString();
  EXPECT_EQ(messages()[0].second, Icon::Warning);
  EXPECT_EQ(db_->scalar("select count(*) from degree").toInt(), 0);

  // The web database refuses a statement: its description alone, nothing after it.
  AppExportPhases phases = recorded();
  phases.subjects = [](exporting::AppExportContext& ctx) { shell::runSql(ctx.web(), "select * from nosuchtable"); };
  EXPECT_EQ(run(in, phases), AppExportEnd::Failed);
  EXPECT_EQ(calls_, QStringList{"degrees"});
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_TRUE(messages()[0].first.contains("nosuchtable")) << messages()[0].first.toStdString();
  EXPECT_EQ(messages()[0].second, Icon::Warning);
}

TEST_F(AppExportRunTest, SharedConnectionThatCannotBeOpenedEndsTheProgram) {
  shell::session().profile.dbName = "tarnova3_nosuchdatabase";
  AppExportInputs in = inputs();
  in.degrees = true;
  EXPECT_EQ(run(in), AppExportEnd::ProgramEnded);
  EXPECT_EQ(messages(), (std::vector<Message>{{"Error in connecting to database!!", Icon::Critical}}));
  EXPECT_TRUE(Dialogs::programEnded());
  EXPECT_EQ(calls_, QStringList());
}

}  // namespace
