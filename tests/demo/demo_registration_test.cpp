// The demo's "Before Exam" entries on the new first-semester batch the
// colleges admitted: register numbers from the colleges' blocks, student
// identifiers, and the move into the examination tables by "Update to Main
// System" or by "QP Indent".
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>

#include "demo/demo_fixture.h"
#include "platform/dbase/folder.h"
#include "platform/grid/spread_grid.h"
#include "support/master_data_office.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;

namespace {

class DemoRegistrationTest : public test::DemoTest {
 protected:
  // Runs the base setup first and stops if it skipped or failed fatally. It then records how many
  // admissions the batch holds. Every later comparison is made against that count, so the
  // assertion rules out a zero batch, where equalities such as "rows added == 0" would pass
  // without anything having moved.
  void SetUp() override {
    DemoTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    admitted_ = count("select count(*) from studadm");
    ASSERT_GT(admitted_, 0);
  }
  // The deletions are keyed on the batch's own faregno values, so rows that other tests put in the
  // shared database stay. They run before the base TearDown, while db_ is still held, and are
  // skipped when no connection was set.
  void TearDown() override {
    // The move publishes the students to the common portal database that
    // every test shares.
    if (db_)
      db_->exec(
          "delete from tarnova3_comexam.pushstud where fregno in (select faregno from studadm);\n"
          "delete from tarnova3_comexam.masuser where FREGNO in (select faregno from studadm)");
    DemoTest::TearDown();
  }
  // Values map to boxes by index, so {"A", "Z", "C000", "C999"} fills boxes 0 to 3. Each box gets
  // focus before its text is set, so the boxes take focus in turn, as an operator moving through
  // them would.
  static void fill(QWidget* w, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i) {
      box(w, i)->setFocus();
      box(w, i)->setText(values[i]);
    }
  }
  // "&Generate Reg. No." over every block, then "&Generate Student Id."
  // keeping the last identifier in control.
  void numberAndIdentify() {
    QWidget* w = open("N52", "FRMREGGEN");
    ASSERT_NE(w, nullptr);
    fill(w, {"A", "Z", "C000", "C999"});
    click(w);
    ASSERT_EQ(messages().size(), 1) << messages().join("|").toStdString();
    EXPECT_TRUE(messages()[0].startsWith("Completed!!")) << messages()[0].toStdString();
    // Together with the distinct count below, this shows that every admission got a register
    // number and that no two admissions share one.
    EXPECT_EQ(count("select count(*) from studadm where ifnull(faregno,'') <> ''"), admitted_);
    EXPECT_EQ(count("select count(distinct faregno) from studadm"), admitted_);

    // Clears the register-number window's message, so the checks below see only what the
    // identifier window shows.
    Dialogs::reset();
    w = open("N53", "FRMSTUDIDGEN");
    ASSERT_NE(w, nullptr);
    // Typing and then tabbing out of boxes 0 and 2 lets each box's leave handling run, which a
    // bare setText would not trigger.
    type(w, 0, "0");
    QTest::keyClick(box(w, 0), Qt::Key_Tab);
    type(w, 2, "0");
    QTest::keyClick(box(w, 2), Qt::Key_Tab);
    box(w, 4)->setText("24000001");
    // The queued Yes answers the identifier window's confirmation. Only the last message is
    // checked because more than one can be shown.
    Dialogs::queueAnswer(Answer::Yes);
    click(w);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith("Student Id Generation Completed!!")) << messages().join("|").toStdString();
    EXPECT_EQ(count("select count(*) from studadm where ifnull(fstudid,'') <> ''"), admitted_);
    // Leaves no shown text or queued answer behind for the caller's own windows.
    Dialogs::reset();
  }
  // The admissions are students with a registration and their subjects.
  void expectMoved(qlonglong studentsBefore) {
    // The student table must grow by exactly the batch size: one student per admission.
    EXPECT_EQ(count("select count(*) from student"), studentsBefore + admitted_);
    EXPECT_EQ(count("select count(*) from candsum c join studadm a on a.faregno = c.fregno"), admitted_);
    // The batch's subject rows must equal the whole options table, so every option of the
    // admissions is carried over.
    EXPECT_EQ(count("select count(*) from canddet c join studadm a on a.faregno = c.fregno"),
              count("select count(*) from options"));
  }
  // Count of studadm rows taken in SetUp. It stays 0 until then.
  qlonglong admitted_ = 0;
};

