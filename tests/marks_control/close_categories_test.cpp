// The categories of Close Data run on the backup connection: what each copies
// into the backup database, what it removes, the service flags it sets and
// the log row it writes there.
#include <gtest/gtest.h>

#include "close_fixture.h"
#include "shell/sql_error.h"

using namespace zemra;
using marks_control::CloseOutcome;
using test::CloseDbTest;

namespace {

// Adds two seeding helpers to CloseDbTest. Each test builds inputs(), ticks one category with or
// without backup, calls close(), and then checks the live tables, the tables named through bkp()
// and the log rows. The log rows show the default selection as BA%, exams A - J, year 2024, type
// 1.
class CloseCategoriesTest : public CloseDbTest {
 protected:
  // Marks of BA1 (years 2024 and 2023, exams A and C), of BSC1, and the
  // college services of BA1 and BSC1 with the I.A. and practical entry of
  // exams A to D stopped.
  void seedMarks(const char* table, const char* markColumn) {
    // The table and its mark column are passed in, so the same four rows can seed marks (fmarks)
    // or marks_pr (fmarks11); %1 takes the table and %2 the column.
    const QString t = QString::fromLatin1(table), m = QString::fromLatin1(markColumn);
    // Against the default selection, R1 and R2 match (BA1, 2024, type 1, exams A and C). R3 is of
    // 2023 and R4 is of BSC1, so only R1 and R2 may move.
    db_->exec(QString("insert into %1(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, %2) values"
                      " ('BA1','A','C01','R1','S1','2024','1',10), ('BA1','C','C01','R2','S2','2024','1',20),"
                      " ('BA1','A','C01','R3','S1','2023','1',30), ('BSC1','A','C01','R4','S1','2024','1',40)")
                  .arg(t, m));
    // C02 has no marks but is a BA1 service, so its tokens are reopened too. The BSC1 row is the
    // control that must stay unchanged.
    db_->exec("insert into colldeg(fcollcode, fdegree, fiastop, fprstop) values"
              " ('C01','BA1','A*B*C*D*','A*B*C*D*'), ('C02','BA1','A*B*C*D*','A*B*C*D*'),"
              " ('C01','BSC1','A*B*C*D*','A*B*C*D*')");
  }
  // Reads the log from the backup database, not the live one; a null flog2 comes back as the text
  // "<null>".
  std::vector<QStringList> logRows() const {
    return db_->rows("select fusername, flog1, flog2, ftype from " + bkp("userlog"));
  }
};

// Copy, delete, reopen of the I.A. entry, pruning of collia and the log row are checked together
// for one IA close with backup.
TEST_F(CloseCategoriesTest, IaMarksAreCopiedDeletedAndTheirEntryReopened) {
  seedMarks("marks", "fmarks");
  db_->exec("insert into collia(fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype, ffreezed) values"
            " ('C01','BA1','A','S1','2024','1','T'), ('C01','BA1','A','S1X','2023','1','T')");
  auto in = inputs();
  in.iaMarks = true;
  in.backup = true;
  ASSERT_EQ(close(in), CloseOutcome::Completed);

  // Only the two matching marks are copied, with their values.
  EXPECT_EQ(db_->rows("select fregno, fmarks from " + bkp("marks") + " order by fregno"),
            (std::vector<QStringList>{{"R1", "10"}, {"R2", "20"}}));
  EXPECT_EQ(db_->rows("select fregno from marks order by fregno"),
            (std::vector<QStringList>{{"R3"}, {"R4"}}));
  // Both BA1 services get fiastop changed for exams A to D, while fprstop is left as it was
  // because only I.A. marks were closed.
  EXPECT_EQ(db_->rows("select fcollcode, fdegree, fiastop, fprstop from colldeg order by fdegree, fcollcode"),
            (std::vector<QStringList>{{"C01", "BA1", "65*66*67*68*", "A*B*C*D*"},
                                      {"C02", "BA1", "65*66*67*68*", "A*B*C*D*"},
                                      {"C01", "BSC1", "A*B*C*D*", "A*B*C*D*"}}));
  EXPECT_EQ(db_->rows("select fyear from collia"), (std::vector<QStringList>{{"2023"}}));
  EXPECT_EQ(logRows(), (std::vector<QStringList>{{"ADMIN", "IA Purge : BA%, A - J, 2024, 1", "<null>", "IAPU"}}));
  // The live userlog stays empty, so the log row is written only on the backup connection.
  EXPECT_EQ(count("select count(*) from userlog"), 0);
}

// A backup row with the same key as live R1 but mark 99 tests that the copy skips keys the backup
// already has.
TEST_F(CloseCategoriesTest, MarksAlreadyInTheBackupKeepTheirOlderValuesAndAreNotCopiedTwice) {
  seedMarks("marks", "fmarks");
  db_->exec("insert into " + bkp("marks") +
            "(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks)"
            " values ('BA1','A','C01','R1','S1','2024','1',99)");
  auto in = inputs();
  in.iaMarks = true;
  in.backup = true;
  ASSERT_EQ(close(in), CloseOutcome::Completed);
  // R1 keeps 99: the existing backup row is neither overwritten nor duplicated.
  EXPECT_EQ(db_->rows("select fregno, fmarks from " + bkp("marks") + " order by fregno"),
            (std::vector<QStringList>{{"R1", "99"}, {"R2", "20"}}));
  // Live R1 is still deleted, even though its own value was not copied.
  EXPECT_EQ(count("select count(*) from marks where fyear = '2024' and fdegree = 'BA1'"), 0);

  // A second close of the same values adds nothing and removes what the
  // portal entered meanwhile.
  db_->exec("insert into marks(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks)"
            " values ('BA1','B','C01','R9','S3','2024','1',5)");
  // After the second close the backup holds 3 rows: R1 and R2 once each, plus R9 entered in
  // between.
  ASSERT_EQ(close(in), CloseOutcome::Completed);
  EXPECT_EQ(count("select count(*) from " + bkp("marks")), 3);
  EXPECT_EQ(count("select count(*) from marks where fregno = 'R9'"), 0);
}

// With backup off, the matching marks are deleted without being copied; the log row is still
// written to the backup database.
TEST_F(CloseCategoriesTest, WithoutBackupOnlyTheLogRowReachesTheBackupDatabase) {
  seedMarks("marks", "fmarks");
  auto in = inputs();
  in.iaMarks = true;
  // Narrowing the exam range to C..C leaves R1 (exam A), so of the 2024 BA1 marks only R2 goes.
  in.examFrom = in.examTo = "C";
  ASSERT_EQ(close(in), CloseOutcome::Completed);
  EXPECT_EQ(count("select count(*) from " + bkp("marks")), 0);
  EXPECT_EQ(db_->rows("select fregno from marks order by fregno"),
            (std::vector<QStringList>{{"R1"}, {"R3"}, {"R4"}}));
  // Only exam C's token is reopened.
  EXPECT_EQ(db_->scalar("select fiastop from colldeg where fdegree = 'BA1' and fcollcode = 'C01'").toString(),
            "A*B*67*D*");
  // One log row even though no marks were copied.
  EXPECT_EQ(logRows().size(), 1u);
}

// Either exam letter left empty must stop the run for both the IA and the practical category,
// before any delete.
TEST_F(CloseCategoriesTest, AnEmptyExamBoxIsRefusedBeforeAnyMarkIsDeleted) {
  seedMarks("marks", "fmarks");
  // Copies the four seeded marks into marks_pr so that the practical cases have rows that a wrong
  // delete would remove.
  db_->exec("insert into marks_pr(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks11)"
            " select fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks from marks");
  // category, empty exam "from", empty exam "to"
  const std::tuple<bool, const char*, const char*> cases[] = {
      {true, "", "J"}, {true, "A", ""}, {false, "", "J"}, {false, "A", ""}};
  // ia picks the category; the other category is ticked off so each case closes exactly one.
  for (auto [ia, from, to] : cases) {
    auto in = inputs();
    in.iaMarks = ia;
    in.practicalMarks = !ia;
    in.backup = true;
    in.examFrom = from;
    in.examTo = to;
    // ADD_FAILURE records a missing refusal but lets the loop and the checks after it still run.
    try {
      close(in);
      ADD_FAILURE() << "the close should be refused";
    } catch (const marks_control::CloseFailure& e) {
      EXPECT_EQ(e.text(), "Exam letters from and to are needed to set the marks entry");
    }
    // Counts are checked after every case, so a partial delete in any one case would show here.
    EXPECT_EQ(count("select count(*) from marks"), 4);
    EXPECT_EQ(count("select count(*) from marks_pr"), 4);
    EXPECT_EQ(count("select count(*) from " + bkp("marks")) + count("select count(*) from " + bkp("marks_pr")), 0);
  }
  // A single distinct value across all colldeg rows proves that no service token was touched.
  EXPECT_EQ(db_->rows("select distinct concat(fiastop, '|', fprstop) from colldeg"),
            (std::vector<QStringList>{{"A*B*C*D*|A*B*C*D*"}}));
  // No log row is written when the run is refused.
  EXPECT_TRUE(logRows().empty());
}

// Checks that a failure late in the run undoes the earlier copy and deletes.
TEST_F(CloseCategoriesTest, AMarksCloseIsWholeOrNotAtAll) {
  // The entry reopening fails after the copy and the delete of the marks.
  seedMarks("marks", "fmarks");
  db_->exec("insert into marks_pr(fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks11)"
            " select fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fmarks from marks");
  // collia and practical_entry_freeze rows give the IA and practical deletes something to remove,
  // so that rolling them back can be seen.
  db_->exec("insert into collia(fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype) values"
            " ('C01','BA1','A','S1','2024','1')");
  db_->exec("insert into practical_entry_freeze(fcollcode, fdegree, fexam) values ('C01','BA1','A')");
  // Any update of colldeg now fails with SQLSTATE 45000. Because reopening the entry updates
  // colldeg, each close fails after its copy and delete.
  db_->exec("create trigger colldeg_keep before update on colldeg for each row"
            " signal sqlstate '45000' set message_text = 'colldeg is locked'");
  // Both categories run against the same seeded data; the second run sees all rows back because
  // the first one was undone.
  for (bool ia : {true, false}) {
    auto in = inputs();
    in.iaMarks = ia;
    in.practicalMarks = !ia;
    in.backup = true;
    // Streaming ia labels the failure with the case that did not throw.
    EXPECT_THROW(close(in), shell::SqlFailure) << ia;
  }
  // Four marks, four practical marks, one collia row and one freeze row remain, so every delete
  // was undone.
  EXPECT_EQ(count("select count(*) from marks"), 4);
  EXPECT_EQ(count("select count(*) from marks_pr"), 4);
  EXPECT_EQ(count("select count(*) from collia"), 1);
  EXPECT_EQ(count("select count(*) from practical_entry_freeze"), 1);
  // The copies into the backup did not stay either, and no log row was written.
  EXPECT_EQ(count("select count(*) from " + bkp("marks")) + count("select count(*) from " + bkp("marks_pr")), 0);
  EXPECT_TRUE(logRows().empty());
}

TEST_F(CloseCategoriesTest, PracticalMarksAndEveryFreezeRecordOfTheClosedExamsGo) {
  // Seeds marks_pr through its fmarks11 column instead of marks.
  seedMarks("marks_pr", "fmarks11");
  // K is outside exams A - J and BSC1 is outside BA%, so only the (C01, BA1, A) freeze record is
  // removed.
  db_->exec("insert into practical_entry_freeze(fcollcode, fdegree, fexam) values"
            " ('C01','BA1','A'), ('C01','BA1','K'), ('C01','BSC1','A')");
  auto in = inputs();
  in.practicalMarks = true;
  in.backup = true;
  ASSERT_EQ(close(in), CloseOutcome::Completed);
  EXPECT_EQ(db_->rows("select fregno from " + bkp("marks_pr") + " order by fregno"),
            (std::vector<QStringList>{{"R1"}, {"R2"}}));
  EXPECT_EQ(db_->rows("select fregno from marks_pr order by fregno"), (std::vector<QStringList>{{"R3"}, {"R4"}}));
  EXPECT_EQ(db_->rows("select fdegree, fexam from practical_entry_freeze order by fdegree, fexam"),
            (std::vector<QStringList>{{"BA1", "K"}, {"BSC1", "A"}}));
  // fprstop is reopened and fiastop is not; limit 1 takes either BA1 row, since both were seeded
  // alike.
  EXPECT_EQ(db_->scalar("select concat(fiastop, '|', fprstop) from colldeg where fdegree = 'BA1' limit 1").toString(),
            "A*B*C*D*|65*66*67*68*");
  // The practical close logs with type PRPU.
  EXPECT_EQ(logRows().at(0).at(3), "PRPU");
}

// CloseDataRun is driven directly here so that kept() can be read after run().
TEST_F(CloseCategoriesTest, AdmissionsAreDeletedOnlyOnceTheBackupHoldsThemAsTheyAre) {
  // Row 3 has a null college, row 4 is exam K (outside A - J), and row 5 is identical to its
  // backup copy.
  db_->exec("insert into studadm(fdegree, fexamno, fcollcode, fslno, fappstatus) values"
            " ('BA1','A','C01','1','new'), ('BA1','A','C01','2','new'), ('BA1','A',null,'3','new'),"
            " ('BA1','A','C01','5','same'), ('BA1','K','C01','4','new')");
  db_->exec("insert into options(fdegree, fexamno, fcollcode, fslno, fsubcode) values"
            " ('BA1','A','C01','1','S1'), ('BA1','A','C01','1','S2')");
  // Admission 1 is held already with other contents, 5 with the same; and a
  // backup row with an empty key part.
  db_->exec("insert into " + bkp("studadm") + "(fdegree, fexamno, fcollcode, fslno, fappstatus) values"
            " ('BA1','A','C01','1','old'), ('BA1','A','C01','5','same'), ('BA9','A',null,'9','old')");
  auto in = inputs();
  in.admission = true;
  in.backup = true;
  // The backup connection is opened first, and the run is given the main connection, the
  // institution database name, the inputs, the user and a callback that always returns false.
  shell::openConnectionTo(bkp_);
  marks_control::CloseDataRun run(shell::mainConnection(), db_->name(), in, "ADMIN", [] { return false; });
  ASSERT_EQ(run.run(), CloseOutcome::Completed);
  // Backup row 1 keeps "old", rows 2 and 3 are copied (3 despite its null college), and rows 5 and
  // 9 are unchanged.
  EXPECT_EQ(db_->rows("select fslno, fappstatus from " + bkp("studadm") + " order by fslno"),
            (std::vector<QStringList>{{"1", "old"}, {"2", "new"}, {"3", "new"}, {"5", "same"}, {"9", "old"}}));
  // The admission the backup holds otherwise stays with its options (they
  // are not filed in the backup under the older admission), and the run
  // says so.
  EXPECT_EQ(count("select count(*) from " + bkp("options")), 0);
  // Live rows left: 1 (the backup holds it otherwise) and 4 (outside the range); row 5 is deleted
  // because the backup already holds it unchanged.
  EXPECT_EQ(db_->rows("select fslno, fappstatus from studadm order by fslno"),
            (std::vector<QStringList>{{"1", "new"}, {"4", "new"}}));
  // kept() names the kept admission by degree, exam, college and number, and counts its options.
  EXPECT_EQ(run.kept(), (QStringList{"1 admissions (BA1 A C01 1)", "2 subject options"}));
  // Both options of admission 1 stay in the live table.
  EXPECT_EQ(count("select count(*) from options"), 2);
  EXPECT_EQ(logRows().at(0).at(1), "ADM Purge : BA%, A - J, 2024, 1");
  EXPECT_EQ(logRows().at(0).at(3), "ADPU");
}

// Without backup every matching admission is deleted whatever the backup holds, and the backup row
// is left as it was.
TEST_F(CloseCategoriesTest, AdmissionsWithoutBackupAreAllDeleted) {
  db_->exec("insert into studadm(fdegree, fexamno, fcollcode, fslno, fappstatus) values"
            " ('BA1','A','C01','1','new'), ('BA1','K','C01','4','new')");
  db_->exec("insert into " + bkp("studadm") + "(fdegree, fexamno, fcollcode, fslno, fappstatus) values"
            " ('BA1','A','C01','1','old')");
  auto in = inputs();
  in.admission = true;
  ASSERT_EQ(close(in), CloseOutcome::Completed);
  EXPECT_EQ(db_->rows("select fslno from studadm"), (std::vector<QStringList>{{"4"}}));
  EXPECT_EQ(db_->rows("select fappstatus from " + bkp("studadm")), (std::vector<QStringList>{{"old"}}));
}

TEST_F(CloseCategoriesTest, ExamRegistrationsOfTheYearGoWithHallTicketsStoppedAndTheirPapersRooms) {
  // The same three registrations go into each table: R1 and R2 of 2024, and R3 of 2023.
  for (const char* t : {"candsum", "studfee", "appstudfee"})
    db_->exec(QString("insert into %1(fdegree, fregno, fyear, fexamtype) values"
                      " ('BA1','R1','2024','1'), ('BA1','R2','2024','1'), ('BA1','R3','2023','1')")
                  .arg(t));
  // appcandsum also needs an appno, so it is seeded separately.
  db_->exec("insert into appcandsum(appno, fdegree, fregno, fyear, fexamtype) values"
            " ('P1','BA1','R1','2024','1'), ('P2','BA1','R2','2024','1'), ('P3','BA1','R3','2023','1')");
  // R1 has subject lines under exams A and C of 2024; R3 has one line of 2023.
  for (const char* t : {"canddet", "appcanddet"})
    db_->exec(QString("insert into %1(fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values"
                      " ('BA1','A','R1','S1','2024','1'), ('BA1','C','R1','S2','2024','1'),"
                      " ('BA1','A','R3','S1','2023','1')")
                  .arg(t));
  // R1 holds S1 in a second online application too, and the first
  // application's line is in the backup already: the second is still copied.
  db_->exec("update appcanddet set appno = 'P1' where fregno = 'R1'");
  // A second application P9 of R1 for the same subject S1.
  db_->exec("insert into appcanddet(appno, fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values"
            " ('P9','BA1','A','R1','S1','2024','1')");
  // The backup already holds P1's S1 line, so only P1's S2 line and P9's S1 line need to be
  // copied.
  db_->exec("insert into " + bkp("appcanddet") + "(appno, fdegree, fexamno, fregno, fsubcode, fyear, fexamtype)"
            " values ('P1','BA1','A','R1','S1','2024','1')");
  // R2's fee lines of this examination are held already: none is copied again.
  db_->exec("insert into " + bkp("studfee") + "(fdegree, fregno, fyear, fexamtype, ffeecode) values"
            " ('BA1','R2','2024','1','OLD')");
  // BA1 matches the selection and BSC1 does not, so only BA1's hall-ticket and exam-registration
  // flags should change.
  db_->exec("insert into colldeg(fcollcode, fdegree, fhtstop, fexregstop) values"
            " ('C01','BA1','','T'), ('C01','BSC1','','T')");
  // R1 in student makes BA1 a degree with students.
  db_->exec("insert into student(fregno, fdegree) values ('R1','BA1')");
  // QP1 is exam A of BA1; QP2 is exam C, outside the A..A range; QP3 belongs to BA2, which has no
  // students.
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fqpcode) values"
            " ('BA1','A','S1','QP1'), ('BA1','C','S2','QP2'), ('BA2','A','S1','QP3')");
  db_->exec("insert into room_allotment(fqpcode) values ('QP1'), ('QP2'), ('QP3')");
  db_->exec("insert into colldesp(fqpcode, fcollcode) values ('QP1','C01'), ('QP3','C01')");
  auto in = inputs();
  in.examRegistration = true;
  in.backup = true;
  in.examFrom = in.examTo = "A";
  ASSERT_EQ(close(in), CloseOutcome::Completed);

  // For each of these three tables the backup gets R1 and R2, and only R3 of 2023 stays live.
  for (const char* t : {"candsum", "appcandsum", "appstudfee"}) {
    EXPECT_EQ(db_->rows(QString("select fregno from %1 order by fregno").arg(bkp(t))),
              (std::vector<QStringList>{{"R1"}, {"R2"}})) << t;
    EXPECT_EQ(db_->rows(QString("select fregno from %1").arg(t)), (std::vector<QStringList>{{"R3"}})) << t;
  }
  // R1's fee line is copied with a null fee code, while R2 is not copied because the backup
  // already has a fee line for R2 of this examination.
  EXPECT_EQ(db_->rows("select fregno, ifnull(ffeecode,'') from " + bkp("studfee") + " order by fregno"),
            (std::vector<QStringList>{{"R1", ""}, {"R2", "OLD"}}));
  // Every exam letter of the year goes, whatever the exam boxes say.
  for (const char* t : {"canddet", "appcanddet"}) {
    // canddet's backup gets 2 lines (R1's exams A and C); appcanddet's holds 3 (P1 S1 from before,
    // plus P1 S2 and P9 S1).
    EXPECT_EQ(count(QString("select count(*) from %1").arg(bkp(t))), t == QLatin1String("canddet") ? 2 : 3) << t;
    EXPECT_EQ(db_->rows(QString("select fregno from %1").arg(t)), (std::vector<QStringList>{{"R3"}})) << t;
  }
  EXPECT_EQ(db_->rows("select appno, fsubcode from " + bkp("appcanddet") + " order by appno, fsubcode"),
            (std::vector<QStringList>{{"P1", "S1"}, {"P1", "S2"}, {"P9", "S1"}}));
  // The marks of the work tables never reach the backup.
  EXPECT_EQ(count("select count(*) from " + bkp("candsum") + " where fdeleted = 'C'"), 0);
  // BA1 gets fhtstop T and fexregstop F; BSC1 keeps its values.
  EXPECT_EQ(db_->rows("select fdegree, fhtstop, fexregstop from colldeg order by fdegree"),
            (std::vector<QStringList>{{"BA1", "T", "F"}, {"BSC1", "", "T"}}));
  // Papers of exam A of degrees with students: QP1 only.
  EXPECT_EQ(db_->rows("select fqpcode from room_allotment order by fqpcode"),
            (std::vector<QStringList>{{"QP2"}, {"QP3"}}));
  // colldesp loses QP1 and keeps QP3.
  EXPECT_EQ(db_->rows("select fqpcode from colldesp"), (std::vector<QStringList>{{"QP3"}}));
  // The log text shows the exam range as typed, A - A.
  EXPECT_EQ(logRows().at(0).at(1), "EXAM APP Purge : BA%, A - A, 2024, 1");
  EXPECT_EQ(logRows().at(0).at(3), "APPU");
}

