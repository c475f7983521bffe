// The inspection report of "Verify - 1": Verify.Txt written section by
// section from the "&Verify" frame's boxes and shown in the preview.
#include <QFile>
#include <tuple>

#include "shell/preview.h"
#include "shell/preview_window.h"

#include "verify_one_fixture.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// 80 equals signs, the line each report section opens and closes with.
const QString kRule(80, '=');
// Pads with spaces or truncates to exactly n characters, e.g. pad("admin", 20) is "admin" followed
// by 15 spaces.
QString pad(const QString& s, int n) { return s.leftJustified(n, ' ', true); }

class InspectionTest : public test::VerifyOneTest {
 protected:
  void SetUp() override {
    test::VerifyOneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Only the type-14 admin login appears under User Info in the expected report, with its key
    // masked. The colldeg status "ENG1*" marks subjects as closed. The marks_pr row has a centre
    // college different from its own college, for the practical case.
    db_->exec(
        "insert into college (fcollcode, fcollname, ftown) values ('C001', 'First College', 'Town'),"
        " ('C002', 'Second College', null);"
        "insert into s_sysdb (college_code, sysusr, sysusrkey, user_type) values ('C001', 'admin', 'secret', 14),"
        " ('C001', 'staff', 'k', 40);"
        "insert into degree (fdegree, fexamno, fdescpn, fexamname) values ('BA', 'A', 'Bachelor of Arts', 'First Sem');"
        "insert into subject (fdegree, fexamno, fsubcode, fssubcode, fsubname, fssubname, fcsubcode, fqpcode) values"
        " ('BA', 'A', 'A01', '1', 'English', 'Paper I', 'ENG1', 'Q1'),"
        " ('BA', 'A', 'A02', '1', 'History', 'Ancient', 'HIS1', 'Q2'),"
        " ('BA', 'A', 'A03', '1', 'Nagari', 'Script', 'NG1', 'Q3');"
        "insert into colldeg (fcollcode, fdegree, fmestatusa) values ('C001', 'BA', 'ENG1*');"
        "insert into student (fregno, fdegree, fexamno, fcollcode, fname) values"
        " ('12345678', 'BA', 'A', 'C001', 'Asha'), ('12345679', 'BA', 'A', 'C002', 'Ravi');"
        "insert into marks (fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks) values"
        " ('BA', 'A', 'C001', '12345678', 'A011', -1);"
        "insert into marks_pr (fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fmarks11) values"
        " ('BA', 'A', 'C002', 'C001', '12345678', 'A021', 35);"
        "insert into candsum (fdegree, fregno, fexamno, fcollcode, fappeara, fexamfeea, fcntrcode, frecptdate,"
        " ftotalfee, fyear, fexamtype) values ('BA', '12345678', 'A', 'C001', 'A', 500, 'C009', '2026-01-05', 500,"
        " '2026', 'R');"
        "insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode, fpresent, finserted, fyear, fexamtype)"
        " values ('BA', 'A', '12345678', 'A01', 'C001', 'P', 'T', '2026', 'R');"
        "insert into studadm (fdegree, fexamno, fcollcode, fslno, fname, ffatname) values"
        " ('BA', 'A', 'C001', '7', 'Meera', 'Raman');"
        "insert into mresult_detail (fdegree, fexamno, fcollcode, fregno, fsubcode, fcorrtype, famount, fappno)"
        " values ('BA', 'A', 'C001', '12345678', 'A01', 'RV', 300, 'AP1')");
    Dialogs::reset();
  }
  void TearDown() override {
    // Closes any open preview and lets the event loop handle the close before the base TearDown
    // closes the windows.
    if (shell::PreviewWindow* w = shell::PreviewWindow::current()) w->done(0);
    QCoreApplication::processEvents();
    test::VerifyOneTest::TearDown();
  }

