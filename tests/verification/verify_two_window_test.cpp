// The Verify - 2 window as the operator uses it: its controls, what each
// activation loads, how its boxes react to typing and leaving, the state
// check boxes, the degree selection, and the subject and blocking corrections
// of examination applications.
#include <QGroupBox>
#include <QMdiSubWindow>

#include "verify_two_support.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Icon;

namespace {

// Adds nothing to the fixture: the tests open the window themselves.
class VerifyTwoWindowTest : public test::VerifyTwoFixture {};

TEST_F(VerifyTwoWindowTest, ControlsCarryTheirNamesCaptionsAndLimits) {
  open();
  EXPECT_EQ(win_->windowTitle(), "Verify - 2");
  auto* sub = qobject_cast<QMdiSubWindow*>(win_->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Box i's length limit. 32767 is QLineEdit's default, so box 30 is given no limit.
  const int maxLength[31] = {5, 4, 8, 8, 4, 4, 5, 4, 20, 20, 4, 4, 4, 5, 4, 20, 20, 4,
                             5, 8, 6, 8, 5, 4, 4, 20, 4, 4, 20, 1, 32767};
  for (int i = 0; i < 31; ++i) EXPECT_EQ(text(i)->maxLength(), maxLength[i]) << i;
  // The key boxes used by change (12), remove (11) and block (17), among others, hide what is
  // typed.
  for (int i : {11, 12, 17, 24, 30}) EXPECT_EQ(text(i)->echoMode(), QLineEdit::Password) << i;
  const std::pair<const char*, const char*> buttons[] = {
      {"cmdsubchange", "&Change"}, {"cmdsubremove", "&Remove"}, {"cmdblock(0)", "&Block"},
      {"cmdblock(1)", "&Unblock"}, {"cmdupdiapr", "&Update"}, {"cmddegsel", "&Deg. Sel."},
      {"cmdsp", "Push to Stud. Portal"}, {"cmdchangecoll", "&Change College"},
      {"cmdchangecntr", "&Change Centre"}, {"updfreshexam", "&Update"},
      {"cmdansallot", "Allot Answer Books"}, {"Command1", "Time Table Generation"}};
  for (auto [name, caption] : buttons) EXPECT_EQ(get<QPushButton>(name)->text(), caption) << name;
  EXPECT_EQ(get<QGroupBox>("Frame7")->title(), "Update Fresh Exam");
  // The allotment's controls are never shown; the timetable button has no command.
  for (const char* hidden : {"cmdansallot", "Command1"}) EXPECT_FALSE(get<QPushButton>(hidden)->isVisible());
  // Besides being hidden, the timetable button is disabled.
  EXPECT_FALSE(get<QPushButton>("Command1")->isEnabled());
  EXPECT_FALSE(get<QComboBox>("cmb(0)")->isVisible());
  EXPECT_FALSE(get<QLabel>("stlabel(0)")->isVisible());
  const char* chkCaptions[4] = {"Update IA", "Update PR", "Update Active", "Update Inactive"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(chk(i)->text(), chkCaptions[i]);
}

// A101 has no date and A102 is an IA paper, so no theory date exists for the allotment. The window
// then warns, leaves both "to" boxes enabled and the date list empty.
TEST_F(VerifyTwoWindowTest, ActivationWithoutExamDatesWarnsAndLeavesTheToBoxesOpen) {
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, ftheory, fintass, fdoe) values "
            "('BA','A','A101','T',null,null), ('BA','A','A102','T','T','2026-03-02')");
  open();
  EXPECT_EQ(shown(), QStringList{"subject details not found for Answer Book Allotment"});
  EXPECT_EQ(lastIcon(), Icon::Warning);
  EXPECT_TRUE(text(3)->isEnabled());
  EXPECT_TRUE(text(9)->isEnabled());
  EXPECT_EQ(get<QComboBox>("cmb(0)")->count(), 0);
  // A key typed into box 3 gives way to box 2's text when it is released.
  type(2, "1001");
  // Box 3 is refilled from box 2 when the typed key is released, so "99" is lost.
  type(3, "99");
  EXPECT_EQ(text(3)->text(), "1001");
}

// Dates are listed once each (exam B's 5 March merges with A101's), ascending, as dd/MM/yyyy. A103
// (IA 'T') and A104 (no theory) are left out, while A102 with 'F' is listed.
TEST_F(VerifyTwoWindowTest, ActivationListsTheTheoryExamDatesAndClosesTheToBoxes) {
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, ftheory, fintass, fdoe) values "
            "('BA','A','A101','T',null,'2026-03-05'), ('BA','A','A102','T','F','2026-03-02'), "
            "('BA','B','B101','T',null,'2026-03-05'), ('BA','A','A103','T','T','2026-03-01'), "
            "('BA','A','A104','F',null,'2026-02-01')");
  open();
  EXPECT_TRUE(shown().isEmpty());
  for (const char* name : {"cmb(0)", "cmb(1)"}) {
    QComboBox* c = get<QComboBox>(name);
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    EXPECT_EQ(items, (QStringList{"02/03/2026", "05/03/2026"})) << name;
  }
  EXPECT_FALSE(text(3)->isEnabled());
  EXPECT_FALSE(text(9)->isEnabled());
  // Typing anywhere copies the "from" boxes of the first two frames.
  type(8, "20001");
  // With the "to" boxes disabled, typing into boxes 8 and 2 copies their text into 9 and 3.
  type(2, "30001");
  EXPECT_EQ(text(9)->text(), "20001");
  EXPECT_EQ(text(3)->text(), "30001");
}

