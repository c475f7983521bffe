// The absentee, malpractice and service-application downloads.
#include "import_fixture.h"

using namespace zemra;

namespace {

// Subjects cover a QP shared by two sub-subjects, IA, retained and practical papers. Absences
// include a null type, a QP the candidate is not registered on, and a 2023 row.
class ImportConductTest : public test::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    if (IsSkipped()) return;
    db_->exec("insert into subject (fdegree, fexamno, fsubcode, fssubcode, fqpcode, ftheory, fintass, fretain) values"
              " ('BA', 'A', 'A01', '1', 'QP1', 'T', 'F', null),"
              " ('BA', 'A', 'A01', '2', 'QP1', 'T', null, null),"
              " ('BA', 'A', 'A02', '', 'QP2', 'T', null, null),"
              " ('BA', 'A', 'A03', '', 'QP3', 'T', 'T', null),"
              " ('BA', 'A', 'A04', '', 'QP4', 'T', null, 'T'),"
              " ('BA', 'A', 'A05', '', 'QP5', 'F', null, null)");
    db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode) values"
              " ('BA', 'A', 'R1', 'A01', 'C001'), ('BA', 'A', 'R1', 'A02', 'C001'), ('BA', 'A', 'R1', 'A03', 'C001'),"
              " ('BA', 'A', 'R1', 'A04', 'C001'), ('BA', 'A', 'R1', 'A05', 'C001'), ('BA', 'A', 'R2', 'A01', 'C002'),"
              " ('BA', 'A', 'R2', 'A02', 'C002')");
    db_->exec("insert into absent (fregno, fqpcode, fabstype, fyear, fexamtype, fdegree, fexamno, fcollcode, fcsubcode)"
              " values ('R1', 'QP1', 'AB', '2024', '1', 'BA', 'A', 'C001', 'CS1'),"
              " ('R1', 'QP2', 'A', '2024', '1', 'BA', 'A', 'C001', 'CS2'),"
              " ('R1', 'QP3', 'A', '2024', '1', 'BA', 'A', 'C001', 'CS3'),"
              " ('R1', 'QP4', 'A', '2024', '1', 'BA', 'A', 'C001', 'CS4'),"
              " ('R1', 'QP5', 'A', '2024', '1', 'BA', 'A', 'C001', 'CS5'),"
              " ('R2', 'QP1', 'M', '2024', '1', 'BA', 'A', 'C002', 'CS1'),"
              " ('R2', 'QP9', 'M', '2024', '1', 'BA', 'A', 'C002', 'CS9'),"
              " ('R2', 'QP2', null, '2024', '1', 'BA', 'A', 'C002', 'CS2'),"
              " ('R1', 'QP1', 'M', '2023', '1', 'BA', 'A', 'C001', 'CS1')");
  }
};

TEST_F(ImportConductTest, AbsenteesAndMalpracticeInOneRun) {
  // One No for each "continue with other course" prompt of the two options.
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  run(inputs({4, 5}));
  // A QP code shared by two sub-subjects gives two lines (in either order:
  // the subject code sorts them, not the joined code); an empty sub-subject
  // leaves the subject code alone (the table keeps no null sub-subject); IA,
  // retained and practical papers give none; a QP code the candidate is not
  // registered on gives none; the type goes out by its last character, a
  // null type as "X" (and that entry is no malpractice).
  QStringList absentees = lines(file("IMP_AB_"));
  ASSERT_EQ(absentees.size(), 6);
  std::sort(absentees.begin(), absentees.begin() + 2);
  std::sort(absentees.begin() + 3, absentees.begin() + 5);
  EXPECT_EQ(absentees, QStringList({"AB,BA,A,C001,R1,A011,QP1,B", "AB,BA,A,C001,R1,A012,QP1,B",
                                    "AB,BA,A,C001,R1,A02,QP2,A", "AB,BA,A,C002,R2,A011,QP1,M",
                                    "AB,BA,A,C002,R2,A012,QP1,M", "AB,BA,A,C002,R2,A02,QP2,X"}));
  // Only R2's 2024 "M" rows go out, including the QP9 one that has no registration. R1's 2023 "M"
  // row does not.
  EXPECT_EQ(lines(file("IMP_MP_")), QStringList({"MP,BA,A,C002,R2,CS1", "MP,BA,A,C002,R2,CS9"}));
  EXPECT_EQ(shown(), QStringList({"Do you want to continue with other course", "Do you want to continue with other course",
                                  "Exported Successfully"}));
  EXPECT_FALSE(shell::mainConnection().isOpen());
  EXPECT_EQ(sink_.caption(), "Import Utility . . .");
}

