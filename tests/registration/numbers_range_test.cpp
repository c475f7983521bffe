// The blocks-of-serials window: loading the blocks of a degree and admission
// type, saving the grid (new blocks free, existing ones re-ranged and locked
// or released), the prefix lookup, and the grid's own row handling.
#include <QGroupBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "platform/dialogs/dialogs.h"
#include "platform/grid/spread_grid.h"
#include "registration/reg_range_window.h"
#include "registration/register_windows.h"
#include "support/registration_numbers.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

class RangeWindowTest : public test::RegistrationNumbersTest {
 protected:
  void SetUp() override {
    RegistrationNumbersTest::SetUp();
    if (IsSkipped()) return;
    registration::registerWindows();
    addCollege("C001", "First College", "Northtown");
    addCollege("C002", "Second College", "Southtown");
    addCollege("C003", "Third College", "");
  }
  registration::RegRangeWindow* window() {
    return dynamic_cast<registration::RegRangeWindow*>(open("N51", "FRMREGRANGE"));
  }
  static grid::SpreadGrid* grid(QWidget* w) { return child<grid::SpreadGrid>(w, "spread"); }
  static void click(QWidget* w, int index) {
    QTest::mouseClick(child<QPushButton>(w, QString("cmdupdate(%1)").arg(index)), Qt::LeftButton);
  }
  // The grid's rows: college, name, from, to, last, lock (1 or 0).
  static std::vector<QStringList> gridRows(QWidget* w) {
    grid::SpreadGrid* g = grid(w);
    std::vector<QStringList> out;
    for (int r = 1; r <= g->rowCount(); ++r) {
      QStringList row;
      for (int c = 1; c <= 5; ++c) row << g->cellText(r, c);
      const QTableWidgetItem* lock = g->item(r - 1, 5);
      row << (lock && lock->checkState() == Qt::Checked ? "1" : "0");
      out.push_back(row);
    }
    return out;
  }
  static void setRow(QWidget* w, int row, const QString& college, const QString& from,
                     const QString& to, bool locked = false) {
    grid::SpreadGrid* g = grid(w);
    if (g->rowCount() < row) g->setRowCount(row);
    g->setCellText(row, 1, college);
    g->setCellText(row, 3, from);
    g->setCellText(row, 4, to);
    QTableWidgetItem* lock = g->item(row - 1, 5);
    if (!lock) {
      lock = new QTableWidgetItem;
      lock->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      g->setItem(row - 1, 5, lock);
    }
    lock->setCheckState(locked ? Qt::Checked : Qt::Unchecked);
  }
  std::vector<QStringList> blocks() {
    return db_->rows(
        "select fcollcode, ifnull(fadmtype,'<null>'), ifnull(fregprefix,'<null>'), ffrregno, ftoregno, "
        "fregno, ifnull(fupdated,'<null>') from mapcoll order by fcollcode, fadmtype");
  }
};

TEST_F(RangeWindowTest, DetailsShowsTheBlocksOfTheDegreeAndTypeWhoseCollegeIsKnown) {
  addBlock("BA", "C002", "BA02", 101, 200, 105, "", "T");
  addBlock("BA", "C001", "BA01", 1, 100);
  addBlock("BA", "C009", "BA09", 201, 300);  // college not in the college table
  addBlock("BA", "C003", "BA03", 301, 400, -1, "R");
  addBlock("BCOM", "C001", "BC01", 1, 100);
  QWidget* w = window();
  type(w, 0, "BA");
  click(w, 0);
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join("|").toStdString();
  const std::vector<QStringList> want{
      {"C001", "First College, Northtown", "1", "100", "0", "0"},
      {"C002", "Second College, Southtown", "101", "200", "105", "1"},
  };
  EXPECT_EQ(gridRows(w), want);
  EXPECT_EQ(child<QGroupBox>(w, "Frame(0)")->title(), "Displaying Details...");

  // Admission type R: the one block, a college without town shows no name.
  type(w, 2, "R");
  QTest::keyClick(box(w, 2), Qt::Key_Up);  // back to Degree: no prefix lookup
  click(w, 0);
  const std::vector<QStringList> typeR{{"C003", "", "301", "400", "0", "0"}};
  EXPECT_EQ(gridRows(w), typeR);
}

