/*
 * Builds the fixed-size "Verify - 1" window of five frames, whose buttons check their input boxes,
 * mostly open the shared connection, call one verification function and report the outcome in a
 * dialog. Each input box is a QLineEdit stored in text_ at its index, and its object name is
 * text(index). One event filter watches every box: it selects the text on focus, copies a "from"
 * range value into its "to" box on leaving, and opens a lookup on F1. Database failures arrive as
 * shell::SqlFailure and are shown by reportSqlError. The range boxes go back to 0..Z whenever the
 * window, or its MDI sub-window, becomes active.
 */
#include "verification/verify_one_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "platform/grid/spread_grid.h"
#include "shell/connection.h"
#include "shell/lookup.h"
#include "shell/preview.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "verification/inspection_report.h"
#include "verification/verify_one_bulk_repairs.h"
#include "verification/verify_one_corrections.h"
#include "verification/verify_one_portal_logins.h"

namespace zemra::verification {

using namespace verify_one;
using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// Hourglass for the length of an action, the normal pointer at every exit.
class BusyCursor {
 public:
  // Override cursors stack, so each instance pairs one set with one restore; the destructor
  // restores the cursor on early returns and exceptions alike.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

void warn(const QString& message) { Dialogs::message(message, {}, Icon::Warning); }
void inform(const QString& message) { Dialogs::message(message, {}, Icon::Information); }
// A database error: its description, a blank and its number. A statement
// sent on a closed connection (the college change closes it) has no
// description of its own.
void reportSqlError(const shell::SqlFailure& e) {
  // With a blank description and number N, the message is the fixed sentence, a blank and N.
  const QString description =
      e.description().trimmed().isEmpty() ? QStringLiteral("The database connection is not open.") : e.description();
  warn(description + QLatin1Char(' ') + e.number());
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QLabel* label(const QString& caption, QWidget* parent) { return new QLabel(caption, parent); }

QLabel* displayField(const QString& name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  // Without this a QLabel does not paint its Window colour, and the pale yellow would not show.
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, QColor(255, 255, 192));  // pale yellow: read-only display
  l->setPalette(p);
  l->setMinimumWidth(160);
  return l;
}

QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent) {
  auto* f = new QGroupBox(caption, parent);
  f->setObjectName(name);
  return f;
}

// Grid columns of the group frame.
enum GroupColumn { kDegree = 1, kExam = 2, kSubject = 3, kName = 4, kCentre = 5, kTick = 6 };

}  // namespace

