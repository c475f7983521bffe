// "Create / &Reset Password" of "Verify - 1": a college's admin login on the
// portal created or reset, a type-40 login's key changed; and the two
// whole-database repairs behind the frame's hidden buttons.
#include "verify_one_fixture.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// C009 has logins but no college row. subadmin ends in "admin". The clerk rows share a name and
// key across colleges, and clerk2 has the same key but type 14.
class PortalLoginsTest : public test::VerifyOneTest {
 protected:
  void SetUp() override {
    test::VerifyOneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_->exec(
        "insert into college (fcollcode, fcollname) values ('C001', 'One'), ('C002', 'Two'), ('C003', 'Three');"
        "insert into s_sysdb (college_code, sysusr, sysusrkey, user_type) values"
        " ('C002', 'admin', 'OldKey', 14), ('C003', 'subadmin', 'k3', 14), ('C009', 'admin', 'k9', 14),"
        " ('C001', 'clerk', 'Same', 40), ('C002', 'clerk', 'Same', 40), ('C003', 'clerk', 'Other', 40),"
        " ('C002', 'clerk2', 'Same', 14)");
    Dialogs::reset();
  }
  // Box 4 holds the college code, and chk(0) is the reset tick.
  void create(const QString& college, bool reset) {
    set(4, college);
    chk(0)->setChecked(reset);
    click("cmdcreate");
  }
  QString logins(const QString& college) const {
    // concat_ws skips NULL arguments, so seeded rows show only their set columns and the defaulted
    // fdeleted, e.g. "admin/k9/14/F".
    return db_->scalar("select group_concat(concat_ws('/', sysusr, sysusrkey, user_type, real_name, email_id, "
                       "super_wiser, user_group, can_edit_help_text, user_theme, fdeleted) order by sysusr) "
                       "from s_sysdb where college_code = '" + college + "'")
        .toString();
  }
};