TEST_F(DemoRegistrationTest, RegNoRangeShowsTheCollegesBlocks) {
  QWidget* w = open("N51", "FRMREGRANGE");
  ASSERT_NE(w, nullptr);
  type(w, 0, "BA1");
  // The grid is filled only by the update button, after the degree has been typed.
  QTest::mouseClick(get<QPushButton>(w, "cmdupdate(0)"), Qt::LeftButton);
  EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
  auto* grid = get<grid::SpreadGrid>(w, "spread");
  ASSERT_NE(grid, nullptr);
  // A block for every college of the degree.
  EXPECT_EQ(grid->rowCount(), count("select count(*) from mapcoll where fdegree = 'BA1'"));
  // In the demo data, the first block's row reads 1 in column 3 and 500 in column 4.
  EXPECT_EQ(grid->cellText(1, 3), "1");
  EXPECT_EQ(grid->cellText(1, 4), "500");
}

TEST_F(DemoRegistrationTest, AdmissionsAreNumberedIdentifiedAndUpdatedToTheMainSystem) {
  numberAndIdentify();
  // An ASSERT inside a helper returns only from the helper, so the test must check for a fatal
  // failure itself before going on.
  if (HasFatalFailure()) return;
  // Counted after numbering and before the move, so expectMoved measures only what the move adds.
  const qlonglong students = count("select count(*) from student");
  QWidget* w = open("N54", "FRMUPDMAINSYS");
  ASSERT_NE(w, nullptr);
  fill(w, {"A", "Z", "C000", "C999", "2024", "1"});
  click(w);
  ASSERT_FALSE(messages().isEmpty());
  EXPECT_TRUE(messages().last().startsWith("Update to Main System Completed!!")) << messages().join("|").toStdString();
  expectMoved(students);
}

TEST_F(DemoRegistrationTest, DownloadStudentDataWritesTheNewBatchIntoTheOfficeTables) {
  numberAndIdentify();
  if (HasFatalFailure()) return;
  QWidget* w = open("N54", "FRMUPDMAINSYS");
  ASSERT_NE(w, nullptr);
  fill(w, {"A", "Z", "C000", "C999", "2024", "1"});
  click(w);
  // Clears the move's messages and closes its window, so the import window opens fresh and its
  // single message can be asserted.
  Dialogs::reset();
  shell::WindowRegistry::instance().closeAll();

  const QString folder = officeDir() + "/office/FIRSTSEM";
  test::setInstallValue("OfficeFolders", "StudentIdFolder", officeDir() + "/office/STUDID");
  // Only BA1 is counted because the import below is typed for degree BA1.
  const qlonglong batch = count("select count(*) from studadm where fdegree = 'BA1'");
  w = open("N1A", "IMPSTUDDATA");
  ASSERT_NE(w, nullptr);
  type(w, 0, "BA1");
  type(w, 1, "A");
  type(w, 4, "2024");
  type(w, 5, folder);  // upper-cased as typed, and still found
  click(w);
  ASSERT_EQ(messages().size(), 1) << messages().join("|").toStdString();
  EXPECT_TRUE(messages()[0].startsWith("Import Successful")) << messages()[0].toStdString();
  dbase::Folder office;
  QString error;
  ASSERT_TRUE(office.open(folder, &error)) << error.toStdString();
  // The office table is counted by walking the cursor. One row per BA1 admission is expected.
  dbase::Cursor students = office.select("select fregno from student");
  qlonglong rows = 0;
  while (students.next()) ++rows;
  EXPECT_EQ(rows, batch);
}

