// The "&Add" frame of "Verify - 1": showing a candidate, adding a missing
// registered subject or mark slot (or marking a subject present), and the
// college change of a registration range.
#include <QSqlDatabase>

#include "shell/connection.h"
#include "verify_one_fixture.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// The seed has one student of BA exam A in college C001. The BA/A degree row supplies year 2026
// and type R, which every added row must carry. Subject A01 has sub-code 1, so mark slots are
// addressed as A011.
class AdditionsTest : public test::VerifyOneTest {
 protected:
  void SetUp() override {
    test::VerifyOneTest::SetUp();
    // When the base SetUp skipped or failed fatally, the database or window may not exist, so the
    // seeding stops here.
    if (IsSkipped() || HasFatalFailure()) return;
    db_->exec(
        "insert into student (fregno, fdegree, fexamno, fcollcode, fname) values"
        " ('12345678', 'BA', 'A', 'C001', 'Asha');"
        "insert into degree (fdegree, fexamno, fmeyear, fmeexamtyp) values ('BA', 'A', '2026', 'R'), ('BA', 'C', null, null);"
        "insert into subject (fdegree, fexamno, fsubcode, fssubcode, fcsubcode) values ('BA', 'A', 'A01', '1', 'ENG1')");
    // Clears the dialogs recorded while opening and seeding, so each test's first shown() holds
    // only its own texts.
    Dialogs::reset();
  }
  // Type is the combo index: 0 writes canddet, 1 marks, 2 marks_pr; 3 and -1 are refused. Box 16
  // is the register number, 13 the subject and 17 the exam. The queued answers go to the
  // confirmation questions in order. Passing {} means the test expects a refusal before any
  // question, so an unexpected question would get no queued answer.
  void add(int type, const QString& regno, const QString& subject, const QString& exam, bool present,
           std::initializer_list<Answer> answers = {Answer::Yes}) {
    cmb(1)->setCurrentIndex(type);
    set(16, regno);
    set(13, subject);
    set(17, exam);
    chk(1)->setChecked(present);
    // Must come before the click, because the questions are asked while the click is handled.
    for (Answer a : answers) Dialogs::queueAnswer(a);
    click("cmdadd");
  }
  std::vector<QStringList> rows(const char* sql) const { return db_->rows(sql); }
};

// A blank number is refused; a known one fills degree (18), exam (17), college (14) and the name
// label; an unknown one warns.
TEST_F(AdditionsTest, ShowingTheCandidateFillsTheFrameOrSaysWhyNot) {
  set(16, "  ");
  // Two spaces count as empty, so the input is trimmed before it is checked.
  click("cmdreg1");
  EXPECT_EQ(shown(), QStringList({"Student Reg. no. required for Adding"}));
  EXPECT_EQ(focused(), box(16));

  set(16, "12345678");
  click("cmdreg1");
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(box(18)->text(), "BA");
  EXPECT_EQ(box(17)->text(), "A");
  EXPECT_EQ(box(14)->text(), "C001");
  EXPECT_EQ(label("lbname1"), "Asha");

  set(16, "99999999");
  click("cmdreg1");
  // Read through Dialogs::shown() before the shown() helper, because the helper clears the record.
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(shown(), QStringList({"Student details not found"}));
  // The name is cleared while box 18 still holds "BA" from the previous lookup.
  EXPECT_EQ(label("lbname1"), "");
  EXPECT_EQ(box(18)->text(), "BA");  // the boxes keep what they held
}