// Cases run in order on the same database. Refusals keep focus on box 4, and completions move it
// to box 0. A new or reset key is a fixed prefix followed by the college code, as the expected
// rows show.
TEST_F(PortalLoginsTest, CreateOrResetTheAdminLoginOfACollege) {
  const QString completed = "Creation / Reset Completed!!";
  struct Case {
    const char* why;
    QString college;
    bool reset;
    QString message, logins;
    int focus;
  } cases[] = {
      {"no college", "  ", false, "College Code required for Creation / Reset", "", 4},
      {"a college not in college gets none, though it has logins", "C009", false, "College details not found",
       "admin/k9/14/F", 4},
      {"college without logins", "C001", false, completed,
       "admin/VemcoC001/14/admin/./0/0/0/Switch Theme/F,clerk/Same/40/F", 0},
      {"existing admin, not ticked: unchanged", "C002", false, completed, "admin/OldKey/14/F,clerk/Same/40/F,clerk2/Same/14/F", 0},
      {"existing admin, ticked: reset", "C002", true, completed,
       "admin/VemcoC002/14/F,clerk/Same/40/F,clerk2/Same/14/F", 0},
      {"a name ending in admin counts as one", "C003", true, completed, "clerk/Other/40/F,subadmin/k3/14/F", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    create(c.college, c.reset);
    // Completion uses the information icon; every refusal warns.
    EXPECT_EQ(Dialogs::shown().back().icon, c.message == completed ? Icon::Information : Icon::Warning);
    EXPECT_EQ(shown(), QStringList({c.message}));
    EXPECT_EQ(focused(), box(c.focus));
    // A blank code skips the lookup, since it is not a college of the seed.
    if (!c.college.trimmed().isEmpty()) EXPECT_EQ(logins(c.college), c.logins);
  }
}

// Box 24 is the login name, 21 the old key, 22 the new key and 23 the confirmation.
TEST_F(PortalLoginsTest, ChangePassChangesEveryType40LoginOfThatNameAndKey) {
  set(24, "clerk");
  set(21, "Same");
  set(22, "newKey");
  set(23, "newKey");
  click("cmdpass");
  // Success is reported with a warning icon.
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(shown(), QStringList({"Updated!!"}));
  // The name must match exactly, the old key must match and the type must be 40: clerk2 (type 14)
  // and C003's clerk (key Other) keep their keys.
  EXPECT_EQ(db_->rows("select college_code, sysusr, sysusrkey from s_sysdb where sysusr like 'clerk%' order by 1, 2"),
            (std::vector<QStringList>{{"C001", "clerk", "newKey"},
                                      {"C002", "clerk", "newKey"},
                                      {"C002", "clerk2", "Same"},
                                      {"C003", "clerk", "Other"}}));
}

TEST_F(PortalLoginsTest, ChangePassRefusesWhatWouldNotChangeTheKeyAsTyped) {
  // The seeded keys, compared after each case to show that no refusal changed anything.
  const QString keys = "C001/clerk/Same,C002/clerk/Same,C002/clerk2/Same,C003/clerk/Other";
  struct Case {
    const char* why;
    QString user, oldKey, newKey, confirm;
    QString message;
    int focus;
  } cases[] = {
      {"wrong old key", "clerk", "Wrong", "newKey", "newKey",
       "Invalid User or Old Pass, the password is not changed!!", 24},
      {"a quote is a value", "clerk", "x' or '1'='1", "newKey", "newKey",
       "Invalid User or Old Pass, the password is not changed!!", 24},
      {"not a type-40 login", "clerk2", "Same", "newKey", "newKey",
       "Invalid User or Old Pass, the password is not changed!!", 24},
      {"empty new key", "clerk", "Same", "", "", "New Pass should be entered!!", 22},
      {"new key of blanks only", "clerk", "Same", "   ", "   ", "New Pass should be entered!!", 22},
      {"confirm differs", "clerk", "Same", "newKey", "newkey", "New Pass and Confirm do not match!!", 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Dialogs::reset();
    // Typed as the operator types them, so the boxes' own key handling runs.
    const std::pair<int, QString> typedBoxes[] = {{24, c.user}, {21, c.oldKey}, {22, c.newKey}, {23, c.confirm}};
    // Each box is cleared, then typed into character by character, so whatever the box does with
    // keystrokes applies before the click.
    for (const auto& [i, typed] : typedBoxes) {
      set(i, "");
      QTest::keyClicks(box(i), typed);
    }
    click("cmdpass");
    EXPECT_EQ(lastIcon(), Icon::Warning);
    EXPECT_EQ(shown(), QStringList({c.message}));
    EXPECT_EQ(focused(), box(c.focus));
    EXPECT_EQ(db_->scalar("select group_concat(concat_ws('/', college_code, sysusr, sysusrkey) order by college_code, sysusr) "
                          "from s_sysdb where sysusr like 'clerk%'")
                  .toString(),
              keys);
  }
}

// Candidate 3 is present in five BSC subjects with no pass month. Candidate 4 is absent and
// candidate 5 has already passed, so neither gets a slot. Candidate 6 is in BCAX at college C003.
// Practical pairs exist under exam B, under BCAX, and under exam A without a viva-voce code.
class BulkRepairsTest : public test::VerifyOneTest {
 protected:
  void SetUp() override {
    test::VerifyOneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_->exec(
        "insert into student (fregno, fdegree, fcollcode) values ('1', 'BA', 'C001'), ('2', 'BA', 'C001'),"
        " ('3', 'BSC', 'C002');"
        "insert into colldeg (fcollcode, fdegree) values ('C002', 'BSC');"
        // subjects: P practical, T theory, I internal assessment (retained or not), TI both
        "insert into subject (fdegree, fexamno, fsubcode, fssubcode, ftheory, fintass, fretain) values"
        " ('BSC', 'A', 'A01', '1', 'F', 'F', 'F'), ('BSC', 'A', 'A02', '1', 'T', 'F', 'F'),"
        " ('BSC', 'A', 'A03', '1', 'F', 'T', 'T'), ('BSC', 'A', 'A04', '1', 'F', 'T', 'F'),"
        " ('BSC', 'A', 'A05', '1', 'T', 'T', 'F'), ('BCAX', 'A', 'A01', '1', 'F', 'F', 'F');"
        "insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode, fpresent, fpassmth, fyear, fexamtype) values"
        " ('BSC', 'A', '3', 'A01', 'C002', 'P', null, '2026', 'R'), ('BSC', 'A', '3', 'A02', 'C002', 'P', '', '2026', 'R'),"
        " ('BSC', 'A', '3', 'A03', 'C002', 'P', '', '2026', 'R'), ('BSC', 'A', '3', 'A04', 'C002', 'P', '', '2026', 'R'),"
        " ('BSC', 'A', '3', 'A05', 'C002', 'P', '', '2026', 'R'),"
        " ('BSC', 'A', '4', 'A01', 'C002', 'X', '', '2026', 'R'), ('BSC', 'A', '5', 'A01', 'C002', 'P', 'MAR2025', '2026', 'R'),"
        " ('BCAX', 'A', '6', 'A01', 'C003', 'P', '', '2026', 'R');"
        "insert into practical_master (fdegree, fexamno, fprcode, fvvcode) values ('BSC', 'B', 'A011', 'A091'),"
        " ('BCAX', 'A', 'A011', 'A091'), ('BSC', 'A', 'A011', null);"
        // an existing practical slot of candidate 3 keeps its mark
        "insert into marks_pr (fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fmarks11, fyear, fexamtype)"
        " values ('BSC', 'A', 'C007', 'C002', '3', 'A011', 45, '2026', 'R')");
    Dialogs::reset();
  }
  // marks_pr also reports focollcode, inserted as %3; the mark is cast to a whole number so -1 and
  // 45 read as such.
  std::vector<QStringList> slotRows(const char* table, const char* mark) const {
    return db_->rows(QString("select fdegree, fexamno, fregno, fsubcode, fcollcode%3, cast(%2 as signed) from %1 "
                             "order by fdegree, fregno, fsubcode")
                         .arg(table, mark, QString(table) == "marks_pr" ? ", focollcode" : ""));
  }
};

// Run twice: the second run must find nothing new. colldeg matches the students' college and
// degree pairs. collexam also gets every college, degree and exam triple found in marks, canddet
// and marks_pr, e.g. C007/BSC/A from the practical slot alone.
TEST_F(BulkRepairsTest, DegreeRefreshAddsMissingPairsAndTriplesOnce) {
  db_->exec("insert into marks (fdegree, fexamno, fregno, fsubcode, fcollcode) values ('BA', 'A', '1', 'A011', 'C001');"
            "insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode) values ('BA', 'B', '1', 'B01', 'C001')");
  for (int run = 0; run < 2; ++run) {
    // Called directly because the button is hidden.
    win_->cmddegsel_Click();
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    EXPECT_EQ(shown(), QStringList({"Updated!!"}));
    EXPECT_EQ(db_->rows("select fcollcode, fdegree from colldeg order by 1"),
              (std::vector<QStringList>{{"C001", "BA"}, {"C002", "BSC"}}));
    EXPECT_EQ(db_->rows("select fcollcode, fdegree, fexamno, fsuspend, fdeleted from collexam order by 1, 2, 3"),
              (std::vector<QStringList>{{"C001", "BA", "A", "F", "F"},
                                        {"C001", "BA", "B", "F", "F"},
                                        {"C002", "BSC", "A", "F", "F"},
                                        {"C003", "BCAX", "A", "F", "F"},
                                        {"C007", "BSC", "A", "F", "F"}}));
  }
}

TEST_F(BulkRepairsTest, PlaceholderSlotsForPresentCandidatesNotYetPassed) {
  struct Case {
    QString instCode;
    std::vector<QStringList> practical;
  } cases[] = {
      {"999",
       {{"BCAX", "A", "6", "A011", "C003", "C003", "-1"},
        {"BCAX", "A", "6", "A091", "C003", "C003", "-1"},
        {"BSC", "A", "3", "A011", "C007", "C002", "45"},
        {"BSC", "A", "3", "A091", "C007", "C002", "-1"}}},
      // 003 first drops the pairs of the degrees like 'bca%'.
      {"003",
       {{"BCAX", "A", "6", "A011", "C003", "C003", "-1"},
        {"BSC", "A", "3", "A011", "C007", "C002", "45"},
        {"BSC", "A", "3", "A091", "C007", "C002", "-1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instCode.toStdString());
    // Resets to the seed between cases, keeping the real slot with mark 45.
    db_->exec("delete from marks_pr where fmarks11 = -1; delete from marks; delete from collia");
    // The institution code on the session profile decides whether the bca% pairs are dropped
    // first.
    shell::session().profile.instCode = c.instCode;
    for (int run = 0; run < 2; ++run) {
      win_->cmdupdiapr_Click();
      EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
      EXPECT_EQ(shown(), QStringList({"Updated!!"}));
      // Practical: the non-theory, non-IA subject; viva-voce beside it at its
      // centre, from a pair of any exam letter; a pair without a viva-voce
      // code yields nothing.
      EXPECT_EQ(slotRows("marks_pr", "fmarks11"), c.practical);
      // Only A03, internal assessment and retained, gives a marks slot and a collia row. A04 (not
      // retained), A02 (theory) and A05 (theory and assessment) give none.
      EXPECT_EQ(slotRows("marks", "fmarks"), (std::vector<QStringList>{{"BSC", "A", "3", "A031", "C002", "-1"}}));
      EXPECT_EQ(db_->rows("select fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype from collia"),
                (std::vector<QStringList>{{"C002", "BSC", "A", "A031", "2026", "R"}}));
      // The working tables tpr, t1 and tia are gone after each run.
      EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_schema = database() and "
                            "table_name in ('tpr', 't1', 'tia')")
                    .toInt(),
                0);
    }
  }
  // The deletion made in the 003 case stays after the test.
  EXPECT_EQ(db_->scalar("select count(*) from practical_master where fdegree like 'bca%'").toInt(), 0);
}

}  // namespace

namespace {

// Two practical papers examined with one viva-voce paper propose the same
// viva-voce slot twice: it is added once and the run completes.
TEST_F(BulkRepairsTest, ViVaVoceSharedByTwoPracticalPapersIsAddedOnce) {
  // A061 under exam C pairs with the same viva-voce code A091 as the seeded A011 slot.
  db_->exec("insert into marks_pr (fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fmarks11) values"
            " ('BSC', 'A', 'C008', 'C002', '3', 'A061', 20);"
            "insert into practical_master (fdegree, fexamno, fprcode, fvvcode) values ('BSC', 'C', 'A061', 'A091')");
  win_->cmdupdiapr_Click();
  EXPECT_EQ(shown(), QStringList({"Updated!!"}));
  // The second proposal of A091 is skipped rather than failing the run, so one row remains.
  EXPECT_EQ(db_->scalar("select count(*) from marks_pr where fregno = '3' and fsubcode = 'A091'").toInt(), 1);
  EXPECT_EQ(db_->scalar("select count(*) from marks where fregno = '3' and fsubcode = 'A031'").toInt(), 1);
}

}  // namespace
