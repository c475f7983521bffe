// The candidate-list window driven through its controls: the merit-list
// workbook with its columns per institution, the rank run with the stored
// candidate list, the open-round lists, the empty range, errors, and the
// earlier one-pass routine.
#include "merit_fixture.h"

#include <QTimer>

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// The six semester sub-headings that headings() places in the middle of a heading row when its
// semesters flag is set.
const QStringList kSemesters = {"I", "II", "III", "IV", "V", "VI"};

// Builds an expected heading row as the sheet shows it: the before names, then the six semesters
// if asked, then the after names. For example, headings({"A"}, true, {"B"}) gives A, I, II, III,
// IV, V, VI, B, which is eight entries.
QStringList headings(std::initializer_list<const char*> before, bool semesters, std::initializer_list<const char*> after) {
  QStringList out;
  for (const char* h : before) out << h;
  if (semesters) out << kSemesters;
  for (const char* h : after) out << h;
  return out;
}

class MeritListWindowTest : public test::MeritDbTest {
 protected:
  // Opens the workbook handed over last. When nothing was viewed, the test records a failure and
  // builds the file from an empty path, so it does not call back() on an empty list.
  test::XlsxFile lastBook() const {
    const QStringList files = viewed();
    EXPECT_FALSE(files.isEmpty());
    return test::XlsxFile(files.isEmpty() ? QString() : files.back());
  }
  // Seeds an earlier stored candidate list. It has two MSCPH rows (A4 with rank 3, and A1 with
  // rank 7 and marked rejected) and one MSCCH row, so later checks can tell whether a run replaced
  // these rows or left them.
  void oldCandidateList() {
    db_->exec("insert into entcandlist(fdegree, fappno, fname, frank, freject) values"
              " ('MSCPH','A4','Dev',3,null), ('MSCPH','A1','Asha',7,'T'), ('MSCCH','A1','Asha',2,null)");
  }
};

// Command N64 opens the window registered as PGCANDLIST. Typed text is upper-cased with the space
// dropped. Enter moves focus from box 2 to box 0, then to box 1, then to the update button.
// Leaving the from box with "0" fills the to box with "ZZZZZ", and with "msc" it fills it with
// "MSC".
TEST_F(MeritListWindowTest, TheMenuOpensTheWindowWhoseBoxesFillTheRangeAndMoveOnEnter) {
  main_->runCommand("N64");
  QWidget* win = shell::WindowRegistry::instance().window("PGCANDLIST");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->windowTitle(), "Candidate List . . .");
  EXPECT_FALSE(get<QCheckBox>(win, "chk(0)")->isEnabled());
  typeInto(win, 2, "o u");
  EXPECT_EQ(box(win, 2)->text(), "OU");
  QTest::keyClick(box(win, 2), Qt::Key_Return);
  EXPECT_TRUE(box(win, 0)->hasFocus());
  QTest::keyClicks(box(win, 0), "0");
  QTest::keyClick(box(win, 0), Qt::Key_Return);
  EXPECT_TRUE(box(win, 1)->hasFocus());
  EXPECT_EQ(box(win, 1)->text(), "ZZZZZ");
  QTest::keyClick(box(win, 1), Qt::Key_Up);
  EXPECT_TRUE(box(win, 0)->hasFocus());
  typeInto(win, 0, "msc");
  QTest::keyClick(box(win, 0), Qt::Key_Return);
  EXPECT_EQ(box(win, 1)->text(), "MSC");
  QTest::keyClick(box(win, 1), Qt::Key_Return);
  EXPECT_TRUE(get<QPushButton>(win, "cmdupdate")->hasFocus());
}

