/*
 * Builds the Close / Services window, which holds three groups of controls: starting and stopping
 * the portal's entry services, closing an examination's data, and force-freezing I.A. entry. The
 * constructor creates the boxes from kBoxes and the check boxes from kChecks, keyed by index in
 * text_ and chk_, and builds one tab order from their tab numbers. Each button handler ignores
 * clicks while running_ is set, asks for confirmation, and then holds a Busy guard while it works
 * on the shared connection. It reports a SqlFailure's description in a message. Close Data moves
 * the shared connection to the backup database for CloseDataRun and, when the run fails, opens it
 * again on the institution database. activate() puts the default range back each time the window
 * becomes active.
 */
#include "marks_control/close_services_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "marks_control/backup_database.h"
#include "marks_control/close_data.h"
#include "marks_control/services_flags.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"

namespace zemra::marks_control {

using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// Limits what is typed or pasted; text the window puts in a box stays whole.
class TypedLength : public QValidator {
 public:
  // The validator is parented to its box, so it is destroyed along with the box.
  TypedLength(int max, QObject* parent) : QValidator(parent), max_(max) {}
  // Only the length matters, so the cursor position is ignored: with a limit of 5, typing a sixth
  // character is refused.
  State validate(QString& input, int&) const override {
    return input.size() > max_ ? Invalid : Acceptable;
  }

