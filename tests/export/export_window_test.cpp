// The export window driven as the operator drives it, through the main
// window's menu: its controls, what each export type shows and fills, the
// drive, folder and file lists, the boxes' key and leave handlers, the
// activation defaults and the dispatch of "&Update".
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "export/export_window.h"
#include "platform/dialogs/dialogs.h"
#include "shell/folder_lists.h"
#include "shell/main_window.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/mariadb_fixture.h"
#include "support/master_data_office.h"
#include "support/plain_windows.h"

using namespace zemra;
using dialogs::Dialogs;
using exporting::AppExportInputs;
using exporting::ExportWindow;

namespace {

// The export window with its exports standing in: each records its name.
// The application-form export records and then runs as the window runs it.
class RecordingExportWindow : public ExportWindow {
 public:
  // Records the call and then runs the real application-form export only when runApp is set. The
  // dispatch tests see just the name, and the refusal and full-run tests reach the real checks and
  // the database.
  void Export_Data_App() override {
    record("Export_Data_App");
    if (runApp) ExportWindow::Export_Data_App();
  }
  // These exports only record their name, so a press of "&Update" shows which export the window
  // chose without touching files, folders or the database.
  void Export_Data_Photosupd() override { record("Export_Data_Photosupd"); }
  void Export_Data_Photos() override { record("Export_Data_Photos"); }
  void Export_Data_Quick() override { record("Export_Data_Quick"); }
  void Export_Data_Quick_Single_Folder() override { record("Export_Data_Quick_Single_Folder"); }
  void Export_Data_RV() override { record("Export_Data_RV"); }
  void Export_Data() override { record("Export_Data"); }

  // Names of the exports called, in call order; tests clear it before each press they check.
  QStringList calls;
  // False by default, so Export_Data_App only records unless a test opts in.
  bool runApp = false;
  // Runs during the next export, as the window loop would while it runs.
  std::function<void()> duringExport;

