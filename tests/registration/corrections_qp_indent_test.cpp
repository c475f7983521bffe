// The QP indent window: verified and approved admissions of the ranges become
// students and the students of the ranges are registered for exam letter "A"
// of 2018 type 2; its boxes, messages, and a failing run that leaves nothing
// half moved.
#include <QFocusEvent>
#include <QGroupBox>

#include "support/registration_corrections.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class QpIndentTest : public test::CorrectionsTest {
 protected:
  void SetUp() override {
    test::CorrectionsTest::SetUp();
    if (IsSkipped()) return;
    db_->exec(
        "insert into studadm(fdegree, fexamno, fcollcode, fslno, fappno, faregno, fstudid,"
        " fappstatus, fapprstatus, fdeleted, flateral_entry, fname, fcaste, fcatbirth, fdob) values"
        " ('BA', 'A', 'C001', '1', 'AP1', 'R0000001', '00000001', 'verified', 'APPROVED', null, '',"
        "  'ASHA', 'OBC', 'CAT1', '2005-01-02'),"
        " ('BA', 'C', 'C001', '2', 'AP2', 'L1', '00000002', 'verified', 'approved', 'F', 'T',"
        "  'BINU', 'SC', 'CAT2', null),"
        " ('BA', 'A', 'C001', '3', 'AP3', 'R0000003', '00000003', 'verified', 'pending', null, '',"
        "  'CHITRA', 'GEN', null, null),"
        " ('BA', 'A', 'C001', '4', 'AP4', 'R0000004', '', 'verified', 'approved', null, '',"
        "  'DEV', 'GEN', null, null),"
        " ('BA', 'A', 'C001', '5', 'AP5', 'R0000005', '00000005', 'verified', 'approved', 'T', '',"
        "  'ELA', 'GEN', null, null),"
        " ('BSC', 'A', 'C009', '1', 'AP6', 'R0000006', '00000006', 'verified', 'approved', null, '',"
        "  'FAIZ', 'GEN', null, null);\n"
        "insert into options(fdegree, fexamno, fcollcode, fslno, fappno, fsubcode) values"
        " ('BA', 'A', 'C001', '1', 'AP1', 'A101'), ('BA', 'A', 'C001', '1', 'AP1', 'A102'),"
        " ('BA', 'C', 'C001', '2', 'AP2', 'C301'), ('BA', 'A', 'C001', '3', 'AP3', 'A101');\n"
        // Office students: one without a registration summary, one with.
        "insert into student(fregno, fdegree, fexamno, fcollcode, fname) values"
        " ('OFF1', 'BA', 'A', 'C002', 'GOPI'), ('OFF2', 'BA', 'A', 'C002', 'HARI');\n"
        "insert into candsum(fdegree, fregno, fexamno, fcollcode, fyear, fexamtype) values"
        " ('BA', 'OFF2', 'A', 'C002', '2017', '1');");
  }

  QWidget* open() { return openByMenu("N56", "FRMQPINDENT"); }
  void generate(QWidget* w, const QString& degFrom, const QString& degTo, const QString& colFrom,
                const QString& colTo) {
    box(w, 0)->setText(degFrom);
    box(w, 1)->setText(degTo);
    box(w, 2)->setText(colFrom);
    box(w, 3)->setText(colTo);
    Dialogs::reset();
    click(w, "cmdupdate");
  }
  QStringList students() {
    return table("select fregno, faregno, fexamno, fcollcode, fname, ifnull(fcaste,'<null>'),"
                 " ifnull(fstudid,'<null>'), ifnull(fappno,'<null>') from student order by fregno");
  }
  QStringList summaries() {
    return table("select fregno, fexamno, fcollcode, ifnull(fappeara,'-'), fyear, fexamtype,"
                 " ifnull(ffreshexam,'-') from candsum order by fregno");
  }
  QStringList details() {
    return table("select fregno, fexamno, fsubcode, fcollcode, fyear, fexamtype from canddet"
                 " order by fregno, fsubcode");
  }
};