// Checks that a delete failing partway undoes both the live deletes and the backup copies.
TEST_F(CloseCategoriesTest, AFailingDeleteOfTheRegistrationsLeavesLiveTablesAndBackupAsTheyWere) {
  db_->exec("insert into candsum(fdegree, fregno, fyear, fexamtype) values ('BA1','R1','2024','1')");
  db_->exec("insert into canddet(fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values"
            " ('BA1','A','R1','S1','2024','1')");
  // The portal's table refuses deletes: the close fails after every copy and
  // the first delete.
  db_->exec("create trigger canddet_keep before delete on canddet for each row"
            " signal sqlstate '45000' set message_text = 'canddet is locked'");
  auto in = inputs();
  in.examRegistration = true;
  in.backup = true;
  // FAIL() ends the test if close() returns instead of throwing.
  try {
    close(in);
    FAIL() << "the close should fail";
  } catch (const shell::SqlFailure& e) {
    // description() carries the message text raised by the trigger.
    EXPECT_EQ(e.description(), "canddet is locked");
  }
  // Both live tables still hold their row, so the candsum delete was undone.
  EXPECT_EQ(count("select count(*) from candsum"), 1);
  EXPECT_EQ(count("select count(*) from canddet"), 1);
  // The backup copies are gone as well.
  EXPECT_EQ(count("select count(*) from " + bkp("candsum")), 0);
  EXPECT_EQ(count("select count(*) from " + bkp("canddet")), 0);
  // No colldeg row was seeded and none was created by the failed run.
  EXPECT_EQ(db_->rows("select fhtstop from colldeg"), (std::vector<QStringList>{}));
  // No log row is written for a failed run.
  EXPECT_TRUE(logRows().empty());
}