TEST_F(VerifyTwoWindowTest, BoxesUpperCaseAndTheRangeAndStateRulesHold) {
  open();
  shown();
  type(28, "ab12");
  EXPECT_EQ(text(28)->text(), "AB12");
  type(24, "k9x1");
  EXPECT_EQ(text(24)->text(), "K9X1");

  struct Case {
    const char* from;
    const char* to;
  };
  // Each case expects box 21's text after focus leaves box 19: a "from" of "0" gives "Z"; the
  // other values are copied as typed.
  for (Case c : {Case{"0", "Z"}, Case{"10001", "10001"}, Case{"00", "00"}}) {
    type(19, c.from);
    // Focus must be on box 19 for the Tab to make it leave and run its leave handling.
    ASSERT_TRUE(text(19)->hasFocus());
    QTest::keyClick(text(19), Qt::Key_Tab);
    ASSERT_FALSE(text(19)->hasFocus());
    EXPECT_EQ(text(21)->text(), c.to) << c.from;
  }

  // Boxes 2 and 3 exclude each other: checking 3 clears 2, and clearing 3 leaves both off. Boxes 0
  // and 1 may both be checked.
  chk(2)->click();
  chk(3)->click();
  EXPECT_TRUE(chk(3)->isChecked());
  EXPECT_FALSE(chk(2)->isChecked());
  chk(3)->click();
  EXPECT_FALSE(chk(2)->isChecked());
  EXPECT_FALSE(chk(3)->isChecked());
  chk(0)->click();
  chk(1)->click();
  EXPECT_TRUE(chk(0)->isChecked() && chk(1)->isChecked());
}

// Runs twice to show nothing is added twice. colldeg gains C1/BA from student; P9, met only in
// marks_pr, gets no colldeg row. collexam gains rows from marks, marks_pr and canddet with F
// flags, and C2's existing suspended row stays.
TEST_F(VerifyTwoWindowTest, DegreeSelectionAddsMissingPairsOnce) {
  db_->exec("insert into student(fregno, fdegree, fcollcode) values ('1','BA','C1'), ('2','BA','C1'), "
            "('3','BSC','C2');"
            "insert into colldeg(fcollcode, fdegree) values ('C2','BSC');"
            "insert into marks(fdegree, fexamno, fcollcode, fregno, fsubcode) values ('BA','A','C1','1','A1');"
            "insert into marks_pr(fdegree, fexamno, fcollcode, fregno, fsubcode) values ('BA','B','P9','1','B1');"
            "insert into canddet(fdegree, fexamno, fregno, fsubcode, fcollcode) values ('BA','A','1','A1','C1'), "
            "('BSC','C','3','C1','C2');"
            "insert into collexam(fcollcode, fdegree, fexamno, fsuspend, fdeleted) values ('C2','BSC','C','T','T')");
  open();
  shown();
  for (int run = 0; run < 2; ++run) {
    click("cmddegsel");
    EXPECT_EQ(shown(), QStringList{"Updated!!"});
    EXPECT_EQ(rows("select fcollcode, fdegree from colldeg order by 1, 2"),
              (std::vector<QStringList>{{"C1", "BA"}, {"C2", "BSC"}}));
    EXPECT_EQ(rows("select fcollcode, fdegree, fexamno, fsuspend, fdeleted from collexam order by 1, 2, 3"),
              (std::vector<QStringList>{{"C1", "BA", "A", "F", "F"}, {"C2", "BSC", "C", "T", "T"},
                                        {"P9", "BA", "B", "F", "F"}}));
  }
}

