// The demo's "PG Admission" entries, each under an institution code that
// opens it: rank generation and the iterative allotment ("026"), the
// college-wise allotments ("042", "048"), the candidate lists ("048", "042"),
// the statement of students admitted and the seat-availability display (every
// institution).
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include "demo/demo_fixture.h"
#include "pg_admission/display_window.h"
#include "shell/folder_lists.h"
#include "support/xlsx_reader.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;

namespace {

using DemoPgTest = test::DemoTest;

TEST_F(DemoPgTest, UploadPrevMarksOf026BringsTheOwnStudentsMarks) {
  // Each PG entry opens its window according to the institution code, so the code is switched
  // before the entry runs.
  setInstitution("026");
  QWidget* w = open("N61", "PGAUPDCUMMARKS");
  ASSERT_NE(w, nullptr);
  get<shell::FolderList>(w, "Dir1")->setPath(officeDir() + "/office/PGMARKS");
  type(w, 6, "Q0000001");
  // Box 6 is typed and tabbed out of so its exit handling runs; box 7 is then set directly.
  QTest::keyClick(box(w, 6), Qt::Key_Tab);
  box(w, 7)->setText("Q9999999");
  click(w);
  EXPECT_EQ(messages(), QStringList{"Exported Successfully"});
  // Every applicant who studied here has marks of six semesters.
  EXPECT_EQ(count("select count(distinct v.fregno, v.fexamno) from entvalmarks v"
                  " join entstudadm s on s.fqregno = v.fregno where s.funivstud = 'Y'"),
            6 * count("select count(*) from entstudadm where funivstud = 'Y'"));
}

TEST_F(DemoPgTest, GenerateRankRanksEveryCourseOf026) {
  setInstitution("026");
  // Clears every rank first, so the figures below come only from this run.
  db_->exec("update entoptdeg set frank = null");
  QWidget* w = open("N62", "PGAGENMERIT");
  ASSERT_NE(w, nullptr);
  type(w, 0, "0");
  QTest::keyClick(box(w, 0), Qt::Key_Return);
  box(w, 2)->setText("1");
  click(w);
  EXPECT_EQ(messages(), QStringList{"Rank Generation Completed!!"});
  // Every applicant's marks pass the cut-offs: each course is ranked 1 to n.
  EXPECT_EQ(db_->rows("select fdegree, count(*), min(frank), max(frank) from entoptdeg group by fdegree order by 1"),
            (std::vector<QStringList>{{"MCOM", "24", "1", "24"}, {"MSC", "24", "1", "24"}}));
}

TEST_F(DemoPgTest, IterativeSeatAllotmentOf026FillsTheSeats) {
  setInstitution("026");
  QWidget* w = open("N63", "PGASEATALLOT");
  ASSERT_NE(w, nullptr);
  type(w, 3, "U1");  // the applicants' university
  type(w, 2, "1");   // round
  type(w, 4, "GEN");  // general quota
  type(w, 0, "0");   // every course
  // Moving focus into box 1 takes it off the last typed box before the click.
  box(w, 1)->setFocus();
  click(w);
  EXPECT_EQ(messages(), QStringList{"Seat Allotment Completed!!"});
  // 24 seats a course (3 colleges, 4 categories, 2 each) for 24 applicants a
  // course, not all of them in a category with seats left.
  EXPECT_GT(count("select count(*) from entseatallot"), 24);
  // Each allotment row counts once in the matrix's allotted seats, and every matrix row keeps
  // pending equal to total minus allotted.
  EXPECT_EQ(count("select sum(fallotseats) from entseatmatrix"), count("select count(*) from entseatallot"));
  EXPECT_EQ(count("select count(*) from entseatmatrix where fpendseats <> ftotseats - fallotseats"), 0);
}

TEST_F(DemoPgTest, CollegewiseAllotmentsOf042And048ListTheirCandidates) {
  struct Case {
    const char* code;
    const char* window;
    bool intake;  // 048 rebuilds the college's seat rows from its intake first
  };
  for (const Case& c : {Case{"042", "PGASEATALLOTQVH", false}, Case{"048", "PGASEATALLOTWQX", true}}) {
    SCOPED_TRACE(c.code);
    // Each case starts from closed windows and an empty entcandlist_new, so the count below sees
    // only this case's rows.
    Dialogs::reset();
    shell::WindowRegistry::instance().closeAll();
    db_->exec("delete from entcandlist_new");
    setInstitution(c.code);
    QWidget* w = open("N63", c.window);
    ASSERT_NE(w, nullptr);
    // Box 3 is the round: 048 uses round 1, 042 round 3.
    type(w, 3, c.intake ? "1" : "3");  // round
    type(w, 2, "MSC");
    if (c.intake) type(w, 4, "MSC");  // 048 takes a course range
    type(w, 0, "P01");
    if (c.intake) type(w, 5, "8");
    box(w, 3)->setFocus();
    Dialogs::queueAnswer(Answer::Yes);
    click(w);
    // Only the last message is checked, because the Yes-answered question may be recorded before
    // it.
    EXPECT_EQ(messages().value(messages().size() - 1), "Seat Allotment Completed!!") << messages().join("|").toStdString();
    EXPECT_GT(count("select count(*) from entcandlist_new where fdegree = 'MSC' and fallotcoll = 'P01'"), 0);
  }
}

TEST_F(DemoPgTest, CandidateListsProduceTheirWorkbooks) {
  const QString record = useRecordingViewer();
  struct Case {
    const char* code;
    const char* entry;
    const char* window;
    const char* message;
  };
  const Case cases[] = {
      {"048", "N64", "PGCANDLIST", "Generated!!"},
      {"048", "N66", "PGCANDLISTCOLL", "Generated!!"},
      {"042", "N67", "PGCANDLISTOR", "Generated!!"},
  };
  // The viewer record grows by one file per case, so the expected size is the running case number:
  // 1, 2, then 3.
  int books = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Dialogs::reset();
    shell::WindowRegistry::instance().closeAll();
    setInstitution(c.code);
    QWidget* w = open(c.entry, c.window);
    ASSERT_NE(w, nullptr);
    type(w, 0, "0");
    type(w, 1, "ZZZZZ");
    click(w);
    EXPECT_EQ(messages().value(messages().size() - 1), c.message) << messages().join("|").toStdString();
    const QStringList files = viewed(record);
    ASSERT_EQ(files.size(), ++books);
    EXPECT_TRUE(files.last().endsWith(".xlsx")) << files.last().toStdString();
    EXPECT_GT(QFileInfo(files.last()).size(), 0);
  }
}