  // Fills the frame (type -1 = none chosen) and presses "&Verify".
  void run(int type, const QString& degree, const QString& exam, const QString& college,
           const QString& regFrom = "0", const QString& regTo = "Z") {
    // Box 0 is the degree, 1 the exam, 5 the college, and 2 and 3 the register-number range. The
    // defaults "0" to "Z" act as "no range": with them no summary section is written.
    cmb(0)->setCurrentIndex(type);
    set(0, degree);
    set(1, exam);
    set(5, college);
    set(2, regFrom);
    set(3, regTo);
    // Removing the old report first means an absent file afterwards proves nothing was written.
    QFile::remove(reportPath());
    click("cmdverify");
  }
  static QString reportPath() { return shell::session().programPath("Verify.Txt"); }
  static QByteArray bytes() {
    QFile f(reportPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Splits on CR LF, so a bare line feed stays inside one element. The empty element after the
  // final CR LF is dropped.
  static QStringList lines() {
    QStringList out = QString::fromLatin1(bytes()).split("\r\n");
    if (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
    return out;
  }
};

TEST_F(InspectionTest, IaMarksWithDegreeAndCollegeWritesEverySectionInItsFrame) {
  // Type 1 is I.A. Marks; the exam box is empty, so degree and college alone select the rows.
  run(1, "BA", "", "C001");
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join("|").toStdString();
  EXPECT_EQ(shell::reportFilePath(), reportPath());
  // The title is underlined with a tilde for each of its ten letters. Each section is a blank
  // line, its title and a rule, then each row followed by a blank line, then a closing rule.
  const QStringList expected{
      "I.A. Marks", "~~~~~~~~~~", "",
      "", "College Info...", kRule, "C001  " + pad("First College", 50) + "  Town", "", kRule,
      "", "User Info...", kRule, "C001  " + pad("admin", 20) + "  *****", "", kRule,
      "", "Degree Info...", kRule, "BA     " + pad("Bachelor of Arts", 35) + "  A  First Sem", "", kRule,
      "", "Subject Info...", kRule,
      "BA     A  ENG1  " + pad("English - Paper I", 40) + "  Q1     Freezed", "",
      "BA     A  HIS1  " + pad("History - Ancient", 40) + "  Q2   ", "",
      // a code that is the tail of a closed one counts as closed too
      "BA     A  NG1  " + pad("Nagari - Script", 40) + "  Q3     Freezed", "",
      kRule,
      "", "Student Info...", kRule, "BA     A  C001  12345678  Asha", "", kRule,
      "", "Marks Info...", kRule, "BA     A  C001  12345678  A011  -1", "", kRule};
  EXPECT_EQ(lines(), expected);
  // The login's key appears only as asterisks, never in the file.
  EXPECT_FALSE(bytes().contains("secret"));
}

TEST_F(InspectionTest, ApplicationFormWithARealRangeWritesSummaryAndSubjects) {
  // A range other than the defaults adds the Candsum summary section.
  run(0, "BA", "", "", "12345670", "12345679");
  const QString text = QString::fromLatin1(bytes());
  // The letters G to J go on a second physical line (a bare line feed).
  EXPECT_TRUE(text.contains("BA     C001  12345678    A-->A/500  B-->/  C-->/  D-->/  E-->/  F-->/\n  G-->/  H-->/"
                            "  I-->/  J-->/  Cntr : C009  Date / Tot : 2026-01-05/500  Year / ExType : 2026/R\r\n"))
      << text.toStdString();
  const QStringList l = lines();
  const int at = l.indexOf("Canddet Info...");
  ASSERT_GE(at, 0);
  // mid(at + 1, 4) takes the rule, the column header, the rule and the first row; the empty pass
  // month is padded to ten spaces.
  EXPECT_EQ(l.mid(at + 1, 4),
            QStringList({kRule, "Deg.   E  Coll  Reg.No.   Sub.   Passmth   I  P  T  Year/Ex", kRule,
                         "BA     A  C001  12345678  A01  " + QString(10, ' ') + "  T  P     2026/R"}));
  // Both students of the range, no college given.
  EXPECT_TRUE(l.contains("BA     A  C002  12345679  Ravi"));
}

// Each case lists lines that must appear and lines that must not; cases run in one test, so the
// preview is closed at the end of each.
TEST_F(InspectionTest, SectionsFollowTheTypeAndTheBoxesGiven) {
  struct Case {
    const char* why;
    int type;
    QString degree, college, regFrom, regTo;
    QStringList present, absent;
  } cases[] = {
      {"no type, college alone: title lines empty, a college without logins shows two rules", -1, "", "C002", "0",
       "Z", {"", "College Info...", "BA     A  C002  12345679  Ravi"}, {"User Info...", "Marks Info..."}},
      {"default range: no summary", 0, "BA", "", "0", "Z", {"Student Info..."}, {"Candsum Info...", "No Candsum Info..."}},
      {"real range finding nothing: both not-found lines", 0, "BA", "", "99999990", "99999999",
       {"No Student Info...", "No Candsum Info..."}, {"Candsum Info..."}},
      {"theory marks: no section of its own", 3, "BA", "", "0", "Z", {"Student Info..."}, {"Marks Info..."}},
      {"practical with college: marks by centre, then tagged by own college", 2, "", "C001", "0", "Z",
       {"No Marks Info...", "Tagged Info...", "BA     A  C002  C001"}, {"Marks Info..."}},
      {"admission: no students, numbered admissions", 4, "BA", "", "0", "Z",
       {"Student Admission Info...", "   1  BA     A  C001  7  " + pad("Meera", 25) + "  " + pad("Raman", 25) + "  " +
                                         pad("", 15)},
       {"Student Info...", "No Student Info..."}},
      {"rv / rt: numbered applications", 5, "", "C001", "0", "Z",
       {"RV / RT Info...", "   1  BA     A  C001  12345678  A01    RV  300      AP1      " + pad("", 15)}, {}},
      {"a quote in a box is a value, not SQL", 1, "x' or '1'='1", "", "0", "Z",
       {"No Degree Info...", "No Student Info...", "No Marks Info..."}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Dialogs::reset();
    run(c.type, c.degree, "", c.college, c.regFrom, c.regTo);
    EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join("|").toStdString();
    const QStringList l = lines();
    for (const QString& p : c.present) EXPECT_TRUE(l.contains(p)) << p.toStdString() << "\n" << l.join("\n").toStdString();
    for (const QString& a : c.absent) EXPECT_FALSE(l.contains(a)) << a.toStdString();
    // A null town leaves the college row ending in its two separator spaces. With no logins, that
    // row's blank line is followed by the College section's closing rule and then User Info's
    // rule.
    if (c.type == -1) {
      EXPECT_EQ(l.mid(0, 3), QStringList({"", "", ""}));
      const int row = l.indexOf("C002  " + pad("Second College", 50) + "  ");
      ASSERT_GE(row, 0);
      EXPECT_EQ(l.mid(row + 1, 3), QStringList({"", kRule, kRule}));
    }
    if (shell::PreviewWindow* w = shell::PreviewWindow::current()) w->done(0);
  }
}

TEST_F(InspectionTest, RefusalAndFailingStatements) {
  // Nothing given: refused, nothing written.
  run(1, "", " ", "", "", "");
  // " " in the exam box counts as nothing given, so every box is empty.
  EXPECT_EQ(Dialogs::shownTexts(), QStringList({"Atleast one information should be entered"}));
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(focused(), box(0));
  EXPECT_FALSE(QFile::exists(reportPath()));

  // Only one register-number box and nothing else: refused, naming the empty
  // box, before anything is written.
  for (const auto& [from, to, empty] : {std::tuple{"1234", "", 3}, std::tuple{"", "1234", 2}}) {
    Dialogs::reset();
    // Only one number in the range is given and every other box is blank.
    run(-1, "", "", "", from, to);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList({"Reg. No. range should be entered in both boxes"}));
    EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
    EXPECT_EQ(focused(), box(empty));
    // No preview is opened for a refusal.
    EXPECT_EQ(shell::PreviewWindow::current(), nullptr);
    EXPECT_FALSE(QFile::exists(reportPath()));
  }
  // No busy cursor is left set after the refusals.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