TEST_F(DemoRegistrationTest, QpIndentMovesTheNumberedAdmissions) {
  numberAndIdentify();
  if (HasFatalFailure()) return;
  const qlonglong students = count("select count(*) from student");
  QWidget* w = open("N56", "FRMQPINDENT");
  ASSERT_NE(w, nullptr);
  // The bounds are set directly, without focus or key events.
  for (int i = 0; i < 4; ++i) box(w, i)->setText(QStringList{"0", "ZZZZZ", "C000", "C999"}[i]);
  click(w);
  // Exactly one message: the QP Indent ends with the same completion text as the main-system
  // update.
  EXPECT_EQ(messages(), QStringList{"Update to Main System Completed!!"});
  expectMoved(students);
}

// The corrections of a candidate's registration subjects and of the
// subjects of a paid online application, one subject removed in each.
TEST_F(DemoRegistrationTest, StudentSubjectsAndApplicationCorrectionRemoveASubject) {
  // Picks the first paid application, by register number, together with its smallest subject code.
  // That subject is the one removed in both cases.
  const auto paid = db_->rows(
      "select a.fregno, a.appno, min(d.fsubcode) from appcandsum a join appcanddet d on d.appno = a.appno"
      " where a.fpaymentstatus = 'success' group by a.fregno, a.appno order by a.fregno limit 1");
  ASSERT_FALSE(paid.empty());
  const QString regno = paid[0][0], appno = paid[0][1], subject = paid[0][2];
  struct Case {
    const char* entry;
    const char* window;
    const char* table;
    int codeColumn, delColumn;  // grid columns, from 1
  };
  // Each case names the menu entry, the window's class, the table checked and that window's grid
  // columns. The two windows lay out their grids differently.
  for (const Case& c : {Case{"N57", "STUDSUB", "canddet", 2, 7}, Case{"N59", "STUDSUBAPP", "appcanddet", 1, 6}}) {
    SCOPED_TRACE(c.entry);
    // Reset for each case, so the second case's message check does not see the first case's
    // "Updated!!".
    Dialogs::reset();
    const QString rows = QString("select count(*) from %1 where fregno = '%2'").arg(c.table, regno);
    const qlonglong before = count(rows);
    // More than one subject, so removing one still leaves the candidate registered.
    ASSERT_GT(before, 1);
    QWidget* w = open(c.entry, c.window);
    ASSERT_NE(w, nullptr);
    // The number typed and the box left: the subjects load.
    box(w, 0)->setFocus();
    box(w, 0)->setText(regno);
    QTest::keyClick(box(w, 0), Qt::Key_Tab);
    // The application window also needs the paid application chosen. Its list line begins with the
    // application number, and clicking the centre of that item selects it as a mouse would.
    if (QString(c.entry) == "N59") {
      auto* list = get<QListWidget>(w, "lstapp");
      ASSERT_NE(list, nullptr);
      QListWidgetItem* line = nullptr;
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(appno)) line = list->item(i);
      ASSERT_NE(line, nullptr) << appno.toStdString();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(line).center());
    }
    auto* grid = get<grid::SpreadGrid>(w, "spread");
    ASSERT_NE(grid, nullptr);
    int row = 0;
    // Grid rows are numbered from 1. The scan keeps the last row whose code column matches the
    // subject.
    for (int r = 1; r <= grid->rowCount(); ++r)
      if (grid->cellText(r, c.codeColumn) == subject) row = r;
    ASSERT_GT(row, 0) << subject.toStdString();
    // item() counts from 0, so the 1-based row and column are each reduced by one. Checking the
    // delete column marks the subject for removal.
    grid->item(row - 1, c.delColumn - 1)->setCheckState(Qt::Checked);
    click(w, "cmd(0)");
    EXPECT_EQ(messages(), QStringList{"Updated!!"});
    EXPECT_EQ(count(rows), before - 1);
    // Besides the total dropping by one, the removed subject itself must be gone.
    EXPECT_EQ(count(rows + " and fsubcode = '" + subject + "'"), 0);
  }
}

}  // namespace