// ---- subject change and removal ----

class VerifyTwoSubjectTest : public test::VerifyTwoFixture {
 protected:
  // Candidate 1001 holds A101, A102 and B203 under exam A, and B203 under exam B too; 1002's A101
  // is passed (fpassmth set). The window is opened here, so every test starts with it showing.
  void SetUp() override {
    VerifyTwoFixture::SetUp();
    if (IsSkipped()) return;
    db_->exec(
        "insert into canddet(fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth) values "
        "('BA','A','1001','A101','C1',null), ('BA','B','1001','B203','C1',''), ('BA','A','1001','B203','C1',null),"
        "('BA','A','1002','A101','C1','MAR2025'), ('BA','A','1001','A102','C1',null);"
        "insert into appcanddet(fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth) values "
        "('BA','A','1001','A101','C1',null), ('BA','B','1001','B203','C1',null), ('BA','A','1002','A101','C1',null)");
    open();
    shown();
  }
  std::vector<QStringList> subjects(const char* table) {
    return rows(QString("select fregno, fexamno, fsubcode from %1 order by 1, 2, 3").arg(table));
  }
};

TEST_F(VerifyTwoSubjectTest, ChangeRefusesEmptyBoxesAndWrongKeysAndAsksFirst) {
  struct Case {
    // Boxes typed in order, the messages expected, the box that should get focus (-1 for none
    // checked) and the session key in force.
    std::vector<std::pair<int, const char*>> boxes;
    QStringList messages;
    int focus;
    const char* userKey;
  };
  // A blank subject box is caught before the key; an empty key box gives "Invalid Key".
  const Case cases[] = {
      {{{0, "BA"}, {1, "%"}, {2, "1001"}, {4, "   "}, {5, "A109"}, {12, "K9X1"}},
       {"Information Should be Entered"}, 4, kKey},
      {{{0, "BA"}, {1, "%"}, {2, "1001"}, {4, "A101"}, {5, "A109"}, {12, ""}}, {"Invalid Key"}, -1, kKey},
      // Typed keys are upper-cased: a key of lower-case letters never matches.
      {{{0, "BA"}, {1, "%"}, {2, "1001"}, {4, "A101"}, {5, "A109"}, {12, "k9x1"}}, {"Invalid Key"}, -1, "k9x1"},
  };
  for (const Case& c : cases) {
    // Each case sets its own session key, since the third case needs a lower-case one.
    shell::session().user.userKey = c.userKey;
    for (auto [b, t] : c.boxes) type(b, t);
    click("cmdsubchange");
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(lastIcon(), Icon::Warning);
    if (c.focus >= 0) EXPECT_TRUE(text(c.focus)->hasFocus());
  }
  shell::session().user.userKey = kKey;
  type(12, "K9X1");
  // Declining the confirmation reports "Cancelled!!" and changes no row.
  answer(Answer::No);
  click("cmdsubchange");
  EXPECT_EQ(shown(), (QStringList{"Are you sure about changing subject code", "Cancelled!!"}));
  EXPECT_EQ(scalar("select count(*) from canddet where fsubcode = 'A109'"), "0");
}

