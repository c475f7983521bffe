// The application-correction grid: a candidate's paid online applications
// listed, the subjects of the one clicked, and an administrator's save of
// removals, corrected values and added subjects into that application only.
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

#include "platform/grid/spread_grid.h"
#include "support/registration_corrections.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class ApplicationCorrectionTest : public test::CorrectionsTest {
 protected:
  void SetUp() override {
    test::CorrectionsTest::SetUp();
    if (IsSkipped()) return;
    db_->exec(
        "insert into degree(fdegree, fexamno, fmeyear, fmeexamtyp) values ('BA', 'A', '2024', '1');\n"
        "insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubname) values"
        " ('BA', 'A', 'A101', '', 'ENGLISH'), ('BA', 'A', 'A102', '', 'HINDI'),"
        " ('BA', 'B', 'B201', '', 'MATHS');\n"
        "insert into student(fregno, fname, fcollcode, fdegree) values"
        " ('R1', 'ASHA', 'C001', 'BA'), ('R3', 'BINU', 'C002', 'BA'), ('R4', null, 'C003', 'BA');\n"
        "insert into appcandsum(appno, fdegree, fregno, fdate, fpaymentype, fpaymentstatus) values"
        " ('APP000000000123', 'BA', 'R1', '2024-03-05', 'POSTOFFICE', 'success'),"
        " ('AP7', 'BA', 'R1', '2024-04-01', 'ON', 'success'),"
        " ('AP8', 'BA', 'R1', '2024-04-02', 'ON', null),"
        " ('AP9', 'BA', 'R3', '2024-04-03', 'ON', 'failed'),"
        " ('AP10', 'BA', 'R4', null, null, 'success');\n"
        "insert into appcanddet(appno, fdegree, fexamno, fregno, fsubcode, fcollcode, fpassmth,"
        " fpresent, fthpr, fyear, fexamtype) values"
        " ('AP7', 'BA', 'A', 'R1', 'A101', 'C009', null, 'P', 'T', '2023', '2'),"
        " ('AP7', 'BA', 'A', 'R1', 'A102', 'C009', 'MAR2023', 'P', 'T', '2023', '2'),"
        " ('AP7', 'BA', 'B', 'R1', 'B201', 'C009', '', 'P', 'P', '2023', '2'),"
        " ('AP7', 'BA', 'A', 'R1', 'A109', 'C009', '', 'P', 'T', '2023', '2'),"
        " ('AP8', 'BA', 'A', 'R1', 'A104', 'C001', '', 'P', 'T', '2023', '2'),"
        " ('APP000000000123', 'BA', 'A', 'R1', 'A105', 'C001', '', 'P', 'T', '2023', '2');\n"
        "insert into canddet(fdegree, fexamno, fregno, fsubcode) values ('BA', 'A', 'R1', 'A102');\n"
        "insert into candsum(fdegree, fregno) values ('BA', 'R1');");
    w_ = openByMenu("N59", "STUDSUBAPP");
    ASSERT_NE(w_, nullptr);
    grid_ = static_cast<grid::SpreadGrid*>(w_->findChild<QTableWidget*>("spread"));
    list_ = w_->findChild<QListWidget*>("lstapp");
    ASSERT_TRUE(grid_ && list_);
  }

  void load(const QString& regNo) {
    box(w_, 0)->setText(regNo);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box(w_, 0), &out);
  }
  // The lines in the order listed (the order the database returns them).
  QStringList lines() const {
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
    return out;
  }
  QStringList sortedLines() const {
    QStringList out = lines();
    out.sort();
    return out;
  }
  // Clicks the line of an application number.
  void clickLine(const QString& appNo) {
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < list_->count(); ++i)
      if (list_->item(i)->text().startsWith(appNo.leftJustified(12, ' ', true)))
        item = list_->item(i);
    ASSERT_NE(item, nullptr) << appNo.toStdString();
    list_->scrollToItem(item);
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, list_->visualItemRect(item).center());
  }
  QStringList gridRows() const {
    QStringList out;
    for (int r = 1; r <= grid_->rowCount(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 5; ++c) cells << grid_->cellText(r, c);
      out << cells.join('|');
    }
    return out;
  }
  int rowOf(const QString& subCode) const {
    for (int r = 1; r <= grid_->rowCount(); ++r)
      if (grid_->cellText(r, 1) == subCode) return r;
    return 0;
  }
  void tick(int row) { grid_->item(row - 1, 5)->setCheckState(Qt::Checked); }
  void save() {
    Dialogs::reset();
    click(w_, "cmd(0)");
  }
  QStringList applicationRows() {
    return table("select concat('[', appno, ']'), fexamno, fsubcode, fcollcode,"
                 " ifnull(fpassmth,'<null>'), ifnull(fpresent,'<null>'), fthpr, fyear, fexamtype,"
                 " ifnull(finserted,'-') from appcanddet order by appno, fexamno, fsubcode");
  }
  QString name() const { return w_->findChild<QLabel*>("lbname")->text(); }

  QWidget* w_ = nullptr;
  grid::SpreadGrid* grid_ = nullptr;
  QListWidget* list_ = nullptr;
};

