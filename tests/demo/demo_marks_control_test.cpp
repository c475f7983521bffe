// The demo's marks-entry control entries of "Utilities": freezing the
// colleges' entry lists, the pending list, the clash check and the
// internal-assessment marks list.
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTableWidget>

#include "demo/demo_fixture.h"
#include "platform/grid/spread_grid.h"

using namespace zemra;
using dialogs::Dialogs;
using grid::SpreadGrid;

namespace {

// Adds one lookup to the demo fixture: an entry list the demo left unfrozen, used by the freeze
// test.
class DemoMarksControlTest : public test::DemoTest {
 protected:
  // A college, degree and exam with an entry list still open.
  QStringList openList() {
    // Picks the first collia row, ordered by college, degree and exam, whose ffreezed is null. The
    // result is empty when none is open, and the caller's size check then fails with its message.
    const auto rows = db_->rows(
        "select fcollcode, fdegree, fexamno from collia where ffreezed is null order by 1, 2, 3 limit 1");
    return rows.empty() ? QStringList() : rows[0];
  }
};

TEST_F(DemoMarksControlTest, FreezeMarksFreezesAnOpenEntryList) {
  const QStringList keys = openList();
  ASSERT_EQ(keys.size(), 3) << "the demo has no open entry list";
  QWidget* w = open("N32", "FRMFREEZE");
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 3; ++i) type(w, i, keys[i]);
  // Tabbing out of the exam box loads the entry list into the grid; the row checks below need it
  // filled.
  QTest::keyClick(box(w, 2), Qt::Key_Tab);
  auto* grid = get<SpreadGrid>(w, "spread");
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(grid->rowCount(), 0);
  // Ticks column 2 of each row that has an item there, so every subject of the list is marked for
  // freezing.
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 2)) grid->item(r, 2)->setCheckState(Qt::Checked);
  click(w);
  EXPECT_EQ(messages(), QStringList{"Updated Successfully"});
  // After the save, no row of that college, degree and exam may still have a null ffreezed.
  EXPECT_EQ(count(QString("select count(*) from collia where fcollcode = '%1' and fdegree = '%2' and fexamno = '%3'"
                          " and ffreezed is null")
                      .arg(keys[0], keys[1], keys[2])),
            0);
  EXPECT_GT(count("select count(*) from userlog where ftype = 'IAFR'"), 0);
}

TEST_F(DemoMarksControlTest, PendingListCountsTheMarksStillMissing) {
  QWidget* w = open("N33", "FRMPENDLIST");
  ASSERT_NE(w, nullptr);
  auto* ia = get<QRadioButton>(w, "opt(0)");
  // The click lands 6 pixels in from the left at mid-height to choose opt(0), the
  // internal-assessment list.
  QTest::mouseClick(ia, Qt::LeftButton, {}, QPoint(6, ia->height() / 2));
  click(w, "cmdgen");
  EXPECT_EQ(messages(), QStringList{"Generated Successfully"});
  QFile f(programFolder() + "/CSV/IAMISS.csv");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Splits on CRLF and drops empty pieces, so a trailing line break adds no line.
  const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  // A heading and a line per entry list with a pending mark.
  EXPECT_GT(lines.size(), 1);
  // The heading must match exactly, including the leading space before Pending.
  EXPECT_EQ(lines.value(0), "College,Degree,Exam,Sub Code,Subject name,Total Count, Pending");
}

TEST_F(DemoMarksControlTest, ClashCheckAndMarksListProduceTheirWorkbooks) {
  // The recording viewer logs each file an entry opens, so viewed() grows by one per report.
  const QString record = useRecordingViewer();
  const auto exam = db_->rows("select fdegree, fexamno from candsum order by 1, 2 limit 1");
  ASSERT_FALSE(exam.empty());
  // N37 asks for one input, degree and exam joined by a comma; N3B below asks for them as two
  // inputs.
  Dialogs::queueInput(exam[0][0] + "," + exam[0][1]);
  main_->runCommand("N37");
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  EXPECT_GT(count("select count(*) from tmpclash1"), 0);
  ASSERT_EQ(viewed(record).size(), 1);

  Dialogs::reset();
  Dialogs::queueInput(exam[0][0]);
  Dialogs::queueInput(exam[0][1]);
  main_->runCommand("N3B");
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  ASSERT_EQ(viewed(record).size(), 2);
  EXPECT_TRUE(QFile::exists(viewed(record).last()));
}

TEST_F(DemoMarksControlTest, CloseServicesStopsEntryAndForceFreezesTheOpenLists) {
  QWidget* w = open("N13", "FRMPURGE");
  ASSERT_NE(w, nullptr);
  // Stop internal-assessment entry of every degree, exam and college.
  const std::pair<int, const char*> stop[] = {{12, "A"}, {13, "ZZZZZ"}, {14, "A"}, {15, "J"}, {4, "C000"}, {5, "C999"}};
  for (auto [i, v] : stop) type(w, i, v);
  chk(w, 7)->setChecked(true);
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  click(w, "cmdstop(1)");
  // The confirmation question is recorded as a message too, so it comes before the success text.
  EXPECT_EQ(messages(), (QStringList{"Are you sure about to Stoping the Services", "Updated Sucessfully"}));
  EXPECT_GT(count("select count(*) from colldeg"), 0);
  // Every colldeg row must then hold the ten letters A to J, each followed by an asterisk.
  EXPECT_EQ(count("select count(*) from colldeg where fiastop <> 'A*B*C*D*E*F*G*H*I*J*'"), 0);

  Dialogs::reset();
  const std::pair<int, const char*> freeze[] = {{6, "A"}, {7, "ZZZZZ"}, {8, "A"}, {9, "J"}, {16, "C000"}, {17, "C999"}};
  for (auto [i, v] : freeze) type(w, i, v);
  // Checks there is something left to force-freeze; ifnull counts null and empty alike.
  ASSERT_GT(count("select count(*) from collia where ifnull(ffreezed,'') = ''"), 0);
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  click(w, "cmdfreeze");
  // Only the last message is checked, because the confirmation comes earlier.
  EXPECT_EQ(messages().value(messages().size() - 1), "Freezed Successfully!!") << messages().join("|").toStdString();
  EXPECT_EQ(count("select count(*) from collia where ifnull(ffreezed,'') = ''"), 0);
}

}  // namespace