 private:
  int max_;
};

// The busy pointer for the length of an operation, and its running mark.
class Busy {
 public:
  // running_ refers to the window's own flag, so each early return or caught exception in a
  // handler clears the mark and restores the pointer.
  explicit Busy(bool& running) : running_(running) {
    running_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~Busy() {
    QApplication::restoreOverrideCursor();
    running_ = false;
  }

 private:
  bool& running_;
};

// index is the key in text_ that box(index) looks up; maxLength feeds TypedLength; tab is the
// box's place in the tab order.
struct BoxSpec {
  int index;
  int maxLength;
  const char* deflt;  // null: activation leaves the box alone
  int tab;
};

// The range boxes' defaults and the "to" box each "from" box fills.
const BoxSpec kBoxes[] = {
    {12, 5, "0", 0},  {13, 5, "Z", 1},    {14, 1, "A", 2},    {15, 1, "J", 3},    {4, 4, "0", 4},
    {5, 4, "Z", 5},   {0, 5, nullptr, 9}, {2, 1, "A", 10},    {3, 1, "J", 11},    {10, 4, nullptr, 12},
    {11, 1, nullptr, 13}, {6, 5, "0", 17}, {7, 5, "Z", 18},   {8, 1, "0", 19},    {9, 1, "Z", 20},
    {16, 4, "0", 21}, {17, 4, "Z", 22},
};

// The services frame and the close frame each have their own I.A., practical, admission and
// examination-registration checks, so captions repeat under different indexes: 7 is the services
// I.A. check, and 0 is the close one.
struct CheckSpec {
  int index;
  const char* caption;
  int tab;
};

// These tab numbers are merged with those of the boxes and buttons into a single order. All of the
// numbers are distinct.
const CheckSpec kChecks[] = {
    {7, "&I.A. Marks", 6},       {8, "&Pract. Marks", 7},     {2, "&Admission", 37},
    {3, "&Exam Registration", 38}, {9, "&Hall Ticket", 44},    {0, "&I.A. Marks", 14},
    {1, "&Pract. Marks", 15},    {5, "&Exam Registration", 41}, {4, "&Admission", 42},
    {6, "&Results && RV", 43},   {10, "&Backup", 45},         {11, "&Absent", 53},
    {12, "&Reset Time table", 54},
};

}  // namespace

CloseServicesWindow::CloseServicesWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMPURGE"));
  setWindowTitle(QStringLiteral("Close / Services . . ."));
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(11.25);
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);

  // Later calls to box(n) rely on n being one of the indexes listed in kBoxes.
  for (const BoxSpec& b : kBoxes) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("text(%1)").arg(b.index));
    box->setValidator(new TypedLength(b.maxLength, box));
    text_.insert(b.index, box);
    tabIndex_.insert(box, b.tab);
  }
  box(10)->setToolTip(QStringLiteral("Year"));
  box(11)->setToolTip(QStringLiteral("Exam type"));
  for (const CheckSpec& c : kChecks) {
    auto* check = new QCheckBox(QString::fromLatin1(c.caption), this);
    check->setObjectName(QStringLiteral("chk(%1)").arg(c.index));
    chk_.insert(c.index, check);
    tabIndex_.insert(check, c.tab);
  }
  const auto button = [this](const char* caption, const QString& name, int tab) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    tabIndex_.insert(b, tab);
    return b;
  };
  // The object names carry the index that startStop receives: 0 opens the services and 1 stops
  // them.
  start_ = button("&Start", QStringLiteral("cmdstop(0)"), 8);
  stop_ = button("S&top", QStringLiteral("cmdstop(1)"), 36);
  purge_ = button("&Close Data", QStringLiteral("cmdpurge"), 16);
  freeze_ = button("&Freeze", QStringLiteral("cmdfreeze"), 23);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lbstatus"));

  // A "to" of -1 leaves the third column empty, as for "Degree like", which is a single pattern
  // rather than a range.
  const auto range = [this](QGridLayout* grid, int row, const char* label, int from, int to) {
    grid->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
    grid->addWidget(box(from), row, 1);
    if (to >= 0) grid->addWidget(box(to), row, 2);
  };

  auto* services = new QGroupBox(QStringLiteral("Start / Stop Services . . ."), this);
  services->setObjectName(QStringLiteral("Frame2"));
  auto* sg = new QGridLayout(services);
  range(sg, 0, "Degree", 12, 13);
  range(sg, 1, "Exam", 14, 15);
  range(sg, 2, "College", 4, 5);
  sg->addWidget(chk_[7], 0, 3);
  sg->addWidget(chk_[8], 1, 3);
  sg->addWidget(chk_[2], 2, 3);
  sg->addWidget(chk_[3], 3, 3);
  sg->addWidget(chk_[9], 4, 3);
  sg->addWidget(start_, 3, 1);
  sg->addWidget(stop_, 3, 2);

  auto* close = new QGroupBox(QStringLiteral("&Close Data"), this);
  close->setObjectName(QStringLiteral("Frame1"));
  auto* cg = new QGridLayout(close);
  range(cg, 0, "Degree like", 0, -1);
  range(cg, 1, "Exam", 2, 3);
  range(cg, 2, "Year / Exam", 10, 11);
  cg->addWidget(chk_[0], 0, 3);
  cg->addWidget(chk_[1], 1, 3);
  cg->addWidget(chk_[4], 2, 3);
  cg->addWidget(chk_[5], 3, 3);
  cg->addWidget(chk_[6], 4, 3);
  cg->addWidget(chk_[11], 3, 4);
  cg->addWidget(chk_[12], 4, 4);
  cg->addWidget(chk_[10], 3, 0);
  cg->addWidget(purge_, 4, 1, 1, 2);

  auto* freeze = new QGroupBox(QStringLiteral("Force Freeze I.A."), this);
  freeze->setObjectName(QStringLiteral("Frame3"));
  auto* fg = new QGridLayout(freeze);
  range(fg, 0, "Degree", 6, 7);
  range(fg, 1, "Exam", 8, 9);
  range(fg, 2, "College", 16, 17);
  fg->addWidget(freeze_, 3, 1, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(services);
  layout->addWidget(close);
  layout->addWidget(freeze);
  layout->addWidget(status_);
  // The window is fixed at its size hint, but never smaller than 560 by 560.
  setFixedSize(sizeHint().expandedTo(QSize(560, 560)));

  // The tab order of the window's controls.
  std::vector<std::pair<int, QWidget*>> order;
  // tabIndex_ is keyed by widget, so the pairs are sorted by tab number and chained. Tabs 0, 1, 2
  // and 3 link the services degree boxes to the exam boxes.
  for (auto it = tabIndex_.cbegin(); it != tabIndex_.cend(); ++it) order.emplace_back(it.value(), it.key());
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1].second, order[i].second);

  // Only the "from" boxes of degree, exam and college of the services and the
  // exam of the close fill their "to" box, and only when the focus moves on.
  QList<QWidget*> tabOrder;
  for (const auto& o : order) tabOrder << o.second;
  auto* boxes = new shell::TextBoxes(this);
  for (QLineEdit* b : std::as_const(text_)) boxes->add(b, shell::TextBoxes::Keys::UpperCase);
  // Each of these pairs relies on the "to" box having the index one above its "from" box: 12 and
  // 13, 14 and 15, 4 and 5, 2 and 3.
  for (int i : {12, 14, 4, 2}) boxes->fillRangeForward(box(i), box(i + 1), QStringLiteral("ZZZZZZZZ"), tabOrder);

  connect(start_, &QPushButton::clicked, this, [this] { startStop(0); });
  connect(stop_, &QPushButton::clicked, this, [this] { startStop(1); });
  connect(freeze_, &QPushButton::clicked, this, [this] { forceFreeze(); });
  connect(purge_, &QPushButton::clicked, this, [this] { closeData(); });
  // The defaults are set at construction, before any activation signal arrives.
  activate();
}

void CloseServicesWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // As a child of the main window: fixed border, no minimise or maximise
  // button, and the activation defaults whenever its sub-window becomes active.
  if (activationHooked_) return;
  // The flags and the connection to subWindowActivated are set once, because showEvent runs again
  // on every show.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    activationHooked_ = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QMdiArea* area = sub->mdiArea()) {
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) activate();
      });
      // The connection only catches later activations, so a sub-window that is already active gets
      // its defaults here.
      if (area->activeSubWindow() == sub) activate();
    }
  }
}

bool CloseServicesWindow::event(QEvent* e) {
  // Outside an MDI area, window activation restores the defaults; inside one, subWindowActivated
  // does it, so the defaults are not set twice.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) activate();
  return QWidget::event(e);
}

// Boxes with no default keep their typed text: "Degree like", year and exam type. The other boxes
// are reset, for example the exam range to "A".."J".
void CloseServicesWindow::activate() {
  for (const BoxSpec& b : kBoxes)
    if (b.deflt) box(b.index)->setText(QString::fromLatin1(b.deflt));
}

// The index must be one listed in kChecks.
bool CloseServicesWindow::ticked(int index) const { return chk_.value(index)->isChecked(); }

bool CloseServicesWindow::refuseReversedExamRange(int fromBox, int toBox) {
  const QString from = box(fromBox)->text();
  const QString to = box(toBox)->text();
  // Only the first characters are compared, and an empty box never counts as reversed. From "J" to
  // "A" is refused; from "A" to "J" passes. A return of true tells the caller to stop.
  if (from.isEmpty() || to.isEmpty() || from.at(0) <= to.at(0)) return false;
  // A reversed range names no exam letter: nothing would change, yet the
  // log and the message would say it had.
  Dialogs::message(QStringLiteral("Exam range is reversed: the first exam letter comes after the last"), {},
                   Icon::Warning);
  box(fromBox)->setFocus();
  return true;
}

void CloseServicesWindow::startStop(int index) {
  // A click while another operation runs is ignored. With no service ticked, the method returns
  // without any message.
  if (running_) return;
  const bool open = index == 0;
  ServiceTicks ticks;
  ticks.admission = ticked(2);
  ticks.examRegistration = ticked(3);
  ticks.iaMarks = ticked(7);
  ticks.practicalMarks = ticked(8);
  ticks.hallTicket = ticked(9);
  if (!ticks.any()) return;
  ServiceRange range;
  range.degreeFrom = box(12)->text();
  range.degreeTo = box(13)->text();
  range.examFrom = box(14)->text();
  range.examTo = box(15)->text();
  range.collegeFrom = box(4)->text();
  range.collegeTo = box(5)->text();
  if ((ticks.iaMarks || ticks.practicalMarks) && (range.examFrom.isEmpty() || range.examTo.isEmpty())) {
    // The marks-entry tokens are chosen by the exam letters.
    Dialogs::message(QStringLiteral("Exam letters from and to are needed to set the marks entry"), {},
                     Icon::Warning);
    return;
  }
  if ((ticks.iaMarks || ticks.practicalMarks) && refuseReversedExamRange(14, 15)) return;
  const bool sure =
      open ? Dialogs::askYesNo(QStringLiteral("Are you sure about to Starting the Services"), {}, Icon::Question)
           : Dialogs::askYesNo(QStringLiteral("Are you sure about to Stoping the Services"), {}, Icon::Critical);
  if (!sure) return;
  // The busy state starts only after the confirmation, so the question is asked with the normal
  // pointer.
  Busy busy(running_);
  if (!shell::openConnection()) return;
  try {
    changeServices(shell::mainConnection(), range, ticks, open, shell::session().user.userName);
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(e.description(), {}, Icon::Warning);
    return;
  }
  // The connection is closed only after a success; after a SqlFailure it is left as changeServices
  // left it.
  shell::closeConnection();
  Dialogs::message(QStringLiteral("Updated Sucessfully"), {}, Icon::Information);
}

void CloseServicesWindow::forceFreeze() {
  if (running_) return;
  if (!Dialogs::askYesNo(QStringLiteral("Are you sure about Force Freezing!!"), {}, Icon::Question)) return;
  Busy busy(running_);
  // Start, Stop and Close Data leave the shared connection closed (or on the
  // backup database): the freeze renews it on the institution database.
  if (!shell::openConnection()) return;
  FreezeRange range;
  range.degreeFrom = box(6)->text();
  range.degreeTo = box(7)->text();
  range.examFrom = box(8)->text();
  range.examTo = box(9)->text();
  range.collegeFrom = box(16)->text();
  range.collegeTo = box(17)->text();
  try {
    marks_control::forceFreeze(shell::mainConnection(), range);
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(e.description(), {}, Icon::Warning);
    return;
  }
  Dialogs::message(QStringLiteral("Freezed Successfully!!"), {}, Icon::Warning);
}

