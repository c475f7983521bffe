// The "Degree Selection / IA PR Updation" frame of the Verify - 2 window:
// practical and viva-voce slots and the paper pairs, IA slots and the
// colleges' IA list per institution, and the active/inactive marking.
#include <QDate>

#include "verify_two_support.h"

using namespace zemra;
using dialogs::Icon;

namespace {

class VerifyTwoMarkSlotsTest : public test::VerifyTwoFixture {
 protected:
  void SetUp() override {
    VerifyTwoFixture::SetUp();
    if (IsSkipped()) return;
    db_->exec(
        // A1 theory; A2 practical (P) with its viva-voce (V, IA not retained);
        // A3 IA retained (I); B1 practical without a viva-voce paper.
        "insert into subject(fdegree, fexamno, fsubcode, fssubcode, ftheory, fintass, fretain) values "
        "('BA','A','A1','','T',null,null), ('BA','A','A2','P','F','F',null), ('BA','A','A2','V','F','T','F'),"
        "('BA','A','A3','I','F','T','T'), ('BA','B','B1','P','F',null,null);"
        "insert into candsum(fdegree, fregno, fcollcode, ffreshexam) values ('BA','1001','C1','A'), "
        "('BA','1002','C1','A'), ('BA','1003','C1','A'), ('BA','1004','C1','A'), ('BA','1006','C1','B');"
        "insert into canddet(fdegree, fexamno, fregno, fsubcode, fcollcode, fpresent, fpassmth, fthpr) values "
        "('BA','A','1001','A2','C1','P',null,null), ('BA','A','1001','A3','C1','P',null,null),"
        "('BA','A','1001','A1','C1','P',null,null),"
        "('BA','A','1002','A2','C1',null,null,null), ('BA','A','1002','A3','C1',null,null,null),"
        "('BA','A','1003','A2','C1','P','MAR2025',null), ('BA','A','1003','A3','C1','P','MAR2025',null),"
        "('BA','A','1004','A2','C1','P',null,'F'), ('BA','A','1006','A3','C1','P',null,null);"
        // An entered practical mark and a practical slot tagged to centre C7 (inside the college range, which the tagged centre is compared with)
        // whose pair names a viva-voce paper.
        "insert into marks_pr(fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fmarks11) values "
        "('BA','A','C1','C1','1001','A2P',40), ('BA','B','C7','C1','1005','B1P',35);"
        "insert into practical_master(fdegree, fexamno, fprcode, fvvcode) values ('BA','B','B1P','B1X'),"
        "('BCA1','A','Q1P','Q1V');"
        "insert into marks(fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks) values "
        "('BA','A','C1','1001','A3I',18), ('BSC','A','C8','2001','X1',5)");
    open();
    shown();
  }
  void range(const char* degree, const char* exams) {
    fill({{18, degree}, {20, exams}, {22, "C0"}, {23, "C9"}, {19, "1000"}, {24, "K9X1"}});
    type(21, "1999");
  }
  std::vector<QStringList> practicalSlots() {
    return rows("select fregno, fsubcode, fcollcode, focollcode, fmarks11 + 0 from marks_pr order by 1, 2");
  }
};

TEST_F(VerifyTwoMarkSlotsTest, ChecksComeBeforeTheConnectionIsRenewed) {
  struct Case {
    std::vector<std::pair<int, const char*>> boxes;
    int tick;  // -1 none
    const char* message;
  };
  const Case cases[] = {
      {{{20, " "}}, 1, "Information should be entered before updating!!"},
      {{{20, "A"}}, -1, "IA / PR / Active / Inactive selection is not done!!"},
      {{{24, "XXXX"}}, 1, "Invalid User Key"},
      // Active/inactive names the fee column by one exam letter.
      {{{24, "K9X1"}, {20, "AB"}}, 2, "Exam should be a single exam letter (A to J) for Active / Inactive!!"},
  };
  for (const Case& c : cases) {
    range("BA", "A");
    for (int i = 0; i < 4; ++i) chk(i)->setChecked(false);
    for (auto [b, t] : c.boxes) type(b, t);
    if (c.tick >= 0) chk(c.tick)->setChecked(true);
    click("cmdupdiapr");
    EXPECT_EQ(shown(), QStringList{c.message});
    EXPECT_EQ(lastIcon(), Icon::Warning);
  }
  EXPECT_EQ(scalar("select count(*) from marks_pr"), "2");
}

TEST_F(VerifyTwoMarkSlotsTest, PracticalSlotsKeepEnteredMarksAndPairsServeTheNextRun) {
  range("BA", "AB");
  chk(1)->setChecked(true);
  click("cmdupdiapr");
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(lastIcon(), Icon::Information);
  // 1002 was absent, 1003 passed, 1004's registration is theory only. The
  // viva-voce slot of 1005 comes from the earlier pair, at its tagged centre.
  const std::vector<QStringList> first{{"1001", "A2P", "C1", "C1", "40"},
                                       {"1001", "A2V", "C1", "C1", "-1"},
                                       {"1005", "B1P", "C7", "C1", "35"},
                                       {"1005", "B1X", "C7", "C1", "-1"}};
  EXPECT_EQ(practicalSlots(), first);
  // Pairs rebuilt: A2P with its viva-voce A2V; B1P had none and is gone; other
  // degrees untouched.
  EXPECT_EQ(rows("select fdegree, fexamno, fprcode, fvvcode from practical_master order by 1, 3"),
            (std::vector<QStringList>{{"BA", "A", "A2P", "A2V"}, {"BCA1", "A", "Q1P", "Q1V"}}));
  EXPECT_EQ(scalar("select count(*) from information_schema.tables where table_schema = database() and "
                   "table_name in ('tpr','t1')"),
            "0");

  click("cmdupdiapr");
  EXPECT_EQ(practicalSlots(), first);
}

TEST_F(VerifyTwoMarkSlotsTest, InstitutionsDecidePresenceFreshExamAndPairs) {
  struct Case {
    const char* inst;
    QStringList practical;  // regnos with an A2P slot
    QStringList ia;         // regnos with an A3I slot
    QString bcaPairs;       // pairs of BCA1 left
  };
  const Case cases[] = {
      {"999", {"1001"}, {"1001"}, "1"},
      {"001", {"1001", "1002"}, {"1001", "1002", "1006"}, "1"},
      {"003", {"1001"}, {"1001", "1002"}, "0"},
      {"041", {"1001", "1002"}, {"1001", "1002"}, "1"},
      {"042", {"1001"}, {"1001", "1002"}, "1"},
  };
  for (const Case& c : cases) {
    db_->exec("delete from marks_pr where fsubcode in ('A2P','A2V') and fregno <> '1001';"
              "delete from marks where fsubcode = 'A3I' and fregno <> '1001';"
              "delete from practical_master where fdegree = 'BCA1';"
              "insert into practical_master(fdegree, fexamno, fprcode, fvvcode) values ('BCA1','A','Q1P','Q1V')");
    shell::session().profile.instCode = c.inst;
    range("BA", "AB");
    chk(0)->setChecked(true);
    chk(1)->setChecked(true);
    click("cmdupdiapr");
    EXPECT_EQ(shown(), QStringList{"Updated!!"}) << c.inst;
    QStringList practical, ia;
    for (const QStringList& r : rows("select fregno from marks_pr where fsubcode = 'A2P' order by 1")) practical << r[0];
    for (const QStringList& r : rows("select fregno from marks where fsubcode = 'A3I' order by 1")) ia << r[0];
    EXPECT_EQ(practical, c.practical) << c.inst;
    EXPECT_EQ(ia, c.ia) << c.inst;
    EXPECT_EQ(scalar("select count(*) from practical_master where fdegree = 'BCA1'"), c.bcaPairs) << c.inst;
  }
  // The entered IA mark stays; the IA list covers every combination of marks.
  EXPECT_EQ(scalar("select fmarks + 0 from marks where fregno = '1001' and fsubcode = 'A3I'"), "18");
  EXPECT_EQ(rows("select fcollcode, fdegree, fexamno, fsubcode from collia order by 1, 2, 4"),
            (std::vector<QStringList>{{"C1", "BA", "A", "A3I"}, {"C8", "BSC", "A", "X1"}}));
}

TEST_F(VerifyTwoMarkSlotsTest, ActiveAndInactiveMarkOnlyTheFromCandidate) {
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  range("BA", "A");
  type(21, "1003");
  chk(2)->setChecked(true);
  click("cmdupdiapr");
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(scalar("select count(*) from candsum where fremarks is not null"), "0");
  // The from box holds 1000, which has no registration: nothing is marked.
  type(19, "1001");
  click("cmdupdiapr");
  shown();
  EXPECT_EQ(rows("select fregno, fexamfeea + 0, ftotalfee + 0, fremarks, frecptdate from candsum "
                 "where fremarks is not null"),
            (std::vector<QStringList>{{"1001", "1", "1", "Manual", today}}));
  EXPECT_EQ(rows("select fregno, fsubcode, ifnull(fpresent,'-') from canddet where fregno in ('1001','1002') "
                 "order by 1, 2"),
            (std::vector<QStringList>{{"1001", "A1", "P"}, {"1001", "A2", "P"}, {"1001", "A3", "P"},
                                      {"1002", "A2", "-"}, {"1002", "A3", "-"}}));

  chk(3)->setChecked(true);
  click("cmdupdiapr");
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(rows("select fexamfeea + 0, ftotalfee + 0, fremarks, ifnull(frecptdate,'-') from candsum "
                 "where fregno = '1001'"),
            (std::vector<QStringList>{{"0", "0", "Manual", "-"}}));
  EXPECT_EQ(scalar("select group_concat(concat('[', fpresent, ']')) from canddet where fregno = '1001'"),
            "[],[],[]");

  // A degree pattern selects nothing here: the degree is compared exactly.
  type(18, "B%");
  chk(2)->setChecked(true);
  click("cmdupdiapr");
  EXPECT_EQ(scalar("select ftotalfee + 0 from candsum where fregno = '1001'"), "0");
}

}  // namespace

