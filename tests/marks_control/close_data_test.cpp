// The Close Data frame driven from the window: the key, the choice of
// categories and the confirmation before anything changes, the backup
// database's name, the field comparison, the end of the operation and where
// the shared connection is left.
#include <gtest/gtest.h>

#include "close_window_fixture.h"
#include "marks_control/backup_database.h"
#include "shell/sql_error.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using dialogs::Icon;
using test::CloseWindowTest;

namespace {

// typeInto and tick address boxes and check boxes by index, and click presses a named button.
// Dialogs replays queued key inputs and answers and records every dialog shown. In these tests
// tick 0 is IA, 4 admission, 5 exam registration, 6 results, 10 backup, 11 absent and 12
// timetable.
class CloseDataTest : public CloseWindowTest {
 protected:
  // Two BA1 2024 marks (exams A and B), a service row with two I.A. tokens, and one absentee that
  // qualifies through R1 and QP1.
  void seed() {
    db_->exec("insert into marks(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks) values"
              " ('BA1','A','C01','R1','S1','2024','1',10), ('BA1','B','C01','R2','S1','2024','1',20)");
    db_->exec("insert into colldeg(fcollcode, fdegree, fiastop) values ('C01','BA1','A*B*')");
    db_->exec("insert into student(fregno, fdegree) values ('R1','BA1')");
    db_->exec("insert into subject(fdegree, fexamno, fsubcode, fqpcode) values ('BA1','A','S1','QP1')");
    db_->exec("insert into absent(fregno, fqpcode, fyear, fexamtype) values ('R1','QP1','2024','1')");
  }
  // Box 0 is "Degree like", 10 the year and 11 the exam type; the exam boxes 2 and 3 keep their
  // defaults, A and J.
  void fillBoxes(const QString& degree = "BA%") {
    typeInto(0, degree);
    typeInto(10, "2024");
    typeInto(11, "1");
  }
  // Nothing of the seeded data has moved.
  void expectUntouched() {
    // Checks live data, backup copies and the backup log.
    EXPECT_EQ(count("select count(*) from marks"), 2);
    EXPECT_EQ(count("select count(*) from absent"), 1);
    EXPECT_EQ(count("select count(*) from " + bkp("userlog")), 0);
    EXPECT_EQ(count("select count(*) from " + bkp("marks")), 0);
  }
  // The shared connection is open on the institution database.
  void expectOnInstitution() {
    ASSERT_TRUE(shell::mainConnection().isOpen());
    // select database() names the database the connection is actually using, not just the one it
    // was configured with.
    QSqlQuery q = shell::runSql(shell::mainConnection(), "select database()");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), db_->name());
  }
};

TEST_F(CloseDataTest, NothingChangesWithoutTheKeyACategoryAndAYes) {
  seed();
  fillBoxes();
  struct Case {
    const char* what;
    std::optional<QString> key;
    std::vector<int> ticks;
    bool yes;
    QStringList shown;
  };
  const QString refuse = "Select atleast one option to Close the data";
  // The key must match exactly, so a lower-case letter or a trailing blank is refused, and cancel
  // is refused for a user who has a key. Absent, timetable and backup alone count as no category.
  // Answering No stops the run after the question.
  const Case cases[] = {
      {"letter case", QString("key 1"), {0}, true, {"Enter Key", "Invalid User Key"}},
      {"blank added", QString("Key 1 "), {0}, true, {"Enter Key", "Invalid User Key"}},
      {"cancel", std::nullopt, {0}, true, {"Enter Key", "Invalid User Key"}},
      {"nothing ticked", QString("Key 1"), {}, true, {"Enter Key", refuse}},
      {"absent, timetable, backup", QString("Key 1"), {11, 12, 10}, true, {"Enter Key", refuse}},
      {"no", QString("Key 1"), {0, 11}, false, {"Enter Key", "Are you sure about to Close the data"}},
  };
  for (const Case& c : cases) {
    Dialogs::reset();
    // Every box is unticked first so that the previous case's ticks do not carry over.
    for (int i = 0; i <= 12; ++i) tick(i, false);
    for (int i : c.ticks) tick(i);
    Dialogs::queueInput(c.key);
    Dialogs::queueAnswer(c.yes ? Answer::Yes : Answer::No);
    click("cmdpurge");
    EXPECT_EQ(Dialogs::shownTexts(), c.shown) << c.what;
    // The second dialog uses the Warning icon for a refusal and the Critical icon for the
    // confirmation question.
    if (Dialogs::shown().size() == 2) {
      EXPECT_EQ(Dialogs::shown()[1].icon, c.yes ? Icon::Warning : Icon::Critical) << c.what;
    }
    // The refusal for want of a category puts the focus in "Degree like".
    if (c.shown.last() == refuse) EXPECT_EQ(QApplication::focusWidget(), text(0)) << c.what;
    expectUntouched();
    expectOnInstitution();
  }
}