TEST_F(ApplicationCorrectionTest, ListsPaidApplicationsAndTheSubjectsOfTheOneClicked) {
  EXPECT_EQ(w_->windowTitle(), "Application Correction. . .");
  QStringList headers;
  for (int c = 0; c < grid_->columnCount(); ++c) headers << grid_->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers,
            (QStringList{"Sub. Code", "Subject Name", "Pass Mth.", "Present", "Th/Pr", "Del."}));

  load("R1");
  EXPECT_TRUE(shown().isEmpty()) << shown().join(" / ").toStdString();
  EXPECT_EQ(name(), "Name : ASHA, College : C001, Degree : BA");
  // Application number cut or padded to 12, date 10, payment kind 3.
  EXPECT_EQ(sortedLines(), (QStringList{"AP7           2024-04-01  ON   success",
                                        "APP000000000  2024-03-05  POS  success"}));
  EXPECT_EQ(list_->currentRow(), -1);

  clickLine("AP7");
  EXPECT_TRUE(shown().isEmpty()) << shown().join(" / ").toStdString();
  // A109 has no subject row and is not listed.
  EXPECT_EQ(gridRows(), (QStringList{"A101|ENGLISH||P|T", "A102|HINDI|MAR2023|P|T",
                                     "B201|MATHS||P|P"}));

  // The long application number is looked up by its first 12 characters.
  clickLine("APP000000000");
  EXPECT_EQ(shown(), QStringList{"No Subject details found!!"});
  EXPECT_EQ(grid_->rowCount(), 3);

  struct Case {
    QString regNo, message, name;
    int lines;
  } cases[] = {
      {"R9", "Invalid Reg. No.!!", "", 2},
      {"R3", "No Application details found for the given Reg. No.!!",
       "Name : BINU, College : C002, Degree : BA", 2},
      {"R4", "", "Name : , College : C003, Degree : BA", 1},  // a null shows as nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regNo.toStdString());
    Dialogs::reset();
    load(c.regNo);
    EXPECT_EQ(shown(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(name(), c.name);
    EXPECT_EQ(lines().size(), c.lines);
    EXPECT_EQ(grid_->rowCount(), 3);  // the grid is never touched by a number load
  }
  EXPECT_EQ(lines(), QStringList{QString("AP10").leftJustified(31) + "success"});

  // A student without a college: the name line shows, the list stays.
  db_->exec("insert into student(fregno, fname, fdegree) values ('R5', 'RAVI', 'BA')");
  Dialogs::reset();
  load("R5");
  EXPECT_EQ(shown(), QStringList{"Invalid use of Null 94"});
  EXPECT_EQ(name(), "Name : RAVI, College : , Degree : BA");
  EXPECT_EQ(lines().size(), 1);
}

TEST_F(ApplicationCorrectionTest, SaveCorrectsOnlyTheSelectedApplication) {
  load("R1");
  clickLine("AP7");
  tick(rowOf("A102"));
  grid_->setCellText(rowOf("A101"), 4, "X");
  grid_->setCellText(rowOf("B201"), 1, "B202");
  // The Del. column entered along the last row appends one row.
  grid_->setCurrentCell(2, 4);
  grid_->setCurrentCell(2, 5);
  ASSERT_EQ(grid_->rowCount(), 4);
  EXPECT_EQ(grid_->currentRow(), 3);
  EXPECT_EQ(grid_->currentColumn(), 0);
  grid_->setCellText(4, 1, "A103");
  grid_->setCellText(4, 4, "P");
  const QStringList others = table("select * from canddet") + table("select * from candsum");

  save();
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  EXPECT_EQ(list_->count(), 0);
  EXPECT_EQ(grid_->rowCount(), 1);
  EXPECT_EQ(box(w_, 0)->text(), "R1");
  EXPECT_EQ(name(), "Name : ASHA, College : C001, Degree : BA");

  // Added rows carry the list line's 12 characters, the student's degree and
  // college and the degree's main examination; A109 is left alone. (The
  // database compares application numbers without their trailing blanks.)
  EXPECT_EQ(applicationRows(), (QStringList{
                                   "[AP7]|A|A101|C009||X|T|2023|2|-",
                                   "[AP7         ]|A|A103|C001||P||2024|1|T",
                                   "[AP7]|A|A109|C009||P|T|2023|2|-",
                                   "[AP7]|B|B201|C009||P|P|2023|2|-",
                                   "[AP7         ]|B|B202|C001||P|P|2024|1|T",
                                   "[AP8]|A|A104|C001||P|T|2023|2|-",
                                   "[APP000000000123]|A|A105|C001||P|T|2023|2|-",
                               }));
  EXPECT_EQ(table("select * from canddet") + table("select * from candsum"), others);
}

TEST_F(ApplicationCorrectionTest, SaveWritesOnlyIntoTheApplicationTheOperatorClicked) {
  shell::MainWindow* main = shell::MainWindow::instance();
  QApplication::setActiveWindow(main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  // The number typed and the box left with Tab: the focus enters the list,
  // which makes a line current without the operator choosing it.
  QLineEdit* regNo = box(w_, 0);
  regNo->setFocus();
  QTest::keyClicks(regNo, "r1");
  QTest::keyClick(regNo, Qt::Key_Tab);
  ASSERT_EQ(list_->count(), 2);
  ASSERT_EQ(QApplication::focusWidget(), list_);
  ASSERT_NE(list_->currentItem(), nullptr);
  const QStringList before = applicationRows();
  grid_->setCellText(1, 1, "C101");
  grid_->setCellText(1, 4, "P");
  save();
  EXPECT_EQ(applicationRows(), before);
  ASSERT_EQ(shown(), QStringList{"Select an application!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);

  // A clicked line is chosen; moving the current line with the keys
  // afterwards does not choose another: the grid still shows the clicked
  // application's subjects, and Save writes into it alone.
  clickLine("AP7");
  QTest::keyClick(list_, list_->currentRow() == 0 ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_FALSE(list_->currentItem()->text().startsWith("AP7 "));
  grid_->setCellText(rowOf("A101"), 4, "X");
  save();
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(applicationRows(), (QStringList{
                                   "[AP7]|A|A101|C009||X|T|2023|2|-",
                                   "[AP7]|A|A102|C009|MAR2023|P|T|2023|2|-",
                                   "[AP7]|A|A109|C009||P|T|2023|2|-",
                                   "[AP7]|B|B201|C009||P|P|2023|2|-",
                                   "[AP8]|A|A104|C001||P|T|2023|2|-",
                                   "[APP000000000123]|A|A105|C001||P|T|2023|2|-",
                               }));
}

// A subject listed on two lines (two sub-subject names) and ticked on one
// of them is removed from the application: "Updated!!" only when the removal
// is made.
TEST_F(ApplicationCorrectionTest, ASubjectTickedOnOneOfItsLinesIsRemoved) {
  db_->exec("insert into subject(fdegree, fexamno, fsubcode, fssubcode, fsubname) values"
            " ('BA', 'A', 'A101', '1', 'ENGLISH II')");
  load("R1");
  clickLine("AP7");
  ASSERT_EQ(gridRows().filter(QRegularExpression("^A101\\|")).size(), 2) << gridRows().join(" / ").toStdString();
  tick(rowOf("A101"));
  save();
  EXPECT_EQ(shown(), QStringList{"Updated!!"});
  EXPECT_EQ(db_->scalar("select count(*) from appcanddet where appno = 'AP7' and fsubcode = 'A101'").toInt(), 0);
  EXPECT_EQ(db_->scalar("select count(*) from appcanddet where appno = 'AP7'").toInt(), 3);
}

TEST_F(ApplicationCorrectionTest, AFailingSaveLeavesTheApplicationAsItWas) {
  load("R1");
  clickLine("AP7");
  tick(rowOf("A102"));
  grid_->setCellText(rowOf("B201"), 1, "B202");
  const QStringList before = applicationRows();
  // The correction of the kept rows fails after the removal and the addition.
  db_->exec("create trigger appcanddet_no_update before update on appcanddet for each row"
            " signal sqlstate '45000' set message_text = 'corrections closed'");
  save();
  EXPECT_EQ(shown(), QStringList{"corrections closed 1644"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_EQ(applicationRows(), before);
  EXPECT_EQ(grid_->rowCount(), 3);  // the rows stay on the grid for another try
}

TEST_F(ApplicationCorrectionTest, SaveRefusals) {
  const QStringList before = applicationRows();
  struct Case {
    QString name;
    std::function<void()> prepare;
    QString message;
  } cases[] = {
      {"not admin", [&] { load("R1"); clickLine("AP7"); shell::session().user.userType = "user"; },
       "Contact Admin!!"},
      {"unknown number", [&] { load("R9"); }, "Invalid Degree"},
      {"no line selected", [&] { load("R1"); }, "Select an application!!"},
      {"list of another number", [&] { load("R1"); clickLine("AP7"); load("R3"); },
       "Subjects of this Reg. No. are not loaded!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    shell::session().user.userType = "admin";
    c.prepare();
    if (grid_->rowCount() >= 1 && grid_->item(0, 5)) tick(1);
    save();
    EXPECT_EQ(shown(), QStringList{c.message});
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    EXPECT_EQ(applicationRows(), before);
  }
}

}  // namespace