TEST_F(CloseCategoriesTest, ResultsGoWithTheirServiceApplicationsAndTheFeesResetOnYes) {
  // res_fee has no fsubcode, so for that table the column name and the 'S1' value are stripped
  // from the statement; the other two tables keep them.
  for (const char* t : {"resmarks", "resmarksdet", "res_fee"})
    db_->exec(QString("insert into %1(fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values"
                      " ('BA1','A','R1','S1','2024','1'), ('BA1','A','R1','S1','2023','1')")
                  .arg(t).replace("fsubcode, ", t == QLatin1String("res_fee") ? "" : "fsubcode, ")
                  .replace("'S1',", t == QLatin1String("res_fee") ? "" : "'S1',"));
  // R1 (exam A) and R2 (exam B) match the 2024 selection; R3 is of 2023.
  db_->exec("insert into res_stud(fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values"
            " ('BA1','A','R1','S1','2024','1'), ('BA1','B','R2','S2','2024','1'), ('BA1','A','R3','S1','2023','1')");
  // R2 has an application of another year in the backup: this year's is copied
  // all the same (it is deleted from the live table below). R4's application of
  // this selection is in the backup already: it is not copied a second time.
  db_->exec("insert into " + bkp("res_stud") + "(fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values"
            " ('BA1','C','R2','S9','2020','2'), ('BA1','A','R4','S1','2024','1')");
  // R4's live row equals its backup row, so the copy must skip it.
  db_->exec("insert into res_stud(fdegree, fexamno, fregno, fsubcode, fyear, fexamtype) values"
            " ('BA1','A','R4','S1','2024','1')");
  // BSC1 is outside BA%, so its result date, order and fees must survive the reset.
  db_->exec("insert into degree(fdegree, fexamno, fresultdate, fresultorder, frvfee, frtfee, fxeroxfee, fcvfee)"
            " values ('BA1','A','2024-06-01','ORD1',100,50,20,10), ('BSC1','A','2024-06-01','ORD2',100,50,20,10)");

  struct Case {
    bool backup;
    bool yes;
  };
  // The first run has backup on and answers No to the fee question; the second has backup off and
  // answers Yes.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    auto in = inputs();
    in.resultsRv = true;
    in.backup = c.backup;
    // The second argument to close() answers the fee question.
    ASSERT_EQ(close(in, c.yes), CloseOutcome::Completed);
  }
  // First run (Backup, No): R1 and R2 copied, R4 not again; nothing of the
  // results copied.
  EXPECT_EQ(db_->rows("select fregno, fyear from " + bkp("res_stud") + " order by fregno, fyear"),
            (std::vector<QStringList>{{"R1", "2024"}, {"R2", "2020"}, {"R2", "2024"}, {"R4", "2024"}}));
  // After both runs, only the 2023 rows are left in all four live tables.
  for (const char* t : {"resmarks", "resmarksdet", "res_fee", "res_stud"})
    EXPECT_EQ(db_->rows(QString("select fyear from %1").arg(t)), (std::vector<QStringList>{{"2023"}})) << t;
  // Second run (Yes): every matching degree row reset, whatever the year.
  EXPECT_EQ(db_->rows("select fdegree, ifnull(fresultdate,'-'), ifnull(fresultorder,'-'), frvfee, frtfee,"
                      " fxeroxfee, fcvfee from degree order by fdegree"),
            (std::vector<QStringList>{{"BA1", "-", "-", "0", "0", "0", "0"},
                                      {"BSC1", "2024-06-01", "ORD2", "100", "50", "20", "10"}}));
  // Each run writes one identical RV row.
  EXPECT_EQ(logRows(), (std::vector<QStringList>{{"ADMIN", "RV Purge : BA%, A - J, 2024, 1", "<null>", "RV"},
                                                 {"ADMIN", "RV Purge : BA%, A - J, 2024, 1", "<null>", "RV"}}));
}