TEST_F(RangeWindowTest, DetailsWithoutBlocksWarnsAndKeepsTheGrid) {
  addBlock("BA", "C001", "BA01", 1, 100);
  QWidget* w = window();
  type(w, 0, "BA");
  click(w, 0);
  type(w, 0, "MSC");
  Dialogs::reset();
  click(w, 0);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"No Records found!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(gridRows(w).size(), 1u);
  EXPECT_EQ(gridRows(w)[0][0], "C001");
  EXPECT_TRUE(box(w, 0)->hasFocus());
}

TEST_F(RangeWindowTest, DatabaseErrorIsReportedWithItsNumberAndTheGridKept) {
  QWidget* w = window();
  type(w, 0, "BA");
  setRow(w, 1, "C001", "1", "50");
  db_->exec("drop table mapcoll");
  click(w, 1);
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shownTexts()[0].contains("mapcoll")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_TRUE(Dialogs::shownTexts()[0].endsWith(" 1146")) << Dialogs::shownTexts()[0].toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::Warning);
  EXPECT_EQ(grid(w)->cellText(1, 1), "C001");
  EXPECT_EQ(child<QGroupBox>(w, "Frame(0)")->title(), "Connecting to DB...");
}

TEST_F(RangeWindowTest, UsersWhoAreNotAdministratorsAreRefused) {
  addBlock("BA", "C001", "BA01", 1, 100);
  signIn("001", "user");
  QWidget* w = window();
  type(w, 0, "BA");
  setRow(w, 1, "C002", "5", "9");
  for (int button : {0, 1}) {
    Dialogs::reset();
    click(w, button);
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Not Allowed!!"}) << button;
  }
  EXPECT_EQ(blocks().size(), 1u);
  EXPECT_EQ(grid(w)->cellText(1, 1), "C002");
}

TEST_F(RangeWindowTest, SaveStopsAtTheFirstIncompleteRowThenReloads) {
  QWidget* w = window();
  type(w, 0, "BA");
  type(w, 1, "BA22");
  setRow(w, 1, "C001", "1", "50", true);
  setRow(w, 2, " C002 ", " 51 ", "100");
  setRow(w, 3, "C003", "101", "");
  setRow(w, 4, "C009", "201", "300");
  click(w, 1);
  const std::vector<QStringList> want{
      // A new block is free whatever its tick shows, with no serial issued.
      {"C001", "", "BA22", "1", "50", "0", "<null>"},
      {"C002", "", "BA22", "51", "100", "0", "<null>"},
  };
  EXPECT_EQ(blocks(), want);
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty()) << Dialogs::shownTexts().join("|").toStdString();
  // The grid shows the table again.
  ASSERT_EQ(gridRows(w).size(), 2u);
  EXPECT_EQ(gridRows(w)[1], (QStringList{"C002", "Second College, Southtown", "51", "100", "0", "0"}));
  EXPECT_TRUE(box(w, 0)->hasFocus());
}

TEST_F(RangeWindowTest, SaveRerangesLocksAndReleasesExistingBlocksKeepingPrefixAndLastSerial) {
  addBlock("BA", "C001", "OLD1", 1, 100, 40, "", "T");
  addBlock("BA", "C002", "OLD2", 101, 200, 0);
  QWidget* w = window();
  type(w, 0, "BA");
  click(w, 0);
  type(w, 1, "NEW");
  grid(w)->item(0, 5)->setCheckState(Qt::Unchecked);  // release C001
  grid(w)->setCellText(2, 4, "150");
  grid(w)->item(1, 5)->setCheckState(Qt::Checked);  // lock C002
  grid(w)->setRowCount(3);
  setRow(w, 3, "C003", "201", "300", true);
  click(w, 1);
  const std::vector<QStringList> want{
      {"C001", "<null>", "OLD1", "1", "100", "40", "<null>"},
      {"C002", "<null>", "OLD2", "101", "150", "0", "T"},
      {"C003", "", "NEW", "201", "300", "0", "<null>"},
  };
  EXPECT_EQ(blocks(), want);
  // Ticked and saved a second time, the new block is locked.
  ASSERT_EQ(gridRows(w).size(), 3u);
  EXPECT_EQ(gridRows(w)[2][5], "0");
  grid(w)->item(2, 5)->setCheckState(Qt::Checked);
  click(w, 1);
  EXPECT_EQ(blocks()[2][6], "T");
  EXPECT_EQ(gridRows(w)[0][4], "40");
}

