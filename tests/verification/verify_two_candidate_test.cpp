// Single-candidate corrections of the Verify - 2 window: the centre change,
// the student-portal push, the fresh-examination letter and the move of a
// candidate to another college.
#include "verify_two_support.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Icon;

namespace {

class VerifyTwoCandidateTest : public test::VerifyTwoFixture {
 protected:
  void SetUp() override {
    VerifyTwoFixture::SetUp();
    // When the base set-up has skipped the test, return before seeding rows or opening the window.
    if (IsSkipped()) return;
    // Each seeded row exercises one case. 1001 has summaries for BA and BCOM, so a centre change
    // must touch both. 1002 carries fdeleted 'T'. 1003 has no name. College C3 has no exam code.
    db_->exec(
        "insert into student(fregno, fdegree, fcollcode, fname, fdeleted, fsex, fdob, fcaste, ffatname, fmotname) "
        "values ('1001','BA','C1','ASHA',null,'F','2004-05-06','GM','RAVI','LATA'), "
        "('1002','BA','C1','BINU','T',null,null,null,null,null), ('1003','BSC','C2',null,'F',null,null,null,null,null);"
        "insert into candsum(fdegree, fregno, fcollcode, fcntrcode, ffreshexam) values "
        "('BA','1001','C1','X1','A'), ('BCOM','1001','C1','X1','A'), ('BSC','1003','C2','X2',null);"
        "insert into college(fcollcode, fexamcodet) values ('C1','E1'), ('C2','E2'), ('C3',null)");
    open();
    // Reading the dialogs once here discards whatever the opening raised. Each later shown() then
    // holds only the messages of the action before it.
    shown();
  }
  // These are the name, old-college and degree labels that the candidate lookup fills. Empty
  // strings mean the lookup never ran.
  QStringList labels() const { return {label("lname"), label("loldcoll"), label("ldeg")}; }
};

TEST_F(VerifyTwoCandidateTest, CentreChangeIsForAdminsAndAsksBeforeWriting) {
  shell::session().user.userType = "user";
  // Box 25 takes the registration number and box 27 the new centre.
  fill({{25, "1001"}, {27, "Z9"}});
  click("cmdchangecntr");
  EXPECT_EQ(shown(), QStringList{"Not Permitted!!"});
  // The labels stay empty, so the permission check comes before the candidate lookup.
  EXPECT_EQ(labels(), (QStringList{"", "", ""}));

  shell::session().user.userType = "ADMIN";
  type(25, "9999");
  click("cmdchangecntr");
  EXPECT_EQ(shown(), QStringList{"Invalid Reg. No."});

  type(25, "1002");
  click("cmdchangecntr");
  EXPECT_EQ(shown(), QStringList{"Deletion marked for this student!!"});
  // The labels are filled even though the change is refused, so the lookup runs before the
  // deletion mark is checked.
  EXPECT_EQ(labels(), (QStringList{"Name : BINU", "College : C1", "Degree : BA"}));

  type(25, "1001");
  // The queued reply answers the confirmation question that the next click raises.
  answer(Answer::No);
  click("cmdchangecntr");
  EXPECT_EQ(shown(), QStringList{"Are you sure about changing the Centre code!!"});
  EXPECT_EQ(dialogs::Dialogs::shown().back().icon, Icon::Question);
  EXPECT_EQ(labels(), (QStringList{"Name : ASHA", "College : C1", "Degree : BA"}));
  // No row carries Z9 yet, so answering No writes nothing.
  EXPECT_EQ(scalar("select count(*) from candsum where fcntrcode = 'Z9'"), "0");

  answer(Answer::Yes);
  click("cmdchangecntr");
  EXPECT_EQ(shown(), (QStringList{"Are you sure about changing the Centre code!!", "Updated Successfully!!"}));
  EXPECT_EQ(lastIcon(), Icon::Information);
  // Both degrees of the registration number.
  EXPECT_EQ(rows("select fdegree, fcntrcode from candsum where fregno = '1001' order by 1"),
            (std::vector<QStringList>{{"BA", "Z9"}, {"BCOM", "Z9"}}));

  // An empty new centre is refused like an empty new college.
  type(27, " ");
  // A blank centre is trimmed to empty and refused. Focus returns to box 27, and both summaries
  // keep Z9.
  click("cmdchangecntr");
  EXPECT_EQ(shown(), QStringList{"Information Should be Entered"});
  EXPECT_EQ(lastIcon(), Icon::Warning);
  EXPECT_TRUE(text(27)->hasFocus());
  EXPECT_EQ(scalar("select count(*) from candsum where fcntrcode = 'Z9'"), "2");
}

// Leaving the registration box with Tab loads the stored fresh-exam letter. The update then checks
// the user key before the letter.
TEST_F(VerifyTwoCandidateTest, FreshExamShowsTheStoredLetterAndTakesOnlyExamLetters) {
  type(28, "1001");
  QTest::keyClick(text(28), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(text(29)->text(), "A");
  EXPECT_TRUE(shown().isEmpty());

  type(29, "Q");
  type(28, "7777");
  QTest::keyClick(text(28), Qt::Key_Tab);
  QApplication::processEvents();
  // The unknown number only warns, and the letter box keeps the Q typed before it.
  EXPECT_EQ(shown(), QStringList{"No Details Found in Candsum!!"});
  EXPECT_EQ(text(29)->text(), "Q");

  struct Case {
    const char* key;
    const char* letter;
    QString message;
    const char* stored;  // ffreshexam of both summaries afterwards
  };
  // The cases run in order on the same candidate, so each stored value follows from the previous
  // one. The two refusals leave the seeded A. A lower-case key and letter are accepted because the
  // boxes upper-case them. The last stored value is an empty string, not null, since ifnull would
  // show '-'.
  const Case cases[] = {
      {"WRNG", "C", "Invalid User Key", "A"},
      {"K9X1", "K", "Invalid Fresh Exam!!", "A"},
      {"k9x1", "c", "Updated!!", "C"},  // both boxes upper-case what is typed
      {"K9X1", "", "Updated!!", ""},    // an empty letter passes and clears
  };
  type(28, "1001");
  for (const Case& c : cases) {
    type(30, c.key);
    type(29, c.letter);
    click("updfreshexam");
    QApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{c.message}) << c.key << c.letter;
    EXPECT_EQ(rows("select ifnull(ffreshexam,'-') from candsum where fregno = '1001'"),
              (std::vector<QStringList>{{c.stored}, {c.stored}}))
        << c.letter;
  }
  // After the final update, focus is back on the registration box.
  EXPECT_TRUE(text(28)->hasFocus());
}

// Each parameter pairs an institution code with whether that institution also gets portal logins
// pushed.
class VerifyTwoPortalPushTest : public VerifyTwoCandidateTest, public ::testing::WithParamInterface<std::pair<std::string, bool>> {};

TEST_P(VerifyTwoPortalPushTest, PushesStudentsAndForSomeInstitutionsTheirLogins) {
  const QString instCode = QString::fromStdString(GetParam().first);
  const bool logins = GetParam().second;
  shell::session().profile.instCode = instCode;
  // The common portal database is shared: every institution's rows and
  // mobile numbers are its own.
  const QString m = QString("9%100000").arg(instCode);
  const QString mine = QString("funivcode = '%1' and fregno in ('1001','1002','1003')").arg(instCode);
  // Earlier rows of this institution are removed first, so a rerun starts from an empty slice of
  // the shared tables.
  db_->exec(QString("delete from tarnova3_comexam.pushstud where %1;"
                    "delete from tarnova3_comexam.masuser where fmobileno like '%2%'")
                .arg(mine, m));
  const QString m1 = m + "1", m2 = m + "2", m3 = m + "3", inst = instCode;
  // Only 1001 fully qualifies for a login: its login is active, and its application is verified
  // and approved with birth date and aadhaar number. The other applications differ from it: one
  // has an inactive login, one is pending, and one names a registration number with no student.
  db_->exec("insert into collstud(fmobileno, femail, fpasswd, funivcode, factive) values "
            "('" + m1 + "','a@x','h1','" + inst + "','T'), ('" + m2 + "','b@x','h2','" + inst + "','F'), "
            "('" + m3 + "','c@x','h3','" + inst + "','T');"
            "insert into studadm(fdegree, fcollcode, fslno, fcontact_no, fmobile_no, fappstatus, fapprstatus, "
            "faregno, fdob, faadharno) values "
            "('BA','C1','1','" + m1 + "','8000000001','verified','APPROVED','1001','2004-05-06','1234'),"
            "('BA','C1','2','" + m2 + "','8000000002','verified','APPROVED','1002',null,null),"
            "('BA','C1','3','" + m3 + "','8000000003','pending','APPROVED','1003',null,null),"
            "('BA','C1','4','" + m3 + "','8000000004','verified','APPROVED','7777',null,null)");
  // The push runs twice. The second run must leave the same rows, without duplicates.
  for (int run = 0; run < 2; ++run) {
    click("cmdsp");
    EXPECT_EQ(shown(), QStringList{"Completed!!"});
    // Every student is pushed, including the deletion-marked 1002 and the nameless 1003 with its
    // BSC summary. Missing columns arrive as null, and each row gets user type 900.
    EXPECT_EQ(rows(QString("select fregno, fdegree, fcollcode, fname, fsex, fdob, fcaste, ffather, fmother, "
                           "fusertype, ifnull(fphotopath,'-') from tarnova3_comexam.pushstud where %1 "
                           "order by fregno").arg(mine)),
              (std::vector<QStringList>{
                  {"1001", "BA", "C1", "ASHA", "F", "2004-05-06", "GM", "RAVI", "LATA", "900", "-"},
                  {"1002", "BA", "C1", "BINU", "<null>", "<null>", "<null>", "<null>", "<null>", "900", "-"},
                  {"1003", "BSC", "C2", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "900", "-"}}));
    std::vector<QStringList> expectedLogins;
    if (logins)
      expectedLogins = {{m + "1", "a@x", "1001", "2004-05-06", "1234", "8000000001", "h1", "T"}};
    // Each login combines the collstud row (mobile, email, password hash, active flag) with the
    // studadm row (birth date, aadhaar number, and the application's other mobile as parent
    // number).
    EXPECT_EQ(rows(QString("select fmobileno, femail, fregno, fdob, fadharno, fparentmob, fpasswd, factive "
                           "from tarnova3_comexam.masuser where funivcode = '%1' and fmobileno like '%2%'")
                       .arg(instCode, m)),
              expectedLogins);
  }
}

// The generated names read as Institution001 and so on. Two institutions expect no logins.
INSTANTIATE_TEST_SUITE_P(VerifyTwoInstitutions, VerifyTwoPortalPushTest,
                         ::testing::Values(std::pair<std::string, bool>{"001", false},
                                           std::pair<std::string, bool>{"041", true},
                                           std::pair<std::string, bool>{"052", true},
                                           std::pair<std::string, bool>{"004", false}),
                         [](const auto& info) { return std::string("Institution") + info.param.first; });

// ---- college change ----

class VerifyTwoCollegeChangeTest : public VerifyTwoCandidateTest {
 protected:
  void SetUp() override {
    // After a skipped base set-up, nothing is added.
    VerifyTwoCandidateTest::SetUp();
    if (IsSkipped()) return;
    // S1 sits under C1 in exam A and under C2 in exam B. One practical slot belongs to college P7
    // while tagged to C1, and another belongs to C2 while tagged to C1.
    db_->exec(
        "insert into appcandsum(appno, fdegree, fregno, fcollcode) values ('AP1','BA','1001','C1');"
        "insert into canddet(fdegree, fexamno, fregno, fsubcode, fcollcode) values "
        "('BA','A','1001','S1','C1'), ('BA','B','1001','S1','C2'), ('BA','A','1001','S2','C1');"
        "insert into appcanddet(fdegree, fexamno, fregno, fsubcode, fcollcode) values ('BA','A','1001','S2','C1');"
        "insert into marks(fdegree, fexamno, fregno, fsubcode, fcollcode, fmarks) values "
        "('BA','A','1001','S2A','C1', 14);"
        "insert into marks_pr(fdegree, fexamno, fregno, fsubcode, fcollcode, focollcode) values "
        "('BA','A','1001','S3P','P7','C1'), ('BA','A','1001','S4P','C2','C1')");
  }
  // This snapshots every college column of 1001, labelled by table, with practical slots shown as
  // owning/tagged college. Refusals compare it whole against an earlier snapshot.
  std::vector<QStringList> colleges() {
    return rows(
        "select 'student', fcollcode from student where fregno = '1001' union all "
        "select 'candsum', fcollcode from candsum where fregno = '1001' union all "
        "select 'appcandsum', fcollcode from appcandsum where fregno = '1001' union all "
        "select concat('canddet ', fexamno, fsubcode), fcollcode from canddet where fregno = '1001' union all "
        "select 'appcanddet', fcollcode from appcanddet where fregno = '1001' union all "
        "select 'marks', fcollcode from marks where fregno = '1001' union all "
        "select concat('marks_pr ', fsubcode), concat(fcollcode, '/', focollcode) from marks_pr"
        " where fregno = '1001'");
  }
};

TEST_F(VerifyTwoCollegeChangeTest, RefusalsChangeNothing) {
  const auto before = colleges();
  shell::session().user.userType = "user";
  fill({{25, "1001"}, {26, "C2"}});
  click("cmdchangecoll");
  // A non-admin gets a different refusal here than for the centre change.
  EXPECT_EQ(shown(), QStringList{"Contact Admin!!"});

  shell::session().user.userType = "admin";
  type(25, "9999");
  click("cmdchangecoll");
  EXPECT_EQ(shown(), QStringList{"Invalid Reg. No."});
  EXPECT_EQ(labels(), (QStringList{"", "", ""}));

  type(25, "1002");
  click("cmdchangecoll");
  EXPECT_EQ(shown(), QStringList{"Deletion marked for this student!!"});
  EXPECT_EQ(labels(), (QStringList{"Name : BINU", "College : C1", "Degree : BA"}));

  type(25, "1001");
  answer(Answer::No);
  click("cmdchangecoll");
  EXPECT_EQ(shown(), QStringList{"Are you sure about changing the college code!!"});
  EXPECT_EQ(labels(), (QStringList{"Name : ASHA", "College : C1", "Degree : BA"}));

  // An empty new college would blank the college everywhere: refused.
  type(26, "  ");
  // Two spaces count as empty.
  click("cmdchangecoll");
  EXPECT_EQ(shown(), QStringList{"Information Should be Entered"});
  EXPECT_TRUE(text(26)->hasFocus());

  // None of the refusals touched any table or wrote a log row.
  EXPECT_EQ(colleges(), before);
  EXPECT_EQ(scalar("select count(*) from changecoll"), "0");
}

TEST_F(VerifyTwoCollegeChangeTest, MovesEveryTableKeepingSubjectsTheNewCollegeHasAndLogsIt) {
  fill({{25, "1001"}, {26, "C2"}, {27, "OLD"}});
  answer(Answer::Yes);
  click("cmdchangecoll");
  EXPECT_EQ(shown(), (QStringList{"Are you sure about changing the college code!!", "Updated Successfully!!"}));
  EXPECT_EQ(colleges(), (std::vector<QStringList>{{"student", "C2"},
                                                  {"candsum", "C2"},
                                                  {"candsum", "C2"},
                                                  {"appcandsum", "C2"},
                                                  // S1 is already under C2 (exam B): the A row stays.
                                                  {"canddet AS1", "C1"},
                                                  {"canddet AS2", "C2"},
                                                  {"canddet BS1", "C2"},
                                                  {"appcanddet", "C2"},
                                                  {"marks", "C2"},
                                                  // Both practical slots are owned by C2 now, also
                                                  // the one already tagged to C2.
                                                  {"marks_pr S3P", "C2/C2"},
                                                  {"marks_pr S4P", "C2/C2"}}));
  // The centre box now shows the exam code of the new college, C2. The new-college box and labels
  // are cleared, while the registration number stays for the next action.
  EXPECT_EQ(text(27)->text(), "E2");
  EXPECT_EQ(text(26)->text(), "");
  EXPECT_EQ(labels(), (QStringList{"", "", ""}));
  EXPECT_EQ(text(25)->text(), "1001");
  // The log holds the old and new college and a set date.
  EXPECT_EQ(rows("select fdegree, fcollcode, fregno, fnewcoll, fdate is not null from changecoll"),
            (std::vector<QStringList>{{"BA", "C1", "1001", "C2", "1"}}));
}

TEST_F(VerifyTwoCollegeChangeTest, AFailedMoveChangesNothingAndARetryLogsTheCollegeLeft) {
  const auto before = colleges();
  // The last table of the move refuses it.
  db_->exec("create trigger marks_pr_keep before update on marks_pr for each row"
            " signal sqlstate '45000' set message_text = 'marks_pr is locked'");
  fill({{25, "1001"}, {26, "C2"}});
  answer(Answer::Yes);
  click("cmdchangecoll");
  const QStringList messages = shown();
  // The assert guarantees a second message before it is indexed.
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].endsWith("marks_pr is locked")) << messages[1].toStdString();
  EXPECT_EQ(lastIcon(), Icon::Warning);
  // The snapshot is unchanged, so the earlier tables' updates were undone along with the failed
  // one.
  EXPECT_EQ(colleges(), before);
  EXPECT_EQ(scalar("select count(*) from changecoll"), "0");

  // With the trigger gone, the retry succeeds. Its log names C1, showing the failed attempt left
  // the student under C1.
  db_->exec("drop trigger marks_pr_keep");
  answer(Answer::Yes);
  click("cmdchangecoll");
  EXPECT_EQ(shown().last(), "Updated Successfully!!");
  EXPECT_EQ(rows("select fcollcode, fnewcoll from changecoll"), (std::vector<QStringList>{{"C1", "C2"}}));
}

