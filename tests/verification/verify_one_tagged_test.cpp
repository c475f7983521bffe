// Tagged practical centres in "Verify - 1": a candidate's practical slots
// looked up, a group of slots moved with "C&hange", and the group grid's
// search and "&Update".
#include "platform/grid/spread_grid.h"
#include "verify_one_fixture.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

// Fixture with two colleges, two students and six marks_pr slots whose fcollcode starts equal to
// focollcode. The slots are BSC/A for 12345678 with A011 and A021, BSC/A A011 and BSC/B B011 for
// 12345679, a BSCX slot and a slot of college C002. The BSCX and C002 slots are the ones a narrow
// change must leave alone.
class TaggedCentreTest : public test::VerifyOneTest {
 protected:
  void SetUp() override {
    test::VerifyOneTest::SetUp();
    // The seed is skipped when the base fixture skipped or failed fatally, so no inserts run
    // against a database that was never set up.
    if (IsSkipped() || HasFatalFailure()) return;
    // marks_pr holds the four-character fcsubcode values (A011, A021, B011) rather than the
    // subject's fsubcode. Subject B011 exists only so that a grid row keyed by the four-character
    // code finds a name.
    db_->exec(
        "insert into college (fcollcode, fcollname) values ('C001', 'Own College'), ('C005', 'Centre College');"
        "insert into student (fregno, fdegree, fexamno, fcollcode, fname) values"
        " ('12345678', 'BSC', 'A', 'C001', 'Asha'), ('12345679', 'BSC', 'A', 'C001', 'Ravi');"
        "insert into subject (fdegree, fexamno, fsubcode, fssubcode, fsubname, fcsubcode) values"
        " ('BSC', 'A', 'A01', '', 'Physics Lab', 'A011'), ('BSC', 'A', 'A02', '', 'Chemistry Lab', 'A021'),"
        " ('BSC', 'B', 'B01', '', 'Botany Lab', 'B011'),"
        " ('BSC', 'B', 'B011', '', 'Botany Practical Long Name', 'B0110');"
        "insert into marks_pr (fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fmarks11) values"
        " ('BSC', 'A', 'C001', 'C001', '12345678', 'A011', -1), ('BSC', 'A', 'C001', 'C001', '12345678', 'A021', 40),"
        " ('BSC', 'A', 'C001', 'C001', '12345679', 'A011', -1), ('BSC', 'B', 'C001', 'C001', '12345679', 'B011', -1),"
        " ('BSCX', 'A', 'C001', 'C001', '12345679', 'A011', -1), ('BSC', 'A', 'C002', 'C002', '22345678', 'A011', -1)");
    // Clears the dialogs recorded while seeding, so each test's shown() sees only its own
    // messages.
    Dialogs::reset();
  }
  grid::SpreadGrid* spread() const { return get<grid::SpreadGrid>("spread"); }
  // Joins every marks_pr row into one ordered string, so a single comparison checks every slot's
  // college at once. The first seeded row reads "BSCA12345678A011=C001".
  QString centres() const {
    return db_->scalar("select group_concat(concat(fdegree, fexamno, fregno, fsubcode, '=', fcollcode) "
                       "order by fdegree, fexamno, fregno, fsubcode) from marks_pr")
        .toString();
  }
};

TEST_F(TaggedCentreTest, LookingUpACandidateFillsTheFrameAndItsSubjectList) {
  set(19, " ");
  // A blank register number is passed over without any message.
  click("cmdreg");
  EXPECT_TRUE(shown().isEmpty());

  set(19, "12345678");
  click("cmdreg");
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(box(8)->text(), "C001");
  EXPECT_EQ(box(9)->text(), "C001");
  EXPECT_EQ(box(10)->text(), "BSC");
  EXPECT_EQ(box(11)->text(), "A");
  EXPECT_EQ(label("lbname"), "Asha");
  EXPECT_EQ(label("lbcoll"), "Own College");
  // Each subject-list entry is the name, 100 spaces and the code. The items are sorted because the
  // test does not rely on the list's own order.
  const QString blanks(100, ' ');
  QStringList items;
  for (int i = 0; i < cmb(2)->count(); ++i) items << cmb(2)->itemText(i);
  items.sort();
  // Only subjects behind this candidate's slots are listed. A01 appears through its fcsubcode A011
  // and A02 through A021, while B01 belongs only to 12345679.
  EXPECT_EQ(items, QStringList({"All" + blanks + "All", "Chemistry Lab" + blanks + "A02", "Physics Lab" + blanks + "A01"}));
  EXPECT_EQ(box(12)->text(), "All");
  // Choosing in any list copies the Subject list's code.
  cmb(2)->setCurrentIndex(cmb(2)->findText("Physics Lab" + blanks + "A01"));
  EXPECT_EQ(box(12)->text(), "A01");
  // Changing the first list leaves box 12 at A01, so only the Subject list writes that box.
  cmb(0)->setCurrentIndex(2);
  EXPECT_EQ(box(12)->text(), "A01");

  set(19, "99999999");
  set(8, "KEEP");
  // An unknown register number clears both labels and returns focus to box 19. Box 8 keeps the
  // value typed in it.
  click("cmdreg");
  EXPECT_EQ(shown(), QStringList({"Invalid Reg. No."}));
  EXPECT_EQ(focused(), box(19));
  EXPECT_EQ(label("lbname"), "");
  EXPECT_EQ(label("lbcoll"), "");
  EXPECT_EQ(box(8)->text(), "KEEP");
}

