/*
 * Builds the FRMPENDLIST form in code: line edits, check boxes and two radio buttons are kept in
 * hashes under the index that box() and the handlers look them up by. The Theory button copies the
 * left-hand boxes into TheoryReportInputs, writes report_theory's report to the next free
 * REPnnn.Prn and shows it in the preview. The other button fills PendingRanges and writes the
 * pending-count CSV. Both open the connection first, run under a Busy guard so a second click is
 * ignored meanwhile, and turn SqlFailure or ReportFileFailure into an error message. The range
 * boxes go back to their defaults each time the window is activated.
 */
#include "marks_control/pending_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "marks_control/pending_counts.h"
#include "marks_control/report_theory.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/preview.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"

namespace zemra::marks_control {

using dialogs::Dialogs;

namespace {

// One line edit: the index box() finds it by, its maximum length, the text activate() writes into
// it, and its place in the tab order.
struct BoxSpec {
  int index;
  int maxLength;
  const char* deflt;  // written at every activation; null: keeps its text
  int tab;
};
// For example, {4, 5, nullptr, 0} is the Faculty box: at most five characters, left as typed on
// activation, and first in the tab order. {1, 8, "Z", 2} is the Center "to" box, reset to "Z" on
// every activation. The tab numbers interleave with those of the check boxes (9, 10, 21, 22), the
// radio buttons (11, 12) and the two push buttons (23, 24).
constexpr BoxSpec kBoxes[] = {
    {4, 5, nullptr, 0}, {0, 8, "0", 1},  {1, 8, "Z", 2},  {2, 8, "0", 3},  {3, 8, "Z", 4},
    {5, 8, "0", 5},     {6, 8, "9999", 6}, {7, 4, nullptr, 7}, {8, 4, nullptr, 8}, {15, 8, "0", 13},
    {16, 8, "Z", 14},   {13, 8, "0", 15}, {14, 8, "Z", 16}, {11, 20, "0", 17}, {12, 20, "Z", 18},
    {9, 4, "0", 19},    {10, 4, "Z", 20},
};

// Busy pointer and running mark for the length of a report.
class Busy {
 public:
  // The constructor sets the flag and the wait cursor and the destructor restores both. Every
  // return and every caught exception inside the guarded block therefore clears running_.
  explicit Busy(bool& running) : running_(running) {
    running_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~Busy() {
    QApplication::restoreOverrideCursor();
    running_ = false;
  }

 private:
  // Refers to the window's own flag, so the guard must not outlive the window.
  bool& running_;
};

}  // namespace

PendingListWindow::PendingListWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMPENDLIST"));
  setWindowTitle(QStringLiteral("Pending List . . ."));
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(11.25);
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);