TEST_F(RangeWindowTest, PrefixLookupOnLeavingTheAdmissionTypeForward) {
  addBlock("BA", "C001", "BAR1", 1, 100, -1, "R");
  QWidget* w = window();
  type(w, 0, "BA");
  setRow(w, 1, "C002", "5", "9");
  // Up goes back to Degree: no lookup.
  type(w, 2, "R");
  QTest::keyClick(box(w, 2), Qt::Key_Up);
  EXPECT_TRUE(box(w, 0)->hasFocus());
  EXPECT_EQ(box(w, 1)->text(), "");
  EXPECT_EQ(grid(w)->cellText(1, 1), "C002");
  // Enter goes on to Prefix: the prefix comes and the grid is cleared.
  type(w, 2, "R");
  QTest::keyClick(box(w, 2), Qt::Key_Return);
  EXPECT_TRUE(box(w, 1)->hasFocus());
  EXPECT_EQ(box(w, 1)->text(), "BAR1");
  EXPECT_EQ(grid(w)->rowCount(), 1);
  EXPECT_EQ(grid(w)->cellText(1, 1), "");
  // A type without blocks leaves prefix and grid alone (Tab leaves too).
  setRow(w, 1, "C002", "5", "9");
  type(w, 2, "X");
  QTest::keyClick(box(w, 2), Qt::Key_Tab);
  EXPECT_EQ(box(w, 1)->text(), "BAR1");
  EXPECT_EQ(grid(w)->cellText(1, 1), "C002");
  EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
}

TEST_F(RangeWindowTest, BoxesDropSpacesUpperCaseAndMoveWithEnter) {
  QWidget* w = window();
  type(w, 0, "b a");
  EXPECT_EQ(box(w, 0)->text(), "BA");
  QTest::keyClick(box(w, 0), Qt::Key_Return);
  EXPECT_TRUE(box(w, 2)->hasFocus());
}

TEST_F(RangeWindowTest, F4AppendsOneBlankRowOnlyAfterACompleteLastRow) {
  auto* w = window();
  grid::SpreadGrid* g = grid(w);
  g->setFocus();
  // No data row: the single blank row stays.
  QTest::keyClick(g, Qt::Key_F4);
  EXPECT_EQ(g->rowCount(), 1);
  // A last row without its college code: nothing added.
  setRow(w, 1, "", "1", "5");
  QTest::keyClick(g, Qt::Key_F4);
  EXPECT_EQ(g->rowCount(), 1);
  // A complete last row: one blank row, active in its first column.
  setRow(w, 1, "C001", "1", "5");
  QTest::keyClick(g, Qt::Key_F4);
  EXPECT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->currentRow(), 1);
  EXPECT_EQ(g->currentColumn(), 0);
  // Again on a grid that already ends in a blank row: still one blank row.
  setRow(w, 2, "C002", "6", "9");
  g->setRowCount(4);
  QTest::keyClick(g, Qt::Key_F4);
  EXPECT_EQ(g->rowCount(), 3);
  EXPECT_EQ(g->cellText(3, 1), "");
}

TEST_F(RangeWindowTest, EnteringTheLockColumnMovesOnOrAppends) {
  auto* w = window();
  grid::SpreadGrid* g = grid(w);
  setRow(w, 1, "C001", "1", "5");
  setRow(w, 2, "C002", "6", "9");
  g->setFocus();
  // From an earlier row's "Last No." into its lock: column 2 of the next row.
  g->setCurrentCell(0, 4);
  g->setCurrentCell(0, 5);
  EXPECT_EQ(g->currentRow(), 1);
  EXPECT_EQ(g->currentColumn(), 1);
  // From the last data row: one blank row is appended and becomes active.
  g->setCurrentCell(1, 4);
  g->setCurrentCell(1, 5);
  EXPECT_EQ(g->rowCount(), 3);
  EXPECT_EQ(g->currentRow(), 2);
  EXPECT_EQ(g->currentColumn(), 0);
  // SetNextAddRow from an earlier row while in column 1 or 2 does nothing.
  g->setCurrentCell(0, 0);
  w->SetNextAddRow(1);
  EXPECT_EQ(g->currentRow(), 0);
  EXPECT_EQ(g->rowCount(), 3);
}

}  // namespace