TEST_F(TaggedCentreTest, ChangeMovesTheGroupBySubjectExamAndDegreePattern) {
  // One row per required box, each blanked in turn, with the message expected and the box that
  // should take focus.
  struct Refusal {
    QString college, centre, degree, message;
    int focus;
  } refusals[] = {{" ", "C005", "BSC", "College has to be Entered", 8},
                  {"C001", "", "BSC", "Centre has to be Entered", 9},
                  {"C001", "C005", " ", "Degree has to be Entered", 10}};
  // A single space in the college box still counts as empty.
  for (const Refusal& r : refusals) {
    set(8, r.college);
    set(9, r.centre);
    set(10, r.degree);
    click("cmdchange");
    EXPECT_EQ(shown(), QStringList({r.message}));
    EXPECT_EQ(focused(), box(r.focus));
  }
  // Snapshot of the seeded tags. Every case is reset to it before it runs.
  const QString before = centres();

  // Case 1: subject A02 matches A021 as a prefix and exam A narrows further, so only 12345678's
  // A021 slot moves. Case 2: All with no exam moves every BSC slot of C001 across both exams, but
  // not the BSCX slot. Case 3: BSC% also reaches BSCX. The C002 slot never moves because its
  // college is not C001.
  struct Case {
    const char* why;
    QString degree, exam, subject, expected;
  } cases[] = {
      {"subject prefix and exam letter", "BSC", "A", "A02",
       "BSCA12345678A011=C001,BSCA12345678A021=C005,BSCA12345679A011=C001,BSCB12345679B011=C001,"
       "BSCXA12345679A011=C001,BSCA22345678A011=C002"},
      {"All and no exam: every slot of the degree, not of BSCX", "BSC", "", "All",
       "BSCA12345678A011=C005,BSCA12345678A021=C005,BSCA12345679A011=C005,BSCB12345679B011=C005,"
       "BSCXA12345679A011=C001,BSCA22345678A011=C002"},
      {"a pattern reaches the other degree", "BSC%", "", "",
       "BSCA12345678A011=C005,BSCA12345678A021=C005,BSCA12345679A011=C005,BSCB12345679B011=C005,"
       "BSCXA12345679A011=C005,BSCA22345678A011=C002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Copies focostcode back into fcollcode so each case starts from the seeded tags; the assert
    // proves the reset worked.
    db_->exec("update marks_pr set fcollcode = focollcode");
    ASSERT_EQ(centres(), before);
    set(8, "C001");
    set(9, "C005");
    set(10, c.degree);
    set(11, c.exam);
    set(12, c.subject);
    click("cmdchange");
    EXPECT_EQ(shown(), QStringList({"Changed Successfully"}));
    EXPECT_EQ(focused(), box(8));
    QString expected = c.expected;
    // The expected lists above are in key order of the table's query.
    QStringList e = expected.split(',');
    // Sorting both lists makes the check compare the two sets of tags and ignore order.
    std::sort(e.begin(), e.end());
    QStringList got = centres().split(',');
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, e);
  }

  // No slot of the college, degree and range: nothing changed, and said so.
  db_->exec("update marks_pr set fcollcode = focollcode");
  set(8, "C001");
  set(9, "C005");
  set(10, "MA");
  set(11, "");
  set(12, "All");
  // No MA slots exist for C001, so the change finds nothing. It reports this with a warning and
  // focuses box 8.
  click("cmdchange");
  EXPECT_EQ(lastIcon(), dialogs::Icon::Warning);
  EXPECT_EQ(shown(), QStringList({"No practical marks rows found for the given details, nothing was changed!!"}));
  EXPECT_EQ(focused(), box(8));
  EXPECT_EQ(centres(), before);
}