TEST_F(CloseDataTest, CancelIsTheKeyOfAUserWithoutOne) {
  seed();
  fillBoxes();
  // With an empty user key, cancelling the key input passes and the question follows.
  shell::session().user.userKey = "";
  tick(0);
  Dialogs::queueInput(std::nullopt);
  Dialogs::queueAnswer(Answer::No);
  click("cmdpurge");
  EXPECT_EQ(Dialogs::shownTexts(), (QStringList{"Enter Key", "Are you sure about to Close the data"}));
}

TEST_F(CloseDataTest, TheDatabaseNameMustHaveAShortNameAndBeFitForAStatement) {
  // The short name is the text after the first underscore, cut to 10 characters; with no
  // underscore the first 10 characters are used, and "a_b_c" gives "b_c".
  const std::pair<const char*, const char*> shortNames[] = {
      {"tarnova3_abc", "abc"}, {"tarnova3_abcdefghijklm", "abcdefghij"}, {"abcdefghijklm", "abcdefghij"},
      {"tarnova3_", ""}, {"a_b_c", "b_c"}};
  for (auto [name, expected] : shortNames) EXPECT_EQ(marks_control::databaseShortName(name), expected) << name;
  EXPECT_TRUE(marks_control::shortNameBlank("tarnova3_  "));
  // A semicolon makes the name unfit, while letters, digits and an underscore are accepted.
  EXPECT_FALSE(marks_control::validDatabaseName("tarnova3_x;drop"));
  EXPECT_TRUE(marks_control::validDatabaseName("tarnova3_Ab9"));

  seed();
  fillBoxes();
  tick(0);
  // An empty short name and a name with a backquote are both refused after the question, and
  // nothing moves.
  for (const char* name : {"tarnova3_", "tarnova3_x`y"}) {
    Dialogs::reset();
    shell::session().profile.dbName = name;
    Dialogs::queueInput(QString("Key 1"));
    Dialogs::queueAnswer(Answer::Yes);
    click("cmdpurge");
    EXPECT_EQ(Dialogs::shownTexts().last(), "Invalid DB short name") << name;
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    expectUntouched();
  }
}

TEST_F(CloseDataTest, ACompletedCloseLogsIntoTheBackupAndLeavesTheConnectionClosed) {
  seed();
  fillBoxes();
  // Ticks IA, backup and absent.
  for (int i : {0, 10, 11}) tick(i);
  Dialogs::queueInput(QString("Key 1"));
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdpurge");
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Enter Key", "Are you sure about to Close the data", "Close Data completed Successfully"}));
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  // The shared connection ends closed, pointed at the backup database.
  EXPECT_FALSE(shell::mainConnection().isOpen());
  EXPECT_EQ(shell::mainConnection().databaseName(), bkp_);
  // Both marks (exams A and B, inside A - J) are deleted and copied.
  EXPECT_EQ(count("select count(*) from marks"), 0);
  EXPECT_EQ(count("select count(*) from " + bkp("marks")), 2);
  EXPECT_EQ(count("select count(*) from " + bkp("absent")), 1);
  EXPECT_EQ(db_->rows("select flog1, ftype from " + bkp("userlog") + " order by ftype"),
            (std::vector<QStringList>{{"IA Purge : BA%, A - J, 2024, 1", "IAPU"},
                                      {"Absent Purge : BA%, A - J, 2024, 1", "RV"}}));
  // Both log rows went only to the backup.
  EXPECT_EQ(count("select count(*) from userlog"), 0);
  // Both tokens in fiastop were reopened.
  EXPECT_EQ(db_->scalar("select fiastop from colldeg").toString(), "65*66*");
  EXPECT_EQ(QApplication::focusWidget(), text(0));
}