 private:
  // std::exchange empties duringExport before calling it, so the hook runs at most once. An export
  // started from inside the hook, such as a second "&Update" press, finds it empty and cannot call
  // it again.
  void record(const char* name) {
    calls << QString::fromLatin1(name);
    if (auto f = std::exchange(duringExport, nullptr)) f();
  }
};

// The export type entries in the order the drop-down must list them; the controls test compares
// the whole list, order included.
const QStringList kTypes{"Application Form", "I.A. Marks", "Practical Marks", "Theory Marks", "Results / RV", "Photos"};

// Each test starts from a reset session whose program folder is a fresh temporary folder holding
// an office folder. The main window is shown and active, and the export window is opened through
// the menu.
class ExportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the recorded messages, so counts and texts of shown dialogs start empty in every
    // test.
    Dialogs::reset();
    shell::session().reset();
    // The folder list is expected to start on this folder, as FileListFollowsTheFolderList checks.
    shell::session().setProgramFolder(program_.path());
    shell::session().profile.instCode = "999";
    shell::session().profile.dbUser = "admin";
    shell::session().user.userName = "ADMIN";
    // An office folder inside the program folder: files of every family, in
    // both letter cases, and a subfolder.
    exam_ = program_.path() + "/EXAM";
    // mkpath also creates EXAM itself, so one call makes both folders.
    QDir().mkpath(exam_ + "/SUB");
    // The names mix letter cases and families so the pattern checks can see case being ignored.
    // "*.IA" picks both marks.ia and MARKS2.IA, README has no dot, and SUB/inner.dbf must not
    // appear while EXAM is listed.
    for (const char* name : {"DEGREE.DBF", "old.dbf", "marks.ia", "MARKS2.IA", "prac.Pr", "NDRES.NET",
                             "notes.txt", "README", "SUB/inner.dbf"})
      touch(exam_ + "/" + name);
    // The registry's factory for FRMEXP makes the recording subclass, so the menu command opens it
    // and open() can cast back to it.
    shell::WindowRegistry::instance().registerWindow("FRMEXP", [] { return new RecordingExportWindow; });
    test::registerPlainWindowsForTheRest();  // the other windows the tests bring to the front
    main_ = shell::MainWindow::showMain();
    // The activation tests depend on the main window really being active; setup stops here if it
    // never becomes so.
    QApplication::setActiveWindow(main_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    open();
  }
  void TearDown() override {
    // Closes the registered windows before deleting the main window. The session's program folder
    // is cleared because the temporary folder is removed with the fixture.
    shell::WindowRegistry::instance().closeAll();
    delete shell::MainWindow::instance();
    Dialogs::reset();
    shell::session().setProgramFolder(QString());
  }
  // Opening for writing creates an empty file. The ASSERT returns only from this helper, so a
  // failed touch is reported and the test goes on.
  static void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  }

  // "&Export" of the main window's menu.
  void open() {
    // The same menu command is run again by tests that want an activation; the registry must hand
    // back the one window under FRMEXP.
    main_->runCommand("N11");
    win_ = dynamic_cast<RecordingExportWindow*>(shell::WindowRegistry::instance().window("FRMEXP"));
    ASSERT_NE(win_, nullptr);
  }
  template <class T>
  T* get(const QString& name) const {
    // Controls are found by object name, such as "text(4)". A missing one is reported with its
    // name and null is returned.
    T* w = win_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QComboBox* type() const { return get<QComboBox>("CMB(0)"); }
  QLineEdit* text(int i) const { return get<QLineEdit>(QString("text(%1)").arg(i)); }
  QCheckBox* chk(int i) const { return get<QCheckBox>(QString("chk(%1)").arg(i)); }
  shell::FolderList* dir() const { return get<shell::FolderList>("Dir1"); }
  shell::FileList* files() const { return get<shell::FileList>("File1"); }

  // Picks an entry of a drop-down list as the operator does: open it, move
  // to the entry, press Enter.
  static void pick(QComboBox* box, const QString& entry) {
    // Driving the popup with the keyboard makes the box react as to an operator's choice.
    // QComboBox emits activated only for user interaction, not for setCurrentIndex.
    const int row = box->findText(entry);
    ASSERT_GE(row, 0) << entry.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(box->currentText(), entry);
  }
  void chooseType(const QString& t) { pick(type(), t); }
  // Clicks into a box, replaces its text by typing, and leaves it with Tab.
  void typeInto(int box, const QString& typed) {
    QLineEdit* b = text(box);
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, typed);
  }
  // Tab moves the focus on and so fires the box's leave handler. Both asserts make sure the leave
  // really happened.
  void leave(int box) {
    ASSERT_TRUE(text(box)->hasFocus());
    QTest::keyClick(text(box), Qt::Key_Tab);
    ASSERT_FALSE(text(box)->hasFocus());
  }
  void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Ticks or clears a box as the operator does from the keyboard.
  void click(QCheckBox* b) {
    b->setFocus();
    ASSERT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Space);
  }
  void update() { click(get<QPushButton>("cmdupdate")); }
  // Moves the folder list to a folder as the operator does: highlight it, Enter.
  void enterFolder(const QString& name) {
    // Matches on the end of the entry text and takes the last match. Enter, not a click, is what
    // moves the lists.
    const QList<QListWidgetItem*> items = dir()->findItems(name, Qt::MatchEndsWith);
    ASSERT_FALSE(items.isEmpty()) << name.toStdString();
    dir()->setCurrentItem(items.last());
    QTest::keyClick(dir(), Qt::Key_Return);
  }
  // Indices of all 27 boxes that are ticked, ascending, as strings, so expectations read as {"5",
  // "6", ...}.
  QStringList ticked() const {
    QStringList out;
    for (int i = 0; i < 27; ++i)
      if (chk(i)->isChecked()) out << QString::number(i);
    return out;
  }

  // Removed with its contents when the fixture is destroyed, after TearDown.
  QTemporaryDir program_;
  QString exam_;
  shell::MainWindow* main_ = nullptr;
  RecordingExportWindow* win_ = nullptr;
};

