// The examination-registration download: receipted registrations or online
// applications, the fee-letter filter, passed and deleted subjects, and the
// field rules of the file.
#include "import_fixture.h"

using namespace zemra;

namespace {

// Seeds receipted and unreceipted registrations in candsum and canddet, and three online
// applications in different payment states.
class ImportRegistrationsTest : public test::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    if (IsSkipped()) return;
    // r1 has a receipt date and a fee A of 500 but a fee B of 0; R2 has no receipt, so none of its
    // subjects are written.
    db_->exec("insert into candsum (fdegree, fregno, fcollcode, fyear, fexamtype, fexamfeea, fexamfeeb, frecptdate)"
              " values ('BA', 'r1', 'C001', '2024', '1', 500, 0, '2024-05-01'),"
              " ('BA', 'R2', 'C001', '2024', '1', 500, null, null)");
    // For r1, S1 has a year with a leading space and type 1x, S2 is present X with an empty pass
    // month and deleted F, S3 has no presence mark, S4 is passed, S5 is deleted T and S6 is of
    // letter B.
    db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode, fpresent, fyear, fexamtype,"
              " fpassmth, fdeleted) values"
              " ('BA', 'A', 'r1', 'S1', 'C001', 'P', ' 2024', '1x', null, null),"
              " ('BA', 'A', 'r1', 'S2', 'C001', 'X', '2024', '1', '', 'F'),"
              " ('BA', 'A', 'r1', 'S3', 'C001', null, '2024', '1', null, null),"
              " ('BA', 'A', 'r1', 'S4', 'C001', 'P', '2024', '1', 'MAY2023', null),"
              " ('BA', 'A', 'r1', 'S5', 'C001', 'P', '2024', '1', null, 'T'),"
              " ('BA', 'B', 'r1', 'S6', 'C001', 'P', '2024', '1', null, null),"
              " ('BA', 'A', 'R2', 'S1', 'C001', 'P', '2024', '1', null, null)");
    // 1001 is paid, 1002 is only logged, and 1003 is neither paid nor logged.
    db_->exec("insert into appcandsum (appno, fdegree, fregno, fyear, fexamtype, fexamfeea, fexamfeeb,"
              " fpaymentstatus, flogdate) values"
              " ('1001', 'BA', 'R3', '2024', '1', 300, 200, 'success', '2024-04-01'),"
              " ('1002', 'BA', 'R4', '2024', '1', 300, null, null, '2024-04-02'),"
              " ('1003', 'BA', 'R5', '2024', '1', 300, null, null, null)");
    db_->exec("insert into appcanddet (appno, fdegree, fexamno, fregno, fsubcode, fcollcode, fpresent, fyear,"
              " fexamtype) values ('1001', 'BA', 'A', 'R3', 'S1', 'C002', 'P', '2024', '1'),"
              " ('1001', 'BA', 'B', 'R3', 'S6', 'C002', 'P', '2024', '1'),"
              " ('1002', 'BA', 'A', 'R4', 'S1', 'C002', 'P', '2024', '1'),"
              " ('1003', 'BA', 'A', 'R5', 'S1', 'C002', 'P', '2024', '1')");
  }
};

TEST_F(ImportRegistrationsTest, ReceiptedRegistrationsWithAFeeForTheirLetter) {
  // Option 1 writes the receipted registrations to IMP_AP_APP_, and no applications file is
  // written.
  download::ImportInputs in = inputs({2});
  in.option = 1;  // "&College Ack."
  run(in);
  // r1 only (R2 has no receipt); letter B has no positive fee; the passed and
  // the deleted subjects are left out; P is written A, an empty mark "`".
  EXPECT_EQ(lines(file("IMP_AP_APP_")), QStringList({"AP,BA,A,C001,R1,S1,A, 2024,1", "AP,BA,A,C001,R1,S2,X,2024,1",
                                                     "AP,BA,A,C001,R1,S3,`,2024,1"}));
  EXPECT_FALSE(QFile::exists(file("IMP_AP_ALL_")));
  EXPECT_EQ(shown(), QStringList({"Exported Successfully"}));
  // The section leaves the connection open and the caption at its progress.
  EXPECT_TRUE(shell::mainConnection().isOpen());
}

// With the option that inputs() leaves, the run asks whether to take only fees paid and received
// at the university: Yes gives the paid application 1001, No adds the logged 1002, and 1003 is
// never written.
TEST_F(ImportRegistrationsTest, OnlineApplicationsPaidOrLogged) {
  struct Case {
    dialogs::Answer answer;
    QStringList expected;
  };
  const Case cases[] = {
      {dialogs::Answer::Yes, {"AP,BA,A,C002,R3,S1,A,2024,1", "AP,BA,B,C002,R3,S6,A,2024,1"}},
      {dialogs::Answer::No,
       {"AP,BA,A,C002,R3,S1,A,2024,1", "AP,BA,A,C002,R4,S1,A,2024,1", "AP,BA,B,C002,R3,S6,A,2024,1"}},
  };
  for (const Case& c : cases) {
    dialogs::Dialogs::reset();
    dialogs::Dialogs::queueAnswer(c.answer);
    run(inputs({2}));
    EXPECT_EQ(lines(file("IMP_AP_ALL_")), c.expected);
    EXPECT_EQ(shown().first(), "Do you want to download fee paid and received at university only?");
    // The question carries no icon.
    EXPECT_EQ(dialogs::Dialogs::shown().front().icon, dialogs::Icon::None);
  }
}

TEST_F(ImportRegistrationsTest, AnEmptyResultLeavesTheDaysEarlierFile) {
  download::ImportInputs in = inputs({2});
  // Option 0 also writes IMP_AP_APP_.
  in.option = 0;
  run(in);
  ASSERT_EQ(lines(file("IMP_AP_APP_")).size(), 3);
  // No registration has year 2030, so the rerun finds nothing and the same day's file from the
  // first run keeps its three lines.
  in.text[8] = "2030";
  run(in);
  EXPECT_EQ(lines(file("IMP_AP_APP_")).size(), 3);
}

}  // namespace