TEST_F(VerifyTwoCollegeChangeTest, UnknownCollegesAndCollegesWithoutCentreEmptyTheCentreBox) {
  struct Case {
    const char* college;
  };
  // The moves run in order. C9 is not in the college table, C3 has no exam code, and C1 has E1.
  // Every move succeeds, but only C1 fills the centre box.
  for (const char* college : {"C9", "C3", "C1"}) {
    fill({{25, "1001"}, {26, college}, {27, "OLD"}});
    answer(Answer::Yes);
    click("cmdchangecoll");
    EXPECT_EQ(shown().last(), "Updated Successfully!!") << college;
    EXPECT_EQ(scalar("select fcollcode from student where fregno = '1001'"), college);
    // Unknown colleges and colleges without a code both leave the centre box empty rather than
    // refusing the move.
    EXPECT_EQ(text(27)->text(), QString(college) == "C1" ? "E1" : "") << college;
  }
  // The move back to C1, the college already held by most rows, still logs.
  EXPECT_EQ(scalar("select count(*) from changecoll"), "3");
  // The practical slot tagged to another centre follows every move.
  EXPECT_EQ(rows("select concat(fcollcode, '/', focollcode) from marks_pr"),
            (std::vector<QStringList>{{"C1/C1"}, {"C1/C1"}}));
}

}  // namespace