// Searching by college and degree lists one row per degree, exam and marks subject. The degree
// matches as a prefix, so BSC also lists the BSCX slot, giving four rows. C002's slot is left out.
// Column 5 holds the centre and its check state marks a row for "&Update".
TEST_F(TaggedCentreTest, GroupGridListsSubjectsAndMovesOnlyTickedRowsWithACentre) {
  set(15, " ");
  set(20, "BSC");
  click("cmdsearch1");
  // A blank college makes the search do nothing and show no message.
  EXPECT_TRUE(shown().isEmpty());

  set(15, "C001");
  set(20, "BSC");
  click("cmdsearch1");
  EXPECT_TRUE(shown().isEmpty());
  grid::SpreadGrid* g = spread();
  ASSERT_EQ(g->maxRows(), 4);
  auto row = [g](int r) {
    QStringList cells;
    for (int c = 1; c <= 5; ++c) cells << g->cellText(r, c).trimmed();
    return cells;
  };
  // Row 2 (BSC/A/A021) is not checked here. Row 3 shows the name cut to 20 characters.
  EXPECT_EQ(row(1), QStringList({"BSC", "A", "A011", "", "C001"}));  // no subject of that 4-character code
  EXPECT_EQ(row(3), QStringList({"BSC", "B", "B011", "Botany Practical Lon", "C001"}));
  EXPECT_EQ(row(4), QStringList({"BSCX", "A", "A011", "", "C001"}));
  // The search leaves no tmpmarks_pr table behind in the schema.
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_schema = database() and "
                        "table_name like 'tmpmarks_pr%'")
                .toInt(),
            0);

  // Row 1: new centre and ticked; row 2: ticked without a centre; row 3:
  // centre without a tick and an emptied degree cell, which ends the walk
  // before the ticked row 4.
  auto tick = [g](int r) { g->item(r - 1, 5)->setCheckState(Qt::Checked); };
  // tick() takes a zero-based row for item(), while cellText and setCellText take one-based rows;
  // tick(1) marks the first grid row.
  g->setCellText(1, 5, "C005");
  tick(1);
  g->setCellText(2, 5, "");
  tick(2);
  g->setCellText(3, 5, "C006");
  g->setCellText(3, 1, "");
  g->setCellText(4, 5, "C007");
  tick(4);
  click("cmdchange1");
  EXPECT_EQ(shown(), QStringList({"Updated successfully"}));
  EXPECT_EQ(focused(), box(15));
  // Row 1 moves both A011 slots of BSC/A to C005. Row 2 has no centre, so A021 stays at C001. Rows
  // 3 and 4 are never applied, so the B011 and BSCX slots stay at C001.
  EXPECT_EQ(centres(),
            "BSCA12345678A011=C005,BSCA12345678A021=C001,BSCA12345679A011=C005,BSCA22345678A011=C002,"
            "BSCB12345679B011=C001,BSCXA12345679A011=C001");

  // Nothing ticked: no slot moves, and the window says so.
  for (int r = 1; r <= 4; ++r) g->item(r - 1, 5)->setCheckState(Qt::Unchecked);
  // With every row unticked the update finds no slots and says so. The tags stay as above.
  click("cmdchange1");
  EXPECT_EQ(shown(), QStringList({"No practical marks rows found for the ticked lines, nothing was changed!!"}));

  set(20, "MA");
  // An MA search finds nothing, returns focus to box 15 and leaves the grid with a single row.
  click("cmdsearch1");
  EXPECT_EQ(shown(), QStringList({"No records found"}));
  EXPECT_EQ(focused(), box(15));
  EXPECT_EQ(spread()->maxRows(), 1);
}

}  // namespace

namespace {

// The college change closes the shared connection at its end; the grid's
// "&Update" after it finds the connection opened again and moves the ticked
// row's slots.
TEST_F(TaggedCentreTest, GridUpdateAfterTheCollegeChangeFindsTheConnectionOpenedAgain) {
  set(15, "C001");
  set(20, "BSC");
  // Row 1 is ticked with centre C005 before the college change runs, so the later update uses the
  // grid as it was searched.
  click("cmdsearch1");
  spread()->setCellText(1, 5, "C005");
  spread()->item(0, 5)->setCheckState(Qt::Checked);
  set(27, "77777770");
  set(29, "77777779");
  set(28, "C010");
  // Answers Yes to the question the college change asks, so the change goes ahead.
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  // No seeded slot has a register number between 77777770 and 77777779, so this change leaves the
  // tags the test reads unchanged.
  click("cmdcollchange");
  // Drains the college change's messages so the next check sees only the update's.
  shown();
  click("cmdchange1");
  EXPECT_EQ(shown(), QStringList({"Updated successfully"}));
  // The tags match the plain grid update of the earlier test: only the two BSC/A A011 slots are at
  // C005.
  EXPECT_EQ(centres(),
            "BSCA12345678A011=C005,BSCA12345678A021=C001,BSCA12345679A011=C005,BSCA22345678A011=C002,"
            "BSCB12345679B011=C001,BSCXA12345679A011=C001");
}

}  // namespace
