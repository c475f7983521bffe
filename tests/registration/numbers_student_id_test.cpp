// Student identifiers: the order of numbering, the span check, the control
// counter on Yes or No, the next start, and what is never numbered.
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>

#include "platform/dialogs/dialogs.h"
#include "registration/register_windows.h"
#include "shell/window_registry.h"
#include "support/registration_numbers.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using test::Admission;

namespace {

class StudentIdTest : public test::RegistrationNumbersTest {
 protected:
  void SetUp() override {
    // Stops before registering windows when the base fixture has skipped the test, so a skipped
    // test never opens the N53 window.
    RegistrationNumbersTest::SetUp();
    if (IsSkipped()) return;
    registration::registerWindows();
  }
  QWidget* window() { return open("N53", "FRMSTUDIDGEN"); }
  // Runs one generation end to end: it fills the degree and college from boxes and tabs out of
  // each so the to boxes are filled, puts the start into box 4, queues the answer for the control
  // question and clicks update. Dialogs are reset just before the click, so the returned texts are
  // only those shown by this run; for example, generate("1", Answer::No) answers No.
  QStringList generate(const QString& start, Answer updateControl = Answer::Yes,
                       const QString& degFrom = "0", const QString& collFrom = "0") {
    QWidget* w = window();
    // "0" in a from box fills the to box with its run of Z on leaving.
    type(w, 0, degFrom);
    QTest::keyClick(box(w, 0), Qt::Key_Tab);
    type(w, 2, collFrom);
    QTest::keyClick(box(w, 2), Qt::Key_Tab);
    box(w, 4)->setText(start);
    Dialogs::reset();
    Dialogs::queueAnswer(updateControl);
    QTest::mouseClick(child<QPushButton>(w, "cmdupdate"), Qt::LeftButton);
    return Dialogs::shownTexts();
  }
  // Adds an admission with application number, register number, degree and college; every other
  // field keeps Admission's defaults.
  void numbered(const QString& appno, const QString& regno, const QString& degree,
                const QString& college) {
    Admission a;
    a.appno = appno;
    a.aregno = regno;
    a.degree = degree;
    a.college = college;
    addAdmission(a);
  }
  // Returns '<null>' for an admission that has no student identifier yet. The application number
  // is pasted into the SQL, so test values must hold no quote.
  QString studid(const QString& appno) {
    return db_->scalar("select ifnull(fstudid,'<null>') from studadm where fappno = '" + appno + "'")
        .toString();
  }
  // Reads the counter that the run advances only when the control question is answered Yes.
  QString control() { return db_->scalar("select fstudid from control").toString(); }
};

// Within BA and C01, R002 comes before R003 whatever the insertion order, then C02, then BCOM;
// BCOM's R000 is numbered after all of BA, so degree outranks register number: BA/C01 R002 gets
// 20000001, R003 gets 20000002, BA/C02 R001 gets 20000003, BCOM R000 gets 20000004, R009 gets
// 20000005.
TEST_F(StudentIdTest, NumbersDegreeByDegreeCollegeByCollegeInRegisterNumberOrder) {
  numbered("P1", "R003", "BA", "C01");
  numbered("P2", "R001", "BA", "C02");
  numbered("P3", "R002", "BA", "C01");
  numbered("P4", "R000", "BCOM", "C01");
  numbered("P5", "R009", "BCOM", "C01");
  EXPECT_EQ(generate("20000001"),
            (QStringList{"Do you want to update in control file",
                         "Student Id Generation Completed!!\n\nTotal Stud Ids Generated : 5"}));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Question);
  EXPECT_EQ(Dialogs::shown()[1].icon, dialogs::Icon::Information);
  EXPECT_EQ(studid("P3"), "20000001");
  EXPECT_EQ(studid("P1"), "20000002");
  EXPECT_EQ(studid("P2"), "20000003");
  EXPECT_EQ(studid("P4"), "20000004");
  EXPECT_EQ(studid("P5"), "20000005");
  EXPECT_EQ(control(), "20000005");
  // A reopened window proposes the control value plus one: 20000005 gives 20000006.
  QWidget* w = window();
  EXPECT_EQ(box(w, 4)->text(), "20000006");
  EXPECT_EQ(child<QGroupBox>(w, "Frame(0)")->title(), "");
  EXPECT_TRUE(box(w, 0)->hasFocus());
  // A second run finds nothing left.
  EXPECT_EQ(generate("20000006"), QStringList{"No records found!!"});
}