TEST_F(CloseDataTest, AdmissionsTheBackupHoldsOtherwiseAreKeptWithTheirOptionsAndTheEndSaysSo) {
  fillBoxes();
  db_->exec("insert into studadm(fdegree, fexamno, fcollcode, fslno, fappstatus) values"
            " ('BA1','A','C01','1','new'), ('BA1','A','C01','2','new')");
  db_->exec("insert into options(fdegree, fexamno, fcollcode, fslno, fsubcode) values"
            " ('BA1','A','C01','1','S1'), ('BA1','A','C01','1','S2'), ('BA1','A','C01','2','S1')");
  // An older admission 1 with its option S1, filed when an earlier close ran.
  db_->exec("insert into " + bkp("studadm") + "(fdegree, fexamno, fcollcode, fslno, fappstatus) values"
            " ('BA1','A','C01','1','old')");
  db_->exec("insert into " + bkp("options") + "(fdegree, fexamno, fcollcode, fslno, fsubcode) values"
            " ('BA1','A','C01','1','S1')");
  // Ticks admission and backup.
  for (int i : {4, 10}) tick(i);
  Dialogs::queueInput(QString("Key 1"));
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdpurge");
  // Three dialogs: key, question and the ending message.
  ASSERT_EQ(Dialogs::shown().size(), 3u);
  EXPECT_EQ(Dialogs::shown()[2].text,
            "Close Data completed, but kept in the database (the backup holds other contents under the same "
            "key): 1 admissions (BA1 A C01 1), 2 subject options");
  EXPECT_EQ(Dialogs::shown()[2].icon, Icon::Warning);
  // Admission 1 stays live because the backup holds different contents under its key; admission 2
  // is moved.
  EXPECT_EQ(db_->rows("select fslno, fappstatus from studadm"), (std::vector<QStringList>{{"1", "new"}}));
  EXPECT_EQ(db_->rows("select fslno, fappstatus from " + bkp("studadm") + " order by fslno"),
            (std::vector<QStringList>{{"1", "old"}, {"2", "new"}}));
  // The kept admission keeps its subjects; the closed one's go to the backup.
  EXPECT_EQ(db_->rows("select fslno, fsubcode from options order by fslno, fsubcode"),
            (std::vector<QStringList>{{"1", "S1"}, {"1", "S2"}}));
  EXPECT_EQ(db_->rows("select fslno, fsubcode from " + bkp("options") + " order by fslno, fsubcode"),
            (std::vector<QStringList>{{"1", "S1"}, {"2", "S1"}}));
}

TEST_F(CloseDataTest, AReversedExamRangeIsRefusedBeforeTheQuestionAndTheLogRow) {
  seed();
  db_->exec("insert into studadm(fdegree, fexamno, fcollcode, fslno, fappstatus) values ('BA1','B','C01','1','new')");
  fillBoxes();
  // Each category is tried alone and then all together; SCOPED_TRACE tags each pass with its first
  // tick.
  const std::vector<int> ticks[] = {{0}, {1}, {4, 10}, {5}, {6}, {0, 1, 4, 5, 6, 10, 11, 12}};
  for (const std::vector<int>& t : ticks) {
    SCOPED_TRACE(t.front());
    // Leaving the "from" box fills the "to" box: the range is typed in order.
    typeInto(2, "J");
    typeInto(3, "A");
    Dialogs::reset();
    for (int i = 0; i <= 12; ++i) tick(i, false);
    for (int i : t) tick(i);
    Dialogs::queueInput(QString("Key 1"));
    Dialogs::queueAnswer(Answer::Yes);
    click("cmdpurge");
    EXPECT_EQ(Dialogs::shownTexts(),
              (QStringList{"Enter Key", "Exam range is reversed: the first exam letter comes after the last"}));
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    // The focus moves to the "from" box (index 2).
    EXPECT_EQ(QApplication::focusWidget(), text(2));
    expectUntouched();
    expectOnInstitution();
    // The exam B admission and the I.A. tokens are untouched.
    EXPECT_EQ(count("select count(*) from studadm"), 1);
    EXPECT_EQ(db_->scalar("select fiastop from colldeg").toString(), "A*B*");
  }
}

TEST_F(CloseDataTest, TheFeeQuestionComesAfterTheResultsAreDeleted) {
  seed();
  fillBoxes();
  db_->exec("insert into resmarks(fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values ('BA1','A','R1','S1','2024','1')");
  db_->exec("insert into degree(fdegree, fexamno, frvfee) values ('BA1','A',100)");
  // Ticks results only.
  tick(6);
  Dialogs::queueInput(QString("Key 1"));
  Dialogs::queueAnswer(Answer::Yes);
  // The second queued answer, No, declines the fee reset.
  Dialogs::queueAnswer(Answer::No);
  click("cmdpurge");
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Enter Key", "Are you sure about to Close the data",
                         "Do you want to reset the RV / RT fee structure?", "Close Data completed Successfully"}));
  EXPECT_EQ(Dialogs::shown()[2].icon, Icon::Question);
  EXPECT_EQ(count("select count(*) from resmarks"), 0);
  // The RV fee is unchanged, and the log row of type RV is still written.
  EXPECT_EQ(db_->scalar("select frvfee from degree").toInt(), 100);
  EXPECT_EQ(db_->scalar("select ftype from " + bkp("userlog")).toString(), "RV");
}