// Focus going to another application's window must not fill the to box, so the typed "MSCZZ"
// survives both switches. Only a move to another box inside this window fills the range.
TEST_F(MeritListWindowTest, SwitchingToAnotherProgramDoesNotLeaveTheFirstCourseBox) {
  main_->runCommand("N64");
  QWidget* win = shell::WindowRegistry::instance().window("PGCANDLIST");
  ASSERT_NE(win, nullptr);
  box(win, 1)->setText("MSCZZ");
  typeInto(win, 0, "msc");
  QWidget other;  // another program's window takes the focus
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(box(win, 1)->text(), "MSCZZ");
  QApplication::setActiveWindow(main_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  EXPECT_EQ(box(win, 1)->text(), "MSCZZ");
  // Leaving it for another box of the window fills the range.
  box(win, 2)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(box(win, 1)->text(), "MSC");
}

TEST_F(MeritListWindowTest, ALongPageHeaderIsKeptWithinTheSpreadsheetsLimit) {
  // Institution title, a long address (with letters of more than one byte)
  // and the list title would make 330 characters with the font codes.
  const QString address = "Jnana Ganga, " + QString::fromUtf8("\u0C95\u0CB2\u0CAC\u0CC1\u0CB0\u0C97\u0CBF") +
                          QString(", Post Box 12, ").repeated(9) + "PIN 585106";
  // Institution code 023 selects the "Consolidated List" title with the empty round suffix, as
  // ColumnsTitleAndPageFollowTheInstitution also shows.
  shell::session().user.instAddress = address;
  shell::session().profile.instCode = "023";
  generate(window(), "MSCPH", "MSCPH", "");
  EXPECT_EQ(messages(), QStringList({"Generated!!"}));
  const QString sheet = lastBook().part("xl/worksheets/sheet1.xml");
  const QRegularExpressionMatch m =
      QRegularExpression("<oddHeader>(.*)</oddHeader>", QRegularExpression::DotMatchesEverythingOption).match(sheet);
  ASSERT_TRUE(m.hasMatch()) << "the sheet has no page header";
  QString header = m.captured(1);
  // The stored XML escapes & and ", so they are turned back into single characters before the
  // header is measured as the spreadsheet reads it.
  header.replace("&amp;", "&").replace("&quot;", "\"");
  // The length is counted in code points, so each letter written with more than one byte counts
  // once.
  EXPECT_LE(header.toUcs4().size(), 255);
  // The institution's title and the whole list title stay; the address is
  // shortened from its end.
  const QString listTitle =
      "Consolidated List of Applicants for the Admission to Master of Science in Physics and Applied Electronics"
      " for the Academic year 2021-22 ()";
  EXPECT_TRUE(header.startsWith("&C&\"Arial,Bold\"&14Test University&\"Arial,Regular\"&10\nJnana Ganga, "))
      << header.toStdString();
  EXPECT_TRUE(header.endsWith("&\"Arial,Bold\"&12\n" + listTitle)) << header.toStdString();
}

// This run uses the full range without the update flag. MSCCH has no eligibility rows, so it gives
// a warning and no sheet, while MSCPH gets a sheet and the run ends with an information message
// and an empty frame caption.
TEST_F(MeritListWindowTest, MeritModeListsEachCourseInMeritOrderWithoutTouchingRanks) {
  QWidget* win = window();
  generate(win, "0", "ZZZZZ", "");
  EXPECT_EQ(messages(), QStringList({"No records found in elig for MSCCH", "Generated!!"}));
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_EQ(Dialogs::shown()[1].icon, Icon::Information);
  EXPECT_EQ(get<QGroupBox>(win, "Frame(0)")->title(), "");
  test::XlsxFile x = lastBook();
  ASSERT_TRUE(x.ok());
  EXPECT_EQ(x.sheetNames(), QStringList({"MSCPH", "Sheet1"}));
  // The headings as a spreadsheet shows them: each over both rows, the group
  // over its six columns with the sub-headings below.
  EXPECT_EQ(x.shownRow(0, 1), headings({"Sl. No.", "App. No.", "Name of the Candidate", "Cat.", "Sp. Cat.", "HK",
                                        "Qual. Degree"},
                                       false,
                                       {"Marks in Cognate Subject", "Marks in Cognate Subject",
                                        "Marks in Cognate Subject", "Marks in Cognate Subject",
                                        "Marks in Cognate Subject", "Marks in Cognate Subject", "Tot. Obt. Marks",
                                        "Tot. Max. Marks", "Per. (%)", "Overall Sec.", "Overall Max.",
                                        "Overall Per.", "Ent. Marks", "Degree Per. (50%)", "Ent. Marks (50%)",
                                        "Tot. Marks (for 100)", "Rank"}));
  EXPECT_EQ(x.shownRow(0, 2), headings({"Sl. No.", "App. No.", "Name of the Candidate", "Cat.", "Sp. Cat.", "HK",
                                   "Qual. Degree"},
                                  true,
                                  {"Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Overall Sec.", "Overall Max.",
                                   "Overall Per.", "Ent. Marks", "Degree Per. (50%)", "Ent. Marks (50%)",
                                   "Tot. Marks (for 100)", "Rank"}));
  // Equal final scores: A1 (75 %) before A2 (72 %); A3's semesters C and F
  // fall back to the entered marks; A7's empty overall total stays empty.
  const std::vector<QStringList> rows = {
      {"1", "A1", "Asha", "GM", "NSS, SP", "371(J)", "BSC", "75/100", "75/100", "75/100", "75/100", "75/100",
       "75/100", "450", "600", "75", "600", "900", "66.67", "68", "36", "34", "70", "1"},
      {"2", "A2", "Binu", "2A", "", "", "BSC", "72/100", "72/100", "72/100", "72/100", "72/100", "72/100", "432",
       "600", "72", "0", "0", "0", "68", "36", "34", "70", "2"},
      {"3", "A3", "Chitra", "SC", "", "", "BSC", "60/100", "60/100", "80/100", "50/100", "70/100", "55/100", "375",
       "600", "62.5", "240", "500", "48", "68.5", "31.25", "34.25", "65.5", "3"},
      {"4", "A7", "Gita", "ST", "", "", "BSC", "455.6/600", "0/0", "0/0", "0/0", "0/0", "0/0", "456", "600", "76",
       "", "900", "0", "0", "33.5", "0", "33.5", "4"},
  };
  // Data rows start at row 3, below the two heading rows, so rows[i] sits at row 3 + i.
  for (int i = 0; i < int(rows.size()); ++i) EXPECT_EQ(x.row(0, 3 + i), rows[i]) << i;
  // The last row is 6: two heading rows plus the four listed applicants.
  EXPECT_EQ(x.lastRow(0), 6);
  const QString sheet = x.part("xl/worksheets/sheet1.xml");
  // The default institution's page setup is landscape, 73 % scale, a 0.8 top margin and a "page of
  // pages" footer. The header carries the title with the "(2nd Round)" suffix.
  EXPECT_TRUE(sheet.contains("orientation=\"landscape\""));
  EXPECT_TRUE(sheet.contains("scale=\"73\""));
  EXPECT_TRUE(sheet.contains("top=\"0.8\""));
  EXPECT_TRUE(sheet.contains("&amp;P of &amp;N"));
  EXPECT_TRUE(sheet.contains("Test University&amp;\"Arial,Regular\"&amp;10\nCampus Road&amp;\"Arial,Bold\"&amp;12\n"
                             "Provisional Merit List for the Admission to Master of Science in Physics a"
                             " for the Academic year 2021-22 (2nd Round)</oddHeader>"))
      << sheet.toStdString();
  // The defined name MSCPH!$1:$2 makes both heading rows print again at the top of each page.
  EXPECT_TRUE(x.part("xl/workbook.xml").contains("MSCPH!$1:$2"));
  // Headings merged over the two rows, the group over its six columns.
  for (const char* merged : {"A1:A2", "C1:C2", "G1:G2", "H1:M1", "N1:N2", "X1:X2"})
    EXPECT_TRUE(sheet.contains(QString("<mergeCell ref=\"%1\"/>").arg(merged))) << merged;
  // Column H lies under the group heading, so it is merged across row 1 only, not down both rows.
  EXPECT_FALSE(sheet.contains("<mergeCell ref=\"H1:H2\"/>"));
  // The pattern accepts the width written either as a whole number or with decimals.
  EXPECT_TRUE(sheet.contains(QRegularExpression("<col min=\"3\" max=\"3\" width=\"25[.\"]"))) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(QRegularExpression("<col min=\"8\" max=\"8\" width=\"7[.\"]")));
  // Nothing but the work tables changes.
  EXPECT_EQ(ranks("entoptdeg", "MSCPH"),
            QStringList({"A1=9", "A2=9", "A3=<null>", "A4=<null>", "A5=5", "A6=<null>", "A7=<null>"}));
  EXPECT_EQ(db_->scalar("select count(*) from entcandlist").toInt(), 0);
  // A second run passes every work table through the drop-and-retry path.
  Dialogs::reset();
  generate(win, "MSCPH", "MSCPH", "");
  EXPECT_EQ(messages(), QStringList({"Generated!!"}));
  ASSERT_EQ(viewed().size(), 2);
  EXPECT_EQ(lastBook().row(0, 6), rows[3]);
}

