/*
 * Builds the "Verify - 2" window. It has seven frames of line edits, all held in one array of 31
 * boxes addressed by index, four check boxes and a hidden answer-book allotment. Each button's
 * handler checks its boxes in a fixed order: first for empty boxes, then the typed key against the
 * session's user key, then a Yes/No confirmation, then the shared connection. It then calls one
 * verification routine and reports a thrown SqlFailure as "number description". Activation fills
 * the two hidden date lists and disables boxes 3 and 9. The event filter keeps those two boxes
 * copied from boxes 2 and 8. Two flags make the activation hook and the allotment run happen once
 * at a time.
 */
#include "verification/verify_two_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "verification/allotment_answer_books.h"
#include "verification/application_corrections.h"
#include "verification/planner_exam_dates.h"
#include "verification/planner_qp_statistics.h"
#include "verification/verify_two_candidate.h"
#include "verification/verify_two_degree_selection.h"
#include "verification/verify_two_mark_slots.h"

namespace zemra::verification {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// Hourglass for the life of the object.
struct BusyCursor {
  // Override cursors stack, so the destructor pops exactly the one this object pushed. The cursor
  // is restored on every exit from its scope, including an exception thrown through it.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  // Copying is deleted because a copy would restore the cursor a second time.
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Both helpers show the text with an empty title; only the icon differs.
void warn(const QString& text) { Dialogs::message(text, {}, Icon::Warning); }
void inform(const QString& text) { Dialogs::message(text, {}, Icon::Information); }
// "number description", the layout this window shows a failed statement in.
void warnFailure(const shell::SqlFailure& f) { warn(f.number() + QLatin1Char(' ') + f.description()); }

// An exact, case-sensitive comparison with the signed-in user's key. It is the only check behind
// the "Key" boxes.
bool sameAsUserKey(const QString& typed) { return typed == shell::session().user.userKey; }

}  // namespace

VerifyTwoWindow::VerifyTwoWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMVERIFY2");
  setWindowTitle("Verify - 2");
  QFont font("Calibri");
  font.setPointSizeF(11.25);
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  setPalette(pal);
  buildFrames();
  // The size hint comes from the layout that buildFrames installs, so the window is fixed only
  // after the frames exist. Fixing it earlier would freeze the size of an empty widget.
  setFixedSize(sizeHint());
}