TEST_F(ExportWindowTest, OpensOnceAsAFixedChildCentredInTheMainWindow) {
  EXPECT_EQ(win_->objectName(), "FRMEXP");
  EXPECT_EQ(win_->windowTitle(), "Export Utility . . .");
  auto* sub = qobject_cast<QMdiSubWindow*>(win_->parentWidget());
  ASSERT_NE(sub, nullptr);
  // No minimise or maximise button, and equal minimum and maximum sizes, keep the child at one
  // fixed size.
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(win_->minimumSize(), win_->maximumSize());
  // Centred in the MDI viewport, clamped at 0: a 900-wide child in an 800-wide viewport gives x =
  // max(0, -50) = 0.
  const QSize inner = main_->mdiArea()->viewport()->size();
  EXPECT_EQ(sub->pos(), QPoint(std::max(0, (inner.width() - sub->width()) / 2),
                               std::max(0, (inner.height() - sub->height()) / 2)));
  // A second "&Export" must bring back the same window, not open another.
  open();
  EXPECT_EQ(shell::WindowRegistry::instance().window("FRMEXP"), win_);
}

TEST_F(ExportWindowTest, ControlsCarryTheirCaptionsAndLimits) {
  QStringList entries;
  for (int i = 0; i < type()->count(); ++i) entries << type()->itemText(i);
  EXPECT_EQ(entries, kTypes);
  EXPECT_FALSE(type()->isEditable());

  // Frame1 and Frame2 have no caption; the others carry their type's name.
  const std::pair<const char*, const char*> frames[] = {
      {"framcrit", "Criteria"}, {"Frame1", ""},  {"framapp", "Application Form"}, {"framia", "I.A. Marks"},
      {"frampr", "Practical Marks"}, {"framrv", "RV"}, {"Frame2", ""}};
  for (auto [name, caption] : frames) EXPECT_EQ(get<QGroupBox>(name)->title(), QString(caption)) << name;

  // Expected maxLength of text(0) to text(10); for example text(8) takes one character and text(4)
  // four.
  const int maxLength[11] = {5, 5, 10, 15, 4, 4, 8, 8, 1, 20, 20};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(text(i)->maxLength(), maxLength[i]) << i;

  const char* captions[27] = {"C&ollege", "&Degree", "&Subject", "S&tudent", "&I.A. Marks", "&Degree",
                              "&Subject", "C&ollege", "&Student", "&Candsum", "&Canddet", "&Update Photo",
                              "&Folderwise", "Results Only?", "&Odd / Even?", "&Common Time table", "&MP",
                              "C&ollege", "&Degree", "&Subject", "S&tudent", "&Pract. Master", "&Pract. Marks",
                              "&Active", "&Push to SP", "RV Only", "&Update for Fee Paid"};
  for (int i = 0; i < 27; ++i) EXPECT_EQ(chk(i)->text(), QString(captions[i])) << i;
  // RightToLeft puts this box's caption on the left and the box on the right.
  EXPECT_EQ(chk(26)->layoutDirection(), Qt::RightToLeft);  // its caption stands left of the box

  // Where the boxes live: each option frame holds its own.
  const std::pair<const char*, std::vector<int>> owners[] = {
      {"framapp", {0, 1, 2, 8, 9, 10}}, {"framrv", {4, 5, 6, 7}}, {"Frame2", {3}}};
  for (const auto& [frame, boxes] : owners)
    for (int b : boxes) EXPECT_TRUE(get<QGroupBox>(frame)->isAncestorOf(text(b))) << frame << b;
  // Which frame holds each check box; chk(12), the folderwise box, is the only one in Frame2.
  const std::pair<const char*, std::vector<int>> checkOwners[] = {
      {"framapp", {5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 23, 24, 26}}, {"framia", {0, 1, 2, 3, 4}},
      {"frampr", {17, 18, 19, 20, 21, 22}}, {"framrv", {13, 25}}, {"Frame2", {12}}};
  for (const auto& [frame, boxes] : checkOwners)
    for (int b : boxes) EXPECT_TRUE(get<QGroupBox>(frame)->isAncestorOf(chk(b))) << frame << b;

  QStringList labels;
  for (QLabel* l : win_->findChildren<QLabel*>()) labels << l->text();
  // Each caption must appear on some label of the window; order and owner are not checked.
  for (const char* l : {"Export Type", "Select Drive", "Select Folder", "IA Files", "Degree", "-", "Exam",
                        "Reg. Range", "Odd / Even Sem (PG Only)", "College", "Reg. No.", "Alt Degree"})
    EXPECT_TRUE(labels.contains(l)) << l;
  auto* update = get<QPushButton>("cmdupdate");
  EXPECT_EQ(update->text(), "&Update");
  EXPECT_TRUE(update->font().bold());
  EXPECT_NE(get<QProgressBar>("PB"), nullptr);
}