// MSCRR has eligibility rows but no applicant in entoptdeg, so it gets no sheet. A1's row traced:
// entrance 40 halved is 20, plus 36 gives 56, and A1 has rank 1 as the only applicant.
TEST_F(MeritListWindowTest, EachCourseWithApplicantsGetsASheetInFrontOfTheLastOne) {
  // MSCQQ lists A1 alone; MSCRR has eligibility rows but no applicant.
  db_->exec("insert into entdeg(fdegree, fdescpn, forder) values ('MSCQQ','Quantum',3), ('MSCRR','Rocks',4);\n"
            "insert into enteligdeg(fdegree, fprevdeg, fsubcode, fnewsub) values ('MSCQQ','BSC','PHY','PHY'),"
            " ('MSCRR','BSC','PHY','PHY');\n"
            "insert into entoptdeg(fappno, fdegree, fregno, fentmarks, fpresent) values ('A1','MSCQQ','R1',40,'P')");
  generate(window(), "0", "ZZZZZ", "");
  EXPECT_EQ(messages(), QStringList({"No records found in elig for MSCCH", "Generated!!"}));
  test::XlsxFile x = lastBook();
  EXPECT_EQ(x.sheetNames(), QStringList({"MSCQQ", "MSCPH", "Sheet1"}));
  EXPECT_EQ(x.lastRow(0), 3);
  EXPECT_EQ(x.row(0, 3).mid(0, 3) + x.row(0, 3).mid(19), QStringList({"1", "A1", "Asha", "40", "36", "20", "56", "1"}));
  EXPECT_EQ(x.lastRow(1), 6);
}

