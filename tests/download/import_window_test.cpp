// The import window driven through the main window's menu: its controls, the
// activation defaults, the boxes' leave handler, the option follow-up of the
// registration box, and runs through "&Import": the final message, one file
// collecting two courses, a second run of the day, errors, and a second press
// while a run is in progress.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include "download/import_window.h"
#include "download/register_windows.h"
#include "import_fixture.h"
#include "shell/main_window.h"
#include "shell/window_registry.h"
#include "support/plain_windows.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;

namespace {

class ImportWindowTest : public test::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    if (IsSkipped()) return;
    download::registerImportWindows();
    test::registerPlainWindowsForTheRest();  // the other windows the tests bring to the front
    main_ = shell::MainWindow::showMain();
    QApplication::setActiveWindow(main_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    main_->runCommand("N12");  // "&Import" of "&Export / Import"
    win_ = dynamic_cast<download::ImportWindow*>(shell::WindowRegistry::instance().window("FRMIMP"));
    ASSERT_NE(win_, nullptr);
  }
  void TearDown() override {
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    ImportTest::TearDown();
  }
  template <class T>
  T* get(const QString& name) const {
    T* w = win_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* text(int i) const { return get<QLineEdit>(QString("text(%1)").arg(i)); }
  QCheckBox* chk(int i) const { return get<QCheckBox>(QString("chk(%1)").arg(i)); }
  QRadioButton* opt(int i) const { return get<QRadioButton>(QString("opt(%1)").arg(i)); }
  void fill(const QStringList& values) {
    for (int i = 0; i < values.size(); ++i) text(i)->setText(values[i]);
  }
  void press() { QTest::mouseClick(get<QPushButton>("cmdupdate"), Qt::LeftButton); }
  void addMarks(const QString& degree, const QString& regno) {
    db_->exec("insert into marks (fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks, fyear, fexamtype, flogdate)"
              " values ('" + degree + "', 'A', '015', '" + regno + "', 'S1', 10, '2024', '1', now())");
  }

  shell::MainWindow* main_ = nullptr;
  download::ImportWindow* win_ = nullptr;
};

TEST_F(ImportWindowTest, ControlsAsTheOperatorSeesThem) {
  EXPECT_EQ(win_->windowTitle(), "Import Utility . . .");
  const int maxLength[10] = {5, 8, 8, 8, 8, 8, 8, 8, 4, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(text(i)->maxLength(), maxLength[i]) << i;
  EXPECT_EQ(text(8)->toolTip(), "Year");
  EXPECT_EQ(text(9)->toolTip(), "Exam type");
  const QStringList captions = {"&I.A. Marks", "&Pract. Marks", "&Exam Registration", "&Admission", "&Absent",
                                "&Malpractice", "&RV / RT / Xerox", "&Upd. Post Office details (RV)",
                                "&Upd. Post Office details (App.)", "(Fresh Only)", "&Upd. Post Office details (DC)",
                                "&Upd. Post Office details (PM)", "&Exam Registration (DDE)"};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(chk(i)->text(), captions[i]);
  const QStringList options = {"&Univ. Ack.", "&College Ack.", "&Stud. Ack.", "&All"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(opt(i)->text(), options[i]);
  EXPECT_EQ(get<QPushButton>("Command1")->text(), "&Folder");
  EXPECT_EQ(get<QPushButton>("cmdupdate")->text(), "&Import");
  EXPECT_FALSE(get<QProgressBar>("PB")->isVisible());
  ASSERT_NE(get<QLabel>("lbstatus"), nullptr);

  // Typed text is upper-cased; activation set the from boxes and "&All".
  for (int i : {0, 2, 4, 6}) EXPECT_EQ(text(i)->text(), "0");
  EXPECT_TRUE(opt(3)->isChecked());
  text(1)->setFocus();
  text(1)->clear();
  QTest::keyClicks(text(1), "bcom");
  EXPECT_EQ(text(1)->text(), "BCOM");
}

TEST_F(ImportWindowTest, ActivationAndTheRegistrationBoxSetTheOptions) {
  fill({"BA", "BA", "A", "A", "015", "015", "S1", "S1"});
  opt(2)->setChecked(true);
  // Another window to the front and back again.
  main_->runCommand("N11");
  QMdiArea* area = shell::WindowRegistry::instance().mdiArea();
  ASSERT_NE(area, nullptr);
  area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(win_->parentWidget()));
  QApplication::processEvents();
  EXPECT_EQ(QStringList({text(0)->text(), text(1)->text(), text(2)->text(), text(4)->text(), text(6)->text(),
                         text(7)->text()}),
            QStringList({"0", "BA", "0", "0", "0", "S1"}));
  EXPECT_TRUE(opt(3)->isChecked());

  // (The part of the window a click lands on may lie outside the small
  // off-screen main window: the boxes are clicked through their own click.)
  // Ticking "&Exam Registration" selects "&College Ack."; so does any click while it is ticked.
  chk(2)->click();
  EXPECT_TRUE(chk(2)->isChecked());
  EXPECT_TRUE(opt(1)->isChecked());
  opt(0)->setChecked(true);
  chk(4)->click();
  chk(4)->click();
  EXPECT_TRUE(opt(1)->isChecked());
  chk(2)->click();  // unticked: nothing
  opt(0)->setChecked(true);
  chk(4)->click();
  EXPECT_TRUE(opt(0)->isChecked());
}

TEST_F(ImportWindowTest, LeavingAFromBoxForwardWithZeroFillsItsPartner) {
  struct Case {
    const char* typed;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* partner;
  };
  const Case cases[] = {{"0", Qt::Key_Tab, Qt::NoModifier, "ZZZZZ"},
                        {"0", Qt::Key_Backtab, Qt::ShiftModifier, "KEEP"},
                        {"015", Qt::Key_Tab, Qt::NoModifier, "KEEP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    text(5)->setText("KEEP");
    text(4)->setFocus();
    text(4)->setText(c.typed);
    QTest::keyClick(text(4), c.key, c.modifiers);
    EXPECT_FALSE(text(4)->hasFocus());
    EXPECT_EQ(text(5)->text(), c.partner);
  }
  // Only the four from boxes fill a partner.
  text(3)->setText("KEEP");
  text(3)->setFocus();
  text(3)->setText("0");
  QTest::keyClick(text(3), Qt::Key_Tab);
  EXPECT_EQ(text(4)->text(), "015");
}

TEST_F(ImportWindowTest, NothingTickedEndsWithTheFinalMessage) {
  for (int box : {-1, 12}) {
    SCOPED_TRACE(box);
    Dialogs::reset();
    if (box >= 0) chk(box)->setChecked(true);
    addMarks("BA", "R" + QString::number(box + 5));
    press();
    EXPECT_EQ(shown(), QStringList({"Exported Successfully"}));
    EXPECT_EQ(win_->windowTitle(), "Import Utility . . .");
    EXPECT_TRUE(text(0)->hasFocus());
    EXPECT_EQ(QDir(csvFolder()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(ImportWindowTest, OneFileCollectsTwoCoursesAndALaterRunReplacesIt) {
  addMarks("BA", "R1");
  addMarks("BCOM", "R2");
  db_->exec("insert into marks_pr (fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks11, fyear, fexamtype)"
            " values ('BA', 'A', '015', 'R1', 'P1', 30, '2024', '1')");
  chk(0)->setChecked(true);
  chk(1)->setChecked(true);
  fill({"BA", "BA", "0", "Z", "0", "Z", "0", "Z", "2024", "1"});
  Dialogs::queueAnswer(Answer::Yes);
  press();
  EXPECT_EQ(shown(), QStringList({"Do you want to continue with other course"}));
  EXPECT_TRUE(win_->state().continueImport);
  EXPECT_FALSE(QFile::exists(file("IMP_PR_MKS_")));  // the run ended at the question
  EXPECT_EQ(lines(file("IMP_IA_MKS_")), QStringList({"IA,BA,A,015,R1,S1,10,2024,1"}));

  // A continuing run whose section finds nothing asks nothing and keeps the file open.
  Dialogs::reset();
  chk(1)->setChecked(false);
  fill({"MA", "MA"});
  press();
  EXPECT_EQ(shown(), QStringList({"Exported Successfully"}));
  EXPECT_TRUE(win_->state().continueImport);

  // The next course goes into the same file, which is then closed; the practical section runs.
  Dialogs::reset();
  chk(1)->setChecked(true);
  fill({"BCOM", "BCOM"});
  Dialogs::queueAnswer(Answer::No);
  Dialogs::queueAnswer(Answer::No);
  press();
  EXPECT_EQ(shown(), QStringList({"Do you want to continue with other course", "Exported Successfully"}));
  EXPECT_FALSE(win_->state().continueImport);
  EXPECT_EQ(lines(file("IMP_IA_MKS_")),
            QStringList({"IA,BA,A,015,R1,S1,10,2024,1", "IA,BCOM,A,015,R2,S1,10,2024,1"}));
  EXPECT_FALSE(QFile::exists(file("IMP_PR_MKS_")));  // no practical marks of BCOM

  // A later run of the day without continuing replaces the file.
  Dialogs::reset();
  fill({"BA", "BA"});
  Dialogs::queueAnswer(Answer::No);
  Dialogs::queueAnswer(Answer::No);
  press();
  EXPECT_EQ(lines(file("IMP_IA_MKS_")), QStringList({"IA,BA,A,015,R1,S1,10,2024,1"}));
  EXPECT_EQ(lines(file("IMP_PR_MKS_")), QStringList({"PR,BA,A,015,R1,P1,30,2024,1"}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ImportWindowTest, ErrorsEndTheRunAndTheContinuedFile) {
  addMarks("BA", "R1");
  chk(0)->setChecked(true);
  fill({"BA", "BA", "0", "Z", "0", "Z", "0", "Z", "2024", "1"});
  Dialogs::queueAnswer(Answer::Yes);
  press();
  ASSERT_TRUE(win_->state().continueImport);

  // A quote in a box is a value like any other: it finds nothing and fails nothing.
  Dialogs::reset();
  fill({"B'A", "B'A"});
  press();
  EXPECT_EQ(shown(), QStringList({"Exported Successfully"}));
  EXPECT_TRUE(win_->state().continueImport);

  // The malpractice section continues the open file of the first course and
  // closes it on No; then, without a CSV folder, its next run cannot create
  // its file: the run ends with the error and nothing is continued.
  Dialogs::reset();
  db_->exec("insert into absent (fregno, fqpcode, fabstype, fyear, fexamtype, fdegree, fexamno, fcollcode, fcsubcode)"
            " values ('R1', 'Q1', 'M', '2024', '1', 'BA', 'A', '015', 'S1')");
  chk(0)->setChecked(false);
  chk(5)->setChecked(true);
  fill({"BA", "BA"});
  Dialogs::queueAnswer(Answer::No);
  press();
  EXPECT_FALSE(win_->state().continueImport);
  EXPECT_EQ(lines(file("IMP_IA_MKS_")), QStringList({"IA,BA,A,015,R1,S1,10,2024,1", "MP,BA,A,015,R1,S1"}));
  Dialogs::reset();
  ASSERT_TRUE(QDir(csvFolder()).removeRecursively());
  press();
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(shown().first().startsWith("Cannot create ")) << shown().first().toStdString();
  EXPECT_EQ(Dialogs::shown().front().icon, dialogs::Icon::Warning);
  EXPECT_FALSE(win_->state().continueImport);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ImportWindowTest, ASecondPressWhileARunIsInProgressIsIgnored) {
  addMarks("BA", "R1");
  chk(0)->setChecked(true);
  fill({"BA", "BA", "0", "Z", "0", "Z", "0", "Z", "2024", "1"});
  // The run lets the window loop turn while it writes: press again then.
  QTimer::singleShot(0, win_, [this] {
    EXPECT_TRUE(win_->running());
    press();
  });
  Dialogs::queueAnswer(Answer::No);
  press();
  EXPECT_EQ(shown(), QStringList({"Do you want to continue with other course", "Exported Successfully"}));
  EXPECT_FALSE(win_->running());
}

}  // namespace