TEST_F(CloseDataTest, AnEndBeforeCompletionShowsWhyAndReturnsToTheInstitution) {
  seed();
  fillBoxes();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<int> ticks;
    QString message;
  };
  // The backup name is copied before the run so that the lambda can drop that database by name.
  const QString bkpName = bkp_;
  const Case cases[] = {
      {"absentee fields differ",
       [&] { db_->exec("alter table " + bkp("absent") + " add column fextra varchar(5)"); },
       {0, 11, 12},
       "Difference in Fields\nError : \r\nfextra"},
      {"no backup database", [&] { db_->exec("drop database " + bkpName); }, {0}, "Unknown database"},
  };
  for (const Case& c : cases) {
    Dialogs::reset();
    c.arrange();
    for (int i = 0; i <= 12; ++i) tick(i, false);
    for (int i : c.ticks) tick(i);
    Dialogs::queueInput(QString("Key 1"));
    Dialogs::queueAnswer(Answer::Yes);
    click("cmdpurge");
    // Key, question, then the reason the run ended.
    ASSERT_EQ(Dialogs::shown().size(), 3u) << c.what;
    EXPECT_TRUE(Dialogs::shown()[2].text.startsWith(c.message)) << c.what << ": "
                                                                 << Dialogs::shown()[2].text.toStdString();
    EXPECT_EQ(Dialogs::shown()[2].icon, Icon::Warning);
    // After an early end the connection is back on the institution database.
    expectOnInstitution();
    // Absentees and the timetable stay; no other window writes to the backup.
    EXPECT_EQ(count("select count(*) from absent"), 1) << c.what;
  }
  // The first case closed the marks before it stopped.
  EXPECT_EQ(count("select count(*) from marks"), 0);
}

TEST_F(CloseDataTest, QuotesInTheBoxesAreValuesNotStatementText) {
  seed();
  // The quote in the degree and year boxes must reach the query as data, so no mark matches and
  // nothing is deleted.
  fillBoxes("BA1'");
  typeInto(10, "20'4");
  tick(0);
  tick(5);
  tick(10);
  Dialogs::queueInput(QString("Key 1"));
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdpurge");
  EXPECT_EQ(Dialogs::shownTexts().last(), "Close Data completed Successfully");
  EXPECT_EQ(count("select count(*) from marks"), 2);
  // The log rows carry the box texts, quotes included, exactly as typed.
  EXPECT_EQ(db_->rows("select flog1 from " + bkp("userlog") + " order by ftype"),
            (std::vector<QStringList>{{"EXAM APP Purge : BA1', A - J, 20'4, 1"}, {"IA Purge : BA1', A - J, 20'4, 1"}}));
}

TEST_F(CloseDataTest, TheFieldComparisonReportsFieldsOnlyTheSecondTableHas) {
  db_->exec("create table ta (fregno varchar(5), fyear varchar(4), fqpcode varchar(5))");
  db_->exec("create table tb (fregno varchar(5), fyear varchar(4), fqpcode varchar(5))");
  db_->exec("create table tc (fregno varchar(5), fyear varchar(4), fqpcode varchar(5), fextra int, fmore int)");
  db_->exec("create table td (fregno varchar(5), fyea varchar(4))");
  const struct {
    const char* t1;
    const char* t2;
    QString expected;
  } cases[] = {
      {"ta", "tb", "fregno, fyear, fqpcode"},
      {"ta", "tc", "Error : \r\nfextra\r\nfmore"},
      {"tc", "ta", "fregno, fyear, fqpcode, fextra, fmore"},
      // A name that is part of a longer name of the first table counts as present.
      {"ta", "td", "fregno, fyear, fqpcode"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(win_->table_str(db_->name() + "." + c.t1, QString::fromLatin1(c.t2)), c.expected) << c.t1 << c.t2;
  // Statement text inside a table name raises CloseFailure, and an unknown table raises
  // SqlFailure.
  EXPECT_THROW(win_->table_str("ta where 1=1 or", "tb"), marks_control::CloseFailure);
  EXPECT_THROW(win_->table_str("nosuch", "tb"), shell::SqlFailure);
}

}  // namespace