// The timer fires while the run lets the event loop work and calls generate() again. The nested
// call must add no message and no workbook. Once the run ends, no override cursor is left in
// place.
TEST_F(MeritListWindowTest, APressDuringARunIsIgnoredAndTheCursorComesBack) {
  auto* win = window();
  bool nestedRan = false;
  // Fires at the run's first yield to the window loop.
  QTimer::singleShot(0, win, [&] {
    nestedRan = true;
    win->generate();
  });
  generate(win, "0", "ZZZZZ", "");
  EXPECT_TRUE(nestedRan);
  EXPECT_EQ(messages(), QStringList({"No records found in elig for MSCCH", "Generated!!"}));
  EXPECT_EQ(viewed().size(), 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each institution code changes the columns, the header title and the page setup. Code 023 puts
// Attempt and Eff (%) in place of the overall columns. Code 042 adds Univ. and drops the entrance
// columns, and prints at 85 % with a 0.9 top margin.
TEST_F(MeritListWindowTest, ColumnsTitleAndPageFollowTheInstitution) {
  struct Case {
    const char* code;
    const char* univ;
    QStringList row2;
    const char* title;
    const char* scale;
    const char* top;
  };
  const Case cases[] = {
      {"023", "",
       headings({"Sl. No.", "App. No.", "Name of the Candidate", "Cat.", "Sp. Cat.", "HK", "Qual. Degree"}, true,
                {"Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Attempt", "Eff (%)", "Ent. Marks",
                 "Degree Per. (50%)", "Ent. Marks (50%)", "Tot. Marks (for 100)", "Rank"}),
       "Consolidated List of Applicants for the Admission to Master of Science in Physics and Applied Electronics"
       " for the Academic year 2021-22 ()</oddHeader>",
       "73", "0.8"},
      {"042", "",
       headings({"Sl. No.", "App. No.", "Name of the Candidate", "Univ.", "Cat.", "Sp. Cat.", "HK", "Qual. Degree"},
                true,
                {"Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Overall Sec.", "Overall Max.", "Overall Per.",
                 "Rank"}),
       "Provisional Merit List for the Admission to Master of Science in Physics a"
       " for the Academic year 2021-22 (2nd Round)</oddHeader>",
       "85", "0.9"},
  };
  for (const Case& c : cases) {
    shell::session().profile.instCode = c.code;
    generate(window(), "MSCPH", "MSCPH", c.univ);
    test::XlsxFile x = lastBook();
    EXPECT_EQ(x.shownRow(0, 2), c.row2) << c.code;
    const QString sheet = x.part("xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains(c.title)) << c.code << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QString("scale=\"%1\"").arg(c.scale))) << c.code;
    EXPECT_TRUE(sheet.contains(QString("top=\"%1\"").arg(c.top))) << c.code;
  }
  // "023": attempts and effective percentage follow the percentage.
  shell::session().profile.instCode = "023";
  generate(window(), "MSCPH", "MSCPH", "");
  EXPECT_EQ(lastBook().row(0, 6).mid(13),
            QStringList({"456", "600", "76", "3", "67", "0", "33.5", "0", "33.5", "4"}));
}