namespace {

TEST_F(VerifyTwoMarkSlotsTest, AFailedRebuildOfThePairsKeepsTheEarlierPairs) {
  // The rebuild fails after the pairs of the degree were deleted: at their
  // insert, or at the viva-voce codes; either way the earlier pairs stay.
  db_->exec("insert into practical_master(fdegree, fexamno, fprcode, fvvcode) values ('BA','A','A2P','OLDV')");
  for (const char* refused : {"insert", "update"}) {
    db_->exec(QString("create trigger pairs_refused before %1 on practical_master for each row "
                      "signal sqlstate '45000' set message_text = 'refused'")
                  .arg(refused));
    range("BA", "AB");
    chk(1)->setChecked(true);
    click("cmdupdiapr");
    const QStringList msgs = shown();
    ASSERT_EQ(msgs.size(), 1) << refused;
    EXPECT_TRUE(msgs[0].endsWith("refused")) << msgs[0].toStdString();
    EXPECT_EQ(rows("select fdegree, fexamno, fprcode, fvvcode from practical_master order by 1, 2, 3"),
              (std::vector<QStringList>{{"BA", "A", "A2P", "OLDV"}, {"BA", "B", "B1P", "B1X"},
                                        {"BCA1", "A", "Q1P", "Q1V"}}))
        << refused;
    db_->exec("drop trigger pairs_refused");
  }
}

}  // namespace