  // Each box is stored by index in text_ and by widget in tabIndex_. box() returns null for any
  // index that is not listed in kBoxes.
  for (const BoxSpec& b : kBoxes) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("text(%1)").arg(b.index));
    box->setMaxLength(b.maxLength);
    text_.insert(b.index, box);
    tabIndex_.insert(box, b.tab);
  }
  // Creates a check box, stores it by index in chk_ and records its tab number.
  const auto check = [this](int index, const char* caption, int tab) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), this);
    c->setObjectName(QStringLiteral("chk(%1)").arg(index));
    chk_.insert(index, c);
    tabIndex_.insert(c, tab);
    return c;
  };
  check(0, "&Q P Codewise", 9);
  check(1, "&Summary", 10);
  check(2, "&Summary", 21);
  check(3, "&Detailed", 22);
  opt_[0] = new QRadioButton(QStringLiteral("I.A"), this);
  opt_[1] = new QRadioButton(QStringLiteral("Practical"), this);
  for (int i = 0; i < 2; ++i) {
    opt_[i]->setObjectName(QStringLiteral("opt(%1)").arg(i));
    tabIndex_.insert(opt_[i], 11 + i);
  }
  update_ = new QPushButton(QStringLiteral("&Generate"), this);
  update_->setObjectName(QStringLiteral("cmdupdate"));
  gen_ = new QPushButton(QStringLiteral("&Generate"), this);
  gen_->setObjectName(QStringLiteral("cmdgen"));
  for (QPushButton* b : {update_, gen_}) b->setAutoDefault(false);
  tabIndex_.insert(update_, 23);
  tabIndex_.insert(gen_, 24);
  pb_ = new QProgressBar(this);
  pb_->setObjectName(QStringLiteral("PB"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lbstatus"));

  // Adds one labelled row at the grid's next row. A negative "to" index gives a single box with no
  // dash. It needs box() to find both indices, so it must run after the boxes are created.
  const auto range = [this](QGridLayout* g, const char* label, int from, int to) {
    const int row = g->rowCount();
    g->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
    g->addWidget(box(from), row, 1);
    if (to >= 0) {
      g->addWidget(new QLabel(QStringLiteral("-")), row, 2);
      g->addWidget(box(to), row, 3);
    }
  };
  auto* theory = new QGroupBox(QStringLiteral("Theory"), this);
  theory->setObjectName(QStringLiteral("Frame1"));
  auto* tg = new QGridLayout(theory);
  range(tg, "Faculty", 4, -1);
  range(tg, "Center", 0, 1);
  range(tg, "Q P Code", 2, 3);
  range(tg, "Packet", 5, 6);
  range(tg, "Val. No.", 7, -1);
  range(tg, "Tot. Val.", 8, -1);
  auto* frampr = new QGroupBox(this);
  frampr->setObjectName(QStringLiteral("frampr"));
  auto* fl = new QHBoxLayout(frampr);
  fl->addWidget(chk_[0]);
  fl->addWidget(chk_[1]);

  auto* iapr = new QGroupBox(QStringLiteral("I.A Marks / Practical"), this);
  iapr->setObjectName(QStringLiteral("Frame2"));
  auto* ig = new QGridLayout(iapr);
  ig->addWidget(opt_[0], 0, 1);
  ig->addWidget(opt_[1], 0, 3);
  range(ig, "Degree Range", 15, 16);
  range(ig, "Exam Range", 13, 14);
  range(ig, "Reg. No. Range", 11, 12);
  range(ig, "Subject Range", 9, 10);
  auto* frame3 = new QGroupBox(this);
  frame3->setObjectName(QStringLiteral("Frame3"));
  auto* f3 = new QHBoxLayout(frame3);
  f3->addWidget(chk_[2]);
  f3->addWidget(chk_[3]);

  auto* left = new QVBoxLayout;
  left->addWidget(theory);
  left->addWidget(frampr);
  left->addWidget(update_);
  auto* right = new QVBoxLayout;
  right->addWidget(iapr);
  right->addWidget(frame3);
  right->addWidget(gen_);
  auto* sides = new QHBoxLayout;
  sides->addLayout(left);
  sides->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sides);
  layout->addWidget(pb_);
  layout->addWidget(status_);
  // The window is fixed at no less than 720 by 460, and larger if the layout asks for more.
  setFixedSize(sizeHint().expandedTo(QSize(720, 460)));

  // The tab order follows the tab numbers, not the order of creation: the pairs are sorted by
  // number and chained with setTabOrder, from Faculty (0) through to cmdgen (24).
  std::vector<std::pair<int, QWidget*>> order;
  for (auto it = tabIndex_.cbegin(); it != tabIndex_.cend(); ++it) order.emplace_back(it.value(), it.key());
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1].second, order[i].second);

  // Only the Theory "from" boxes fill their "to" box, and only forward.
  QList<QWidget*> tabOrder;
  // The same sorted order is passed on to the range-fill helper.
  for (const auto& o : order) tabOrder << o.second;
  auto* boxes = new shell::TextBoxes(this);
  // Every line edit is registered with the upper-case key handling.
  for (QLineEdit* b : std::as_const(text_)) boxes->add(b, shell::TextBoxes::Keys::UpperCase);
  // The pairs 0/1, 2/3 and 5/6 are the Center, Q P Code and Packet from/to boxes.
  for (int i : {0, 2, 5}) boxes->fillRangeForward(box(i), box(i + 1), QStringLiteral("ZZZZZ"), tabOrder);

  connect(update_, &QPushButton::clicked, this, [this] { Gen_Report_Data_th(); });
  connect(gen_, &QPushButton::clicked, this, [this] { Gen_Report_Data_iapr(); });
  // Called once here so the boxes hold their defaults before the first show.
  activate();
}

// On the first show inside an MDI subwindow, this trims the frame to title, system menu and close
// button. It then re-runs activate() whenever that subwindow becomes active. hooked_ stops later
// shows from connecting the signal again.
void PendingListWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (hooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    hooked_ = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QMdiArea* area = sub->mdiArea()) {
      connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub) activate();
      });
      // Covers a subwindow that is already active when first shown, because no activation signal
      // follows in that case.
      if (area->activeSubWindow() == sub) activate();
    }
  }
}

bool PendingListWindow::event(QEvent* e) {
  // Outside an MDI area, the ordinary activation event resets the boxes. Inside one, the subwindow
  // signal does it instead, so this test avoids resetting twice.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) activate();
  return QWidget::event(e);
}

