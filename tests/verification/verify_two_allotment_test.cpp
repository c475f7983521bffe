// The answer-book allotment behind the hidden "Allot Answer Books" button:
// numbering per centre from its ordinary ranges, continuing partly used
// ranges, the shortage stop, and the answer-book number steps.
#include <QComboBox>

#include "verification/allotment_answer_books.h"
#include "verify_two_support.h"

using namespace zemra;
using dialogs::Icon;

namespace {

// answerBookAfter adds one to the trailing digits and keeps any prefix and zero padding, widening
// only on carry: "99" becomes "100". A 12-digit number still works. Empty text, a prefix without
// digits, or a trailing letter gives no value.
TEST(VerifyTwoAnswerBookNumbers, TheNumberAfterKeepsPrefixAndWidth) {
  const std::pair<const char*, const char*> cases[] = {
      {"100", "101"}, {"0099", "0100"}, {"99", "100"}, {"AB0099", "AB0100"}, {"32767", "32768"},
      {"123456789012", "123456789013"}};
  for (auto [n, next] : cases) EXPECT_EQ(verification::answerBookAfter(n).value_or("?"), next) << n;
  for (const char* bad : {"", "AB", "12X"}) EXPECT_FALSE(verification::answerBookAfter(bad)) << bad;
  // Comparison is numeric, so "99" sorts before "100" even though it is larger as text.
  EXPECT_LT(verification::compareAnswerBooks("99", "100"), 0);
  EXPECT_GT(verification::compareAnswerBooks("0103", "0102"), 0);
  // allotmentDate turns dd/mm/yyyy into ISO form and leaves empty input empty.
  EXPECT_EQ(verification::allotmentDate("05/03/2026"), "2026-03-05");
  EXPECT_EQ(verification::allotmentDate(""), "");
}

class VerifyTwoAllotmentTest : public test::VerifyTwoFixture {
 protected:
  void SetUp() override {
    VerifyTwoFixture::SetUp();
    if (IsSkipped()) return;
    // Within 02/03 to 05/03 only Q1 (A1) and Q2 (A2) count. A3 carries fintass 'T', A4 has no
    // paper, and A5 falls in April. 1004 has no receipt date, 1002's A2 has a pass month, and
    // 1005's A2 is not marked present. X1 has a reserve range, a used-up range, 100-102 and
    // 200-299. X2 continues after 5009.
    db_->exec(
        "insert into subject(fdegree, fexamno, fsubcode, ftheory, fintass, fqpcode, fdoe, fsession) values "
        "('BA','A','A1','T',null,'Q1','2026-03-02','FN'), ('BA','A','A2','T','F','Q2','2026-03-05','AN'),"
        "('BA','A','A3','T','T','Q3','2026-03-03','FN'), ('BA','A','A4','T',null,null,'2026-03-03','FN'),"
        "('BA','A','A5','T',null,'Q5','2026-04-01','FN');"
        "insert into candsum(fdegree, fregno, fcollcode, fcntrcode, frecptdate, fyear, fexamtype) values "
        "('BA','1001','C1','X1','2026-01-01','2026','M'), ('BA','1002','C1','X1','2026-01-01','2026','M'),"
        "('BA','1003','C2','X2','2026-01-01','2026','M'), ('BA','1004','C1','X1',null,'2026','M'),"
        "('BA','1005','C1','X1','2026-01-02','2026','M');"
        "insert into canddet(fdegree, fexamno, fregno, fsubcode, fpresent, fpassmth) values "
        "('BA','A','1001','A1','P',null), ('BA','A','1001','A2','P',null), ('BA','A','1001','A3','P',null),"
        "('BA','A','1001','A4','P',null), ('BA','A','1001','A5','P',null),"
        "('BA','A','1002','A1','P',null), ('BA','A','1002','A2','P','MAR2025'),"
        "('BA','A','1003','A1','P',null), ('BA','A','1003','A2','P',null),"
        "('BA','A','1004','A1','P',null), ('BA','A','1005','A1','P',null), ('BA','A','1005','A2',null,null);"
        "insert into ansdist(fcollcode, ffromans, ftoans, flastused, fanstype) values "
        "('X1','000','049',null,'R'), ('X1','050','099','099',null), ('X1','100','102',null,null),"
        "('X1','200','299',null,''), ('X2','5000','5999','5009',null);"
        "insert into ansallot(fregno, fupdated) values ('OLD','T')");
    // Opens the window and drains its opening messages.
    open();
    shown();
  }
  // Picks the period's start and end in the two date lists.
  void period(const char* from, const char* to) {
    get<QComboBox>("cmb(0)")->setCurrentText(from);
    get<QComboBox>("cmb(1)")->setCurrentText(to);
  }
  std::vector<QStringList> allotted() {
    // Excludes the seeded OLD row and sorts by answer-book number as text. The numbers used here
    // sort the same way as text and as numbers.
    return rows("select fcntrcode, fcollcode, fqpcode, fregno, fdoe, fsession, fyear, fexamtype, fansbookno "
                "from ansallot where fregno <> 'OLD' order by fansbookno");
  }
  std::vector<QStringList> ranges() {
    return rows("select fcollcode, ffromans, ifnull(flastused,'-') from ansdist order by 1, 2");
  }
};

// X1 needs four numbers: three Q1 papers on 02/03 and 1001's Q2 on 05/03. X2 needs two, for 1003.
TEST_F(VerifyTwoAllotmentTest, NumbersEachCentresPapersFromItsRangesAndContinuesLater) {
  period("02/03/2026", "05/03/2026");
  click("cmdansallot");
  EXPECT_EQ(shown(), QStringList{"Completed!!"});
  EXPECT_EQ(lastIcon(), Icon::Information);
  // X1: the reserve and the used-up ranges are skipped; 100-102 is used up in
  // the middle of the centre and 200-299 continues.
  EXPECT_EQ(allotted(), (std::vector<QStringList>{
                            {"X1", "C1", "Q1", "1001", "2026-03-02", "FN", "2026", "M", "100"},
                            {"X1", "C1", "Q1", "1002", "2026-03-02", "FN", "2026", "M", "101"},
                            {"X1", "C1", "Q1", "1005", "2026-03-02", "FN", "2026", "M", "102"},
                            {"X1", "C1", "Q2", "1001", "2026-03-05", "AN", "2026", "M", "200"},
                            {"X2", "C2", "Q1", "1003", "2026-03-02", "FN", "2026", "M", "5010"},
                            {"X2", "C2", "Q2", "1003", "2026-03-05", "AN", "2026", "M", "5011"}}));
  // Each range used records its last number: 102, 200 and 5011. The reserve and used-up ranges are
  // untouched.
  EXPECT_EQ(ranges(), (std::vector<QStringList>{{"X1", "000", "-"}, {"X1", "050", "099"}, {"X1", "100", "102"},
                                                {"X1", "200", "200"}, {"X2", "5000", "5011"}}));
  // After a run the seeded OLD row reads fupdated as null.
  EXPECT_EQ(scalar("select ifnull(fupdated,'-') from ansallot where fregno = 'OLD'"), "-");
  EXPECT_FALSE(get<QLabel>("stlabel(0)")->text().isEmpty());

  // A second run numbers the same papers again after the last numbers used.
  click("cmdansallot");
  EXPECT_EQ(shown(), QStringList{"Completed!!"});
  // Twelve rows means each of the six papers was numbered once per run.
  EXPECT_EQ(scalar("select count(*) from ansallot where fregno <> 'OLD'"), "12");
  // The text comparison with '2' keeps 200 and up and drops 100 to 102. The second run continued
  // X1 at 201 to 204.
  EXPECT_EQ(rows("select fansbookno from ansallot where fansbookno > '2' and fcntrcode = 'X1' order by 1"),
            (std::vector<QStringList>{{"200"}, {"201"}, {"202"}, {"203"}, {"204"}}));
  EXPECT_EQ(ranges().back(), (QStringList{"X2", "5000", "5013"}));
}

// X3 has only a reserve range and a used-up one, so its paper cannot be numbered.
TEST_F(VerifyTwoAllotmentTest, ACentreWithoutUsableRangesStopsTheRunBeforeAnythingIsRecorded) {
  db_->exec("insert into candsum(fdegree, fregno, fcollcode, fcntrcode, frecptdate) values "
            "('BA','1006','C3','X3','2026-01-01');"
            "insert into canddet(fdegree, fexamno, fregno, fsubcode, fpresent) values ('BA','A','1006','A1','P');"
            "insert into ansdist(fcollcode, ffromans, ftoans, flastused, fanstype) values "
            "('X3','1','9',null,'R'), ('X3','10','19','19',null)");
  // The ranges must be unchanged after the stop, as well as ansallot left empty.
  const auto before = ranges();
  period("02/03/2026", "05/03/2026");
  click("cmdansallot");
  EXPECT_EQ(shown(), QStringList{"Shortage in Answer Books for the centre X3"});
  EXPECT_EQ(lastIcon(), Icon::Warning);
  EXPECT_TRUE(allotted().empty());
  EXPECT_EQ(ranges(), before);
  // The work copy keeps what was numbered before the stop.
  EXPECT_EQ(scalar("select count(*) from tmpansallot_tmp where ifnull(fansbookno,'') <> ''"), "6");
}

// A trigger makes every ansdist update fail, so the run errors after inserting its allotments. The
// empty ansallot then shows the insert was undone along with the failed update.
TEST_F(VerifyTwoAllotmentTest, AllotmentsAndTheRangesLastNumbersAreWrittenTogether) {
  const auto before = ranges();
  // The ranges refuse the update that follows the insert of the allotments.
  db_->exec("create trigger ansdist_keep before update on ansdist for each row"
            " signal sqlstate '45000' set message_text = 'ansdist is locked'");
  period("02/03/2026", "05/03/2026");
  click("cmdansallot");
  const QStringList messages = shown();
  ASSERT_EQ(messages.size(), 1);
  // The message ends with the trigger's text, so the database error reaches the user.
  EXPECT_TRUE(messages[0].endsWith("ansdist is locked")) << messages[0].toStdString();
  EXPECT_TRUE(allotted().empty());
  EXPECT_EQ(ranges(), before);
  // The next run hands out the same first numbers, once.
  db_->exec("drop trigger ansdist_keep");
  // After the trigger is dropped, numbers start again at 100 and 5010, and each is given only
  // once.
  click("cmdansallot");
  EXPECT_EQ(shown(), QStringList{"Completed!!"});
  EXPECT_EQ(rows("select fansbookno from ansallot where fregno <> 'OLD' order by 1"),
            (std::vector<QStringList>{{"100"}, {"101"}, {"102"}, {"200"}, {"5010"}, {"5011"}}));
}

TEST_F(VerifyTwoAllotmentTest, APeriodWithoutPapersNumbersNothing) {
  // A period whose end lies before its start, then lists with nothing chosen.
  period("05/03/2026", "02/03/2026");
  click("cmdansallot");
  EXPECT_EQ(shown(), QStringList{"No Active student details found for Answer Book Allotment"});
  // Empty date lists also find nothing and end in the same warning.
  for (const char* name : {"cmb(0)", "cmb(1)"}) get<QComboBox>(name)->clear();
  click("cmdansallot");
  EXPECT_EQ(shown(), QStringList{"No Active student details found for Answer Book Allotment"});
  EXPECT_EQ(lastIcon(), Icon::Warning);
  EXPECT_TRUE(allotted().empty());
}

TEST_F(VerifyTwoAllotmentTest, PapersThatDifferOnlyInAnotherColumnShareTheFirstNumber) {
  // Two work rows of 1001 and Q1 at centre X1 (the second under another
  // college): the second finds its paper numbered and its number stays unused.
  db_->exec("insert into candsum(fdegree, fregno, fcollcode, fcntrcode, frecptdate) values "
            "('BB','1001','C9','X1','2026-01-01');"
            "insert into subject(fdegree, fexamno, fsubcode, ftheory, fqpcode, fdoe, fsession) values "
            "('BB','A','B1','T','Q1','2026-03-02','FN');"
            "insert into canddet(fdegree, fexamno, fregno, fsubcode, fpresent) values ('BB','A','1001','B1','P')");
  // Only 02/03 is in the period, so only Q1 papers count: four work rows at X1 and one at X2.
  period("02/03/2026", "02/03/2026");
  click("cmdansallot");
  EXPECT_EQ(shown(), QStringList{"Completed!!"});
  // Sorting by number and then college lists both 1001 rows under 100. C1 comes before C9.
  EXPECT_EQ(rows("select fcollcode, fregno, fansbookno from ansallot where fregno <> 'OLD' order by 3, 1"),
            (std::vector<QStringList>{{"C1", "1001", "100"}, {"C9", "1001", "100"}, {"C1", "1002", "101"},
                                      {"C1", "1005", "102"}, {"C2", "1003", "5010"}}));
  // 200 went to no paper, yet the range records it as used.
  EXPECT_EQ(ranges()[3], (QStringList{"X1", "200", "200"}));
}

}  // namespace