TEST_F(ExportWindowTest, EachTypeShowsItsFrameTicksItsBoxesAndFillsItsRanges) {
  // Entering EXAM first gives every pattern files to list.
  enterFolder("EXAM");
  struct Case {
    const char* type;
    const char* frame;
    bool folderwise;
    const char* pattern;
    QStringList ticked;
    QStringList ranges;  // text(0), (1), (9), (10), (4), (5), (6), (7); "q" = left as typed
    QStringList files;
  };
  // Photos shows the application frame and ticks the same boxes as Application Form.
  const QStringList appTicks{"5", "6", "7", "8", "9", "10"};
  // "Q" is what the loop puts in each range box before the choice. Application Form fills the
  // degree pair with 0/ZZZZZ and the register pair with 0/ZZZZZZZZ, and Results / RV fills its two
  // pairs. Listings are sorted ignoring case, and README passes "*.*".
  const Case cases[] = {
      {"I.A. Marks", "framia", true, "*.IA", {"0", "1", "2", "3", "4"}, {"Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q"},
       {"marks.ia", "MARKS2.IA"}},
      {"Practical Marks", "frampr", true, "*.PR", {"17", "18", "19", "20", "21", "22"},
       {"Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q"}, {"prac.Pr"}},
      {"Application Form", "framapp", false, "*.DBF", appTicks,
       {"0", "ZZZZZ", "0", "ZZZZZZZZ", "Q", "Q", "Q", "Q"}, {"DEGREE.DBF", "old.dbf"}},
      {"Results / RV", "framrv", false, "*.NET", {}, {"Q", "Q", "Q", "Q", "0", "ZZZZ", "0", "ZZZZZZZZ"},
       {"NDRES.NET"}},
      {"Photos", "framapp", false, "*.*", appTicks, {"Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q"},
       {"DEGREE.DBF", "marks.ia", "MARKS2.IA", "NDRES.NET", "notes.txt", "old.dbf", "prac.Pr", "README"}},
  };
  const int rangeBoxes[8] = {0, 1, 9, 10, 4, 5, 6, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Clearing every box and marking the ranges "Q" first separates what the chosen type ticks and
    // fills from what earlier cases left.
    for (int i = 0; i < 27; ++i) chk(i)->setChecked(false);
    for (int b : rangeBoxes) text(b)->setText("Q");
    chooseType(c.type);
    // Only the chosen type's frame is both visible and enabled; Photos reuses framapp.
    for (const char* f : {"framapp", "framia", "frampr", "framrv"}) {
      EXPECT_EQ(get<QGroupBox>(f)->isVisible(), QString(f) == c.frame) << f;
      EXPECT_EQ(get<QGroupBox>(f)->isEnabled(), QString(f) == c.frame) << f;
    }
    EXPECT_EQ(chk(12)->isVisible(), c.folderwise);
    EXPECT_EQ(files()->pattern(), QString(c.pattern));
    EXPECT_EQ(ticked(), c.ticked);
    QStringList ranges;
    for (int b : rangeBoxes) ranges << text(b)->text();
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_EQ(files()->files(), c.files);

    // "Theory Marks" leaves everything as the type before it left it.
    for (int i = 0; i < 27; ++i) chk(i)->setChecked(i % 3 == 0);
    const QStringList before = ticked();
    chooseType("Theory Marks");
    EXPECT_TRUE(get<QGroupBox>(c.frame)->isVisible());
    EXPECT_EQ(chk(12)->isVisible(), c.folderwise);
    EXPECT_EQ(files()->pattern(), QString(c.pattern));
    EXPECT_EQ(ticked(), before);
    QStringList after;
    for (int b : rangeBoxes) after << text(b)->text();
    EXPECT_EQ(after, c.ranges);
  }
}