// Widgets are made frame by frame. makeBox registers each box in text_, so a text_ entry may be
// used only after its makeBox call, as the tooltip loop and the disabled Add boxes below are.
VerifyOneWindow::VerifyOneWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMVERIFY");
  setWindowTitle("Verify - 1");
  QFont font("Calibri");
  font.setPointSizeF(11.25);
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 224, 224));
  setPalette(pal);

  // ---- "&Verify" ----
  QGroupBox* f1 = frame("&Verify", "Frame1", this);
  cmb_[0] = new QComboBox(f1);
  cmb_[0]->setObjectName("CMB(0)");
  cmb_[0]->addItems(inspectionTypes());
  // No type is chosen at start, so cmdverify_Click passes index -1 until the operator picks one.
  cmb_[0]->setCurrentIndex(-1);
  auto* g1 = new QGridLayout(f1);
  g1->addWidget(label("Type", f1), 0, 0);
  g1->addWidget(cmb_[0], 0, 1, 1, 3);
  g1->addWidget(label("Degree", f1), 1, 0);
  // The second argument is the maximum length, e.g. five characters for the degree and one for the
  // exam.
  g1->addWidget(makeBox(0, 5, f1), 1, 1);
  g1->addWidget(label("Exam", f1), 1, 2);
  g1->addWidget(makeBox(1, 1, f1), 1, 3);
  g1->addWidget(label("Coll. like", f1), 2, 0);
  g1->addWidget(makeBox(5, 4, f1), 2, 1);
  g1->addWidget(label("Subject", f1), 3, 0);
  g1->addWidget(makeBox(6, 8, f1), 3, 1);
  g1->addWidget(label("-", f1), 3, 2);
  g1->addWidget(makeBox(7, 8, f1), 3, 3);
  g1->addWidget(label("Reg. No.", f1), 4, 0);
  g1->addWidget(makeBox(2, 20, f1), 4, 1);
  g1->addWidget(label("-", f1), 4, 2);
  g1->addWidget(makeBox(3, 20, f1), 4, 3);
  QPushButton* verify = button("&Verify", "cmdverify", f1);
  g1->addWidget(verify, 5, 3);

  // ---- "Create / &Reset Password" ----
  QGroupBox* f2 = frame("Create / &Reset Password", "Frame2", this);
  auto* g2 = new QGridLayout(f2);
  g2->addWidget(label("College", f2), 0, 0);
  g2->addWidget(makeBox(4, 4, f2), 0, 1);
  // Its state is the reset argument of createOrResetAdminLogin; when unchecked, an existing admin
  // login is left as it is.
  chk_[0] = new QCheckBox("&Reset admin Password", f2);
  chk_[0]->setObjectName("chk(0)");
  g2->addWidget(chk_[0], 0, 2);
  QPushButton* create = button("&Create / Reset", "cmdcreate", f2);
  g2->addWidget(create, 0, 3);
  g2->addWidget(label("User", f2), 1, 0);
  g2->addWidget(makeBox(24, 20, f2), 1, 1);
  g2->addWidget(label("Old Pass", f2), 1, 2);
  g2->addWidget(makeBox(21, 20, f2), 1, 3);
  g2->addWidget(label("New Pass", f2), 2, 0);
  g2->addWidget(makeBox(22, 20, f2), 2, 1);
  g2->addWidget(label("Confirm", f2), 2, 2);
  g2->addWidget(makeBox(23, 20, f2), 2, 3);
  QPushButton* pass = button("&Change Pass", "cmdpass", f2);
  g2->addWidget(pass, 3, 3);
  // Two repairs of the whole database whose buttons the window never shows.
  QPushButton* degsel = button("&Degree Sel.", "cmddegsel", f2);
  QPushButton* updiapr = button("&Update IAPR", "cmdupdiapr", f2);
  // They stay connected to their handlers at the end of the constructor like the visible buttons.
  degsel->setVisible(false);
  updiapr->setVisible(false);
  for (int i : {4, 21, 22, 23, 24}) text_[size_t(i)]->setToolTip("From College Code");

  // ---- "&Change Tagged College" ----
  QGroupBox* f3 = frame("&Change Tagged College", "Frame3", this);
  auto* g3 = new QGridLayout(f3);
  g3->addWidget(label("Search", f3), 0, 0);
  g3->addWidget(makeBox(19, 8, f3), 0, 1);
  // ":" runs cmdreg_Click, which loads the candidate typed in the Search box into the boxes and
  // subject list of this frame.
  QPushButton* reg = button(":", "cmdreg", f3);
  g3->addWidget(reg, 0, 2);
  g3->addWidget(label("Name", f3), 0, 3);
  lbname_ = displayField("lbname", f3);
  g3->addWidget(lbname_, 0, 4, 1, 3);
  g3->addWidget(label("College", f3), 1, 0);
  g3->addWidget(makeBox(8, 4, f3), 1, 1);
  lbcoll_ = displayField("lbcoll", f3);
  g3->addWidget(lbcoll_, 1, 2, 1, 5);
  g3->addWidget(label("Degree", f3), 2, 0);
  g3->addWidget(makeBox(10, 5, f3), 2, 1);
  g3->addWidget(label("Exam", f3), 2, 2);
  g3->addWidget(makeBox(11, 5, f3), 2, 3);
  g3->addWidget(label("Sub. Cd.", f3), 2, 4);
  g3->addWidget(makeBox(12, 5, f3), 2, 5);
  g3->addWidget(label("Reg. No.", f3), 3, 0);
  g3->addWidget(makeBox(25, 20, f3), 3, 1);
  g3->addWidget(label("-", f3), 3, 2);
  g3->addWidget(makeBox(26, 20, f3), 3, 3);
  g3->addWidget(label("Subject", f3), 4, 0);
  // Filled by cmdreg_Click; each entry ends in the subject code after 100 blanks, which CMB_Click
  // cuts back out into text(12).
  cmb_[2] = new QComboBox(f3);
  cmb_[2]->setObjectName("CMB(2)");
  g3->addWidget(cmb_[2], 4, 1, 1, 5);
  g3->addWidget(label("Centre", f3), 5, 0);
  g3->addWidget(makeBox(9, 4, f3), 5, 1);
  QPushButton* change = button("C&hange", "cmdchange", f3);
  g3->addWidget(change, 5, 5);

  // ---- "Change Tagged college in group" ----
  QGroupBox* f5 = frame("Change Tagged college in group", "Frame5", this);
  auto* g5 = new QGridLayout(f5);
  g5->addWidget(label("College", f5), 0, 0);
  g5->addWidget(makeBox(15, 8, f5), 0, 1);
  g5->addWidget(label("Degree", f5), 0, 2);
  g5->addWidget(makeBox(20, 8, f5), 0, 3);
  QPushButton* search1 = button("&Search", "cmdsearch1", f5);
  g5->addWidget(search1, 0, 4);
  // Starts with one row of six columns; cmdsearch1_Click grows it by one row per result.
  spread_ = new grid::SpreadGrid(1, 6, f5);
  spread_->setObjectName("spread");
  spread_->setHorizontalHeaderLabels({"Degree", "Exam", "Sub. Cd.", "Subject", "Centre", "Tick"});
  spread_->setMinimumHeight(140);
  g5->addWidget(spread_, 1, 0, 1, 5);
  QPushButton* change1 = button("&Update", "cmdchange1", f5);
  g5->addWidget(change1, 2, 4);

  // ---- "&Add" ----
  QGroupBox* f4 = frame("&Add", "Frame4", this);
  auto* g4 = new QGridLayout(f4);
  g4->addWidget(label("Type", f4), 0, 0);
  cmb_[1] = new QComboBox(f4);
  cmb_[1]->setObjectName("CMB(1)");
  // Only the first four inspection types are offered; cmdadd_Click still refuses any type other
  // than Application Form, I.A. Marks and Practical Marks.
  cmb_[1]->addItems(inspectionTypes().mid(0, 4));
  cmb_[1]->setCurrentIndex(-1);
  g4->addWidget(cmb_[1], 0, 1, 1, 3);
  g4->addWidget(label("Reg. No.", f4), 1, 0);
  g4->addWidget(makeBox(16, 8, f4), 1, 1);
  QPushButton* reg1 = button(":", "cmdreg1", f4);
  g4->addWidget(reg1, 1, 2);
  g4->addWidget(label("Name", f4), 1, 3);
  lbname1_ = displayField("lbname1", f4);
  g4->addWidget(lbname1_, 1, 4, 1, 3);
  g4->addWidget(label("Subject", f4), 2, 0);
  g4->addWidget(makeBox(13, 8, f4), 2, 1);
  g4->addWidget(label("Degree", f4), 2, 2);
  g4->addWidget(makeBox(18, 5, f4), 2, 3);
  g4->addWidget(label("Exam", f4), 2, 4);
  g4->addWidget(makeBox(17, 1, f4), 2, 5);
  g4->addWidget(label("College", f4), 3, 0);
  g4->addWidget(makeBox(14, 4, f4), 3, 1);
  // College and degree come from the student record through cmdreg1_Click or cmdadd_Click and
  // cannot be typed.
  text_[14]->setEnabled(false);
  text_[18]->setEnabled(false);
  // Passed as the present flag when a registered subject is inserted, and required before an
  // existing one may be marked present.
  chk_[1] = new QCheckBox("&Pr.", f4);
  chk_[1]->setObjectName("chk(1)");
  g4->addWidget(chk_[1], 3, 2);
  QPushButton* add = button("&Add", "cmdadd", f4);
  g4->addWidget(add, 3, 5);
  g4->addWidget(label("Reg. Range", f4), 4, 0);
  g4->addWidget(makeBox(27, 8, f4), 4, 1);
  g4->addWidget(label("-", f4), 4, 2);
  g4->addWidget(makeBox(29, 8, f4), 4, 3);
  g4->addWidget(label("New Coll", f4), 5, 0);
  g4->addWidget(makeBox(28, 4, f4), 5, 1);
  QPushButton* collchange = button("&Change", "cmdcollchange", f4);
  g4->addWidget(collchange, 5, 5);

  auto* left = new QVBoxLayout;
  left->addWidget(f1);
  left->addWidget(f2);
  left->addWidget(f4);
  auto* right = new QVBoxLayout;
  right->addWidget(f3);
  right->addWidget(f5);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right);
  // The window size is fixed at the laid-out hint, so it cannot be resized, and only widgets
  // already placed count towards it.
  setFixedSize(sizeHint());

  connect(verify, &QPushButton::clicked, this, [this] { cmdverify_Click(); });
  connect(create, &QPushButton::clicked, this, [this] { cmdcreate_Click(); });
  connect(pass, &QPushButton::clicked, this, [this] { cmdpass_Click(); });
  connect(degsel, &QPushButton::clicked, this, [this] { cmddegsel_Click(); });
  connect(updiapr, &QPushButton::clicked, this, [this] { cmdupdiapr_Click(); });
  connect(reg, &QPushButton::clicked, this, [this] { cmdreg_Click(); });
  connect(change, &QPushButton::clicked, this, [this] { cmdchange_Click(); });
  connect(search1, &QPushButton::clicked, this, [this] { cmdsearch1_Click(); });
  connect(change1, &QPushButton::clicked, this, [this] { cmdchange1_Click(); });
  connect(reg1, &QPushButton::clicked, this, [this] { cmdreg1_Click(); });
  connect(add, &QPushButton::clicked, this, [this] { cmdadd_Click(); });
  connect(collchange, &QPushButton::clicked, this, [this] { cmdcollchange_Click(); });
  // Both signals run CMB_Click for every combo, though it only reads cmb_[2]. currentIndexChanged
  // also fires while cmb_[2] is refilled unless its signals are blocked, as cmdreg_Click does.
  for (QComboBox* c : cmb_) {
    connect(c, &QComboBox::activated, this, [this] { CMB_Click(); });
    connect(c, &QComboBox::currentIndexChanged, this, [this] { CMB_Click(); });
  }
}