// The fifth argument asks for the rank run. It shows no workbook, numbers the listed applicants 1
// to 4 in both tables, and removes ranks from everyone not listed across the range MSCAA to MSCZZ.
TEST_F(MeritListWindowTest, UpdateRankReplacesTheCandidateListAndNumbersTheRanks) {
  oldCandidateList();
  generate(window(), "MSCAA", "MSCZZ", "", true);
  EXPECT_EQ(messages(), QStringList({"No records found in elig for MSCCH", "Generated!!"}));
  EXPECT_TRUE(viewed().isEmpty());
  // Ranks 1 to 4 in merit order; the unlisted lose theirs, also in the
  // course without eligibility and in the deleted course of the range.
  EXPECT_EQ(ranks("entoptdeg", "MSCPH"),
            QStringList({"A1=1", "A2=2", "A3=3", "A4=<null>", "A5=<null>", "A6=<null>", "A7=4"}));
  EXPECT_EQ(ranks("entoptdeg", "MSCCH"), QStringList({"A1=<null>"}));
  EXPECT_EQ(ranks("entoptdeg", "MSCZZ"), QStringList({"A2=<null>"}));
  // The course's rows are the computed ones, ranked, none rejected; the
  // course without eligibility keeps its row without a rank.
  EXPECT_EQ(ranks("entcandlist", "MSCPH"), QStringList({"A1=1", "A2=2", "A3=3", "A7=4"}));
  EXPECT_EQ(ranks("entcandlist", "MSCCH"), QStringList({"A1=<null>"}));
  // The stored special category keeps a trailing ", " that the sheet does not show. A7's overall
  // total is stored as null, which matches its empty cell.
  EXPECT_EQ(db_->rows("select fappno, ifnull(freject,'-'), fregno, fqregno, funivstud, fspcat, ftotsec, fper, fototsec"
                      " from entcandlist where fdegree = 'MSCPH' and fappno in ('A1','A7') order by fappno"),
            (std::vector<QStringList>{{"A1", "-", "S1", "Q1", "N", "NSS, SP, ", "450", "75", "600"},
                                      {"A7", "-", "S7", "Q7", "N", "", "456", "76", "<null>"}}));
}

// The constraint rejects exactly the special-category value A1's new row would carry. The earlier
// rows come back unchanged, with A1 still rank 7 and rejected, so the delete does not stand on its
// own.
TEST_F(MeritListWindowTest, ACandidateListThatCannotBeReplacedKeepsItsRows) {
  oldCandidateList();
  // The table refuses A1's new row: the insert fails after the delete.
  db_->exec("alter table entcandlist add constraint sp_refused check (ifnull(fspcat,'') <> 'NSS, SP, ')");
  generate(window(), "MSCPH", "MSCPH", "", true);
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains("sp_refused")) << messages()[0].toStdString();
  EXPECT_EQ(ranks("entcandlist", "MSCPH"), QStringList({"A1=7", "A4=3"}));
  EXPECT_EQ(db_->scalar("select freject from entcandlist where fappno = 'A1' and fdegree = 'MSCPH'").toString(), "T");
}