TEST_F(ExportWindowTest, ChoosingATypeAgainTicksItsBoxesAndLeavesTheOthers) {
  // The operator clears a data box and sets the options.
  click(chk(6));
  click(chk(11));
  click(chk(23));
  click(chk(26));
  ASSERT_FALSE(chk(6)->isChecked());
  // chk(13) lives in framrv, so that frame is shown before the box can take focus.
  chooseType("Results / RV");
  click(chk(13));
  // Choosing the type again ticks 6 back, and leaves 11, 13, 23 and 26 ticked.
  chooseType("Application Form");
  EXPECT_EQ(ticked(), QStringList({"5", "6", "7", "8", "9", "10", "11", "13", "23", "26"}));
  // What the application-form export reads from the boxes.
  click(chk(16));
  click(chk(24));
  click(chk(14));
  click(chk(15));
  // text(2) holds the exam letters and text(3) the alt degree; both are read back upper-cased. The
  // degree and register ranges come from the type's fill.
  typeInto(2, "ace");
  typeInto(3, "bsc1");
  const AppExportInputs in = win_->appInputs();
  EXPECT_EQ(in.folder, dir()->path());
  EXPECT_EQ(QStringList({in.degreeFrom, in.degreeTo, in.examLetters, in.regFrom, in.regTo, in.altDegree}),
            QStringList({"0", "ZZZZZ", "ACE", "0", "ZZZZZZZZ", "BSC1"}));
  // Maps each box to the input flag it must set. The loop checks the flag is set, clears only that
  // box and checks only that flag turns false, so a swapped mapping fails.
  const std::pair<int, bool AppExportInputs::*> boxes[] = {
      {5, &AppExportInputs::degrees},     {6, &AppExportInputs::subjects},     {7, &AppExportInputs::colleges},
      {8, &AppExportInputs::students},    {9, &AppExportInputs::candsum},      {10, &AppExportInputs::canddet},
      {11, &AppExportInputs::updatePhoto}, {14, &AppExportInputs::oddEven},     {15, &AppExportInputs::timetable},
      {16, &AppExportInputs::malpractice}, {23, &AppExportInputs::active},      {24, &AppExportInputs::push},
      {26, &AppExportInputs::feePaid}};
  for (auto [box, member] : boxes) {
    EXPECT_TRUE(in.*member) << box;
    click(chk(box));
    EXPECT_FALSE(win_->appInputs().*member) << box;
  }
}

TEST_F(ExportWindowTest, TypedLettersBecomeUpperCaseAndFromBoxesFillTheirPairs) {
  // With code "003" the odd/even box text(8) is visible and can take focus for typing. N12
  // followed by open() makes the activation that applies it.
  shell::session().profile.instCode = "003";
  main_->runCommand("N12");  // another window, then back: an activation
  open();
  // Each box keeps the typed text upper-cased and cut to its length: "AB1Z" in the five-wide
  // text(0), just "A" in text(8).
  for (int b : {0, 1, 2, 9, 10, 3, 8}) {
    typeInto(b, "ab1z");
    EXPECT_EQ(text(b)->text(), QString("AB1Z").left(text(b)->maxLength())) << b;
  }
  // Leaving a degree or register "from" box fills nothing.
  typeInto(0, "ba");
  leave(0);
  typeInto(9, "r1");
  leave(9);
  EXPECT_EQ(text(1)->text(), "AB1Z");
  EXPECT_EQ(text(10)->text(), "AB1Z");

  // Shows the RV frame so text(4) to text(7) can take focus.
  chooseType("Results / RV");
  struct Case {
    int from;
    const char* typed;
    const char* from_, *to;
  };
  const Case cases[] = {
      {4, "c01", "C01", "C01"},        // copied into text(5)
      {4, "0", "0", "C01"},            // "0" leaves the pair as it is
      {6, "r0012", "R0012", "R0012"},  // copied into text(7)
      {6, "0", "0", "R0012"},
  };
  // The cases run in order: each "0" case relies on the case before it having filled the pair.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    typeInto(c.from, c.typed);
    leave(c.from);
    EXPECT_EQ(text(c.from)->text(), QString(c.from_));
    EXPECT_EQ(text(c.from + 1)->text(), QString(c.to));
  }
  // Only choosing the type fills the pairs with Z.
  chooseType("Results / RV");
  EXPECT_EQ(text(5)->text(), "ZZZZ");
  EXPECT_EQ(text(7)->text(), "ZZZZZZZZ");
}

