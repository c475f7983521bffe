// The student-subject grid: a candidate's registration subjects loaded, then
// corrected and saved by an administrator: removals under every exam letter,
// corrected values, added subjects and the appear status per exam letter.
#include <QFocusEvent>
#include <algorithm>

#include "platform/grid/spread_grid.h"
#include "registration/student_subject_window.h"
#include "support/registration_corrections.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class StudentSubjectTest : public test::CorrectionsTest {
 protected:
  void SetUp() override {
    test::CorrectionsTest::SetUp();
    if (IsSkipped()) return;
    db_->exec(
        "insert into degree(fdegree, fexamno, fmeyear, fmeexamtyp) values"
        " ('BA', 'A', '2024', '1'), ('BA', 'B', '2024', '1');\n"
        "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubname) values"
        " ('BA', 'A', 'A101', '', 'ENGLISH'), ('BA', 'A', 'A102', '', 'HINDI'),"
        " ('BA', 'A', 'A103', '1', 'PHYSICS I'), ('BA', 'A', 'A103', '2', 'PHYSICS II'),"
        " ('BA', 'B', 'B201', '', 'MATHS'), ('BA', 'B', 'A102', '', 'HINDI');\n"
        "insert into canddet(fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth, fpresent,"
        " fthpr, fyear, fexamtype) values"
        " ('BA', 'A', 'R1', 'A101', 'C001', '', 'P', 'T', '2023', '2'),"
        " ('BA', 'A', 'R1', 'A102', 'C001', 'MAR2023', 'P', 'T', '2023', '2'),"
        " ('BA', 'B', 'R1', 'A102', 'C001', null, 'P', 'T', '2023', '2'),"
        " ('BA', 'A', 'R1', 'A103', 'C001', null, null, null, '2023', '2'),"
        " ('BA', 'A', 'R1', 'A109', 'C001', null, 'P', 'T', '2023', '2'),"
        " ('BA', 'B', 'R1', 'B201', 'C001', '', 'P', 'P', '2023', '2'),"
        " ('BA', 'A', 'R2', 'A101', 'C002', '', 'P', 'T', '2023', '2');\n"
        "insert into candsum(fdegree, fregno, fappeara, fappearb, fappearc) values"
        " ('BA', 'R1', null, 'P', 'X'), ('BA', 'R2', null, null, null);");
    w_ = openByMenu("N57", "STUDSUB");
    ASSERT_NE(w_, nullptr);
    grid_ = static_cast<grid::SpreadGrid*>(w_->findChild<QTableWidget*>("spread"));
    ASSERT_NE(grid_, nullptr);
  }

  // Types the number and leaves the box.
  void load(const QString& regNo) {
    box(w_, 0)->setText(regNo);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box(w_, 0), &out);
  }
  QStringList gridRows() const {
    QStringList out;
    for (int r = 1; r <= grid_->rowCount(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 6; ++c) cells << grid_->cellText(r, c);
      cells << (grid_->item(r - 1, 6) && grid_->item(r - 1, 6)->checkState() == Qt::Checked ? "1"
                                                                                             : "0");
      out << cells.join('|');
    }
    return out;
  }
  int rowOf(const QString& subCode, const QString& name = {}) const {
    for (int r = 1; r <= grid_->rowCount(); ++r)
      if (grid_->cellText(r, 2) == subCode && (name.isEmpty() || grid_->cellText(r, 3) == name))
        return r;
    return 0;
  }
  void tick(int row) { grid_->item(row - 1, 6)->setCheckState(Qt::Checked); }
  void save() {
    Dialogs::reset();
    click(w_, "cmd(0)");
  }
  QStringList subjects(const QString& regNo = "R1") {
    return table("select fexamno, fsubcode, fcollcode, ifnull(fpassmth,'<null>'),"
                 " ifnull(fpresent,'<null>'), ifnull(fthpr,'<null>'), fyear, fexamtype,"
                 " ifnull(finserted,'-') from canddet where fregno = '" + regNo +
                 "' order by fexamno, fsubcode");
  }
  QStringList appear() {
    return table("select fregno, ifnull(fappeara,'-'), ifnull(fappearb,'-'), ifnull(fappearc,'-'),"
                 " ifnull(fappeard,'-') from candsum order by fregno");
  }

  QWidget* w_ = nullptr;
  grid::SpreadGrid* grid_ = nullptr;
};