TEST_F(CloseCategoriesTest, AbsenteesAreCopiedEvenWithoutBackupAndOnlyForStudentsOfTheDegree) {
  // R1 studies BA1 and R2 studies BSC1; R5 has no student row.
  db_->exec("insert into student(fregno, fdegree) values ('R1','BA1'), ('R2','BSC1')");
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fqpcode) values ('BA1','A','S1','QP1'),"
            " ('BSC1','A','S1','QP9')");
  // Only R1's 2024 QP1 row qualifies: the second R1 row is of 2023, R2's paper is a BSC1 paper,
  // and R5 is not a student of the degree.
  db_->exec("insert into absent(fregno, fqpcode, fyear, fexamtype, fabstype) values"
            " ('R1','QP1','2024','1','AB'), ('R1','QP1','2023','1','AB'), ('R2','QP9','2024','1','AB'),"
            " ('R5','QP1','2024','1','AB')");
  auto in = inputs();
  in.absent = true;
  in.resetTimetable = true;
  // Sets a date and session on both subjects so the reset can be seen to clear only BA1's.
  db_->exec("update subject set fdoe = '2024-05-01', fsession = 'FN'");
  ASSERT_EQ(close(in), CloseOutcome::Completed);
  EXPECT_EQ(db_->rows("select fregno, fyear from " + bkp("absent")), (std::vector<QStringList>{{"R1", "2024"}}));
  EXPECT_EQ(db_->rows("select fregno, fyear from absent order by fregno, fyear"),
            (std::vector<QStringList>{{"R1", "2023"}, {"R2", "2024"}, {"R5", "2024"}}));
  // The absentee close also logs with type RV.
  EXPECT_EQ(logRows(), (std::vector<QStringList>{{"ADMIN", "Absent Purge : BA%, A - J, 2024, 1", "<null>", "RV"}}));
  // The timetable reset ignores year and type and writes no log row.
  EXPECT_EQ(db_->rows("select fdegree, ifnull(fdoe,'-'), ifnull(fsession,'-') from subject order by fdegree"),
            (std::vector<QStringList>{{"BA1", "-", "-"}, {"BSC1", "2024-05-01", "FN"}}));
}