// No answers are queued in any case, so each message must come from a check made before the
// confirmation question.
TEST_F(AdditionsTest, InputChecksAndLookupsStopTheAdditionWithTheirMessage) {
  struct Case {
    int type;
    QString regno, subject, exam, message;
    int focus;
  } cases[] = {
      {0, "12345678", " ", "A", "Subject Code required for Adding", 13},
      {0, "", "A01", "A", "Student Reg. no. required for Adding", 16},
      {0, "12345678", "A01", " ", "Exam required for Adding", 17},
      {0, "99999999", "A01", "A", "Student details not found", 16},
      {0, "12345678", "A01", "B", "Degree details not found", 13},
      // a registered subject is matched by its code alone, a slot by code and sub-code
      {0, "12345678", "A011", "A", "subject details not found", 13},
      {1, "12345678", "A01", "A", "subject details not found", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    add(c.type, c.regno, c.subject, c.exam, false, {});
    EXPECT_EQ(shown(), QStringList({c.message}));
    EXPECT_EQ(focused(), box(c.focus));
  }
  // One sum covers both target tables: no refused case wrote to either.
  EXPECT_EQ(db_->scalar("select count(*) from canddet").toInt() + db_->scalar("select count(*) from marks").toInt(), 0);
}

// A single sequence walks through the question, the first write, duplicate handling, the present
// update, slot writes and refusals; each step depends on rows left by the step before.
TEST_F(AdditionsTest, AddsTheRowOfTheTypeOnceAndSaysWhenNothingWasAdded) {
  const QString asked = "Are you sure about adding new subject?";
  const QString done = "Data addition completed!!";
  const QString exists = "Subject already exist!!. Nothing was added";
  // No answered: nothing written.
  add(0, "12345678", "A01", "A", false, {Answer::No});
  // With No, the question is the only text and focus goes back to the register number.
  EXPECT_EQ(shown(), QStringList({asked}));
  EXPECT_EQ(focused(), box(16));
  EXPECT_EQ(db_->scalar("select count(*) from canddet").toInt(), 0);

  add(0, "12345678", "A01", "A", false);
  EXPECT_EQ(shown(), QStringList({asked, done}));
  EXPECT_EQ(focused(), box(13));
  // fpresent is F because the present box was unticked; year and type come from the degree row,
  // not from the form.
  EXPECT_EQ(rows("select fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, fpresent from canddet"),
            (std::vector<QStringList>{{"BA", "A", "C001", "12345678", "A01", "2026", "R", "F"}}));

  // The subject now exists (under any exam letter): only the present mark.
  db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode, fpresent) values ('BA', 'B', '12345678', 'A01', 'X')");
  // The canddet row under exam B now counts as existing even though the form asks for exam A.
  add(0, "12345678", "A01", "A", false);
  EXPECT_EQ(lastIcon(), Icon::Warning);
  EXPECT_EQ(shown(), QStringList({asked, exists}));
  // Ticking present adds a second question; answering No leaves fpresent untouched and ends with
  // the "already exist" warning.
  add(0, "12345678", "A01", "A", true, {Answer::Yes, Answer::No});
  EXPECT_EQ(shown(), QStringList({asked, "Subject already exist!!. Do you want to update present!!", exists}));
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fpresent = 'P'").toInt(), 0);
  add(0, "12345678", "A01", "A", true, {Answer::Yes, Answer::Yes});
  EXPECT_EQ(shown(), QStringList({asked, "Subject already exist!!. Do you want to update present!!", done}));
  // Yes sets P on every matching row, both the exam A and exam B rows, hence "P,P".
  EXPECT_EQ(db_->scalar("select group_concat(fpresent order by fexamno) from canddet").toString(), "P,P");

  // Mark slots with -1; the practical slot is tagged to the own college.
  shown();
  // Type 1 writes only to marks and type 2 only to marks_pr, so each table ends with exactly one
  // row.
  add(1, "12345678", "A011", "A", false);
  add(2, "12345678", "A011", "A", false);
  EXPECT_EQ(shown(), QStringList({asked, done, asked, done}));
  EXPECT_EQ(rows("select fdegree, fexamno, fcollcode, fregno, fsubcode, fyear, fexamtype, cast(fmarks as signed) from marks"),
            (std::vector<QStringList>{{"BA", "A", "C001", "12345678", "A011", "2026", "R", "-1"}}));
  // Both college columns hold the student's college C001, and the practical mark column starts at
  // -1.
  EXPECT_EQ(rows("select fcollcode, focollcode, fsubcode, cast(fmarks11 as signed) from marks_pr"),
            (std::vector<QStringList>{{"C001", "C001", "A011", "-1"}}));

  // An existing slot (under any degree) blocks a second one, and says so;
  // theory and no type add nothing and are refused before the question.
  db_->exec("update marks set fdegree = 'BCOM', fmarks = 40");
  // Changing fdegree and fmarks shows that the existing check ignores the degree, and that the
  // found slot is not overwritten.
  add(1, "12345678", "A011", "A", false);
  EXPECT_EQ(shown(), QStringList({asked, exists}));
  EXPECT_EQ(rows("select fdegree, cast(fmarks as signed) from marks"), (std::vector<QStringList>{{"BCOM", "40"}}));
  // Both types are given no answers, so they are refused before the question; marks_pr still
  // holding one row confirms nothing was written.
  for (int type : {3, -1}) {
    add(type, "12345678", "A011", "A", false, {});
    EXPECT_EQ(shown(), QStringList({"Nothing is added for this type; choose Application Form, I.A. Marks or "
                                    "Practical Marks!!"}))
        << type;
  }
  EXPECT_EQ(db_->scalar("select count(*) from marks_pr").toInt(), 1);
}