TEST_F(DemoPgTest, SeatAllottedListShowsThePaidAllotmentsOfEveryInstitution) {
  const QString record = useRecordingViewer();
  // A cancelled and an unpaid allotment of the first college and course stay
  // off the list.
  db_->exec("insert into entseatallot (fappno, fdegree, fcollcode, fcatcode, freserve, fquota, funiv, fallotround,"
            " fpaymentstatus, fcancel, fadmfee) values"
            " ('E0017', 'MSC', 'P01', 'SC', 'NHK', 'GEN', 'U1', 1, 'success', 'T', 5400),"
            " ('E0023', 'MSC', 'P01', 'ST', 'NHK', 'GEN', 'U1', 1, null, null, null)");
  // Three colleges, P01 to P03, times two courses, in the order the workbook lists them.
  const QStringList sheets{"P01_MSC", "P01_MCOM", "P02_MSC", "P02_MCOM", "P03_MSC", "P03_MCOM"};
  const QStringList tabs = sheets + QStringList{"Sheet1"};  // the workbook's own empty first sheet stays last
  int books = 0;
  // The same list under four institution codes, 999 being the one SetUp signs in with.
  for (const char* code : {"999", "026", "042", "048"}) {
    SCOPED_TRACE(code);
    Dialogs::reset();
    shell::WindowRegistry::instance().closeAll();
    setInstitution(code);
    QWidget* w = open("N65", "PGSEATALLOTLIST");
    ASSERT_NE(w, nullptr);
    type(w, 0, "0");
    QTest::keyClick(box(w, 0), Qt::Key_Tab);
    type(w, 1, "ZZZZZ");
    type(w, 3, "0");
    type(w, 4, "ZZZZZ");
    click(w);
    EXPECT_EQ(messages(), QStringList{"Generated!!"});
    const QStringList files = viewed(record);
    ASSERT_EQ(files.size(), ++books);
    const test::XlsxFile book(files.last());
    ASSERT_TRUE(book.ok()) << files.last().toStdString();
    // One sheet a college and course, two paid applicants each.
    EXPECT_EQ(book.sheetNames(), tabs);
    // Last row 5 means three heading rows and two applicants, so neither inserted allotment made a
    // third row on P01_MSC.
    for (int i = 0; i < sheets.size(); ++i) EXPECT_EQ(book.lastRow(i), 5) << sheets[i].toStdString();
    // Sheet 0 is P01_MSC and sheet 5 is P03_MCOM; serial numbers restart at 1 on each sheet.
    EXPECT_EQ(book.shownRow(0, 1).value(7), "Velmarch University College");
    EXPECT_EQ(book.shownRow(0, 2).value(0), "Master of Science");
    EXPECT_EQ(book.shownRow(0, 3), (QStringList{"Sl. No.", "App. No.", "Name of the Candidate", "Gender", "Category",
                                                "Aadhar No.", "Fee Paid", "Phone No."}));
    EXPECT_EQ(book.shownRow(0, 4),
              (QStringList{"1", "E0005", "KAVYA RAO", "Female", "GM", "400000000051", "5400", "9000000005"}));
    EXPECT_EQ(book.shownRow(0, 5).mid(0, 3), (QStringList{"2", "E0011", "DEEPA BHAT"}));
    EXPECT_EQ(book.shownRow(5, 4).mid(0, 2), (QStringList{"1", "E0004"}));
    EXPECT_EQ(book.shownRow(5, 5).mid(0, 2), (QStringList{"2", "E0010"}));
  }
}