// Each box gets this window as its event filter and is stored at text_[index], which eventFilter
// searches to map a box back to its index.
QLineEdit* VerifyOneWindow::makeBox(int index, int maxLength, QWidget* parent) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(QStringLiteral("text(%1)").arg(index));
  b->setMaxLength(maxLength);
  // The four key boxes keep the case typed.
  if (index < 21 || index > 24) shell::upperCaseAsTyped(b);
  b->installEventFilter(this);
  text_[size_t(index)] = b;
  return b;
}

void VerifyOneWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // As a child of the main window: fixed border without minimise or maximise
  // box; the activation defaults apply whenever its sub-window becomes active.
  if (activationHooked_) return;
  // Outside a sub-window the flag stays false, and event() applies the defaults on WindowActivate
  // instead.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    activationHooked_ = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    if (QMdiArea* area = sub->mdiArea()) {
      // This window is the context object, so the connection ends when the window is destroyed.
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) applyRangeDefaults();
      });
      // Covers a sub-window that is already active at first show, when subWindowActivated was
      // emitted before the connection existed.
      if (area->activeSubWindow() == sub) applyRangeDefaults();
    }
  }
}

bool VerifyOneWindow::event(QEvent* e) {
  // Only for a window outside an MDI sub-window; inside one, subWindowActivated applies the
  // defaults, so they are not set twice.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) applyRangeDefaults();
  return QWidget::event(e);
}

