// The freeze window driven through its controls: the mode switch, the grid
// loads on a forward leave of the last box, the frozen-code lists, and the
// Saves of I.A. subjects, practical batches and theory packets with their
// user-log rows.
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "freeze_fixture.h"
#include "marks_control/freeze_window.h"
#include "platform/grid/spread_grid.h"
#include "shell/transaction.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;
using grid::SpreadGrid;

namespace {

class FreezeWindowTest : public test::MainWindowDbTest {
 protected:
  void SetUp() override {
    MainWindowDbTest::SetUp();
    if (IsSkipped()) return;
    win_ = dynamic_cast<marks_control::FreezeWindow*>(open("N32", "FRMFREEZE"));
    ASSERT_NE(win_, nullptr);
  }
  SpreadGrid* grid(const char* name) { return get<SpreadGrid>(win_, name); }
  QRadioButton* opt(int i) { return get<QRadioButton>(win_, QString("opt(%1)").arg(i)); }
  // Rows of a grid as texts, a check-box cell as "1" or "0".
  std::vector<QStringList> gridRows(SpreadGrid* g) {
    std::vector<QStringList> out;
    for (int r = 0; r < g->rowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < g->columnCount(); ++c) {
        const QTableWidgetItem* cell = g->item(r, c);
        if (cell && cell->data(Qt::CheckStateRole).isValid())
          row << (cell->checkState() == Qt::Checked ? "1" : "0");
        else
          row << (cell ? cell->text() : QString());
      }
      out.push_back(row);
    }
    return out;
  }
  void setTick(SpreadGrid* g, int row, int column, bool on) {
    g->item(row - 1, column - 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Types the keys and leaves the last box forward with Tab.
  void typeKeys(std::initializer_list<std::pair<int, const char*>> keys) {
    for (auto [i, v] : keys) typeInto(win_, i, v);
    QTest::keyClick(box(win_, std::prev(keys.end())->first), Qt::Key_Tab);
  }
  // A radio button takes clicks on its mark and caption only.
  void clickOpt(int i) { QTest::mouseClick(opt(i), Qt::LeftButton, {}, QPoint(6, opt(i)->height() / 2)); }
  void clickSave() { QTest::mouseClick(get<QPushButton>(win_, "cmdupdate"), Qt::LeftButton); }

  // College C01, degree BA1: I.A. subjects 1, 11 and 12 under exam A; 11 is
  // frozen, 12 force-frozen; subject 1 of exam B is open, of C02 frozen.
  void seedIa() {
    db_->exec(
        "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubname, fssubname, fcsubcode) values"
        " ('BA1','A','S1','','Kannada','I','1'), ('BA1','A','S11','','English','II','11'),"
        " ('BA1','A','S12','','History',null,'12'), ('BA1','B','S1','','Kannada','III','1');\n"
        "insert into marks(fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks) values"
        " ('BA1','A','C01','R1','1',-1), ('BA1','A','C01','R1','11',5), ('BA1','A','C01','R2','12',-1),"
        " ('BA1','A','C02','R3','1',-1), ('BA1','B','C01','R1','1',-1);\n"
        "insert into collia(fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype, ffreezed) values"
        " ('C01','BA1','A','1','2024','1',null), ('C01','BA1','A','11','2024','1','T'),"
        " ('C01','BA1','A','12','2024','1','L'), ('C01','BA1','B','1','2024','1',null),"
        " ('C02','BA1','A','1','2024','1','T')");
  }
  std::vector<QStringList> collia() {
    return db_->rows("select fcollcode, fexamno, fsubcode, ifnull(ffreezed,'<null>') from collia"
                     " order by fcollcode, fexamno, fsubcode");
  }

  marks_control::FreezeWindow* win_ = nullptr;
};

TEST_F(FreezeWindowTest, OpensInTheIaModeAndEachOptionShowsItsOwnFrame) {
  EXPECT_EQ(win_->windowTitle(), "Freeze / Unfreeze Marks . . .");
  const char* captions[] = {"&I.A. Marks", "&Practical Marks", "&Theory Marks"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(opt(i)->text(), captions[i]);
  EXPECT_EQ(get<QPushButton>(win_, "cmdupdate")->text(), "&Save");
  EXPECT_TRUE(get<QPushButton>(win_, "cmdupdate")->font().bold());
  EXPECT_TRUE(opt(0)->isChecked());
  EXPECT_EQ(grid("spread")->horizontalHeaderItem(2)->text(), "Freeze ?");
  EXPECT_TRUE(grid("spread")->isColumnHidden(3));
  EXPECT_EQ(grid("spread2")->horizontalHeaderItem(1)->text(), "Freeze Marks ?");
  EXPECT_FALSE(grid("spread2")->isColumnHidden(4));
  // option -> visible frame and the box that takes the focus
  const std::tuple<int, int, int> modes[] = {{1, 2, 5}, {2, 1, 3}, {0, 0, 0}};
  for (auto [option, frame, first] : modes) {
    box(win_, 0)->setText("C01");
    clickOpt(option);
    for (int f = 0; f < 3; ++f)
      EXPECT_EQ(get<QGroupBox>(win_, QString("Frame(%1)").arg(f))->isVisible(), f == frame) << option;
    EXPECT_TRUE(box(win_, first)->hasFocus()) << option;
    EXPECT_EQ(box(win_, 0)->text(), "C01");
  }
  // Typing is upper-cased and held to the box's length.
  typeInto(win_, 1, "ba1xyz");
  EXPECT_EQ(box(win_, 1)->text(), "BA1XY");
}

TEST_F(FreezeWindowTest, LeavingTheExamBoxForwardLoadsTheSubjectsWithTheirTicks) {
  seedIa();
  typeKeys({{0, "c01"}, {1, "ba1"}, {2, "a"}});
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join("|").toStdString();
  // 11 is frozen ("T"); 1 is not, though its code ends 11; the force-frozen
  // 12 loads unticked.
  EXPECT_EQ(gridRows(grid("spread")), (std::vector<QStringList>{{"1", "Kannada I", "0", "0"},
                                                                {"11", "English II", "1", "1"},
                                                                {"12", "", "0", "0"}}));
  EXPECT_TRUE(grid("spread")->hasFocus());

  // Going back to the degree box loads nothing; unsaved ticks stay.
  setTick(grid("spread"), 2, 3, false);
  box(win_, 2)->setFocus();
  QTest::keyClick(box(win_, 2), Qt::Key_Backtab);
  EXPECT_EQ(gridRows(grid("spread"))[1][2], "0");
  // Forward again reloads from the database, unchanged keys or not.
  box(win_, 2)->setFocus();
  QTest::keyClick(box(win_, 2), Qt::Key_Tab);
  EXPECT_EQ(gridRows(grid("spread"))[1][2], "1");
}

TEST_F(FreezeWindowTest, EmptyKeysAndUnknownKeysWarnAndLoadNothing) {
  seedIa();
  struct Case {
    const char *college, *degree, *exam, *message;
    int focus;
  };
  const Case cases[] = {{"", "BA1", "A", "College should be entered", 0},
                        {"C01", " ", "A", "Degree should be entered", 1},
                        {"C09", "BA1", "A", "No Records found for the given range", 0}};
  for (const Case& c : cases) {
    Dialogs::reset();
    for (int i : {0, 1, 2}) box(win_, i)->setText(QString::fromLatin1(i == 0 ? c.college : i == 1 ? c.degree : c.exam));
    box(win_, 2)->setFocus();
    QTest::keyClick(box(win_, 2), Qt::Key_Tab);
    ASSERT_EQ(Dialogs::shown().size(), 1u) << c.message;
    EXPECT_EQ(Dialogs::shown()[0].text, c.message);
    EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
    EXPECT_TRUE(box(win_, c.focus)->hasFocus()) << c.message;
    EXPECT_EQ(gridRows(grid("spread")), (std::vector<QStringList>{{"", "", "0", ""}}));
  }
}

TEST_F(FreezeWindowTest, IaSaveRewritesTheListOfItsExamLetterOnlyAndLeavesForceFrozenAlone) {
  seedIa();
  typeKeys({{0, "C01"}, {1, "BA1"}, {2, "A"}});
  setTick(grid("spread"), 1, 3, true);   // 1: freeze
  setTick(grid("spread"), 2, 3, false);  // 11: unfreeze
  setTick(grid("spread"), 3, 3, true);   // 12 (force-frozen): "freeze"
  clickSave();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated Successfully"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  // Exam A of C01 rewritten from the grid; subject 1 of exam B stays open,
  // C02 untouched.
  const std::vector<QStringList> saved{{"C01", "A", "1", "T"}, {"C01", "A", "11", "<null>"},
                                       {"C01", "A", "12", "L"}, {"C01", "B", "1", "<null>"},
                                       {"C02", "A", "1", "T"}};
  EXPECT_EQ(collia(), saved);
  EXPECT_EQ(logRows(), (std::vector<QStringList>{{"ADMIN", "Freeze : C01, BA1, A, 1", "<null>", "IAFR"},
                                                 {"ADMIN", "Freeze : C01, BA1, A, 12", "<null>", "IAFR"},
                                                 {"ADMIN", "Unfreeze : C01, BA1, A, 11", "<null>", "IAFR"}}));
  for (const char* g : {"spread", "spread1", "spread2"}) EXPECT_EQ(grid(g)->rowCount(), 1) << g;
  EXPECT_TRUE(box(win_, 0)->hasFocus());

  // A second Save, with the grid emptied by the first, leaves every list as
  // the first left it and says so.
  Dialogs::reset();
  clickSave();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Nothing to save: load the list first"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(collia(), saved);
  EXPECT_EQ(logRows().size(), 3u);
}

TEST_F(FreezeWindowTest, ASaveWithoutItsLoadedListChangesNothing) {
  seedIa();
  const auto before = collia();
  // Before any load, in every mode.
  for (int option : {0, 1, 2}) {
    Dialogs::reset();
    clickOpt(option);
    clickSave();
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Nothing to save: load the list first"}) << option;
  }
  // Loaded for C01, saved after the College box was changed to C02.
  clickOpt(0);
  typeKeys({{0, "C01"}, {1, "BA1"}, {2, "A"}});
  Dialogs::reset();
  typeInto(win_, 0, "C02");
  clickSave();
  EXPECT_EQ(Dialogs::shownTexts(),
            QStringList{"The boxes were changed after the list was loaded: load the list again"});
  EXPECT_EQ(collia(), before);
  EXPECT_TRUE(logRows().empty());
  // Back to the keys it was loaded for, the Save goes through.
  Dialogs::reset();
  typeInto(win_, 0, "C01");
  clickSave();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated Successfully"});
  EXPECT_EQ(collia(), before);
}

TEST_F(FreezeWindowTest, PracticalBatchesFreezeMarksAndPrintApart) {
  db_->exec(
      "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubname, fssubname, fcsubcode) values"
      " ('BA1','A','P1','','Physics','Lab','P1');\n"
      "insert into marks_pr(fdegree, fexamno, fcollcode, fregno, fsubcode, fbatch, fmarks11) values"
      " ('BA1','A','C01','R1','P1','1',-1), ('BA1','A','C01','R2','P1','11',-1),"
      " ('BA1','A','C01','R3','P1','2',-1), ('BA1','A','C01','R4','P1','',-1);\n"
      "insert into practical_entry_freeze(fcollcode, fdegree, fexam, fcsubcode, fbatch, ffreezed, printfreezed) values"
      " ('C01','BA1','A','P1','1','F','F'), ('C01','BA1','A','P1','11','T','F'),"
      " ('C01','BA1','A','P1','2','F','T'), ('C01','BA1','A','P1','9','T','T')");
  clickOpt(1);
  typeKeys({{5, "C01"}, {6, "BA1"}, {7, "A"}, {8, "P1"}});
  // Batch 1 loads open: its name ends the frozen 11 but is not 11.
  EXPECT_EQ(gridRows(grid("spread2")), (std::vector<QStringList>{{"1", "0", "0", "0", "0"},
                                                                 {"11", "1", "0", "1", "0"},
                                                                 {"2", "0", "1", "0", "1"}}));
  setTick(grid("spread2"), 2, 2, false);  // 11: marks unticked
  setTick(grid("spread2"), 3, 2, true);   // 2: marks ticked, print cleared
  setTick(grid("spread2"), 3, 3, false);
  clickSave();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Updated Successfully"});
  // Batch 9 has no slots and so no grid row: the reset opens it all the same.
  // The untouched batch 1 stays open.
  EXPECT_EQ(db_->rows("select fbatch, ffreezed, printfreezed from practical_entry_freeze order by fbatch"),
            (std::vector<QStringList>{{"1", "F", "F"}, {"11", "F", "F"}, {"2", "T", "F"}, {"9", "F", "F"}}));
  // One row per changed batch; one tick set and one cleared reads "Freeze : ".
  EXPECT_EQ(logRows(), (std::vector<QStringList>{{"ADMIN", "Freeze : C01, BA1, A, P1, 2", "<null>", "PRFR"},
                                                 {"ADMIN", "UnFreeze : C01, BA1, A, P1, 11", "<null>", "PRFR"}}));
  EXPECT_TRUE(box(win_, 5)->hasFocus());
}

TEST_F(FreezeWindowTest, TheoryPacketsFreezeByPacketAndValuation) {
  db_->exec("insert into tabhead(fcollcode, fqpcode, fpacket, fvalno, ffreeze) values"
            " ('V01','Q1','12','1','T'), ('V01','Q1','12','2',null), ('V01','Q1','0034','1','F'),"
            " ('V02','Q1','12','1','F')");
  clickOpt(2);
  typeKeys({{3, "V01"}, {4, "Q1"}});
  EXPECT_EQ(gridRows(grid("spread1")), (std::vector<QStringList>{{"0034", "1", "0", "0"},
                                                                 {"12", "1", "1", "1"},
                                                                 {"12", "2", "0", "0"}}));
  setTick(grid("spread1"), 1, 3, true);
  setTick(grid("spread1"), 2, 3, false);
  clickSave();
  EXPECT_EQ(db_->rows("select fcollcode, fpacket, fvalno, ffreeze from tabhead order by fcollcode, fpacket, fvalno"),
            (std::vector<QStringList>{{"V01", "0034", "1", "T"}, {"V01", "12", "1", "F"},
                                      {"V01", "12", "2", "F"}, {"V02", "12", "1", "F"}}));
  // The unfreeze splits the joined key after its fourth character.
  EXPECT_EQ(logRows(), (std::vector<QStringList>{{"ADMIN", "Freeze : V01, Q1, 00341", "<null>", "THFR"},
                                                 {"ADMIN", "Unfreeze : V01, Q1, 121, 1", "<null>", "THFR"}}));

  // No packet: the grid stays empty and nothing is said.
  Dialogs::reset();
  typeKeys({{3, "V09"}, {4, "Q1"}});
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
  EXPECT_EQ(grid("spread1")->rowCount(), 1);
  // Empty boxes
  typeKeys({{3, "V01"}, {4, ""}});
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Q.P Code should be entered"});
}

TEST_F(FreezeWindowTest, AFailingSaveLeavesEveryFreezeStateAndLogsNothing) {
  seedIa();
  typeKeys({{0, "C01"}, {1, "BA1"}, {2, "A"}});
  setTick(grid("spread"), 1, 3, true);
  setTick(grid("spread"), 2, 3, false);
  // The freeze of the ticked codes fails after the unfreeze has run.
  db_->exec("create trigger collia_refuse before update on collia for each row"
            " begin if new.ffreezed = 'T' then signal sqlstate '45000' set message_text = 'refused'; end if; end");
  const auto before = collia();
  clickSave();
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("refused")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  EXPECT_EQ(collia(), before);
  EXPECT_TRUE(logRows().empty());
  // The grid keeps the operator's ticks for another try.
  EXPECT_EQ(gridRows(grid("spread"))[0][2], "1");
  EXPECT_EQ(gridRows(grid("spread"))[1][2], "0");
}

// A Save's transaction that the server does not start is a failure like a
// failed statement (shown by the Save's error path above), never a Save run
// statement by statement.
TEST(SaveTransaction, AStartTheServerRefusesIsAFailure) {
  QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("never_opened"));
  EXPECT_THROW(shell::Transaction t(closed), shell::SqlFailure);
  closed = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("never_opened"));
}

}  // namespace