TEST_F(ImportConductTest, ServiceApplicationsByAcknowledgement) {
  db_->exec("insert into res_stud (appno, fdegree, fexamno, fcollcode, fregno, fsubcode, fcorrtype, fyear, fexamtype,"
            " fappdate, fmobile, fpaymentype, fchallanno, fchallandate, fchallanbank, fchallanamount, fackdate,"
            " funivrecdate) values"
            " ('2001', 'BA', 'A', 'C001', 'R1', 'A01', 'XR', '2024', '1', '2024-06-01', '98450', 'ONLINE', '77',"
            "  '2024-06-02', 'SBI', 500, '2024-06-03', '2024-06-04'),"
            " ('2002', 'BA', 'A', 'C001', 'R2', 'A01', 'RV', '2024', '1', null, null, null, null, null, null, null,"
            "  '2024-06-03', null),"
            " ('2003', 'BA', 'A', 'C001', 'R3', 'A01', 'RT', '2024', '1', null, null, null, 'C9', null, null, null,"
            "  null, null),"
            " (null, 'BA', 'A', 'C001', 'R4', 'A01', 'RV', '2024', '1', null, null, null, null, null, null, null,"
            "  null, null)");
  // The header names 18 fields while each data line has 19, as the check below shows.
  const QString header =
      "FTYPE,FDEGREE,FEXAMNO,FCOLLCODE,FREGNO,FSUBCODE,FRTTYPE,FYEAR,FEXAMTYPE,FAPPNO,FAPPDATE,FMOBILE,FPAYTYPE,"
      "FCHALLANNO,FCHALLANDATE,FBANKNAME,FACKDATE,FUNIVRECDATE";
  const QString r1 = "RR,BA,A,C001,R1,A01,PC,2024,1,2001,2024-06-01,98450,ONLINE,77,2024-06-02,SBI,500,2024-06-03,2024-06-04";
  // Empty stored values go out as "X". The stored type XR goes out as PC, as r1 shows.
  const QString r2 = "RR,BA,A,C001,R2,A01,RV,2024,1,2002,X,X,X,X,X,X,X,2024-06-03,X";
  const QString r3 = "RR,BA,A,C001,R3,A01,RT,2024,1,2003,X,X,X,C9,X,X,X,X,X";
  const struct {
    int option;
    QStringList expected;
  } cases[] = {{0, {header, r1}}, {1, {header, r1, r2}}, {2, {header, r1, r3}}, {3, {header, r1, r2, r3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
    download::ImportInputs in = inputs({6});
    in.option = c.option;
    run(in);
    EXPECT_EQ(lines(file("IMP_RV_")), c.expected);
    EXPECT_EQ(lines(file("IMP_RV_")).last().count(',') + 1, 19);
  }
}

TEST_F(ImportConductTest, AServiceRowWithoutYearTakesTheYearBox) {
  db_->exec("insert into res_stud (appno, fdegree, fexamno, fcollcode, fregno, fsubcode, fcorrtype, fyear, fexamtype)"
            " values ('2001', 'BA', 'A', 'C001', 'R1', 'A01', 'RV', '', ''),"
            " ('2002', 'BA', 'A', 'C001', 'R2', 'A01', 'RV', 'X', 'X')");
  // Year and type boxes that match the stored values, typed with blanks.
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  // Only the second run's file is checked: with X in both boxes, only R2's row, stored with X,
  // goes out.
  run(inputs({6}, "", ""));
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  download::ImportInputs in = inputs({6}, "X", "X");
  run(in);
  EXPECT_EQ(lines(file("IMP_RV_")).mid(1), QStringList({"RR,BA,A,C001,R2,A01,RV,X,X,2002,X,X,X,X,X,X,X,X,X"}));
}

TEST_F(ImportConductTest, ACommaInsideAValueShiftsNoField) {
  db_->exec("insert into res_stud (appno, fdegree, fexamno, fcollcode, fregno, fsubcode, fcorrtype, fyear, fexamtype,"
            " fmobile, fchallanbank, fchallanamount) values"
            " ('2001', 'BA', 'A', 'C001', 'R1', 'A01', 'RV', '2024', '1', '98450', 'State Bank, Main Branch', 500)");
  db_->exec("update absent set fcsubcode = 'CS,1' where fregno = 'R2' and fqpcode = 'QP1'");
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  dialogs::Dialogs::queueAnswer(dialogs::Answer::No);
  run(inputs({5, 6}));
  // A comma inside a value is written as ";", so the bank name and the malpractice code shift no
  // field.
  EXPECT_EQ(lines(file("IMP_RV_")).mid(1),
            QStringList({"RR,BA,A,C001,R1,A01,RV,2024,1,2001,X,98450,X,X,X,State Bank; Main Branch,500,X,X"}));
  EXPECT_EQ(lines(file("IMP_MP_")), QStringList({"MP,BA,A,C002,R2,CS;1", "MP,BA,A,C002,R2,CS9"}));
}

}  // namespace