TEST_F(StudentIdTest, SmallStartStoredWithoutZerosAndControlOnlyOnYes) {
  // Each pass clears the admissions and sets control back to eight zeros, so the No pass cannot
  // leak into the Yes pass.
  for (Answer answer : {Answer::No, Answer::Yes}) {
    db_->exec("delete from studadm; update control set fstudid = '00000000'");
    numbered("P1", "R1", "BA", "C01");
    numbered("P2", "R2", "BA", "C01");
    numbered("P3", "R3", "BA", "C01");
    generate("1", answer);
    // A start of "1" is stored as typed, without zeros: 1, 2, 3.
    EXPECT_EQ(db_->rows("select fstudid from studadm order by faregno"),
              (std::vector<QStringList>{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(control(), answer == Answer::Yes ? "00000003" : "00000000");
    EXPECT_EQ(box(window(), 4)->text(), "00000004");  // advanced whatever the answer
  }
  // Opened again, the window proposes control's identifier plus one.
  shell::WindowRegistry::instance().closeAll();
  // After the Yes pass control holds 00000003; a fresh window turns that into 4, unpadded, while
  // the box of the window that ran shows 00000004.
  EXPECT_EQ(box(window(), 4)->text(), "4");
}

TEST_F(StudentIdTest, IdentifiersOfThePlannedSpanInUseAnywhereBlockTheRun) {
  numbered("P1", "R1", "BA", "C01");
  numbered("P2", "R2", "BA", "C01");
  Admission other;
  other.appno = "X1";
  other.degree = "MSC";
  other.college = "C77";
  other.aregno = "M1";
  other.studid = "30000002";
  addAdmission(other);
  EXPECT_EQ(generate("30000001", Answer::Yes, "BA", "C01"),
            QStringList{"Student Id. is already generated for the given range!!"});
  EXPECT_EQ(studid("P1"), "<null>");
  EXPECT_EQ(generate("30000003", Answer::Yes, "BA", "C01").size(), 2);
  EXPECT_EQ(studid("P1"), "30000003");
}

TEST_F(StudentIdTest, ALastIdentifierThatControlCannotHoldIsRefusedBeforeAnyIsWritten) {
  numbered("P1", "R1", "BA", "C01");
  numbered("P2", "R2", "BA", "C01");
  const QString before = control();
  // 99999999 and 100000000: the second is one digit longer than control keeps.
  EXPECT_EQ(generate("99999999"),
            QStringList{"The last Student Id. 100000000 cannot be stored in control (at most 8 digits)!!\n"
                        "Nothing was changed."});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(studid("P1"), "<null>");
  EXPECT_EQ(studid("P2"), "<null>");
  EXPECT_EQ(control(), before);
  // The refused run leaves the start box on the start that was typed.
  EXPECT_EQ(box(window(), 4)->text(), "99999999");

  // From 99999998 the two identifiers are 99999998 and 99999999, which still fit in eight digits.
  EXPECT_EQ(generate("99999998").value(1), "Student Id Generation Completed!!\n\nTotal Stud Ids Generated : 2");
  EXPECT_EQ(studid("P1"), "99999998");
  EXPECT_EQ(studid("P2"), "99999999");
  EXPECT_EQ(control(), "99999999");
}

// Skips both an admission flagged deleted and one with an empty register number, and the total
// shown counts only P1.
TEST_F(StudentIdTest, DeletedOrUnnumberedAdmissionsAreNeverNumberedNorCounted) {
  numbered("P1", "R1", "BA", "C01");
  Admission a;
  a.appno = "D1";
  a.aregno = "R2";
  a.deleted = "T";
  addAdmission(a);
  a.appno = "N1";
  a.aregno = "";
  a.deleted = "";
  addAdmission(a);
  const QStringList shown = generate("5");
  EXPECT_EQ(shown.value(1), "Student Id Generation Completed!!\n\nTotal Stud Ids Generated : 1");
  EXPECT_EQ(studid("P1"), "5");
  EXPECT_EQ(studid("D1"), "<null>");
  EXPECT_EQ(studid("N1"), "<null>");
}

TEST_F(StudentIdTest, StartThatIsNotANumberStopsInTheErrorReport) {
  numbered("P1", "R1", "BA", "C01");
  // "12A" is not a number: the run ends in the error report and writes no identifier, and control
  // keeps the fixture's 00000000.
  EXPECT_EQ(generate("12A"), QStringList{"Type mismatch 13"});
  EXPECT_EQ(studid("P1"), "<null>");
  EXPECT_EQ(control(), "00000000");
}

TEST_F(StudentIdTest, EmptyStartIsRefusedWithWhatIsMissing) {
  numbered("P1", "R1", "BA", "C01");
  EXPECT_EQ(generate(""), QStringList{"Starting No. should be entered!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Information);
  EXPECT_TRUE(box(window(), 4)->hasFocus());
  EXPECT_EQ(studid("P1"), "<null>");
  EXPECT_EQ(control(), "00000000");
}

// Identifiers are compared as numbers, not as text. With BA already holding 1 and 2 and MA holding
// 00000005, two BCOM admissions from 1 (1..2), 2 (2..3), 4 (4..5) or 00000005 (5..6) each collide.
// From 6 the span 6..7 is free.
TEST_F(StudentIdTest, IdentifiersIssuedBeforeAreFoundWhateverTheirWidth) {
  // A first run from 1, the control counter left as it was.
  numbered("P1", "R1", "BA", "C01");
  numbered("P2", "R2", "BA", "C01");
  generate("1", Answer::No, "BA");
  EXPECT_EQ(studid("P2"), "2");
  // Another degree from the same start, and an older padded identifier.
  numbered("Q1", "S1", "BCOM", "C01");
  numbered("Q2", "S2", "BCOM", "C01");
  Admission padded;
  padded.appno = "X1";
  padded.aregno = "T1";
  padded.degree = "MA";
  padded.studid = "00000005";
  addAdmission(padded);
  for (const QString& start : {QString("1"), QString("2"), QString("4"), QString("00000005")}) {
    SCOPED_TRACE(start.toStdString());
    EXPECT_EQ(generate(start, Answer::Yes, "BCOM"),
              QStringList{"Student Id. is already generated for the given range!!"});
    EXPECT_EQ(studid("Q1"), "<null>");
    EXPECT_EQ(studid("Q2"), "<null>");
  }
  EXPECT_EQ(generate("6", Answer::Yes, "BCOM").size(), 2);
  EXPECT_EQ(studid("Q1"), "6");
  EXPECT_EQ(studid("Q2"), "7");
}

// The admission without an application number is still numbered: R1 gets 40 and R2 gets 41.
// Control is stored padded to eight digits, 00000041.
TEST_F(StudentIdTest, AdmissionWithoutApplicationNumberIsNumberedAndCounted) {
  numbered("P1", "R1", "BA", "C01");
  Admission a;
  a.aregno = "R2";
  a.college = "C01";
  addAdmission(a);
  EXPECT_EQ(generate("40").value(1), "Student Id Generation Completed!!\n\nTotal Stud Ids Generated : 2");
  EXPECT_EQ(db_->rows("select faregno, fstudid from studadm order by faregno"),
            (std::vector<QStringList>{{"R1", "40"}, {"R2", "41"}}));
  EXPECT_EQ(control(), "00000041");
}

TEST_F(StudentIdTest, SecondClickWhileARunGoesOnIsIgnored) {
  numbered("P1", "R1", "BA", "C01");
  QWidget* w = window();
  auto* button = child<QPushButton>(w, "cmdupdate");
  // A click that reaches the window while the run lets the window loop turn.
  const QPointF at = button->rect().center();
  // The press and release are only posted, so they wait in the event queue until the run lets the
  // event loop turn. The second click therefore reaches the button while the first run is still
  // going on.
  QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  EXPECT_EQ(generate("40000001"),
            (QStringList{"Do you want to update in control file",
                         "Student Id Generation Completed!!\n\nTotal Stud Ids Generated : 1"}));
  // Delivers any posted event still pending. The dialog count staying at two shows that no second
  // run started.
  QCoreApplication::processEvents();
  EXPECT_EQ(Dialogs::shownTexts().size(), 2);
  EXPECT_EQ(studid("P1"), "40000001");
}

TEST_F(StudentIdTest, OpeningProposesTheNextIdentifier) {
  // Each case gives the control row's value (or none), the dialogs expected on opening and the
  // start the window proposes: 00001000 gives 1001, an empty value gives 1, and a missing row
  // gives a warning and an empty box.
  struct Case {
    const char* control;  // nullptr: no control row
    QStringList shown;
    const char* box;
  };
  const Case cases[] = {
      {"00001000", {}, "1001"},
      {"", {}, "1"},
      {nullptr, {"No Control Data!!"}, ""},
  };
  for (const Case& c : cases) {
    // Closes every window so that open builds a new one, which reads control afresh.
    shell::WindowRegistry::instance().closeAll();
    db_->exec("delete from control");
    if (c.control) db_->exec(QString("insert into control(fstudid) values ('%1')").arg(c.control));
    Dialogs::reset();
    QWidget* w = window();
    EXPECT_EQ(Dialogs::shownTexts(), c.shown);
    EXPECT_EQ(box(w, 4)->text(), c.box);
  }
}

}  // namespace