// Moves the shared connection to the backup database; closeData relies on this before it runs
// CloseDataRun.
void CloseServicesWindow::Connect_MySql_Bkp() { connectBackupDatabase(); }

// Compares the fields of the two named tables on the main connection. The returned text begins
// with "Error" when they differ, which is what closeAbsentees tests.
QString CloseServicesWindow::table_str(const QString& ltmptable1, const QString& ltmptable2) {
  return tableFieldList(shell::mainConnection(), ltmptable1, ltmptable2);
}

void CloseServicesWindow::closeData() {
  if (running_) return;
  // running_ is marked before the key is asked for, so the key and confirmation dialogs cannot
  // start a second operation.
  Busy busy(running_);
  // Only the signed-in user's own key, exactly as stored, lets the close run.
  const QString key = Dialogs::input(QStringLiteral("Enter Key")).value_or(QString());
  if (key != shell::session().user.userKey) {
    Dialogs::message(QStringLiteral("Invalid User Key"), {}, Icon::Warning);
    return;
  }
  CloseDataInputs in;
  in.degree = box(0)->text();
  in.examFrom = box(2)->text();
  in.examTo = box(3)->text();
  in.year = box(10)->text();
  in.examType = box(11)->text();
  in.iaMarks = ticked(0);
  in.practicalMarks = ticked(1);
  in.admission = ticked(4);
  in.examRegistration = ticked(5);
  in.resultsRv = ticked(6);
  in.backup = ticked(10);
  in.absent = ticked(11);
  in.resetTimetable = ticked(12);
  // The refusal sends the focus back to the "Degree like" box.
  if (!in.anyCategory()) {
    Dialogs::message(QStringLiteral("Select atleast one option to Close the data"), {}, Icon::Warning);
    box(0)->setFocus();
    return;
  }
  // Every category closes by the exam letters of the range (examination
  // registrations their question papers' rooms and despatch).
  if (refuseReversedExamRange(2, 3)) return;
  if (!Dialogs::askYesNo(QStringLiteral("Are you sure about to Close the data"), {}, Icon::Critical)) return;
  // The name is checked before the connection moves: a refusal here leaves
  // the shared connection on the institution database. A name that cannot be
  // placed into a statement is refused the same way.
  const QString dbName = shell::session().profile.dbName;
  if (shortNameBlank(dbName) || !validDatabaseName(dbName)) {
    Dialogs::message(QStringLiteral("Invalid DB short name"), {}, Icon::Warning);
    return;
  }
  // From here on, every way out of this method either reopens the shared connection or closes it.
  Connect_MySql_Bkp();

  // closeResults calls this question only after its transaction has committed.
  CloseDataRun run(shell::mainConnection(), dbName, in, shell::session().user.userName, [] {
    return Dialogs::askYesNo(QStringLiteral("Do you want to reset the RV / RT fee structure?"), {},
                             Icon::Question);
  });
  // An end before completion puts the shared connection back on the
  // institution database, so that no other window writes to the backup.
  QString failure;
  try {
    // A field difference is reported like a failure, with the comparison's text below "Difference
    // in Fields".
    if (run.run() == CloseOutcome::FieldsDiffer)
      failure = QStringLiteral("Difference in Fields") + QLatin1Char('\n') + run.fieldsDifference();
  } catch (const shell::SqlFailure& e) {
    failure = e.description();
  } catch (const CloseFailure& e) {
    failure = e.text();
  }
  if (!failure.isEmpty()) {
    Dialogs::message(failure, {}, Icon::Warning);
    // The result of reopening the connection is not checked; the failure message has already been
    // shown.
    shell::openConnection();
    return;
  }
  // A successful close leaves the connection closed. forceFreeze opens it again before using it.
  shell::closeConnection();
  // The kept entries are joined with ", ", for example "1 admissions (BA1 A C01 7), 2 subject
  // options".
  if (!run.kept().isEmpty()) {
    // Rows the backup held with other contents were neither copied nor deleted.
    Dialogs::message(QStringLiteral("Close Data completed, but kept in the database (the backup holds other "
                                    "contents under the same key): ") +
                         run.kept().join(QStringLiteral(", ")),
                     {}, Icon::Warning);
  } else {
    Dialogs::message(QStringLiteral("Close Data completed Successfully"), {}, Icon::Information);
  }
  box(0)->setFocus();
}

}  // namespace zemra::marks_control