void PendingListWindow::activate() {
  // Boxes with a null default keep what the user typed, such as Faculty and the two valuation
  // boxes. All others are overwritten on each activation.
  for (const BoxSpec& b : kBoxes)
    if (b.deflt) box(b.index)->setText(QString::fromLatin1(b.deflt));
}

void PendingListWindow::showError(const QString& number, const QString& description) {
  Dialogs::message(QStringLiteral("Error Message  : Err No. ") + number + QStringLiteral("  ") + description);
}

void PendingListWindow::Gen_Report_Data_iapr() {
  // Ignores a click while a report from this window is still running.
  if (running_) return;
  PendingRanges r;
  // Any state other than the I.A. button being checked, including neither button checked, gives
  // the practical form.
  r.ia = opt_[0]->isChecked();
  r.degreeFrom = box(15)->text();
  r.degreeTo = box(16)->text();
  r.examFrom = box(13)->text();
  r.examTo = box(14)->text();
  r.regnoFrom = box(11)->text();
  r.regnoTo = box(12)->text();
  r.subjectFrom = box(9)->text();
  r.subjectTo = box(10)->text();
  int rows = 0;
  {
    Busy busy(running_);
    // Set before the connection is tried, so lastReportPath names the target even when the run
    // fails.
    reportPath_ = pendingCountsPath(r.ia);
    try {
      // A failed open returns quietly; Busy still restores the cursor and clears the flag.
      if (!shell::openConnection()) return;
      rows = writePendingCounts(r);
    } catch (const shell::SqlFailure& f) {
      showError(f.number(), f.description());
      return;
    } catch (const ReportFileFailure& f) {
      showError(QString::number(f.number()), f.description());
      return;
    }
  }
  // Reached only after the busy block closes, so the normal cursor is back before the dialog
  // appears. A zero means no file was written.
  if (rows == 0) {
    Dialogs::warning(QStringLiteral("No records found for the given range"));
    box(4)->setFocus();
    return;
  }
  Dialogs::info(QStringLiteral("Generated Successfully"));
}

void PendingListWindow::Gen_Report_Data_th() {
  TheoryReportInputs in;
  in.faculty = box(4)->text();
  in.centreFrom = box(0)->text();
  in.centreTo = box(1)->text();
  in.qpFrom = box(2)->text();
  in.qpTo = box(3)->text();
  in.packetFrom = box(5)->text();
  in.packetTo = box(6)->text();
  in.valNo = box(7)->text();
  in.totVal = box(8)->text();
  in.qpWise = chk_[0]->isChecked();
  in.summary = chk_[1]->isChecked();
  // false selects the live valuation comparison rather than the five-valuation form.
  runTheory(in, false);
}

void PendingListWindow::Gen_Report_Data_keep() {
  // This form reads the boxes in an order of its own.
  TheoryReportInputs in;
  in.faculty = box(0)->text();
  in.totVal = box(1)->text();
  in.centreFrom = box(2)->text();
  in.centreTo = box(3)->text();
  in.qpFrom = box(4)->text();
  in.qpTo = box(5)->text();
  in.packetFrom = box(6)->text();
  in.packetTo = box(7)->text();
  in.valNo = box(8)->text();
  in.qpWise = chk_[0]->isChecked();
  in.summary = chk_[1]->isChecked();
  runTheory(in, true);
}

// Shared run of both theory forms. It picks the next unused REPnnn.Prn name, opens the connection,
// and writes with the institution title from the session profile. nextReportPath can itself throw
// ReportFileFailure when all 999 names exist, and that is caught here just like a write failure.
void PendingListWindow::runTheory(const TheoryReportInputs& in, bool fiveValuations) {
  if (running_) return;
  int rows = 0;
  {
    Busy busy(running_);
    try {
      reportPath_ = nextReportPath();
      if (!shell::openConnection()) return;
      const QString title = shell::session().profile.instTitle;
      rows = fiveValuations ? writeFiveValuationReport(in, reportPath_, title)
                            : writeTheoryReport(in, reportPath_, title);
    } catch (const shell::SqlFailure& f) {
      showError(f.number(), f.description());
      return;
    } catch (const ReportFileFailure& f) {
      showError(QString::number(f.number()), f.description());
      return;
    }
  }
  if (rows == 0) {
    Dialogs::warning(QStringLiteral("No records found for the given range"));
    box(4)->setFocus();
    return;
  }
  // The preview opens only when at least one line was written.
  shell::showPreview(reportPath_);
}

}  // namespace zemra::marks_control