// Dropping marks makes the slot write fail after Yes; the second text names the table and ends
// with the number the server gave for the failure.
TEST_F(AdditionsTest, ADatabaseErrorEndsTheAdditionWithItsDescriptionAndNumber) {
  db_->exec("drop table marks");
  add(1, "12345678", "A011", "A", false);
  const QStringList t = shown();
  // The size check is an ASSERT, so t[1] is never read from a list that has no second entry.
  ASSERT_EQ(t.size(), 2);
  EXPECT_TRUE(t[1].contains("marks") && t[1].endsWith(" 1146")) << t[1].toStdString();
}

// Box 27 is the start of the range, 29 its end and 28 the new college; one Yes answers the single
// confirmation question.
class RangeCollegeChangeTest : public test::VerifyOneTest {
 protected:
  void change(const QString& from, const QString& to, const QString& college,
              std::initializer_list<Answer> answers = {Answer::Yes}) {
    set(27, from);
    set(29, to);
    set(28, college);
    for (Answer a : answers) Dialogs::queueAnswer(a);
    click("cmdcollchange");
  }
};

// With no answers queued, every case must be refused before the question, focusing the box
// concerned.
TEST_F(RangeCollegeChangeTest, ChecksRefuseBeforeAnythingIsAsked) {
  struct Case {
    QString from, to, college, message;
    int focus;
  } cases[] = {
      {" ", "1234567", "C9", "Enter From Reg. No.", 27},
      {"1234567", "", "C9", "Enter To Reg. No.", 29},
      {"123456", "1234567", "C9", "From Register number length should be more than 7 characters", 27},
      {"1234567", "123456", "C9", "To Register number length should be more than 7 characters", 29},
      {"12345670", "12345770", "C9", "First 6 characters should be same in from reg. no. and to reg. no.", 27},
      {"1234567", "12345689", " ", "Enter College code", 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    change(c.from, c.to, c.college, {});
    EXPECT_EQ(shown(), QStringList({c.message}));
    EXPECT_EQ(focused(), box(c.focus));
  }
}

// Every table gets the same four numbers. As strings, "123456705" sorts between "12345670" and
// "12345680", so it falls inside the range, while "12345699" falls outside.
TEST_F(RangeCollegeChangeTest, MovesTheRangeInEveryTableLogsItAndClosesTheConnection) {
  const char* tables[] = {"student", "marks", "candsum", "canddet", "studfee", "appcandsum", "appcanddet", "appstudfee"};
  const QStringList regnos{"12345670", "123456705", "12345699", "12345680"};
  // Copying each name into a QString lets the == comparisons below compare text rather than
  // pointers.
  for (const QString t : tables) {
    const bool perSubject = t == "marks" || t == "canddet" || t == "appcanddet";
    for (int i = 0; i < regnos.size(); ++i) {
      QString columns = "fdegree, fregno, fcollcode", values = QString("'BA', '%1', 'C001'").arg(regnos[i]);
      // The per-subject tables also need an exam letter and a subject code in every row.
      if (perSubject) columns += ", fexamno, fsubcode", values += ", 'A', 'S1'";
      // appcandsum rows get distinct numbers AP0 to AP3.
      if (t == "appcandsum") columns += ", appno", values += QString(", 'AP%1'").arg(i);
      db_->exec(QString("insert into %1 (%2) values (%3)").arg(t, columns, values));
    }
  }
  // The in-range row starts with two different colleges in fcollcode and focollcode, and both end
  // as C009; the out-of-range row keeps both.
  db_->exec("insert into marks_pr (fdegree, fexamno, fregno, fsubcode, fcollcode, focollcode) values"
            " ('BA', 'A', '12345670', 'P1', 'C005', 'C001'), ('BA', 'A', '12345699', 'P1', 'C005', 'C001')");

  // Answering No must leave every table as seeded.
  change("12345670", "12345680", "C009", {Answer::No});
  EXPECT_EQ(shown(), QStringList({"Are you sure about changing college code"}));
  EXPECT_EQ(db_->scalar("select count(*) from student where fcollcode = 'C009'").toInt(), 0);

  change("12345670", "12345680", "C009");
  EXPECT_EQ(shown(), QStringList({"Are you sure about changing college code", "Updated Successfully"}));
  EXPECT_EQ(focused(), box(27));
  // "123456705" sorts inside the range although it is longer.
  for (const char* t : tables)
    EXPECT_EQ(db_->rows(QString("select group_concat(fregno order by fregno) from %1 where fcollcode = 'C009'").arg(t)),
              (std::vector<QStringList>{{"12345670,123456705,12345680"}}))
        << t;
  EXPECT_EQ(db_->rows("select fregno, fcollcode, focollcode from marks_pr order by fregno"),
            (std::vector<QStringList>{{"12345670", "C009", "C009"}, {"12345699", "C005", "C001"}}));
  // One log row records the user, the college and the range, with type CLCH and no second log
  // text.
  EXPECT_EQ(db_->rows("select fusername, flog1, flog2, ftype from userlog"),
            (std::vector<QStringList>{{"ADMIN", "College Change : C009, 12345670 - 12345680", "<null>", "CLCH"}}));
  // The change closes the main connection when it is done.
  EXPECT_FALSE(shell::mainConnection().isOpen());

  // An empty range changes nothing, writes no log row and says so.
  change("77777770", "77777779", "C010");
  // The range 77777770 to 77777779 matches nothing; after the Yes, a warning replaces the success
  // text and the log count stays at 1.
  EXPECT_EQ(lastIcon(), Icon::Warning);
  EXPECT_EQ(shown(), QStringList({"Are you sure about changing college code",
                                  "No records found for the given Reg. No. range, nothing was changed!!"}));
  EXPECT_EQ(focused(), box(27));
  EXPECT_EQ(db_->scalar("select count(*) from userlog").toInt(), 1);
}

// The student row is in range, so it would be updated if the tables were changed one at a time;
// appstudfee is dropped so a later table fails.
TEST_F(RangeCollegeChangeTest, AFailingTableLeavesEveryTableOfTheRangeUnchanged) {
  db_->exec("insert into student (fdegree, fregno, fcollcode) values ('BA', '12345670', 'C001');"
            "drop table appstudfee");
  change("12345670", "12345680", "C009");
  const QStringList t = shown();
  ASSERT_EQ(t.size(), 2);
  EXPECT_TRUE(t[1].endsWith(" 1146")) << t[1].toStdString();
  // College C001 and an empty userlog show that the failure undid the earlier tables' changes and
  // wrote no log row.
  EXPECT_EQ(db_->scalar("select fcollcode from student").toString(), "C001");
  EXPECT_EQ(db_->scalar("select count(*) from userlog").toInt(), 0);
}

}  // namespace