TEST_F(QpIndentTest, MovesApprovedAdmissionsOfTheRangesAndRegistersTheStudentsForTheFirstExam) {
  QWidget* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "QP Indent . . .");
  EXPECT_EQ(w->findChild<QAbstractButton*>("cmdupdate")->text(), "&Generate");
  EXPECT_TRUE(shown().isEmpty());

  generate(w, "0", "ZZZZZ", "C001", "C005");
  EXPECT_EQ(shown(), QStringList{"Update to Main System Completed!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(w->findChild<QGroupBox*>("Frame(0)")->title(), "");

  // The regular admission and the lateral one (no exam-letter test in the
  // move); not the unapproved, the one without an identifier, the deleted one
  // or the one outside the college range. fcaste always from fcaste.
  EXPECT_EQ(students(), (QStringList{
                            "L1|L1|C|C001|BINU|SC|00000002|AP2",
                            "OFF1|<null>|A|C002|GOPI|<null>|<null>|<null>",
                            "OFF2|<null>|A|C002|HARI|<null>|<null>|<null>",
                            "R0000001|R0000001|A|C001|ASHA|OBC|00000001|AP1",
                        }));
  // Every student of the ranges without a summary is registered for "A";
  // the office student that had one keeps it.
  EXPECT_EQ(summaries(), (QStringList{
                             "L1|A|C001|A|2018|2|A",
                             "OFF1|A|C002|A|2018|2|A",
                             "OFF2|A|C002|-|2017|1|-",
                             "R0000001|A|C001|A|2018|2|A",
                         }));
  // Subjects come from the options of the student's application number; the
  // office students have none.
  EXPECT_EQ(details(), (QStringList{
                           "L1|A|C301|C001|2018|2",
                           "R0000001|A|A101|C001|2018|2",
                           "R0000001|A|A102|C001|2018|2",
                       }));

  // A second run over the same ranges finds nothing left to move.
  const QStringList before = students() + summaries() + details();
  generate(w, "0", "ZZZZZ", "C001", "C005");
  EXPECT_EQ(shown(), QStringList{"No records found!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(students() + summaries() + details(), before);
  EXPECT_EQ(w->findChild<QGroupBox*>("Frame(0)")->title(), "Pushing data to Main System...");
}

TEST_F(QpIndentTest, ALateralAdmissionAloneIsNotFoundByTheCheck) {
  QWidget* w = open();
  db_->exec("delete from studadm where faregno <> 'L1'");
  generate(w, "BA", "BA", "C001", "C001");
  EXPECT_EQ(shown(), QStringList{"No records found!!"});
  EXPECT_EQ(db_->scalar("select count(*) from student where fregno = 'L1'").toInt(), 0);
}

TEST_F(QpIndentTest, AFailingRegistrationLeavesNothingMovedAndASecondRunCompletes) {
  // The same subject twice among one application's options makes the
  // registration detail fail on its unique key.
  db_->exec("insert into options(fdegree, fexamno, fcollcode, fslno, fappno, fsubcode)"
            " values ('BA', 'A', 'C001', '1', 'AP1', 'A101')");
  QWidget* w = open();
  const QStringList before = students() + summaries() + details();
  generate(w, "BA", "BA", "C001", "C005");
  ASSERT_EQ(shown().size(), 1);
  EXPECT_TRUE(shown().front().startsWith("Duplicate entry")) << shown().front().toStdString();
  EXPECT_TRUE(shown().front().endsWith(" 1062")) << shown().front().toStdString();
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(students() + summaries() + details(), before);

  db_->exec("delete from options where fappno = 'AP1' and fsubcode = 'A101' limit 1");
  generate(w, "BA", "BA", "C001", "C005");
  EXPECT_EQ(shown(), QStringList{"Update to Main System Completed!!"});
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fregno = 'R0000001'").toInt(), 2);
  EXPECT_EQ(db_->scalar("select count(*) from candsum where fyear = '2018'").toInt(), 3);
}

TEST_F(QpIndentTest, BoxesFillTheirRangePartnersDropBlanksAndMoveOnWithEnter) {
  QWidget* w = open();
  auto leave = [](QLineEdit* b) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(b, &out);
  };
  struct Case {
    int from;
    QString typed, partner;
  } cases[] = {{0, "0", "ZZZZZ"}, {0, "BCOM", "BCOM"}, {2, "0", "ZZZZ"}, {2, "C012", "C012"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    box(w, c.from)->setText(c.typed);
    leave(box(w, c.from));
    EXPECT_EQ(box(w, c.from + 1)->text(), c.partner);
  }
  // Leaving a "to" box or the degree group fills nothing.
  box(w, 1)->setText("X");
  box(w, 2)->setText("Y");
  leave(box(w, 1));
  leave(box(w, 4));
  EXPECT_EQ(box(w, 2)->text(), "Y");

  box(w, 0)->clear();
  QTest::keyClicks(box(w, 0), "b a");
  EXPECT_EQ(box(w, 0)->text(), "BA");
  box(w, 4)->clear();
  QTest::keyClicks(box(w, 4), "u g");
  EXPECT_EQ(box(w, 4)->text(), "UG");
  EXPECT_EQ(box(w, 0)->maxLength(), 5);
  EXPECT_EQ(box(w, 2)->maxLength(), 4);

  const QList<QWidget*> order = {box(w, 1), box(w, 2), box(w, 3),
                                 w->findChild<QWidget*>("cmdupdate")};
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(box(w, i), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), order[i]) << i;
  }
  QTest::keyClick(box(w, 2), Qt::Key_Up);
  EXPECT_EQ(w->focusWidget(), box(w, 1));
  QTest::keyClick(box(w, 1), Qt::Key_Up);
  EXPECT_EQ(w->focusWidget(), box(w, 0));
}

TEST_F(QpIndentTest, OpeningWithoutAControlRowWarns) {
  db_->exec("delete from control");
  open();
  EXPECT_EQ(shown(), QStringList{"No Control Data!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
}

}  // namespace