TEST_F(MeritListWindowTest, OpenRoundListsReadTheStoredCandidateListInRankOrder) {
  generate(window(), "MSCPH", "MSCPH", "", true);
  db_->exec("insert into entstudint(fmobile, finterested) values ('9001','F'), ('9002','T'), ('9003','F');\n"
            "insert into entseatallot(fappno, fdegree, fcollcode, fpaymentstatus) values ('A3','MSCPH','C01','success');\n"
            "update entcandlist set freject = 'T' where fappno = 'A7'");
  Dialogs::reset();
  // With the two extra flags set after the update flag, the list reads the stored candidate list.
  // It keeps interested applicants only, and the header gets the "(Open Round)" suffix.
  generate(window(), "MSCPH", "MSCPH", "", false, true, true);
  EXPECT_EQ(messages(), QStringList({"Generated!!"}));
  test::XlsxFile x = lastBook();
  EXPECT_EQ(x.shownRow(0, 2), QStringList({"Sl. No.", "App. No.", "Name of the Candidate", "Cat.", "Sp. Cat.", "HK",
                                      "Qual. Degree", "Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)",
                                      "Overall Sec.", "Overall Max.", "Overall Per.", "Ent. Marks",
                                      "Degree Per. (50%)", "Ent. Marks (50%)", "Tot. Marks (for 100)", "Rank",
                                      "Allotted College", "Signature", "Date & Time"}));
  // Interested applicants only, with the stored rank and the college.
  EXPECT_EQ(x.row(0, 3).mid(0, 2) + x.row(0, 3).mid(17), QStringList({"1", "A1", "1"}));
  EXPECT_EQ(x.row(0, 4).mid(0, 2) + x.row(0, 4).mid(17), QStringList({"2", "A3", "3", "C01"}));
  EXPECT_EQ(x.lastRow(0), 4);
  EXPECT_TRUE(x.part("xl/worksheets/sheet1.xml").contains("(2nd Round) (Open Round)</oddHeader>"));

  // The second open-round list: every row not rejected.
  generate(window(), "MSCPH", "MSCPH", "", false, false, true);
  x = lastBook();
  QStringList listed;
  // Column 1 holds the application number and column 17 the stored rank.
  for (int r = 3; r <= x.lastRow(0); ++r) listed << x.row(0, r)[1] + "=" + x.row(0, r)[17];
  EXPECT_EQ(listed, QStringList({"A1=1", "A2=2", "A3=3"}));
  EXPECT_TRUE(x.part("xl/worksheets/sheet1.xml").contains("(2nd Round)</oddHeader>"));

  // A rank run with "&Open Round" renumbers only that list's applicants.
  generate(window(), "MSCPH", "MSCPH", "", true, true, false);
  EXPECT_EQ(ranks("entoptdeg", "MSCPH"),
            QStringList({"A1=1", "A2=<null>", "A3=2", "A4=<null>", "A5=<null>", "A6=<null>", "A7=<null>"}));
  EXPECT_EQ(ranks("entcandlist", "MSCPH"), QStringList({"A1=1", "A2=<null>", "A3=2", "A7=<null>"}));
}

// Under 042 the university box picks the rows. "OU" lists A1 and also A7, whose university was
// nulled. "QVH" lists A2. An empty box lists A1 only. A3, which holds a paid seat in another
// course, is in none of these lists.
TEST_F(MeritListWindowTest, OpenRoundOf042FiltersByUniversityAndPaidSeats) {
  generate(window(), "MSCPH", "MSCPH", "", true);
  shell::session().profile.instCode = "042";
  db_->exec("update entcandlist set funiv = 'QVH' where fappno = 'A2';\n"
            "update entcandlist set funiv = null where fappno = 'A7';\n"
            "insert into entseatallot(fappno, fdegree, fcollcode, fpaymentstatus) values ('A3','MSCXX','C01','success')");
  struct Case {
    const char* univ;
    QStringList apps;
  };
  const Case cases[] = {{"OU", {"A1", "A7"}}, {"QVH", {"A2"}}, {"", {"A1"}}};
  for (const Case& c : cases) {
    generate(window(), "MSCPH", "MSCPH", c.univ, false, true);
    test::XlsxFile x = lastBook();
    QStringList listed;
    for (int r = 3; r <= x.lastRow(0); ++r) listed << x.row(0, r)[1];
    EXPECT_EQ(listed, c.apps) << c.univ;
    EXPECT_EQ(x.shownRow(0, 2).mid(14),
              QStringList({"Rank", "Allotted College", "Allotted Cat.", "Signature", "Date & Time"}));
  }
}

// Both an empty range and one with no course end at the range check with a warning, even with the
// update flag set. Nothing is viewed and A1's earlier rank 9 stays.
TEST_F(MeritListWindowTest, AnEmptyRangeEndsBeforeAnythingIsCleared) {
  QWidget* win = window();
  for (const char* from : {"", "XYZ"}) {
    Dialogs::reset();
    generate(win, from, from, "", true);
    EXPECT_EQ(messages(), QStringList({"No records found!!"})) << from;
    EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
    EXPECT_EQ(get<QGroupBox>(win, "Frame(0)")->title(), "Checking for selected degree range...");
  }
  EXPECT_TRUE(viewed().isEmpty());
  EXPECT_EQ(ranks("entoptdeg", "MSCPH")[0], "A1=9");
}