TEST_F(CloseCategoriesTest, ABackupAbsentTableWithAnotherFieldStopsBeforeAnyAbsenteeMoves) {
  db_->exec("insert into student(fregno, fdegree) values ('R1','BA1')");
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fqpcode, fdoe) values ('BA1','A','S1','QP1','2024-05-01')");
  db_->exec("insert into absent(fregno, fqpcode, fyear, fexamtype) values ('R1','QP1','2024','1')");
  // The extra column makes the backup absent table differ from the live one.
  db_->exec("alter table " + bkp("absent") + " add column fextra varchar(5)");
  auto in = inputs();
  in.absent = true;
  in.resetTimetable = true;
  QString difference;
  // The third argument receives the comparison text when the outcome is FieldsDiffer.
  ASSERT_EQ(close(in, false, &difference), CloseOutcome::FieldsDiffer);
  // The text is "Error : " followed by each field the backup has extra, on its own \r\n line.
  EXPECT_EQ(difference, "Error : \r\nfextra");
  // The absentee stays live and is not copied.
  EXPECT_EQ(count("select count(*) from absent"), 1);
  EXPECT_EQ(count("select count(*) from " + bkp("absent")), 0);
  // The timetable is not reset either, so the comparison stops the run before the reset.
  EXPECT_EQ(db_->scalar("select fdoe from subject").toString(), "2024-05-01");
}

}  // namespace