TEST_F(VerifyTwoSubjectTest, ChangeReplacesUnpassedSubjectsInBothTables) {
  fill({{0, "BA"}, {1, "%"}, {2, "1001"}, {4, "A101"}, {5, "A109"}, {12, "K9X1"}});
  answer(Answer::Yes);
  click("cmdsubchange");
  EXPECT_EQ(shown(), (QStringList{"Are you sure about changing subject code", "Updated!!"}));
  EXPECT_EQ(subjects("canddet"), (std::vector<QStringList>{{"1001", "A", "A102"}, {"1001", "A", "A109"},
                                                          {"1001", "A", "B203"}, {"1001", "B", "B203"},
                                                          {"1002", "A", "A101"}}));
  EXPECT_EQ(subjects("appcanddet"),
            (std::vector<QStringList>{{"1001", "A", "A109"}, {"1001", "B", "B203"}, {"1002", "A", "A101"}}));

  // The passed subject of 1002 stays in canddet; its application row changes.
  fill({{2, "1002"}, {4, "A101"}, {5, "A108"}});
  answer(Answer::Yes);
  click("cmdsubchange");
  EXPECT_EQ(scalar("select fsubcode from canddet where fregno = '1002'"), "A101");
  EXPECT_EQ(scalar("select fsubcode from appcanddet where fregno = '1002'"), "A108");

  // A102 to A102 finds its rows and changes nothing: the rows were there.
  fill({{2, "1001"}, {4, "A102"}, {5, "A102"}});
  answer(Answer::Yes);
  click("cmdsubchange");
  EXPECT_EQ(shown().last(), "Updated!!");

  // A subject nobody of the range holds (or holds only as passed) is no success.
  for (auto [reg, subject] : {std::pair{"1001", "A999"}, std::pair{"1002", "A101"}}) {
    fill({{2, reg}, {4, subject}, {5, "A107"}});
    answer(Answer::Yes);
    click("cmdsubchange");
    EXPECT_TRUE(shown().last().startsWith("No candidate of the range has the subject")) << reg;
    EXPECT_EQ(lastIcon(), Icon::Warning);
  }
  EXPECT_EQ(scalar("select count(*) from canddet where fsubcode = 'A107'"), "0");
}

// The refusal comes from canddet, so appcanddet, which alone would accept the change, must keep
// its A109 row too.
TEST_F(VerifyTwoSubjectTest, AChangeThatCollidesInTheSecondTableLeavesBothAsTheyWere) {
  // 1001 already has A102 in canddet: the change of A109 to A102 is refused
  // there, and the application rows must not change alone.
  db_->exec("update canddet set fsubcode = 'A109' where fregno = '1001' and fsubcode = 'A101';"
            "update appcanddet set fsubcode = 'A109' where fregno = '1001' and fsubcode = 'A101'");
  fill({{0, "BA"}, {1, "%"}, {2, "1001"}, {4, "A109"}, {5, "A102"}, {12, "K9X1"}});
  answer(Answer::Yes);
  click("cmdsubchange");
  const QStringList msgs = shown();
  ASSERT_EQ(msgs.size(), 2);
  EXPECT_EQ(msgs[1], "The candidate already has the subject A102; nothing was changed");
  EXPECT_EQ(lastIcon(), Icon::Warning);
  EXPECT_EQ(scalar("select count(*) from appcanddet where fsubcode = 'A109'"), "1");
  EXPECT_EQ(scalar("select count(*) from canddet where fsubcode = 'A109'"), "1");
}

TEST_F(VerifyTwoSubjectTest, RemoveDeletesOnlyTheSubjectsExamLetterAndChecksTheKeyBox) {
  // Box 11, the key box, is left empty, so removal is refused and focus goes there.
  fill({{6, "BA"}, {7, "%"}, {8, "1001"}, {10, "B203"}});
  click("cmdsubremove");
  EXPECT_EQ(shown(), QStringList{"Information Should be Entered"});
  EXPECT_TRUE(text(11)->hasFocus());

  type(11, "K9X1");
  answer(Answer::No);
  click("cmdsubremove");
  EXPECT_EQ(shown(), (QStringList{"Are you sure about removing the subject", "Cancelled!!"}));
  // The message before "Cancelled!!" is the removal prompt, shown with the Critical icon.
  EXPECT_EQ(dialogs::Dialogs::shown().at(dialogs::Dialogs::shown().size() - 2).icon, Icon::Critical);

  answer(Answer::Yes);
  // Only the rows under the exam whose letter leads the subject code are deleted: B for B203.
  click("cmdsubremove");
  EXPECT_EQ(shown(), (QStringList{"Are you sure about removing the subject", "Removed!!"}));
  // The A-letter row of B203 stays: only exam B is removed.
  EXPECT_EQ(subjects("canddet"), (std::vector<QStringList>{{"1001", "A", "A101"}, {"1001", "A", "A102"},
                                                          {"1001", "A", "B203"}, {"1002", "A", "A101"}}));
  EXPECT_EQ(subjects("appcanddet"), (std::vector<QStringList>{{"1001", "A", "A101"}, {"1002", "A", "A101"}}));
}

