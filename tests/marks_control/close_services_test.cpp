// The Close / Services window driven through its controls: its captions and
// defaults, the range fill of its boxes, Start and Stop of the college
// services and the force freeze of I.A. lists.
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "close_window_fixture.h"
#include "marks_control/services_flags.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using dialogs::Icon;
using test::CloseWindowTest;

namespace {

class CloseServicesTest : public CloseWindowTest {
 protected:
  // Two colleges of BA1 and one of BA2 and of ZB1, every exam open.
  void seedServices() {
    db_->exec("insert into colldeg(fcollcode, fdegree, fiastop, fprstop, fadmstop, fexregstop, fhtstop) values"
              " ('C01','BA1','65*66*67*68*','65*66*67*68*','','',''),"
              " ('C02','BA1','65*66*67*68*','65*66*67*68*','','',''),"
              " ('C01','BA2','65*66*67*68*','65*66*67*68*','','',''),"
              " ('C01','ZB1','65*66*67*68*','65*66*67*68*','','','')");
  }
  std::vector<QStringList> services() const {
    return db_->rows("select fcollcode, fdegree, fiastop, fprstop, fadmstop, fexregstop, fhtstop from colldeg"
                     " order by fdegree, fcollcode");
  }
  std::vector<QStringList> logRows() const {
    return db_->rows("select fusername, flog1, flog2, ftype from userlog");
  }
};

TEST_F(CloseServicesTest, OpensOnceAsAFixedChildWithItsCaptionsAndDefaults) {
  EXPECT_EQ(win_->objectName(), "FRMPURGE");
  EXPECT_EQ(win_->windowTitle(), "Close / Services . . .");
  auto* sub = qobject_cast<QMdiSubWindow*>(win_->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(win_->minimumSize(), win_->maximumSize());
  main_->runCommand("N13");
  EXPECT_EQ(shell::WindowRegistry::instance().window("FRMPURGE"), win_);

  const std::pair<const char*, const char*> frames[] = {
      {"Frame2", "Start / Stop Services . . ."}, {"Frame1", "&Close Data"}, {"Frame3", "Force Freeze I.A."}};
  for (auto [name, title] : frames) EXPECT_EQ(get<QGroupBox>(name)->title(), title) << name;
  const std::pair<int, const char*> checks[] = {
      {0, "&I.A. Marks"}, {1, "&Pract. Marks"}, {2, "&Admission"}, {3, "&Exam Registration"}, {4, "&Admission"},
      {5, "&Exam Registration"}, {6, "&Results && RV"}, {7, "&I.A. Marks"}, {8, "&Pract. Marks"},
      {9, "&Hall Ticket"}, {10, "&Backup"}, {11, "&Absent"}, {12, "&Reset Time table"}};
  for (auto [i, caption] : checks) {
    EXPECT_EQ(chk(i)->text(), caption) << i;
    EXPECT_FALSE(chk(i)->isChecked()) << i;
  }
  const std::pair<const char*, const char*> buttons[] = {
      {"cmdstop(0)", "&Start"}, {"cmdstop(1)", "S&top"}, {"cmdpurge", "&Close Data"}, {"cmdfreeze", "&Freeze"}};
  for (auto [name, caption] : buttons) EXPECT_EQ(button(name)->text(), caption) << name;
  EXPECT_NE(get<QLabel>("lbstatus"), nullptr);
  EXPECT_EQ(text(10)->toolTip(), "Year");
  EXPECT_EQ(text(11)->toolTip(), "Exam type");

  const std::pair<int, const char*> defaults[] = {{12, "0"}, {13, "Z"}, {14, "A"}, {15, "J"}, {4, "0"},
                                                  {5, "Z"},  {2, "A"},  {3, "J"},  {6, "0"},  {7, "Z"},
                                                  {8, "0"},  {9, "Z"},  {16, "0"}, {17, "Z"}, {0, ""},
                                                  {10, ""},  {11, ""}};
  // What was typed gives way to the defaults when the window is active again,
  // except the degree pattern, year and exam type of the close.
  for (auto [i, value] : defaults) text(i)->setText("QQ");
  reactivate();
  for (auto [i, value] : defaults)
    EXPECT_EQ(text(i)->text(), QString(value).isEmpty() ? "QQ" : value) << i;
}

TEST_F(CloseServicesTest, TypingIsUpperCasedAndHeldToEachBoxsLength) {
  const std::pair<int, int> limits[] = {{12, 5}, {14, 1}, {4, 4}, {0, 5}, {2, 1}, {10, 4}, {11, 1}, {16, 4}};
  for (auto [i, max] : limits) {
    typeInto(i, "abcdefgh");
    EXPECT_EQ(text(i)->text(), QString("ABCDEFGH").left(max)) << i;
  }
}

TEST_F(CloseServicesTest, LeavingAFromBoxForwardFillsItsToBox) {
  struct Case {
    int from;
    const char* typed;
    bool backwards;
    int to;
    const char* expected;
  };
  const Case cases[] = {
      {2, "0", false, 3, "ZZZZZZZZ"},   // Tab: eight Z whatever the box
      {2, "0", true, 3, "J"},           // Shift+Tab: the degree pattern comes earlier
      {2, "C", false, 3, "C"},          // any other value is copied
      {2, "", false, 3, ""},            // the empty one too
      {12, "0", true, 13, "ZZZZZZZZ"},  // first in the tab order: fills in every direction
      {14, "B", false, 15, "B"},
      {4, "C01", false, 5, "C01"},
      {6, "BA", false, 7, "Z"},  // the force-freeze boxes never fill
      {13, "0", false, 14, "A"},  // a "to" box fills nothing
  };
  for (const Case& c : cases) {
    reactivate();
    typeInto(c.from, c.typed);
    QTest::keyClick(text(c.from), c.backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    c.backwards ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_FALSE(text(c.from)->hasFocus()) << c.from;
    EXPECT_EQ(text(c.to)->text(), c.expected) << c.from << " " << c.typed << " " << c.backwards;
  }
  // Clicking "Degree like", earlier in the tab order, fills nothing either.
  reactivate();
  typeInto(2, "0");
  QTest::mouseClick(text(0), Qt::LeftButton);
  text(0)->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(text(3)->text(), "J");
}

TEST_F(CloseServicesTest, StartAndStopSwapTheTokensAndFlagsOfTheSelectedRows) {
  seedServices();
  // Stop I.A. of exams A to C for BA1 and BA2, colleges C01 to C01.
  typeInto(12, "BA1");
  typeInto(13, "BA2");
  typeInto(14, "A");
  typeInto(15, "C");
  typeInto(4, "C01");
  typeInto(5, "C01");
  tick(7);
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdstop(1)");
  EXPECT_EQ(services(), (std::vector<QStringList>{{"C01", "BA1", "A*B*C*68*", "65*66*67*68*", "", "", ""},
                                                  {"C02", "BA1", "65*66*67*68*", "65*66*67*68*", "", "", ""},
                                                  {"C01", "BA2", "A*B*C*68*", "65*66*67*68*", "", "", ""},
                                                  {"C01", "ZB1", "65*66*67*68*", "65*66*67*68*", "", "", ""}}));
  ASSERT_EQ(Dialogs::shown().size(), 2u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Are you sure about to Stoping the Services");
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Critical);
  EXPECT_EQ(Dialogs::shown()[1].text, "Updated Sucessfully");
  EXPECT_EQ(Dialogs::shown()[1].icon, Icon::Information);
  // The connection is left closed.
  EXPECT_FALSE(shell::mainConnection().isOpen());

  // Stopping again changes nothing; Start with both marks ticked opens I.A.
  // again and leaves the practical list, whose tokens are open already.
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdstop(1)");
  tick(8);
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdstop(0)");
  ASSERT_EQ(Dialogs::shown().size(), 6u);
  EXPECT_EQ(Dialogs::shown()[4].text, "Are you sure about to Starting the Services");
  EXPECT_EQ(Dialogs::shown()[4].icon, Icon::Question);
  for (const QStringList& row : services()) EXPECT_EQ(row.mid(2, 2), (QStringList{"65*66*67*68*", "65*66*67*68*"}));
  EXPECT_EQ(logRows(), (std::vector<QStringList>{
                            {"ADMIN", " Stop Service : BA1 - BA2, A - C, C01 - C01", "<null>", "IAST"},
                            {"ADMIN", " Stop Service : BA1 - BA2, A - C, C01 - C01", "<null>", "IAST"},
                            {"ADMIN", " Start Service : BA1 - BA2, A - C, C01 - C01", "<null>", "IAST"}}));
  const QString time = db_->scalar("select ftime from userlog limit 1").toString();
  EXPECT_TRUE(QRegularExpression("^(0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d (am|pm)$").match(time).hasMatch()) << time.toStdString();
}

TEST_F(CloseServicesTest, StopFlagsOfAdmissionRegistrationAndHallTicket) {
  seedServices();
  struct Case {
    std::vector<int> ticks;
    const char* button;
    QStringList flags;  // fadmstop, fexregstop, fhtstop of every row after the click
    const char* type;
  };
  const Case cases[] = {
      {{2}, "cmdstop(1)", {"T", "", ""}, ""},
      {{3, 9}, "cmdstop(1)", {"T", "T", "T"}, ""},
      {{8, 2}, "cmdstop(0)", {"", "T", "T"}, "PRST"},
  };
  for (const Case& c : cases) {
    for (int i : {2, 3, 7, 8, 9}) tick(i, false);
    for (int i : c.ticks) tick(i);
    Dialogs::queueAnswer(Answer::Yes);
    click(c.button);
    for (const QStringList& row : services()) EXPECT_EQ(row.mid(4), c.flags) << c.button;
    EXPECT_EQ(db_->scalar("select ftype from userlog order by ftime desc limit 1").toString(), c.type);
  }
  EXPECT_EQ(count("select count(*) from userlog"), 3);
}

TEST_F(CloseServicesTest, NothingTickedOrNoAnswerChangesNothing) {
  seedServices();
  shell::closeConnection();
  click("cmdstop(0)");
  click("cmdstop(1)");
  EXPECT_TRUE(Dialogs::shown().empty());
  EXPECT_FALSE(shell::mainConnection().isOpen());
  tick(2);
  Dialogs::queueAnswer(Answer::No);
  click("cmdstop(1)");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Are you sure about to Stoping the Services"});
  EXPECT_EQ(count("select count(*) from colldeg where fadmstop = 'T'"), 0);
  EXPECT_EQ(count("select count(*) from userlog"), 0);

  // Marks entry ticked with an exam box emptied: there is no letter to start
  // the tokens from, and nothing is asked or changed.
  Dialogs::reset();
  tick(7);
  typeInto(15, "");
  click("cmdstop(1)");
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exam letters from and to are needed to set the marks entry"});
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_EQ(count("select count(*) from colldeg where fadmstop = 'T' or fiastop like '%A*%'"), 0);
  EXPECT_EQ(count("select count(*) from userlog"), 0);
}

TEST_F(CloseServicesTest, AReversedExamRangeIsRefusedBeforeAnythingIsAskedOrLogged) {
  seedServices();
  const auto before = services();
  for (int check : {7, 8}) {
    for (const char* button : {"cmdstop(0)", "cmdstop(1)"}) {
      Dialogs::reset();
      for (int i : {2, 3, 7, 8, 9}) tick(i, false);
      tick(check);
      typeInto(14, "J");
      typeInto(15, "A");
      click(button);
      EXPECT_EQ(Dialogs::shownTexts(),
                QStringList{"Exam range is reversed: the first exam letter comes after the last"})
          << check << button;
      EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
    }
  }
  EXPECT_EQ(services(), before);
  EXPECT_TRUE(logRows().empty());
  // A range of one letter is not reversed.
  Dialogs::reset();
  typeInto(14, "B");
  typeInto(15, "B");
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdstop(1)");
  EXPECT_EQ(Dialogs::shownTexts().last(), "Updated Sucessfully");
  EXPECT_EQ(db_->scalar("select fprstop from colldeg where fcollcode = 'C01' and fdegree = 'BA1'").toString(),
            "65*B*67*68*");
}

TEST_F(CloseServicesTest, AnExamRangeFromZeroSwapsEveryCodeFrom48To90) {
  marks_control::ServiceRange range{"0", "Z", "0", "ZZZZZZZZ", "0", "Z"};
  marks_control::ServiceTicks ticks;
  ticks.iaMarks = true;
  const marks_control::BoundSql st = marks_control::serviceUpdate(range, ticks, true);
  EXPECT_EQ(st.sql.count("fiastop = replace(fiastop, ?, ?)"), 43);
  EXPECT_EQ(st.params.at(0).toString(), "0*");
  EXPECT_EQ(st.params.at(1).toString(), "48*");
  EXPECT_EQ(st.params.at(84).toString(), "Z*");
  EXPECT_EQ(st.params.at(85).toString(), "90*");

  // Through the window: leaving the exam box with "0" by Tab.
  seedServices();
  typeInto(14, "0");
  QTest::keyClick(text(14), Qt::Key_Tab);
  EXPECT_EQ(text(15)->text(), "ZZZZZZZZ");
  // Leaving the degree "from" box (first in the tab order, holding "0") has
  // widened the degrees to "ZZZZZZZZ"; back to the default "Z".
  EXPECT_EQ(text(13)->text(), "ZZZZZZZZ");
  typeInto(13, "Z");
  tick(7);
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdstop(1)");
  EXPECT_EQ(Dialogs::shownTexts().last(), "Updated Sucessfully");
  EXPECT_EQ(db_->scalar("select fiastop from colldeg where fdegree = 'BA1' limit 1").toString(), "A*B*C*D*");
  // ZB1 sorts after "Z": outside the default degree range.
  EXPECT_EQ(db_->scalar("select fiastop from colldeg where fdegree = 'ZB1'").toString(), "65*66*67*68*");
}

TEST_F(CloseServicesTest, QuotesInTheBoxesAreValuesNotStatementText) {
  seedServices();
  // The focus rests in a "to" box, which fills nothing when it is left.
  text(13)->setFocus();
  text(12)->setText("B'");
  text(13)->setText("BZ'");
  text(14)->setText("'");
  text(15)->setText("B");
  tick(7);
  tick(2);
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdstop(1)");
  EXPECT_EQ(Dialogs::shownTexts().last(), "Updated Sucessfully");
  // "'" comes before "A": exams "'" to B stop A and B.
  EXPECT_EQ(db_->scalar("select concat(fiastop, fadmstop) from colldeg where fdegree = 'BA1' limit 1").toString(),
            "A*B*67*68*T");
}

TEST_F(CloseServicesTest, ForceFreezeFreezesOnlyOpenListsOfTheRanges) {
  db_->exec("insert into collia(fcollcode, fdegree, fexamno, fsubcode, ffreezed) values"
            " ('C01','BA1','A','S1',null), ('C01','BA1','A','S2',''), ('C01','BA1','A','S3','T'),"
            " ('C01','BA1','A','S4','L'), ('C01','BA1','C','S5',null), ('C02','BA1','A','S6',null),"
            " ('C01','BB1','A','S7',null)");
  typeInto(6, "BA1");
  typeInto(7, "BA1");
  typeInto(8, "A");
  typeInto(9, "B");
  typeInto(16, "C01");
  typeInto(17, "C01");
  // Start has left the shared connection closed: the freeze renews it.
  shell::closeConnection();
  Dialogs::queueAnswer(Answer::No);
  click("cmdfreeze");
  EXPECT_EQ(count("select count(*) from collia where ffreezed = 'L'"), 1);
  Dialogs::queueAnswer(Answer::Yes);
  click("cmdfreeze");
  EXPECT_EQ(db_->rows("select fsubcode, ifnull(ffreezed,'-') from collia order by fsubcode"),
            (std::vector<QStringList>{{"S1", "L"}, {"S2", "L"}, {"S3", "T"}, {"S4", "L"}, {"S5", "-"},
                                      {"S6", "-"}, {"S7", "-"}}));
  ASSERT_EQ(Dialogs::shown().size(), 3u);
  EXPECT_EQ(Dialogs::shown()[0].text, "Are you sure about Force Freezing!!");
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Question);
  EXPECT_EQ(Dialogs::shown()[2].text, "Freezed Successfully!!");
  EXPECT_EQ(Dialogs::shown()[2].icon, Icon::Warning);
  EXPECT_EQ(count("select count(*) from userlog"), 0);
}

}  // namespace