TEST_F(StudentSubjectTest, LoadsTheCandidatesSubjectsThatHaveASubjectRow) {
  EXPECT_EQ(w_->windowTitle(), "Student Subjects . . .");
  QStringList headers;
  for (int c = 0; c < grid_->columnCount(); ++c) headers << grid_->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, (QStringList{"Degree", "Sub. Code", "Subject Name", "Pass Mth.", "Present",
                                  "Th/Pr", "Del."}));
  EXPECT_EQ(w_->findChild<QAbstractButton*>("cmd(0)")->text(), "&Save");

  load("R1");
  EXPECT_TRUE(shown().isEmpty()) << shown().join(" / ").toStdString();
  // One line per distinct subject name; A109 has no subject row.
  QStringList rows = gridRows();
  std::sort(rows.begin() + 2, rows.begin() + 4);  // the two A103 names come in any order
  EXPECT_EQ(rows, (QStringList{
                      "BA|A101|ENGLISH||P|T|0",
                      "BA|A102|HINDI|MAR2023|P|T|0",
                      "BA|A103|PHYSICS II||||0",
                      "BA|A103|PHYSICS I||||0",
                      "BA|A102|HINDI||P|T|0",
                      "BA|B201|MATHS||P|P|0",
                  }));

  // A number without subjects leaves the grid as it was.
  load("NOSUCH");
  EXPECT_EQ(shown(), QStringList{"No Subject details found!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(grid_->rowCount(), 6);
  // An empty number does nothing.
  Dialogs::reset();
  load("  ");
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(grid_->rowCount(), 6);
}

TEST_F(StudentSubjectTest, SaveRemovesCorrectsAndAddsSubjectsAndRefreshesTheAppearStatus) {
  load("R1");
  const int english = rowOf("A101"), hindi = rowOf("A102"), maths = rowOf("B201");
  tick(hindi);                                 // removed under both exam letters
  grid_->setCellText(english, 4, "APR'24");    // a quote goes in as typed
  grid_->setCellText(english, 5, "X");
  grid_->setCellText(maths, 2, "B202");        // a further subject; B201 stays
  // A typed row after the data, appended when the Del. column of the last
  // row is entered; moving back up appends nothing.
  const int last = grid_->rowCount();
  grid_->setCurrentCell(last - 1, 5);
  grid_->setCurrentCell(last - 2, 6);
  EXPECT_EQ(grid_->rowCount(), last);
  grid_->setCurrentCell(last - 1, 5);
  grid_->setCurrentCell(last - 1, 6);
  ASSERT_EQ(grid_->rowCount(), last + 1);
  EXPECT_EQ(grid_->currentRow(), last);
  EXPECT_EQ(grid_->currentColumn(), 0);
  for (int c = 1; c <= 6; ++c)
    grid_->setCellText(last + 1, c, QStringList{"BA", "C301", "", "", "P", "T"}[c - 1]);

  save();
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(grid_->rowCount(), 1);
  EXPECT_EQ(gridRows(), QStringList{"||||||0"});
  EXPECT_EQ(box(w_, 0)->text(), "R1");

  EXPECT_EQ(subjects(), (QStringList{
                            "A|A101|C001|APR'24|X|T|2023|2|-",
                            // HINDI is gone under both letters: its unticked line
                            // of exam letter B does not bring it back.
                            "A|A103|C001||||2023|2|-",  // the grid's empty cells written back
                            "A|A109|C001|<null>|P|T|2023|2|-",
                            "B|B201|C001||P|P|2023|2|-",
                            "B|B202|C001||P|P|2024|1|T",
                            "C|C301|C001||P|T|2024|1|T",
                        }));
  // A: A103 still to pass; B stays 'P'; C now appearing; D untouched.
  EXPECT_EQ(appear(), (QStringList{"R1|A|P|A|-", "R2|-|-|-|-"}));
  EXPECT_EQ(subjects("R2"), QStringList{"A|A101|C002||P|T|2023|2|-"});
}

TEST_F(StudentSubjectTest, RowsBelowTheFirstEmptySubjectCodeAreIgnoredAndAllTickedOnlyRemoves) {
  load("R1");
  const int physics = rowOf("A103", "PHYSICS I");
  grid_->setCellText(rowOf("A101"), 2, " ");
  tick(physics);
  save();
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fregno = 'R1'").toInt(), 6);

  // Every row ticked: the subjects go and nothing is staged.
  load("R1");
  for (int r = 1; r <= grid_->rowCount(); ++r) tick(r);
  save();
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(subjects(), QStringList{"A|A109|C001|<null>|P|T|2023|2|-"});
  // A109 is still to pass under A; C lost its subjects and keeps its status.
  EXPECT_EQ(appear().front(), "R1|A|P|X|-");
}

// A subject listed on two lines (two sub-subject names) and ticked on one
// of them is removed: "Updated!!" only when the removal is made.
TEST_F(StudentSubjectTest, ASubjectTickedOnOneOfItsLinesIsRemoved) {
  load("R1");
  tick(rowOf("A103", "PHYSICS II"));
  save();
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fregno = 'R1' and fsubcode = 'A103'").toInt(), 0);
  EXPECT_EQ(db_->scalar("select count(*) from canddet where fregno = 'R1'").toInt(), 5);
  load("R1");
  EXPECT_EQ(rowOf("A103"), 0);
}

TEST_F(StudentSubjectTest, ANullCollegeEndsTheLoadWithTheErrorBox) {
  load("R1");
  db_->exec("insert into canddet(fdegree, fexamno, fregno, fsubcode) values ('BA', 'A', 'R5', 'A101')");
  Dialogs::reset();
  load("R5");
  EXPECT_EQ(shown(), QStringList{"Invalid use of Null 94"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(grid_->rowCount(), 6);  // R1's rows stay and are not saved for R5
  save();
  EXPECT_EQ(shown(), QStringList{"Subjects of this Reg. No. are not loaded!!"});
}

TEST_F(StudentSubjectTest, SaveRefusals) {
  const QStringList before = subjects() + appear();
  // Before any load the degree is unknown.
  save();
  EXPECT_EQ(shown(), QStringList{"Invalid Degree"});

  // Rows loaded for one candidate are not saved under another number.
  load("R1");
  tick(1);
  Dialogs::reset();
  load("R9");
  EXPECT_EQ(shown(), QStringList{"No Subject details found!!"});
  save();
  EXPECT_EQ(shown(), QStringList{"Subjects of this Reg. No. are not loaded!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);

  // Only an administrator saves.
  load("R1");
  tick(1);
  shell::session().user.userType = "user";
  save();
  EXPECT_EQ(shown(), QStringList{"Contact Admin!!"});
  EXPECT_EQ(subjects() + appear(), before);
}

TEST_F(StudentSubjectTest, AFailingSaveLeavesTheSubjectsAsTheyWere) {
  load("R1");
  tick(rowOf("A101"));
  grid_->setCellText(rowOf("B201"), 4, "JUN2024");
  const QStringList before = subjects() + appear();
  db_->exec("rename table candsum to candsum_away");
  save();
  ASSERT_EQ(shown().size(), 1);
  EXPECT_TRUE(shown().front().endsWith(" 1146")) << shown().front().toStdString();
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  db_->exec("rename table candsum_away to candsum");
  EXPECT_EQ(subjects() + appear(), before);
}

TEST_F(StudentSubjectTest, SetNextAddRowMovesOnFromTheDelColumnOrAppendsOneRow) {
  load("R1");
  ASSERT_EQ(grid_->rowCount(), 6);
  auto* window = dynamic_cast<registration::StudentSubjectWindow*>(w_);
  ASSERT_NE(window, nullptr);
  QSignalBlocker quiet(grid_);
  // Inside the data, from the Del. column: the next row's first cell.
  grid_->setCurrentCell(1, 6);
  window->SetNextAddRow(2);
  EXPECT_EQ(grid_->currentRow(), 2);
  EXPECT_EQ(grid_->currentColumn(), 0);
  // Inside the data from another column: nothing.
  grid_->setCurrentCell(1, 3);
  window->SetNextAddRow(2);
  EXPECT_EQ(grid_->currentRow(), 1);
  EXPECT_EQ(grid_->rowCount(), 6);
  // At the last data row: exactly one empty row after the data, twice over.
  for (int i = 0; i < 2; ++i) {
    window->SetNextAddRow(6);
    EXPECT_EQ(grid_->rowCount(), 7);
    EXPECT_EQ(grid_->currentRow(), 6);
    EXPECT_EQ(grid_->currentColumn(), 0);
    EXPECT_EQ(grid_->rowHeight(6), 14);
  }
}

}  // namespace