// Sets the pairs (2,3), (6,7) and (25,26) to "0" and "Z", so any range typed there is lost each
// time the window is activated.
void VerifyOneWindow::applyRangeDefaults() {
  text_[2]->setText("0");
  text_[3]->setText("Z");
  text_[6]->setText("0");
  text_[7]->setText("Z");
  text_[25]->setText("0");
  text_[26]->setText("Z");
}

bool VerifyOneWindow::eventFilter(QObject* watched, QEvent* e) {
  auto* b = qobject_cast<QLineEdit*>(watched);
  // Objects that are not boxes in text_ fall through to the base filter unchanged.
  const auto it = b ? std::find(text_.begin(), text_.end(), b) : text_.end();
  if (it != text_.end()) {
    const int index = int(it - text_.begin());
    switch (e->type()) {
      case QEvent::FocusIn:
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, b, [b] { b->selectAll(); });
        break;
      case QEvent::FocusOut:
        // leaveBox acts only for boxes 2 and 6 and ignores every other index.
        leaveBox(index);
        break;
      case QEvent::KeyPress:
        // Returning true consumes F1, so it never reaches the box itself.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
          lookupFor(index);
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

// E.g. leaving the Reg. No. "from" box with "A1234" also sets the "to" box to "A1234", a single
// number, unless the "to" box is edited afterwards.
void VerifyOneWindow::leaveBox(int index) {
  // "0" leaves the "to" box as it is; any other text is copied into it.
  if (index == 2 && text_[2]->text() != QLatin1String("0")) text_[3]->setText(text_[2]->text());
  if (index == 6 && text_[6]->text() != QLatin1String("0")) text_[7]->setText(text_[6]->text());
}

void VerifyOneWindow::lookupFor(int index) {
  shell::LookupRequest request;  // no table: the lookup says "Table not found."
  switch (index) {
    case 0:
    case 10:
      request = shell::LookupRequest::degrees();
      break;
    case 4:
    case 5:
    case 8:
    case 9:
      request = shell::LookupRequest::colleges();
      break;
    case 6:
    case 7:
    case 13:
      // Subjects of the degree of the "&Add" frame's candidate.
      request = shell::LookupRequest::subjects(text_[18]->text());
      break;
    default:
      break;
  }
  // The box is always overwritten with the returned code, whatever showLookup gives back.
  const shell::LookupResult chosen = shell::showLookup(request);
  text_[size_t(index)]->setText(chosen.code);
}

void VerifyOneWindow::focus(int index) { text_[size_t(index)]->setFocus(); }

// ---- inspection report ----

void VerifyOneWindow::cmdverify_Click() {
  // Blocks a second report while one is being written; every return below clears the flag again.
  if (running_) return;
  running_ = true;
  BusyCursor busy;
  // The aggregate is filled by position: type index and text, degree (0), exam (1), college like
  // (5), subject range (6, 7), then the register range (2, 3).
  const InspectionInputs in{cmb_[0]->currentIndex(), cmb_[0]->currentText(), text_[0]->text(), text_[1]->text(),
                            text_[5]->text(),        text_[6]->text(),      text_[7]->text(), text_[2]->text(),
                            text_[3]->text()};
  if (inspectionRefused(in)) {
    warn("Atleast one information should be entered");
    focus(0);
    running_ = false;
    return;
  }
  // A register-number range needs both its ends.
  if (const int missing = missingRegNoBox(in); missing >= 0) {
    warn("Reg. No. range should be entered in both boxes");
    focus(missing);
    running_ = false;
    return;
  }
  if (!shell::openConnection()) {
    running_ = false;
    return;
  }
  // The report goes to Verify.Txt under the program path and is previewed only when writing it
  // raised no error.
  const QString path = shell::session().programPath("Verify.Txt");
  try {
    writeInspectionReport(shell::mainConnection(), path, in);
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    running_ = false;
    return;
  } catch (const std::exception& e) {
    warn(QString::fromLocal8Bit(e.what()));
    running_ = false;
    return;
  }
  running_ = false;
  shell::showPreview(path);
}

// ---- portal logins ----

void VerifyOneWindow::cmdcreate_Click() {
  const QString college = text_[4]->text();
  if (college.trimmed().isEmpty()) {
    warn("College Code required for Creation / Reset");
    focus(4);
    return;
  }
  // Checked before any database work, so an admin row is never created or reset with an empty key.
  const QString key = initialAdminKey(college);
  if (key.isEmpty()) {
    warn("The initial key of college logins is not set up ([CollegeLogins] InitialKeyWord in ZemraInstall.ini).");
    focus(4);
    return;
  }
  if (!shell::openConnection()) return;
  try {
    // Created, Reset and Unchanged all end in the same completion message; only a missing college
    // is reported separately.
    if (createOrResetAdminLogin(shell::mainConnection(), college, chk_[0]->isChecked(), key) ==
        AdminLoginOutcome::CollegeMissing) {
      warn("College details not found");
      focus(4);
      return;
    }
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  inform("Creation / Reset Completed!!");
  focus(0);
}

void VerifyOneWindow::cmdpass_Click() {
  // A login must never be left with an empty key (blanks alone are none) or
  // one the operator did not type twice alike.
  if (text_[22]->text().trimmed().isEmpty()) {
    warn("New Pass should be entered!!");
    focus(22);
    return;
  }
  // Compared exactly, case and blanks included, since the key boxes keep the case typed.
  if (text_[22]->text() != text_[23]->text()) {
    warn("New Pass and Confirm do not match!!");
    focus(23);
    return;
  }
  if (!shell::openConnection()) return;
  int changed = 0;
  try {
    // Passes user (24), old key (21) and new key (22); a wrong user or old key changes zero rows,
    // which is reported below.
    changed = changeLoginKey(shell::mainConnection(), text_[24]->text(), text_[21]->text(), text_[22]->text());
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  if (changed == 0) {
    warn("Invalid User or Old Pass, the password is not changed!!");
    focus(24);
    return;
  }
  warn("Updated!!");
}

// ---- whole-database repairs ----

void VerifyOneWindow::cmddegsel_Click() {
  // Neither repair reads a box of the window; cmdupdiapr_Click passes only the session profile's
  // instCode.
  if (!shell::openConnection()) return;
  BusyCursor busy;
  try {
    refreshCollegeDegrees(shell::mainConnection());
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  warn("Updated!!");
}

void VerifyOneWindow::cmdupdiapr_Click() {
  if (!shell::openConnection()) return;
  BusyCursor busy;
  try {
    addPlaceholderMarkSlots(shell::mainConnection(), shell::session().profile.instCode);
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  inform("Updated!!");
}

// ---- tagged practical centres ----

void VerifyOneWindow::CMB_Click() {
  if (!cmb_[2]) return;
  // E.g. the entry "All", 100 blanks and "All" gives right(5) "  All", trimmed to "All", which
  // cmdchange_Click turns into an empty filter.
  text_[12]->setText(cmb_[2]->currentText().right(5).trimmed());
}

void VerifyOneWindow::cmdreg_Click() {
  const QString regno = text_[19]->text();
  // A blank Search box does nothing and shows no message.
  if (regno.trimmed().isEmpty()) return;
  if (!shell::openConnection()) return;
  std::vector<PracticalSlotOfCandidate> found;
  try {
    found = practicalSlotsOf(shell::mainConnection(), regno);
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  if (found.empty()) {
    lbname_->clear();
    lbcoll_->clear();
    warn("Invalid Reg. No.");
    focus(19);
    return;
  }
  // Boxes and labels come from the first slot found; the list gets one entry per slot after a
  // leading "All" entry.
  const PracticalSlotOfCandidate& first = found.front();
  text_[8]->setText(first.ownCollege);
  text_[9]->setText(first.centre);
  text_[10]->setText(first.degree);
  text_[11]->setText(first.exam);
  lbname_->setText(first.name);
  lbcoll_->setText(first.collegeName);
  const QString blanks(100, QLatin1Char(' '));
  // Blocked so that CMB_Click does not run for each added item; it is called once at the end for
  // the "All" entry.
  QSignalBlocker block(cmb_[2]);
  cmb_[2]->clear();
  cmb_[2]->addItem(QStringLiteral("All") + blanks + QStringLiteral("All"));
  for (const PracticalSlotOfCandidate& s : found) cmb_[2]->addItem(s.subjectName + blanks + s.subject3);
  cmb_[2]->setCurrentIndex(0);
  CMB_Click();
}

void VerifyOneWindow::cmdchange_Click() {
  const struct {
    int box;
    const char* message;
  } checks[] = {{8, "College has to be Entered"}, {9, "Centre has to be Entered"}, {10, "Degree has to be Entered"}};
  for (const auto& c : checks) {
    if (text_[size_t(c.box)]->text().trimmed().isEmpty()) {
      warn(QString::fromLatin1(c.message));
      focus(c.box);
      return;
    }
  }
  QString filter = text_[12]->text().trimmed();
  // The "All" entry becomes an empty filter, passed as the last field of the request.
  if (filter == QLatin1String("All")) filter.clear();
  if (!shell::openConnection()) return;
  qint64 changed = 0;
  try {
    // Fields in order: centre (9), college (8), degree (10), register range (25, 26), exam (11)
    // and the subject filter.
    changed = changeTaggedCentre(shell::mainConnection(), {text_[9]->text(), text_[8]->text(), text_[10]->text(),
                                                           text_[25]->text(), text_[26]->text(), text_[11]->text(),
                                                           filter});
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  if (changed == 0) {
    warn("No practical marks rows found for the given details, nothing was changed!!");
    focus(8);
    return;
  }
  inform("Changed Successfully");
  focus(8);
}

void VerifyOneWindow::cmdsearch1_Click() {
  const QString college = text_[15]->text();
  const QString degree = text_[20]->text();
  // Both College and Degree are needed; otherwise nothing happens and the grid keeps its rows.
  if (college.trimmed().isEmpty() || degree.trimmed().isEmpty()) return;
  // Cleared before connecting, so a failed connection or query leaves the grid empty.
  grid::clearGrid(*spread_);
  QFont bold = spread_->font();
  bold.setBold(true);
  spread_->setFont(bold);
  if (!shell::openConnection()) return;
  std::vector<TaggedGroupRow> rows;
  try {
    rows = searchTaggedGroup(shell::mainConnection(), college, degree);
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  if (rows.empty()) {
    warn("No records found");
    focus(15);
    return;
  }
  int n = 0;
  for (const TaggedGroupRow& r : rows) {
    spread_->setMaxRows(++n);
    spread_->setCellText(n, kDegree, r.degree);
    spread_->setCellText(n, kExam, r.exam);
    spread_->setCellText(n, kSubject, r.subject4);
    spread_->setCellText(n, kName, r.subjectName);
    spread_->setCellText(n, kCentre, r.centre);
    // Each Tick cell is a user-checkable item that starts unchecked; cmdchange1_Click reads its
    // check state.
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    tick->setCheckState(Qt::Unchecked);
    spread_->setItem(n - 1, kTick - 1, tick);
  }
  spread_->setFocus();
}

void VerifyOneWindow::cmdchange1_Click() {
  // Uses the shared connection as the last action left it.
  const QSqlDatabase db = shell::mainConnection();
  qint64 changed = 0;
  try {
    // Stops at the first row with a blank Degree, so any rows after it are not read; rows without
    // a centre or a tick are skipped.
    for (int row = 1; row <= spread_->maxRows(); ++row) {
      const QString degree = spread_->cellText(row, kDegree).trimmed();
      if (degree.isEmpty()) break;
      const QTableWidgetItem* tick = spread_->item(row - 1, kTick - 1);
      const bool ticked = tick && tick->checkState() == Qt::Checked;
      const QString centre = spread_->cellText(row, kCentre).trimmed();
      if (centre.isEmpty() || !ticked) continue;
      // The college is read from the College box at update time, so editing it after Search
      // changes which college is updated.
      changed += changeTaggedRow(db, centre, text_[15]->text(), degree, spread_->cellText(row, kExam).trimmed(),
                                 spread_->cellText(row, kSubject).trimmed());
    }
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  if (changed == 0) {
    warn("No practical marks rows found for the ticked lines, nothing was changed!!");
    focus(15);
    return;
  }
  inform("Updated successfully");
  focus(15);
}

// ---- subject and mark-slot additions ----

void VerifyOneWindow::cmdreg1_Click() {
  if (text_[16]->text().trimmed().isEmpty()) {
    warn("Student Reg. no. required for Adding");
    focus(16);
    return;
  }
  if (!shell::openConnection()) return;
  std::optional<StudentInfo> student;
  try {
    // Its degree, exam, college and name fill the disabled boxes and the label; an unknown number
    // gives no student.
    student = findStudent(shell::mainConnection(), text_[16]->text());
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  if (!student) {
    lbname1_->clear();
    warn("Student details not found");
    focus(16);
    return;
  }
  text_[18]->setText(student->degree);
  text_[17]->setText(student->exam);
  text_[14]->setText(student->college);
  lbname1_->setText(student->name);
}

void VerifyOneWindow::cmdadd_Click() {
  const struct {
    int box;
    const char* message;
  } checks[] = {{13, "Subject Code required for Adding"},
                {16, "Student Reg. no. required for Adding"},
                {17, "Exam required for Adding"}};
  for (const auto& c : checks) {
    if (text_[size_t(c.box)]->text().trimmed().isEmpty()) {
      warn(QString::fromLatin1(c.message));
      focus(c.box);
      return;
    }
  }
  if (!shell::openConnection()) return;
  const QSqlDatabase db = shell::mainConnection();
  // -1 when no type is chosen; that matches none of the three types and is refused after the
  // lookups.
  const int type = cmb_[1]->currentIndex();
  try {
    // Looked up again so that degree and college match the typed Reg. No. even if ":" was not
    // pressed; the Exam box keeps what was typed.
    const std::optional<StudentInfo> student = findStudent(db, text_[16]->text());
    if (!student) {
      lbname1_->clear();
      warn("Student details not found");
      focus(16);
      return;
    }
    text_[18]->setText(student->degree);
    text_[14]->setText(student->college);
    lbname1_->setText(student->name);

    // The degree's record for the typed exam becomes part of the new row.
    const std::optional<MainExam> mainExam = findDegreeExam(db, text_[18]->text(), text_[17]->text().trimmed());
    if (!mainExam) {
      warn("Degree details not found");
      focus(13);
      return;
    }
    // The last argument is true for every type except Application Form.
    if (!subjectExists(db, text_[18]->text(), text_[13]->text(), type != kApplicationForm)) {
      warn("subject details not found");
      focus(13);
      return;
    }
    // Only these three types add a row.
    if (type != kApplicationForm && type != kIaMarks && type != kPracticalMarks) {
      warn("Nothing is added for this type; choose Application Form, I.A. Marks or Practical Marks!!");
      return;
    }
    if (Dialogs::message("Are you sure about adding new subject?", {}, Icon::Question, Buttons::YesNo) != Answer::Yes) {
      focus(16);
      return;
    }
    // Fields in order: degree, exam, college, register number, subject and the exam record found
    // above.
    const NewSubjectRow row{text_[18]->text(), text_[17]->text(), text_[14]->text(),
                            text_[16]->text(), text_[13]->text(), *mainExam};
    const bool present = chk_[1]->isChecked();
    // Whether a row was added or changed: only then is the addition reported.
    bool written = false;
    // Application Form inserts when the subject is not registered yet; otherwise it marks the
    // subject present only with Pr. ticked and a second Yes, and counts as written only if a row
    // changed.
    if (type == kApplicationForm) {
      if (registeredSubjectCount(db, row.degree, row.regno, row.subject) == 0) {
        insertRegisteredSubject(db, row, present);
        written = true;
      } else if (present && Dialogs::message("Subject already exist!!. Do you want to update present!!", {},
                                             Icon::Question, Buttons::YesNo) == Answer::Yes) {
        written = markRegisteredSubjectPresent(db, row.degree, row.regno, row.subject) > 0;
      }
    } else if (type == kIaMarks || type == kPracticalMarks) {
      const bool practical = type == kPracticalMarks;
      // Mark types add a slot only when none exists for that register number and subject; an
      // existing slot is reported as already there.
      if (!markSlotExists(db, practical, row.regno, row.subject)) {
        insertMarkSlot(db, practical, row);
        written = true;
      }
    }
    if (!written) {
      warn("Subject already exist!!. Nothing was added");
      focus(13);
      return;
    }
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  inform("Data addition completed!!");
  focus(13);
}

// ---- college change of a registration range ----

void VerifyOneWindow::cmdcollchange_Click() {
  const QString from = text_[27]->text();
  const QString to = text_[29]->text();
  const QString college = text_[28]->text();
  // refuse returns void, so "return refuse(...)" both reports and leaves the handler.
  auto refuse = [this](const char* message, int box) {
    warn(QString::fromLatin1(message));
    focus(box);
  };
  if (from.trimmed().isEmpty()) return refuse("Enter From Reg. No.", 27);
  if (to.trimmed().isEmpty()) return refuse("Enter To Reg. No.", 29);
  // Length is counted after trimming: "123456" (6) is refused and "1234567" (7) passes.
  if (from.trimmed().size() < 7) return refuse("From Register number length should be more than 7 characters", 27);
  if (to.trimmed().size() < 7) return refuse("To Register number length should be more than 7 characters", 29);
  // Compared without trimming: "ABC1230" and "ABC1239" share "ABC123" and pass, while a leading
  // blank in one box shifts its prefix.
  if (from.left(6) != to.left(6)) return refuse("First 6 characters should be same in from reg. no. and to reg. no.", 27);
  if (college.trimmed().isEmpty()) return refuse("Enter College code", 28);
  if (Dialogs::message("Are you sure about changing college code", {}, Icon::Question, Buttons::YesNo) != Answer::Yes)
    return;
  if (!shell::openConnection()) return;
  BusyCursor busy;
  qint64 changed = 0;
  try {
    // The user name of the session is passed along with the new college and the range.
    changed = changeCollegeOfRange(shell::mainConnection(), college, from, to, shell::session().user.userName);
  } catch (const shell::SqlFailure& e) {
    reportSqlError(e);
    return;
  }
  // Closed after a call that raised no error and before the count is checked; later actions reopen
  // it through openConnection, except cmdchange1_Click, which uses the connection as it finds it.
  shell::closeConnection();
  if (changed == 0) return refuse("No records found for the given Reg. No. range, nothing was changed!!", 27);
  inform("Updated Successfully");
  focus(27);
}

}  // namespace zemra::verification