void VerifyTwoWindow::buildFrames() {
  // A box's index is its position in text_ and appears in its object name, for example "text(12)".
  // Each box is filtered by this window, so a key release in any box reaches eventFilter.
  for (int i = 0; i < 31; ++i) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QStringLiteral("text(%1)").arg(i));
    shell::upperCaseAsTyped(b);
    b->installEventFilter(this);
    text_[static_cast<size_t>(i)] = b;
  }
  // One length per index. Box 29 takes a single character, the fresh-exam letter. 32767 is
  // QLineEdit's default maximum, so box 30 keeps the default limit.
  const int maxLength[31] = {5, 4, 8, 8, 4, 4, 5, 4, 20, 20, 4, 4, 4, 5, 4, 20, 20, 4,
                             5, 8, 6, 8, 5, 4, 4, 20, 4, 4, 20, 1, 32767};
  for (int i = 0; i < 31; ++i) box(i)->setMaxLength(maxLength[i]);
  // These are the five "Key" boxes, one per frame that asks for the user key. They echo no typed
  // text.
  for (int i : {11, 12, 17, 24, 30}) box(i)->setEchoMode(QLineEdit::Password);

  auto frame = [this](const QString& caption, const QString& name) {
    auto* g = new QGroupBox(caption, this);
    g->setObjectName(name);
    return g;
  };
  auto button = [this](const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Without autoDefault off, Enter pressed in a box could click a frame's button.
    b->setAutoDefault(false);
    return b;
  };
  // One row of a frame's grid: label and box, or "from - to" boxes.
  auto row = [this](QGridLayout* g, int r, const QString& label, int from, int to = -1) {
    g->addWidget(new QLabel(label, this), r, 0);
    g->addWidget(box(from), r, 1);
    if (to >= 0) {
      g->addWidget(new QLabel("-", this), r, 2);
      g->addWidget(box(to), r, 3);
    }
  };

  // "&Change Subject for Exam App."
  QGroupBox* f1 = frame("&Change Subject for Exam App.", "Frame1");
  auto* g1 = new QGridLayout(f1);
  row(g1, 0, "Degree", 0);
  row(g1, 1, "Coll like", 1);
  row(g1, 2, "Reg. No.", 2, 3);
  row(g1, 3, "Old Sub", 4);
  row(g1, 4, "New Sub", 5);
  row(g1, 5, "Key", 12);
  QPushButton* subChange = button("&Change", "cmdsubchange");
  g1->addWidget(subChange, 6, 1);

  // "&Remove Extra Subject from Exam App."
  QGroupBox* f2 = frame("&Remove Extra Subject from Exam App.", "Frame2");
  auto* g2 = new QGridLayout(f2);
  row(g2, 0, "Degree", 6);
  row(g2, 1, "Coll like", 7);
  row(g2, 2, "Reg. No.", 8, 9);
  row(g2, 3, "Subject", 10);
  row(g2, 4, "Key", 11);
  QPushButton* subRemove = button("&Remove", "cmdsubremove");
  g2->addWidget(subRemove, 5, 1);

  // "&Block Students for Exam App."
  QGroupBox* f3 = frame("&Block Students for Exam App.", "Frame3");
  auto* g3 = new QGridLayout(f3);
  row(g3, 0, "Degree", 13);
  row(g3, 1, "Coll like", 14);
  row(g3, 2, "Reg. No.", 15, 16);
  row(g3, 3, "Key", 17);
  QPushButton* blockBtn = button("&Block", "cmdblock(0)");
  QPushButton* unblockBtn = button("&Unblock", "cmdblock(1)");
  g3->addWidget(blockBtn, 4, 1);
  g3->addWidget(unblockBtn, 4, 3);

  // "Degree Selection / IA PR Updation"
  QGroupBox* f4 = frame("Degree Selection / IA PR Updation", "Frame4");
  auto* g4 = new QGridLayout(f4);
  row(g4, 0, "Degree", 18);
  row(g4, 1, "Exam", 20);
  row(g4, 2, "College", 22, 23);
  // The "to" box here is 21, not 20. Box 20 holds the exam, and eventFilter fills 21 from 19 on
  // focus-out.
  row(g4, 3, "Reg. No.", 19, 21);
  const char* chkCaptions[4] = {"Update IA", "Update PR", "Update Active", "Update Inactive"};
  for (int i = 0; i < 4; ++i) {
    chk_[static_cast<size_t>(i)] = new QCheckBox(chkCaptions[i], this);
    chk_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("chk(%1)").arg(i));
    // i / 2 picks the row and i % 2 the column. For example, i = 0 goes to (4, 1), i = 1 to (4,
    // 3), i = 2 to (5, 1) and i = 3 to (5, 3).
    g4->addWidget(chk_[static_cast<size_t>(i)], 4 + i / 2, 1 + 2 * (i % 2));
  }
  row(g4, 6, "Key", 24);
  QPushButton* updIaPr = button("&Update", "cmdupdiapr");
  g4->addWidget(updIaPr, 7, 1);

  // "Degree Selection / Push to Student Portal"
  QGroupBox* f5 = frame("Degree Selection / Push to Student Portal", "Frame5");
  auto* g5 = new QGridLayout(f5);
  QPushButton* degSel = button("&Deg. Sel.", "cmddegsel");
  QPushButton* push = button("Push to Stud. Portal", "cmdsp");
  g5->addWidget(degSel, 0, 0);
  g5->addWidget(push, 0, 1);

  // "&Change College"
  QGroupBox* f6 = frame("&Change College", "Frame6");
  auto* g6 = new QGridLayout(f6);
  row(g6, 0, "Reg. No.", 25);
  row(g6, 1, "New Coll.", 26);
  row(g6, 2, "New Cent.", 27);
  QPushButton* changeColl = button("&Change College", "cmdchangecoll");
  QPushButton* changeCntr = button("&Change Centre", "cmdchangecntr");
  g6->addWidget(changeColl, 1, 2);
  g6->addWidget(changeCntr, 2, 2);
  lname_ = new QLabel(this);
  lname_->setObjectName("lname");
  loldcoll_ = new QLabel(this);
  loldcoll_->setObjectName("loldcoll");
  ldeg_ = new QLabel(this);
  ldeg_->setObjectName("ldeg");
  g6->addWidget(lname_, 3, 0, 1, 3);
  g6->addWidget(loldcoll_, 4, 0, 1, 3);
  g6->addWidget(ldeg_, 5, 0, 1, 3);

  // "Update Fresh Exam"
  frame7_ = frame("Update Fresh Exam", "Frame7");
  auto* g7 = new QGridLayout(frame7_);
  row(g7, 0, "Reg. No.", 28);
  row(g7, 1, "Fresh Exam", 29);
  row(g7, 2, "Key", 30);
  QPushButton* fresh = button("&Update", "updfreshexam");
  g7->addWidget(fresh, 3, 1);

  // Outside the frames and never shown: the answer-book allotment's dates,
  // its button and status line, and a button that has no command.
  auto* hidden = new QWidget(this);
  auto* gh = new QGridLayout(hidden);
  const char* dateLabels[2] = {"From Date", "To Date"};
  for (int i = 0; i < 2; ++i) {
    cmb_[static_cast<size_t>(i)] = new QComboBox(hidden);
    cmb_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("cmb(%1)").arg(i));
    auto* l = new QLabel(dateLabels[i], hidden);
    l->setObjectName(QStringLiteral("lbdate(%1)").arg(i));
    gh->addWidget(l, 0, 2 * i);
    gh->addWidget(cmb_[static_cast<size_t>(i)], 0, 2 * i + 1);
    l->hide();
    cmb_[static_cast<size_t>(i)]->hide();
  }
  QPushButton* ansAllot = button("Allot Answer Books", "cmdansallot");
  // The allotment button is re-parented into the hidden container so it is laid out and hidden
  // with it.
  ansAllot->setParent(hidden);
  ansAllot->hide();
  QPushButton* command1 = button("Time Table Generation", "Command1");
  command1->setParent(hidden);
  // Command1 is disabled and connected to nothing.
  command1->setEnabled(false);
  command1->hide();
  stlabel_ = new QLabel(hidden);
  stlabel_->setObjectName("stlabel(0)");
  stlabel_->hide();

  // Frames 4 and 7 each span rows 1 and 2. Frames 5 and 6 share the middle column between them.
  // The hidden container spans the full width at row 3.
  auto* grid = new QGridLayout(this);
  grid->addWidget(f1, 0, 0);
  grid->addWidget(f2, 0, 1);
  grid->addWidget(f3, 0, 2);
  grid->addWidget(f4, 1, 0, 2, 1);
  grid->addWidget(f5, 1, 1);
  grid->addWidget(f6, 2, 1);
  grid->addWidget(frame7_, 1, 2, 2, 1);
  grid->addWidget(hidden, 3, 0, 1, 3);

  connect(subChange, &QPushButton::clicked, this, &VerifyTwoWindow::changeSubject);
  connect(subRemove, &QPushButton::clicked, this, &VerifyTwoWindow::removeSubject);
  connect(blockBtn, &QPushButton::clicked, this, [this] { block(0); });
  connect(unblockBtn, &QPushButton::clicked, this, [this] { block(1); });
  connect(updIaPr, &QPushButton::clicked, this, &VerifyTwoWindow::updateIaPr);
  connect(degSel, &QPushButton::clicked, this, &VerifyTwoWindow::degreeSelection);
  connect(push, &QPushButton::clicked, this, &VerifyTwoWindow::pushToPortal);
  connect(changeColl, &QPushButton::clicked, this, &VerifyTwoWindow::changeCollege);
  connect(changeCntr, &QPushButton::clicked, this, &VerifyTwoWindow::changeCentre);
  connect(fresh, &QPushButton::clicked, this, &VerifyTwoWindow::updateFreshExam);
  connect(ansAllot, &QPushButton::clicked, this, &VerifyTwoWindow::allotAnswerBooks);

  // "Update Active" and "Update Inactive" exclude each other; both may be clear.
  connect(chk_[2], &QCheckBox::toggled, this, [this](bool on) {
    if (on) chk_[3]->setChecked(false);
  });
  connect(chk_[3], &QCheckBox::toggled, this, [this](bool on) {
    if (on) chk_[2]->setChecked(false);
  });
}

void VerifyTwoWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // As a child of the main window: fixed border, no minimise or maximise
  // button, and the activation runs whenever its sub-window becomes active.
  if (activationHooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    activationHooked_ = true;
    // Replacing the flags leaves out the minimise and maximise hints while keeping the title,
    // system menu and close button.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QMdiArea* area = sub->mdiArea()) {
      // This window is the context object, so the connection ends when the window is destroyed.
      // The lambda acts only when its own sub-window becomes the active one.
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) activate();
      });
      // If the sub-window was already active before this hook existed, that activation signal has
      // been missed, so the activation runs here directly.
      if (area->activeSubWindow() == sub) activate();
    }
  }
}

bool VerifyTwoWindow::event(QEvent* e) {
  // Outside an MDI sub-window, the window's own activation event starts the activation instead of
  // the area's signal.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) activate();
  return QWidget::event(e);
}

bool VerifyTwoWindow::eventFilter(QObject* obj, QEvent* e) {
  if (e->type() == QEvent::KeyRelease) {
    // Whatever box the key was released in, the "to" boxes of the first two
    // frames follow their "from" boxes.
    box(9)->setText(box(8)->text());
    box(3)->setText(box(2)->text());
  } else if (e->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    if (obj == box(19)) {
      // "0" typed as the first registration number makes the last one "Z". Any other text, such as
      // "12345", is copied unchanged.
      box(21)->setText(box(19)->text() == QLatin1String("0") ? QStringLiteral("Z") : box(19)->text());
    } else if (obj == box(28)) {
      // Shown after the focus has moved on.
      QMetaObject::invokeMethod(this, &VerifyTwoWindow::showFreshExam, Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(obj, e);
}

// A box that was never edited can return a null string. This turns it into an empty, non-null one.
QString VerifyTwoWindow::typed(int index) const {
  const QString t = box(index)->text();
  return t.isNull() ? QString("") : t;
}

// The boxes are tested in the order given, so the caller can focus the first one the operator left
// empty.
int VerifyTwoWindow::firstEmpty(std::initializer_list<int> boxes) const {
  for (int i : boxes)
    if (box(i)->text().trimmed().isEmpty()) return i;
  return -1;
}

// When the connection does not open, the method returns without a message. On a failure or an
// empty date list, the lists keep their previous items and boxes 3 and 9 stay enabled, because
// disabling them is the last step.
void VerifyTwoWindow::activate() {
  if (!shell::openConnection()) return;
  QStringList dates;
  try {
    dates = allotmentExamDates(shell::mainConnection());
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  if (dates.isEmpty()) {
    warn("subject details not found for Answer Book Allotment");
    return;
  }
  // Both lists get the same dates. They are cleared first so that repeated activations do not add
  // the dates again.
  for (QComboBox* c : cmb_) {
    c->clear();
    c->addItems(dates);
  }
  box(3)->setEnabled(false);
  box(9)->setEnabled(false);
}

void VerifyTwoWindow::degreeSelection() {
  if (!shell::openConnection()) return;
  try {
    // The cursor lives inside the try, so it is restored before any warning or the final message
    // appears.
    BusyCursor busy;
    runDegreeSelection(shell::mainConnection());
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  warn("Updated!!");
}

void VerifyTwoWindow::changeSubject() {
  if (int empty = firstEmpty({0, 1, 2, 3, 4, 5}); empty >= 0) {
    warn("Information Should be Entered");
    box(empty)->setFocus();
    return;
  }
  if (!sameAsUserKey(typed(12))) {
    warn("Invalid Key");
    return;
  }
  // Any answer other than Yes, including closing the dialog, counts as a cancel.
  if (Dialogs::message("Are you sure about changing subject code", {}, Icon::Question, Buttons::YesNo) !=
      Answer::Yes) {
    warn("Cancelled!!");
    return;
  }
  if (!shell::openConnection()) return;
  qint64 matched = 0;
  try {
    // The range is degree, college, first and last registration number. The old and new subject
    // codes follow it.
    matched = changeApplicationSubject(shell::mainConnection(), {typed(0), typed(1), typed(2), typed(3)}, typed(4),
                                       typed(5));
  } catch (const shell::SqlFailure& f) {
    // A duplicate key: the new subject is one the candidate holds already
    // (nothing was changed, the change runs in one transaction).
    if (f.number() == QLatin1String("1062"))
      warn("The candidate already has the subject " + typed(5) + "; nothing was changed");
    else
      warnFailure(f);
    return;
  }
  // No error but zero matched rows means no candidate in the range qualified. The operator is told
  // that nothing changed.
  if (matched == 0) {
    warn("No candidate of the range has the subject " + typed(4) + " without a pass; nothing was changed");
    return;
  }
  warn("Updated!!");
}

void VerifyTwoWindow::removeSubject() {
  if (int empty = firstEmpty({6, 7, 8, 9, 10, 11}); empty >= 0) {
    warn("Information Should be Entered");
    box(empty)->setFocus();
    return;
  }
  if (!sameAsUserKey(typed(11))) {
    warn("Invalid Key");
    return;
  }
  // Declared at function scope, the wait cursor stays on over the confirmation dialog and the
  // removal.
  BusyCursor busy;
  if (Dialogs::message("Are you sure about removing the subject", {}, Icon::Critical, Buttons::YesNo) !=
      Answer::Yes) {
    warn("Cancelled!!");
    return;
  }
  if (!shell::openConnection()) return;
  qint64 removed = 0;
  try {
    removed = removeApplicationSubject(shell::mainConnection(), {typed(6), typed(7), typed(8), typed(9)}, typed(10));
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  if (removed == 0) {
    warn("No candidate of the range has the subject " + typed(10) + " without a pass; nothing was removed");
    return;
  }
  warn("Removed!!");
}

// Index 0 blocks and index 1 unblocks. It reaches the routine as the flag index == 0.
void VerifyTwoWindow::block(int index) {
  if (int empty = firstEmpty({13, 14, 15, 16, 17}); empty >= 0) {
    warn("Information Should be Entered");
    box(empty)->setFocus();
    return;
  }
  if (!sameAsUserKey(typed(17))) {
    warn("Invalid Key");
    return;
  }
  // For example, index 1 gives "Are you sure about unblock the range for exam application form".
  const QString question = QStringLiteral("Are you sure about ") +
                           (index == 0 ? QStringLiteral("block") : QStringLiteral("unblock")) +
                           QStringLiteral(" the range for exam application form");
  if (Dialogs::message(question, {}, Icon::Question, Buttons::YesNo) != Answer::Yes) {
    warn("Cancelled!!");
    return;
  }
  if (!shell::openConnection()) return;
  try {
    setExamApplicationBlock(shell::mainConnection(), {typed(13), typed(14), typed(15), typed(16)}, index == 0);
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  warn("Updated!!");
}

void VerifyTwoWindow::showStudent(const QString& name, const QString& college, const QString& degree) {
  lname_->setText("Name : " + name);
  loldcoll_->setText("College : " + college);
  ldeg_->setText("Degree : " + degree);
}

void VerifyTwoWindow::changeCentre() {
  // The user type is checked before any box, so a non-admin is refused even with complete input.
  if (!isAdminType(shell::session().user.userType)) {
    warn("Not Permitted!!");
    return;
  }
  // An empty centre would blank the centre of every registration summary of
  // the candidate; refused as an empty new college is.
  if (box(27)->text().trimmed().isEmpty()) {
    warn("Information Should be Entered");
    box(27)->setFocus();
    return;
  }
  const QSqlDatabase db = shell::mainConnection();
  try {
    // An empty optional means no student has that registration number. The labels are filled
    // before the deletion check so the operator can see whom the refusal concerns.
    const std::optional<StudentFound> s = findStudent(db, typed(25));
    if (!s) {
      warn("Invalid Reg. No.");
      return;
    }
    showStudent(s->name, s->college, s->degree);
    if (s->deletionMarked) {
      warn("Deletion marked for this student!!");
      return;
    }
    if (Dialogs::message("Are you sure about changing the Centre code!!", {}, Icon::Question, Buttons::YesNo,
                         true) != Answer::Yes)
      return;
    verification::changeCentre(db, typed(25), typed(27));
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  inform("Updated Successfully!!");
}

void VerifyTwoWindow::pushToPortal() {
  try {
    BusyCursor busy;
    // The push is scoped by the institution code of the session's profile. No key or confirmation
    // is asked for.
    pushToStudentPortal(shell::mainConnection(), shell::session().profile.instCode);
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  inform("Completed!!");
}

void VerifyTwoWindow::showFreshExam() {
  std::optional<QString> fresh;
  try {
    fresh = freshExamOf(shell::mainConnection(), typed(28));
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  // With no candidate summary found, box 29 keeps whatever it held before.
  if (!fresh) {
    warn("No Details Found in Candsum!!");
    return;
  }
  box(29)->setText(*fresh);
}

void VerifyTwoWindow::updateFreshExam() {
  // Only the key and the letter are checked here. Box 28 is not tested for emptiness.
  if (!sameAsUserKey(typed(30))) {
    warn("Invalid User Key");
    return;
  }
  if (!isFreshExamLetter(typed(29))) {
    warn("Invalid Fresh Exam!!");
    return;
  }
  try {
    verification::updateFreshExam(shell::mainConnection(), typed(28), typed(29));
  } catch (const shell::SqlFailure& f) {
    // Unlike the other handlers, this message puts the description before the number.
    warn(f.description() + QLatin1Char(' ') + f.number());
    return;
  }
  inform("Updated!!");
  // Focus returns to the registration box. Leaving it again looks up the next candidate's fresh
  // exam.
  box(28)->setFocus();
}

void VerifyTwoWindow::changeCollege() {
  if (!isAdminType(shell::session().user.userType)) {
    warn("Contact Admin!!");
    return;
  }
  // An empty new college would blank the college of every table of the
  // candidate.
  if (box(26)->text().trimmed().isEmpty()) {
    warn("Information Should be Entered");
    box(26)->setFocus();
    return;
  }
  const QSqlDatabase db = shell::mainConnection();
  const QString regNo = typed(25);
  const QString newCollege = typed(26);
  try {
    // The new college's centre is looked up first, so a failing lookup stops before anything is
    // shown or changed.
    const QString centre = examCentreOfCollege(db, newCollege);
    const std::optional<StudentFound> s = findStudent(db, regNo);
    if (!s) {
      warn("Invalid Reg. No.");
      return;
    }
    showStudent(s->name, s->college, s->degree);
    if (s->deletionMarked) {
      warn("Deletion marked for this student!!");
      return;
    }
    if (Dialogs::message("Are you sure about changing the college code!!", {}, Icon::Question, Buttons::YesNo,
                         true) != Answer::Yes)
      return;
    // The found student record is passed along with the registration number and the new college.
    verification::changeCollege(db, regNo, newCollege, *s);
    // After the change, the centre box shows the new college's centre, ready for a following
    // centre change.
    box(27)->setText(centre);
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  inform("Updated Successfully!!");
  // The registration number is kept, so a centre change for the same candidate can follow at once.
  box(26)->clear();
  lname_->clear();
  loldcoll_->clear();
  ldeg_->clear();
}

void VerifyTwoWindow::updateIaPr() {
  // Every box of the frame must be filled, even for a run that uses only some of them.
  if (firstEmpty({18, 20, 22, 23, 19, 21, 24}) >= 0) {
    warn("Information should be entered before updating!!");
    return;
  }
  const bool ia = chk_[0]->isChecked(), pr = chk_[1]->isChecked();
  const bool active = chk_[2]->isChecked(), inactive = chk_[3]->isChecked();
  if (!ia && !pr && !active && !inactive) {
    warn("IA / PR / Active / Inactive selection is not done!!");
    return;
  }
  if (!sameAsUserKey(typed(24))) {
    warn("Invalid User Key");
    return;
  }
  // The fee column of the active/inactive marking is named by one exam letter.
  if ((active || inactive) && !isSingleExamLetter(typed(20))) {
    warn("Exam should be a single exam letter (A to J) for Active / Inactive!!");
    box(20)->setFocus();
    return;
  }
  if (!shell::openConnection()) return;
  // The range adds the institution code of the session's profile to the six typed boxes.
  const MarkSlotRange range{typed(18), typed(20), typed(22), typed(23),
                            typed(19), typed(21), shell::session().profile.instCode};
  const QSqlDatabase db = shell::mainConnection();
  try {
    BusyCursor busy;
    // The steps run in this order: practical, then IA, then marking. A failure in one skips the
    // steps after it.
    if (pr) createPracticalSlots(db, range);
    if (ia) createIaSlots(db, range);
    // Both boxes clear has already been refused, and the two cannot both be checked. So !inactive
    // is true exactly when "Update Active" is checked, and the marking is dated today.
    if (active || inactive) markCandidateActive(db, range, !inactive, QDate::currentDate());
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  inform("Updated!!");
}

void VerifyTwoWindow::allotAnswerBooks() {
  // A click that arrives while a run yields to the window loop is ignored.
  if (allotting_) return;
  allotting_ = true;
  // Running clears the flag on every exit, including the early return when the connection does not
  // open and both catch paths.
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{allotting_};
  if (!shell::openConnection()) return;
  AnswerBookAllotment allotment;
  // Progress text goes to the hidden status label.
  allotment.status = [this](const QString& t) { stlabel_->setText(t); };
  allotment.yield = [] { QApplication::processEvents(); };
  AllotmentOutcome outcome;
  try {
    BusyCursor busy;
    // The current text of each date list is converted by allotmentDate into the run's from-date
    // and to-date.
    outcome = allotment.run(shell::mainConnection(), allotmentDate(cmb_[0]->currentText()),
                            allotmentDate(cmb_[1]->currentText()));
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  } catch (const std::exception& e) {
    // The "-1 " prefix gives errors other than SQL failures the same "number description" layout.
    warn(QStringLiteral("-1 ") + QString::fromStdString(e.what()));
    return;
  }
  switch (outcome.kind) {
    case AllotmentOutcome::NoCandidates:
      warn("No Active student details found for Answer Book Allotment");
      return;
    case AllotmentOutcome::Shortage:
      warn("Shortage in Answer Books for the centre " + outcome.centre);
      return;
    case AllotmentOutcome::Completed:
      inform("Completed!!");
      return;
  }
}

void VerifyTwoWindow::Gen_Exam_Dates() {
  if (!shell::openConnection()) return;
  PlanOutcome outcome;
  try {
    outcome = planExamDates(shell::mainConnection());
  } catch (const shell::SqlFailure& f) {
    warnFailure(f);
    return;
  }
  // Any outcome other than NoSubjects is reported as completed.
  if (outcome == PlanOutcome::NoSubjects)
    warn("subject details not found");
  else
    Dialogs::message("completed");
}

void VerifyTwoWindow::Upload_QP_Statistics() {
  QpStatisticsUpload upload;
  // The frame's caption shows the progress; the window repaints about ten
  // times a second.
  QElapsedTimer paint;
  paint.start();
  // paint is captured by reference. That works because upload.run() finishes before this function
  // returns.
  upload.caption = [this, &paint](const QString& t) {
    frame7_->setTitle(t);
    if (paint.elapsed() >= 100) {
      paint.restart();
      // Pending repaints are processed at most once every 100 ms. User input is held back, so no
      // button can be clicked in the middle of the upload.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
  };
  upload.run();
}

}  // namespace zemra::verification