TEST_F(VerifyTwoSubjectTest, RemoveLeavesPassedSubjectsAndOtherColleges) {
  // College C2 matches none of 1001's rows, so the count of A101 rows stays at two.
  fill({{6, "BA"}, {7, "C2"}, {8, "1001"}, {10, "A101"}, {11, "K9X1"}});
  answer(Answer::Yes);
  click("cmdsubremove");
  EXPECT_EQ(scalar("select count(*) from canddet where fsubcode = 'A101'"), "2");
  // Nothing of college C2 matched: that is said, not "Removed!!".
  EXPECT_EQ(shown().last(), "No candidate of the range has the subject A101 without a pass; nothing was removed");
  // For 1002 under C1, the passed canddet row stays while the application row is removed.
  fill({{7, "C1"}, {8, "1002"}});
  answer(Answer::Yes);
  click("cmdsubremove");
  EXPECT_EQ(scalar("select count(*) from canddet where fregno = '1002'"), "1");
  EXPECT_EQ(scalar("select count(*) from appcanddet where fregno = '1002'"), "0");
}

// ---- blocking ----

TEST_F(VerifyTwoWindowTest, BlockingSetsAndClearsTheFlagForTheRange) {
  // Regno 2000 is in college 2000 and 100 is of BSC; both fall outside the first blocking range.
  db_->exec("insert into student(fregno, fdegree, fcollcode) values ('1','BA','1234'), ('15','BA','2000'), "
            "('19999','BA','1234'), ('2','BA','1234');"
            "insert into student(fregno, fdegree, fcollcode) values ('100','BSC','1234')");
  open();
  shown();
  // Box 17, the key box, is left empty, so blocking is refused before any confirmation.
  fill({{13, "BA"}, {14, "1234"}, {15, "1"}, {16, "2"}});
  click("cmdblock(0)");
  EXPECT_EQ(shown(), QStringList{"Information Should be Entered"});
  EXPECT_TRUE(text(17)->hasFocus());

  type(17, "XXXX");
  click("cmdblock(0)");
  EXPECT_EQ(shown(), QStringList{"Invalid Key"});

  type(17, "k9x1");  // upper-cased as typed, so it matches
  answer(Answer::Yes);
  click("cmdblock(0)");
  EXPECT_EQ(shown(), (QStringList{"Are you sure about block the range for exam application form", "Updated!!"}));
  // Text comparison: 1, 15, 19999 and 2 lie between "1" and "2"; college
  // 2000 is not 1234 and 100 is of another degree.
  EXPECT_EQ(rows("select fregno, ifnull(fexamappblk,'-') from student order by fregno"),
            (std::vector<QStringList>{{"1", "T"}, {"100", "-"}, {"15", "-"}, {"19999", "T"}, {"2", "T"}}));

  // A college of "%" widens the range to college 2000, so 15 is blocked as well.
  type(14, "%");
  answer(Answer::Yes);
  click("cmdblock(0)");
  EXPECT_EQ(scalar("select fexamappblk from student where fregno = '15'"), "T");
  shown();

  answer(Answer::No);
  click("cmdblock(1)");
  EXPECT_EQ(shown(), (QStringList{"Are you sure about unblock the range for exam application form",
                                         "Cancelled!!"}));
  // Unblocking sets the flag back to null rather than to 'F': none remain non-null.
  answer(Answer::Yes);
  click("cmdblock(1)");
  EXPECT_EQ(shown().last(), "Updated!!");
  EXPECT_EQ(scalar("select count(*) from student where fexamappblk is not null"), "0");
}

}  // namespace