TEST_F(DemoPgTest, DisplaysShowTheSeatsOfTheFirstCourse) {
  struct Case {
    const char* entry;
    QStringList heading, firstCollege;  // the general categories, or the other universities' (OU)
  };
  const Case cases[] = {
      {"N68", {"Code", "College name", "Res", "GM", "SC", "ST", "IIA"},
       {"P01", "Velmarch University College", "Gen", "2", "2", "2", "2"}},
      {"N69", {"Code", "College name", "Res", "OUK"}, {"P01", "Velmarch University College", "Gen", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    shell::WindowRegistry::instance().closeAll();
    // The cast gives null when the opened window is not a DisplayWindow, which the next assertion
    // reports.
    auto* d = dynamic_cast<pg_admission::DisplayWindow*>(open(c.entry, "frmdisplay1"));
    ASSERT_NE(d, nullptr);
    // Driven step by step: the timers stay off, the page wait notes the screen.
    for (auto* t : d->findChildren<QTimer*>()) t->stop();
    std::vector<QStringList> firstPage;
    QString header;
    // The hook copies the header and grid at the first page wait only; later waits return at once
    // because firstPage is already filled.
    d->setDelayHook([&] {
      if (!firstPage.empty()) return;
      header = d->findChild<QLabel*>("lblheader")->text();
      auto* g = d->findChild<QTableWidget*>("MSF");
      for (int r = 0; r < g->rowCount(); ++r) {
        QStringList row;
        for (int col = 0; col < g->columnCount(); ++col) row << (g->item(r, col) ? g->item(r, col)->text() : QString());
        firstPage.push_back(row);
      }
    });
    d->Display_Seats();
    EXPECT_EQ(header, "Course : MCOM - Master of Commerce");
    // Index 0 is the heading and index 1 is P01, so P03 at index 3 puts one college between them.
    ASSERT_GE(firstPage.size(), 4u);
    EXPECT_EQ(firstPage[0], c.heading);
    EXPECT_EQ(firstPage[1], c.firstCollege);
    EXPECT_EQ(firstPage[3].value(0), "P03");
    // No dialog of any kind may appear, not just message boxes.
    EXPECT_TRUE(Dialogs::shown().empty()) << messages().join("|").toStdString();
  }
}

}  // namespace