// The range ' to Z' still takes in MSCPH and MSCCH, yet no sheet is made because nobody's
// university is O'U. The second range holds no course, so the run stops with "No records found!!".
TEST_F(MeritListWindowTest, QuotesInTheBoxesAreTakenAsValues) {
  // The range and the University box go to the database as values: a quote
  // neither breaks a statement nor widens the selection.
  shell::session().profile.instCode = "042";
  generate(window(), "'", "Z'", "O'U");
  EXPECT_EQ(messages(), QStringList({"No records found in elig for MSCCH", "Generated!!"}));
  EXPECT_EQ(lastBook().sheetNames(), QStringList({"Sheet1"}));
  Dialogs::reset();
  generate(window(), "A'OR'", "B'OR'", "", true);
  EXPECT_EQ(messages(), QStringList({"No records found!!"}));
  EXPECT_EQ(ranks("entoptdeg", "MSCPH")[0], "A1=9");
}

// Removing entattempt makes the MSCPH computation fail. The message carries the table's name and
// ends with the error number, 1146 here, and the caption stays on the course being processed.
TEST_F(MeritListWindowTest, AFailedStatementIsReportedAndTheSheetsSoFarStay) {
  QWidget* win = window();
  // The computation cannot read the attempts: the run ends with the
  // database's description and number, and the workbook opened so far is
  // still handed over.
  db_->exec("drop table entattempt");
  generate(win, "MSCPH", "MSCPH", "");
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains("entattempt")) << messages()[0].toStdString();
  EXPECT_TRUE(messages()[0].endsWith(" 1146"));
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_EQ(get<QGroupBox>(win, "Frame(0)")->title(), "Processing...MSCPH");
  ASSERT_EQ(viewed().size(), 1);
  // The workbook handed over holds only its own sheet, because the failed course's sheet was never
  // added.
  EXPECT_EQ(lastBook().sheetNames(), QStringList({"Sheet1"}));
}

// The one-pass routine, run with chk(1) checked, writes the sheet and the ranks together. It adds
// a Reg. No. column, shows HK as "HK", and gives a title with no round suffix. A5 keeps its
// earlier rank, and entcandlist is left alone.
TEST_F(MeritListWindowTest, TheEarlierRoutineWritesTheSheetAndTheRanksTogether) {
  oldCandidateList();
  auto* win = window();
  get<QCheckBox>(win, "chk(1)")->setChecked(true);
  box(win, 0)->setText("MSCPH");
  box(win, 1)->setText("MSCPH");
  win->GenerateMeritListWithRanks();
  EXPECT_EQ(messages(), QStringList({"Generated!!"}));
  test::XlsxFile x = lastBook();
  EXPECT_EQ(x.shownRow(0, 2), headings({"Sl. No.", "App. No.", "Name of the Candidate", "Reg. No.", "Cat.", "Sp. Cat.",
                                   "HK", "Qual. Degree"},
                                  true,
                                  {"Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Overall Sec.", "Overall Max.",
                                   "Overall Per.", "Ent. Marks", "Degree Per. (50%)", "Ent. Marks (50%)",
                                   "Tot. Marks (for 100)", "Rank"}));
  EXPECT_EQ(x.row(0, 3).mid(0, 7), QStringList({"1", "A1", "Asha", "S1", "GM", "NSS, SP", "HK"}));
  EXPECT_TRUE(x.part("xl/worksheets/sheet1.xml")
                  .contains("Master of Science in Physics and Applied Electronics for the Academic year 2021-22"
                            "</oddHeader>"));
  // Listed applicants ranked; the absent A5 keeps its earlier rank; the
  // candidate list is left alone.
  EXPECT_EQ(ranks("entoptdeg", "MSCPH"),
            QStringList({"A1=1", "A2=2", "A3=3", "A4=<null>", "A5=5", "A6=<null>", "A7=4"}));
  EXPECT_EQ(ranks("entcandlist", "MSCPH"), QStringList({"A1=7", "A4=3"}));
}

}  // namespace