TEST_F(ExportWindowTest, EveryActivationResetsTheTypeAndShowsTheOddEvenBoxFor003Only) {
  struct Case {
    const char* code;
    bool oddEven;
  };
  // Only the exact code "003" shows the box; "0031" and an empty code do not.
  const Case cases[] = {{"003", true}, {"001", false}, {"003", true}, {"0031", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Changing the type and text(9) first shows the activation putting them back: Application Form
    // and "0".
    chooseType("Results / RV");
    text(9)->setText("R5");
    shell::session().profile.instCode = c.code;
    // Bringing another window to the front and reopening the export window counts as an
    // activation.
    main_->runCommand("N12");
    open();
    EXPECT_EQ(type()->currentText(), "Application Form");
    EXPECT_TRUE(get<QGroupBox>("framapp")->isVisible());
    EXPECT_EQ(text(9)->text(), "0");
    EXPECT_EQ(text(8)->isVisible(), c.oddEven);
    EXPECT_EQ(get<QLabel>("lbodd")->isVisible(), c.oddEven);
    EXPECT_EQ(files()->pattern(), "*.DBF");
  }
}

TEST_F(ExportWindowTest, ComingBackFromAMessageOrAnotherProgramIsNoActivation) {
  typeInto(2, "ace");
  chooseType("Results / RV");
  typeInto(5, "c09");
  // Focus is left in text(4) without leaving it before another top-level window takes over.
  typeInto(4, "c01");
  QWidget other;  // a message box or another program's window takes the focus
  other.show();
  // Moving to another top-level window and back must neither run the box's leave handler nor reset
  // the window as an activation does.
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // The box was not left: its pair keeps what the operator typed there.
  EXPECT_EQ(text(5)->text(), "C09");
  QApplication::setActiveWindow(main_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  EXPECT_EQ(type()->currentText(), "Results / RV");
  EXPECT_TRUE(get<QGroupBox>("framrv")->isVisible());
  EXPECT_EQ(text(2)->text(), "ACE");
  EXPECT_EQ(text(5)->text(), "C09");
  // The leave still happens once the operator tabs out: "C01" is copied over "C09".
  leave(4);
  EXPECT_EQ(text(5)->text(), "C01");
}

TEST_F(ExportWindowTest, FileListFollowsTheFolderList) {
  const QString start = dir()->path();
  // QDir comparison ignores differences in how the same path is written.
  EXPECT_EQ(QDir(start), QDir(program_.path()));
  EXPECT_EQ(files()->path(), start);
  // Enter on a highlighted folder moves both lists there.
  enterFolder("EXAM");
  EXPECT_EQ(QDir(dir()->path()), QDir(exam_));
  EXPECT_EQ(QDir(files()->path()), QDir(exam_));
  // The opening type's "*.DBF" lists DEGREE.DBF and old.dbf, not files of the subfolder.
  EXPECT_EQ(files()->files(), QStringList({"DEGREE.DBF", "old.dbf"}));
  enterFolder("SUB");
  EXPECT_EQ(files()->files(), QStringList({"inner.dbf"}));
  // A click keeps the file list on the folder list's folder.
  QListWidgetItem* top = dir()->item(0);
  QTest::mouseClick(dir()->viewport(), Qt::LeftButton, {}, dir()->visualItemRect(top).center());
  EXPECT_EQ(QDir(files()->path()), QDir(exam_ + "/SUB"));

  // Patterns: wildcards separated by "," or ";", letter case ignored.
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {{"X.IA", "*.IA, *.PR, *.NET", true},  {"x.pr", "*.IA, *.PR, *.NET", true},
                        {"Nd1.net", "*.IA, *.PR, *.NET", true}, {"X.DBF", "*.IA, *.PR, *.NET", false},
                        {"x.iax", "*.IA", false},                {"README", "*.*", true},
                        {"NDRES.NET", "ND*.NET", true},          {"RES.NET", "ND*.NET", false},
                        {"a.dbf", "*.TXT;*.DBF", true}};
  for (const Case& c : cases)
    EXPECT_EQ(shell::FileList::matches(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

// A folder whose name starts with a dot (hidden on this system), such as
// the demo's ".demo/office", is listed and can be chosen like any other.
TEST_F(ExportWindowTest, AHiddenFolderIsListedAndCanBeChosen) {
  const QString office = program_.path() + "/.demo/office";
  ASSERT_TRUE(QDir().mkpath(office));
  // The temporary QFile creates the empty file and closes it at the end of the statement.
  QFile(office + "/DEGREE.DBF").open(QIODevice::WriteOnly);
  // Starting from the program folder puts ".demo" among the listed entries.
  dir()->setPath(program_.path());
  enterFolder(".demo");
  enterFolder("office");
  EXPECT_EQ(QDir(dir()->path()), QDir(office));
  EXPECT_EQ(QDir(files()->path()), QDir(office));
  EXPECT_EQ(files()->files(), QStringList{"DEGREE.DBF"});
}

TEST_F(ExportWindowTest, DriveThatIsNotReadyIsReported) {
  auto* drive = get<shell::DriveList>("Drive1");
  // An entry whose path does not exist, so picking it must warn, restore the cursor and leave the
  // folder list on the current folder.
  drive->addItem("/no-such-drive", "/no-such-drive");
  pick(drive, "/no-such-drive");
  EXPECT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"The divice is not ready!!"});
  EXPECT_EQ(Dialogs::shown().front().icon, dialogs::Icon::Warning);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QDir(dir()->path()), QDir(QDir::currentPath()));

  Dialogs::reset();
  // The root entry is found by its data, the drive path, not by its shown text.
  const QString root = drive->itemText(drive->findData(QDir::rootPath()));
  pick(drive, root);
  EXPECT_EQ(Dialogs::shown().size(), 0u);
  EXPECT_EQ(QDir(dir()->path()), QDir(QDir::rootPath()));
  // Picking the drive already shown is no change: the folder list stays.
  enterFolder(QDir(program_.path()).absolutePath().section('/', 1, 1));
  const QString kept = dir()->path();
  ASSERT_NE(QDir(kept), QDir(QDir::rootPath()));
  pick(drive, root);
  EXPECT_EQ(dir()->path(), kept);
  EXPECT_EQ(Dialogs::shown().size(), 0u);
  EXPECT_EQ(QDir(files()->path()), QDir(kept));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExportWindowTest, UpdateDispatchesByType) {
  struct Case {
    const char* type;
    bool folderwise;
    const char* export_;
  };
  // Folderwise picks between the two quick exports for the marks types only; the application and
  // RV exports take no notice of it.
  const Case cases[] = {
      {"Application Form", false, "Export_Data_App"},   {"Application Form", true, "Export_Data_App"},
      {"Results / RV", false, "Export_Data_RV"},        {"Results / RV", true, "Export_Data_RV"},
      {"Photos", true, "Export_Data_Photosupd"},        {"I.A. Marks", false, "Export_Data_Quick"},
      {"I.A. Marks", true, "Export_Data_Quick_Single_Folder"},
      {"Practical Marks", false, "Export_Data_Quick"}, {"Practical Marks", true, "Export_Data_Quick_Single_Folder"},
      {"Theory Marks", false, "Export_Data_Quick"},    {"Theory Marks", true, "Export_Data_Quick_Single_Folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.folderwise ? " folderwise" : ""));
    chooseType(c.type);
    // Set directly, since the folderwise box is hidden for some types and could not take focus.
    chk(12)->setChecked(c.folderwise);
    win_->calls.clear();
    update();
    EXPECT_EQ(win_->calls, QStringList{c.export_});
  }
  EXPECT_EQ(Dialogs::shown().size(), 0u);  // the dispatch says nothing itself
}

TEST_F(ExportWindowTest, UpdateCannotStartASecondExportNorCloseTheWindowWhileOneRuns) {
  chooseType("I.A. Marks");
  bool closed = true;
  // Runs inside the first export: a second press, then an attempt to close the child window, whose
  // result is kept.
  win_->duringExport = [&] {
    update();  // a second press while the window loop runs
    closed = qobject_cast<QMdiSubWindow*>(win_->parentWidget())->close();
  };
  update();
  EXPECT_EQ(win_->calls, QStringList{"Export_Data_Quick"});
  EXPECT_FALSE(closed);
  // The running state is cleared once the export returns.
  EXPECT_FALSE(win_->running());
  // Once it has ended, "&Update" starts the next one.
  update();
  EXPECT_EQ(win_->calls, QStringList({"Export_Data_Quick", "Export_Data_Quick"}));
}

TEST_F(ExportWindowTest, ApplicationExportRefusalsPutTheFocusOnTheBox) {
  win_->runApp = true;
  // Folder without DEGREE.DBF.
  update();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Error in file path"});
  EXPECT_FALSE(get<QProgressBar>("PB")->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  enterFolder("EXAM");
  struct Case {
    int box;
    const char* message;
  };
  // One required box at a time: degree from, degree to, exam, register from, register to.
  const Case cases[] = {{0, "From degree should be entered"}, {1, "To degree should be entered"},
                        {2, "From exam should be entered"},   {9, "From Reg. No. should be entered"},
                        {10, "To Reg. No. should be entered"}};
  // The exam letters have no type default, so they are filled first so that only the blanked box
  // is refused.
  typeInto(2, "A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const QString kept = text(c.box)->text();
    // Spaces alone count as not entered. The old text is typed back after the case so the next
    // case fails only on its own box.
    typeInto(c.box, "  ");
    Dialogs::reset();
    update();
    EXPECT_EQ(Dialogs::shownTexts(), QStringList{c.message});
    EXPECT_TRUE(text(c.box)->hasFocus());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    typeInto(c.box, kept);
  }
}

TEST_F(ExportWindowTest, ApplicationExportRunsFromTheWindowAndReports) {
  // Skips the test when no database is available.
  ZEMRA_REQUIRE_DB();
  test::TestDatabase db;
  db.signInSession();
  test::makeStagingFolder();
  test::writeOfficeDegrees(exam_, {{"BA1", "Bachelor of Arts", "A", "First", 5, "ART", 2024, "R", QVariant()},
                                   {"BSC1", "Bachelor of Science", "B", "Second", 6, "SCI", 2024, "R", QVariant()}});
  win_->runApp = true;
  enterFolder("EXAM");
  // Clears boxes 6 to 10 so, of the data boxes, only degrees (5) stays ticked.
  for (int b : {6, 7, 8, 9, 10}) click(chk(b));
  // "ab" becomes "AB", taking in exam A of BA1 and exam B of BSC1.
  typeInto(2, "ab");
  Dialogs::reset();
  update();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Exported Successfully"});
  EXPECT_EQ(db.rows("select fdegree, fexamno from degree order by 1, 2"),
            (std::vector<QStringList>{{"BA1", "A"}, {"BSC1", "B"}}));
  // After the run the window title is back to its own caption, and the progress bar stays at 100.
  EXPECT_EQ(win_->windowTitle(), "Export Utility . . .");
  EXPECT_TRUE(get<QProgressBar>("PB")->isVisible());
  EXPECT_EQ(get<QProgressBar>("PB")->value(), 100);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(win_->running());
}

}  // namespace
