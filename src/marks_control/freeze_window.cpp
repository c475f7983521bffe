/*
 * Lets the office view and change the freeze state of a college's marks lists in three modes: I.A.
 * subjects in collia, practical batches in practical_entry_freeze, and theory packets in tabhead.
 * Each mode has its own boxes and grid. Tabbing forward out of a mode's last box loads that grid
 * from the database and records the keys it was loaded for. Save writes the grid back in one
 * transaction: it first resets every entry of those keys, then freezes the ticked ones, logging
 * each changed row. running_ stops loads and saves from overlapping.
 */
#include "marks_control/freeze_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/grid/spread_grid.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "shell/transaction.h"
#include "shell/user_log.h"

namespace zemra::marks_control {

using dialogs::Dialogs;
using grid::SpreadGrid;

namespace {

// One entry box. index is its key in text_, frame is the group box that holds it, maxLength caps
// what can be typed, and tab is its position in the tab order.
struct BoxSpec {
  int index;
  int frame;
  const char* label;
  int maxLength;
  int tab;
};
// Boxes 0–2 belong to I.A., 3–4 to theory and 5–8 to practical. The gaps in the tab numbers leave
// room for the opt buttons (0–2), the grids (6, 9, 25) and Save (10).
constexpr BoxSpec kBoxes[] = {
    {0, 0, "College", 4, 3},  {1, 0, "Degree", 5, 4},   {2, 0, "Exam", 1, 5},
    {3, 1, "College", 4, 7},  {4, 1, "Q.P Code", 4, 8}, {5, 2, "College", 4, 20},
    {6, 2, "Degree", 5, 21},  {7, 2, "Exam", 1, 22},    {8, 2, "Subcode", 5, 23},
};

// A typed value reaches the statement as typed; an empty box is empty text.
QVariant bound(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// "?, ?, ?" for a list of n values.
QString placeholders(qsizetype n) {
  QStringList marks;
  for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
  // An n of 0 gives empty text, but every caller first checks that its list is not empty, so no
  // statement ever ends with an empty "in()".
  return marks.join(QStringLiteral(", "));
}

// A check-box cell holding 1 or 0.
void setTick(SpreadGrid* g, int row, int column, bool on) {
  // Rows and columns are 1-based here. A missing cell is created, so a tick can be set on any row
  // the grid already has.
  QTableWidgetItem* cell = g->item(row - 1, column - 1);
  if (!cell) {
    cell = new QTableWidgetItem;
    g->setItem(row - 1, column - 1, cell);
  }
  // The flags leave out Qt::ItemIsEditable, so the operator can toggle the tick but cannot type
  // into the cell.
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  cell->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int tickValue(const SpreadGrid* g, int row, int column) {
  const QTableWidgetItem* cell = g->item(row - 1, column - 1);
  // A cell that does not exist counts as unticked.
  return cell && cell->checkState() == Qt::Checked ? 1 : 0;
}

// The last row that holds a text or a ticked box (0 for none).
int lastDataRow(const SpreadGrid* g) {
  // The scan goes from the bottom row up. With 5 rows where only rows 1–3 hold text, it returns 3.
  // Loaded rows always carry the "1"/"0" state text, so every loaded row counts.
  for (int r = g->rowCount(); r >= 1; --r)
    for (int c = 1; c <= g->columnCount(); ++c) {
      const QTableWidgetItem* cell = g->item(r - 1, c - 1);
      if (cell && (!cell->text().isEmpty() || cell->checkState() == Qt::Checked)) return r;
    }
  return 0;
}

// The codes (batches) of the keys that stand frozen, one row each, so that
// a code counts only when it is itself frozen, never because it ends
// another frozen code (1 is not frozen because 11 is).
QSet<QString> frozenCodes(const QString& sql, const QVariantList& values) {
  // Only the first column of each result row is read, as text.
  QSqlQuery q = shell::runSql(shell::mainConnection(), sql, values);
  QSet<QString> codes;
  while (q.next()) codes.insert(q.value(0).toString());
  return codes;
}

SpreadGrid* makeGrid(QWidget* parent, const QString& name, const QStringList& headings,
                     const std::vector<double>& widths) {
  // The grid starts with one row and one column per heading.
  auto* g = new SpreadGrid(1, int(headings.size()), parent);
  g->setObjectName(name);
  g->setHorizontalHeaderLabels(headings);
  const int unit = g->fontMetrics().averageCharWidth();
  // Widths are given in average character widths and rounded. For example, 8.75 × 7 px = 61.25,
  // plus 0.5, which truncates to 61 px.
  for (size_t c = 0; c < widths.size(); ++c) g->setColumnWidth(int(c), int(widths[c] * unit + 0.5));
  g->setMinimumHeight(260);
  return g;
}

// The work of a Save runs in one transaction: the unfreeze of the whole list
// and the freeze of the ticked part must not be parted by a failure, or every
// frozen list of the keys would stand open on the portal.
class SaveTransaction : public shell::Transaction {
 public:
  SaveTransaction() : shell::Transaction(shell::mainConnection()) {}
};

}  // namespace

FreezeWindow::FreezeWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMFREEZE"));
  setWindowTitle(QStringLiteral("Freeze / Unfreeze Marks . . ."));
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(11.25);
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);

  // The order sets the mode index used everywhere else: 0 is I.A., 1 is practical, 2 is theory.
  const char* options[] = {"&I.A. Marks", "&Practical Marks", "&Theory Marks"};
  auto* optRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    opt_[i] = new QRadioButton(QString::fromLatin1(options[i]), this);
    opt_[i]->setObjectName(QStringLiteral("opt(%1)").arg(i));
    tabIndex_.insert(opt_[i], i);
    optRow->addWidget(opt_[i]);
    connect(opt_[i], &QRadioButton::clicked, this, [this, i] { switchMode(i); });
  }
  QGridLayout* frameGrid[3];
  for (int f = 0; f < 3; ++f) {
    frame_[f] = new QGroupBox(this);
    frame_[f]->setObjectName(QStringLiteral("Frame(%1)").arg(f));
    frameGrid[f] = new QGridLayout(frame_[f]);
  }
  int labelIndex = 0;
  // Labels are numbered in the order of kBoxes. Every box goes through eventFilter, which selects
  // its text on entry and triggers grid loads when the focus leaves.
  for (const BoxSpec& b : kBoxes) {
    auto* label = new QLabel(QString::fromLatin1(b.label), frame_[b.frame]);
    label->setObjectName(QStringLiteral("Label1(%1)").arg(labelIndex++));
    auto* box = new QLineEdit(frame_[b.frame]);
    box->setObjectName(QStringLiteral("text(%1)").arg(b.index));
    box->setMaxLength(b.maxLength);
    shell::upperCaseAsTyped(box);
    box->installEventFilter(this);
    text_.insert(b.index, box);
    tabIndex_.insert(box, b.tab);
    // Each box takes the next free row of its frame's grid, with its label to the left.
    const int row = frameGrid[b.frame]->rowCount();
    frameGrid[b.frame]->addWidget(label, row, 0);
    frameGrid[b.frame]->addWidget(box, row, 1);
  }
  spread_ = makeGrid(frame_[0], QStringLiteral("spread"), {"Sub Code", "Sub Name", "Freeze ?", ""},
                     {8.75, 42.25, 7, 1.75});
  spread1_ = makeGrid(frame_[1], QStringLiteral("spread1"), {"Packet", "Val. No.", "Freeze ?", ""},
                      {11, 10.5, 9.5, 1.75});
  spread2_ = makeGrid(frame_[2], QStringLiteral("spread2"), {"Batch", "Freeze Marks ?", "Freeze Print ?", "", ""},
                      {8.75, 12.25, 12.12, 1.5, 1.75});
  tabIndex_.insert(spread_, 6);
  tabIndex_.insert(spread1_, 9);
  tabIndex_.insert(spread2_, 25);
  // Each grid goes below its frame's boxes and spans both the label and box columns.
  frameGrid[0]->addWidget(spread_, frameGrid[0]->rowCount(), 0, 1, 2);
  frameGrid[1]->addWidget(spread1_, frameGrid[1]->rowCount(), 0, 1, 2);
  frameGrid[2]->addWidget(spread2_, frameGrid[2]->rowCount(), 0, 1, 2);
  // Besides clearing, this hides the state column and sets each grid to bold before the first
  // load.
  for (SpreadGrid* g : {spread_, spread1_, spread2_}) {
    resetFreezeGrid(g);
    setTick(g, 1, 3, false);
  }
  setTick(spread_, 1, 3, false);
  setTick(spread2_, 1, 2, false);

  save_ = new QPushButton(QStringLiteral("&Save"), this);
  save_->setObjectName(QStringLiteral("cmdupdate"));
  QFont bold = save_->font();
  bold.setBold(true);
  save_->setFont(bold);
  save_->setAutoDefault(false);
  tabIndex_.insert(save_, 10);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });

  // The three frames share one place; only the selected mode's is shown.
  auto* frames = new QGridLayout;
  // All three frames share cell 0,0, so they sit in the same place; switchMode decides which one
  // is visible.
  for (QGroupBox* f : frame_) frames->addWidget(f, 0, 0);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(optRow);
  layout->addLayout(frames);
  layout->addLayout(bottom);

  // Widgets are sorted by their tabIndex_ value and chained in that order. leaveBox relies on the
  // same numbers to tell whether the focus moved forward.
  std::vector<std::pair<int, QWidget*>> order;
  for (auto it = tabIndex_.cbegin(); it != tabIndex_.cend(); ++it) order.emplace_back(it.value(), it.key());
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1].second, order[i].second);

  // The window opens in the I.A. mode.
  opt_[0]->setChecked(true);
  switchMode(0);
  // The size is fixed at the layout's preferred size, but never smaller than 640×480.
  setFixedSize(sizeHint().expandedTo(QSize(640, 480)));
}

void FreezeWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // hooked_ makes the sub-window flags get set only once, on the first show inside a
  // QMdiSubWindow.
  if (hooked_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    hooked_ = true;
    // The frame keeps a title bar, system menu and close button, but has no minimize or maximize
    // buttons.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  }
  opt_[0]->setFocus();
  // The focus change is queued so it runs after the show has finished. It only happens if I.A. is
  // still the selected mode.
  QTimer::singleShot(0, this, [this] {
    if (opt_[0]->isChecked()) box(0)->setFocus();
  });
}

void FreezeWindow::switchMode(int index) {
  // Frame(0) is I.A., Frame(1) Theory, Frame(2) Practical.
  const int shown = index == 0 ? 0 : index == 1 ? 2 : 1;
  for (int f = 0; f < 3; ++f) {
    frame_[f]->setVisible(f == shown);
    // Hidden frames are also disabled, so their boxes and grids cannot take the focus by tabbing.
    frame_[f]->setEnabled(f == shown);
  }
  opt_[index]->setChecked(true);
  // The focus goes to the first box of the mode: box 0 for I.A., box 5 for practical, box 3 for
  // theory.
  box(index == 0 ? 0 : index == 1 ? 5 : 3)->setFocus();
}

void FreezeWindow::resetFreezeGrid(SpreadGrid* g) {
  for (int r = 0; r < g->rowCount(); ++r)
    for (int c = 0; c < g->columnCount(); ++c)
      if (QTableWidgetItem* cell = g->item(r, c)) {
        cell->setText(QString());
        // Only cells that already have a check state are unticked. Text cells are not made
        // checkable.
        if (cell->data(Qt::CheckStateRole).isValid()) cell->setCheckState(Qt::Unchecked);
      }
  g->setMaxRows(1);
  g->clearSelection();
  g->setCurrentItem(nullptr);
  QFont f = g->font();
  f.setBold(true);
  g->setFont(f);
  // Column index 3, which is column 4 in 1-based numbering, holds the state as loaded. It stays
  // hidden, and the save methods compare against it.
  g->setColumnHidden(3, true);
}

bool FreezeWindow::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // Only line edits are handled; the grids and buttons pass through unchanged.
  if (!edit) return QWidget::eventFilter(watched, e);
  if (e->type() == QEvent::FocusIn) {
    // The selection is queued so it happens after the box has finished handling its own focus-in.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
  } else if (e->type() == QEvent::FocusOut) {
    // Another window taking the focus (a message, another program) is not
    // leaving the box for another control of this window.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      leaveBox(text_.key(edit, -1), QApplication::focusWidget());
  }
  return QWidget::eventFilter(watched, e);
}

void FreezeWindow::leaveBox(int index, QWidget* now) {
  // Only the last box of each mode triggers a load: box 2 for I.A., box 8 for practical, box 4 for
  // theory. An edit that is not found in text_ maps to -1 and is ignored.
  if (index != 2 && index != 8 && index != 4) return;
  // The grid loads only when the focus moves forward in the tab order.
  QWidget* target = now;
  while (target && !tabIndex_.contains(target)) target = target->parentWidget();
  // The new focus widget is walked up its parents until one is found in tabIndex_, so a grid's
  // inner viewport counts as the grid. For example, from box 2 (tab 5) to spread_ (tab 6) the grid
  // loads, but going back to box 1 (tab 4) does not.
  if (!target || tabIndex_.value(target) < tabIndex_.value(box(index))) return;
  if (index == 2)
    loadIaGrid();
  else if (index == 8)
    loadPracticalGrid();
  else
    loadTheoryGrid();
}

bool FreezeWindow::emptyBox(int index, const char* warning) {
  // A box that holds only spaces counts as empty. Because the callers chain checks with ||, only
  // the first empty box is reported.
  if (!box(index)->text().trimmed().isEmpty()) return false;
  Dialogs::warning(QString::fromLatin1(warning));
  box(index)->setFocus();
  return true;
}

void FreezeWindow::showFailure(const QString& text) { Dialogs::warning(text); }

void FreezeWindow::loadIaGrid() {
  // The guard makes a load or save that starts while another one is running return immediately.
  if (running_) return;
  if (emptyBox(0, "College should be entered") || emptyBox(1, "Degree should be entered") ||
      emptyBox(2, "Exam should be entered"))
    return;
  running_ = true;
  try {
    // If the connection cannot be opened, the method returns quietly. The grid and the loaded keys
    // are left as they were.
    if (!shell::openConnection()) {
      running_ = false;
      return;
    }
    resetFreezeGrid(spread_);
    const QVariantList keys = {bound(box(0)->text()), bound(box(1)->text()), bound(box(2)->text())};
    // The recorded keys are cleared before querying. If the query fails or returns no rows, no
    // list counts as loaded and Save will refuse.
    loadedKeys_[0].clear();
    // Frozen codes are read first, so each subject row below only needs a set lookup.
    const QSet<QString> frozen = frozenCodes(
        QStringLiteral("select fsubcode from collia where fcollcode = ? and fdegree = ? and fexamno = ?"
                       " and ffreezed= 'T'"),
        keys);
    // Each subject that has marks for the keys, with its name taken from subject, gives one row in
    // code order.
    QSqlQuery q = shell::runSql(
        shell::mainConnection(),
        QStringLiteral("select distinct m.fdegree, m.fexamno, m.fcollcode, m.fsubcode,"
                       " concat(s.fsubname,' ',s.fssubname) as fsubname from marks m, subject s"
                       " where m.fdegree = s.fdegree and m.fexamno = s.fexamno and m.fsubcode = s.fcsubcode"
                       " and m.fcollcode = ? and m.fdegree = ? and m.fexamno = ? order by m.fsubcode"),
        keys);
    int n = 0;
    while (q.next()) {
      ++n;
      spread_->setMaxRows(n);
      const QString code = q.value(3).toString();
      const bool on = frozen.contains(code);
      spread_->setCellText(n, 1, code);
      spread_->setCellText(n, 2, q.value(4).toString());
      setTick(spread_, n, 3, on);
      // The hidden column holds the state as loaded, "1" or "0". At Save, a row whose tick differs
      // from it is logged as changed.
      spread_->setCellText(n, 4, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    running_ = false;
    // When nothing is found, the grid stays empty, the focus goes back to the college box and
    // loadedKeys_[0] stays empty.
    if (n == 0) {
      Dialogs::warning(QStringLiteral("No Records found for the given range"));
      box(0)->setFocus();
      return;
    }
    // The keys are recorded only after a successful load that returned rows.
    loadedKeys_[0] = modeKeys(0);
    spread_->setFocus();
  } catch (const shell::SqlFailure& f) {
    running_ = false;
    showFailure(f.description() + QLatin1Char(' ') + f.number());
  }
}

void FreezeWindow::loadPracticalGrid() {
  if (running_) return;
  if (emptyBox(5, "College should be entered") || emptyBox(6, "Degree should be entered") ||
      emptyBox(7, "Exam should be entered") || emptyBox(8, "Subject should be entered"))
    return;
  running_ = true;
  try {
    if (!shell::openConnection()) {
      running_ = false;
      return;
    }
    resetFreezeGrid(spread2_);
    const QVariantList keys = {bound(box(5)->text()), bound(box(6)->text()), bound(box(7)->text()),
                               bound(box(8)->text())};
    loadedKeys_[1].clear();
    const QString head = QStringLiteral(
        "select fbatch from practical_entry_freeze where fcollcode = ? and fdegree = ? and fexam = ?"
        " and fcsubcode = ?");
    // The same keys are queried twice, once for the marks flag and once for the print flag. A
    // batch can be frozen for one and not the other.
    const QSet<QString> marksFrozen = frozenCodes(head + QStringLiteral(" and ffreezed= 'T'"), keys);
    const QSet<QString> printFrozen = frozenCodes(head + QStringLiteral(" and printfreezed= 'T'"), keys);
    // Rows whose batch is null or empty are left out, so every grid row has a batch to save
    // against.
    QSqlQuery q = shell::runSql(
        shell::mainConnection(),
        QStringLiteral("select distinct m.fdegree, m.fexamno, m.fcollcode, m.fsubcode,"
                       " concat(s.fsubname,' ',s.fssubname) as fsubname, m.fbatch from marks_pr m, subject s"
                       " where m.fdegree = s.fdegree and m.fexamno = s.fexamno and m.fsubcode = s.fcsubcode"
                       " and m.fcollcode = ? and m.fdegree = ? and m.fexamno = ? and m.fsubcode = ?"
                       " and ifnull(fbatch,'') <> '' order by m.fsubcode, m.fbatch"),
        keys);
    int n = 0;
    while (q.next()) {
      ++n;
      spread2_->setMaxRows(n);
      const QString batch = q.value(5).toString();
      const bool marksOn = marksFrozen.contains(batch);
      const bool printOn = printFrozen.contains(batch);
      spread2_->setCellText(n, 1, batch);
      // Column 2 is the marks tick and column 3 the print tick. Their loaded states go into
      // columns 4 and 5.
      setTick(spread2_, n, 2, marksOn);
      setTick(spread2_, n, 3, printOn);
      spread2_->setCellText(n, 4, marksOn ? QStringLiteral("1") : QStringLiteral("0"));
      spread2_->setCellText(n, 5, printOn ? QStringLiteral("1") : QStringLiteral("0"));
    }
    running_ = false;
    if (n == 0) {
      Dialogs::warning(QStringLiteral("No Records found for the given range"));
      box(5)->setFocus();
      return;
    }
    loadedKeys_[1] = modeKeys(1);
    spread2_->setFocus();
  } catch (const shell::SqlFailure& f) {
    running_ = false;
    showFailure(f.description() + QLatin1Char(' ') + f.number());
  }
}

void FreezeWindow::loadTheoryGrid() {
  if (running_) return;
  if (emptyBox(3, "College should be entered") || emptyBox(4, "Q.P Code should be entered")) return;
  running_ = true;
  try {
    if (!shell::openConnection()) {
      running_ = false;
      return;
    }
    resetFreezeGrid(spread1_);
    loadedKeys_[2].clear();
    QSqlQuery q = shell::runSql(
        shell::mainConnection(),
        QStringLiteral("select fpacket, fvalno, ffreeze from tabhead where fcollcode = ? and fqpcode = ?"
                       " order by fpacket, fvalno"),
        {bound(box(3)->text()), bound(box(4)->text())});
    int n = 0;
    while (q.next()) {
      ++n;
      spread1_->setMaxRows(n);
      // The freeze flag comes directly from each tabhead row. Only "T" counts as frozen.
      const bool on = q.value(2).toString() == QLatin1String("T");
      spread1_->setCellText(n, 1, q.value(0).toString());
      spread1_->setCellText(n, 2, q.value(1).toString());
      setTick(spread1_, n, 3, on);
      spread1_->setCellText(n, 4, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    running_ = false;
    // No packet: nothing is said and the focus stays where the operator sent it.
    if (n > 0) {
      loadedKeys_[2] = modeKeys(2);
      spread1_->setFocus();
    }
  } catch (const shell::SqlFailure& f) {
    running_ = false;
    showFailure(f.description() + QLatin1Char(' ') + f.number());
  }
}

QStringList FreezeWindow::modeKeys(int mode) const {
  // The boxes are listed per mode. For example, mode 2 gives the texts of boxes 3 and 4: college
  // and Q.P. code.
  static const std::vector<int> boxes[3] = {{0, 1, 2}, {5, 6, 7, 8}, {3, 4}};
  QStringList keys;
  for (int i : boxes[mode]) keys << box(i)->text();
  return keys;
}

void FreezeWindow::save() {
  if (running_) return;
  // The mode is read from the radio buttons. When none is checked, the Save does nothing.
  const int mode = opt_[0]->isChecked() ? 0 : opt_[1]->isChecked() ? 1 : opt_[2]->isChecked() ? 2 : -1;
  if (mode < 0) return;
  // A Save writes the whole list of the keys from the grid: without a loaded
  // list, or with keys other than those the grid was loaded for, it would
  // open (or freeze) lists the operator never saw.
  const SpreadGrid* grid = mode == 0 ? spread_ : mode == 1 ? spread2_ : spread1_;
  // lastDataRow also catches a grid that was emptied by a previous successful Save.
  if (loadedKeys_[mode].isEmpty() || lastDataRow(grid) == 0) {
    Dialogs::warning(QStringLiteral("Nothing to save: load the list first"));
    return;
  }
  // For example, if the list was loaded for college A1 and the box now reads B2, the key lists
  // differ and the Save is refused.
  if (loadedKeys_[mode] != modeKeys(mode)) {
    Dialogs::warning(QStringLiteral("The boxes were changed after the list was loaded: load the list again"));
    return;
  }
  // saved becomes false only when the save method gives up because it could not reconnect. In that
  // case no message is shown and the grids keep their ticks.
  running_ = true;
  bool saved = true;
  try {
    if (mode == 0)
      saved = saveIa();
    else if (mode == 1)
      saved = savePractical();
    else
      saved = saveTheory();
  } catch (const shell::SqlFailure& f) {
    // Nothing of the Save stays: the lists keep their freeze states and the
    // grid its ticks, so the operator can save again.
    running_ = false;
    showFailure(f.description() + QLatin1Char(' ') + f.number());
    return;
  }
  running_ = false;
  if (!saved) return;
  Dialogs::info(QStringLiteral("Updated Successfully"));
  // After a successful Save, all three grids are emptied and every loaded key list is cleared, so
  // the next Save needs a fresh load.
  resetFreezeGrid(spread_);
  resetFreezeGrid(spread1_);
  resetFreezeGrid(spread2_);
  for (QStringList& keys : loadedKeys_) keys.clear();
}

bool FreezeWindow::saveIa() {
  const QString college = box(0)->text(), degree = box(1)->text(), exam = box(2)->text();
  QStringList ticked;
  QStringList logs;
  // Each row adds its code to the ticked list if its box is ticked, and adds a log line if its
  // tick differs from its loaded state.
  for (int r = 1, last = lastDataRow(spread_); r <= last; ++r) {
    const QString code = spread_->cellText(r, 1);
    const int tick = tickValue(spread_, r, 3);
    const QString loaded = spread_->cellText(r, 4);
    if (tick == 1) ticked << code;
    // "Freeze" is logged only for a change from 0 to 1; any other change is logged as "Unfreeze".
    // For example, a row loaded as "1" and now unticked logs "Unfreeze : college, degree, exam,
    // code".
    if (loaded != QString::number(tick))
      logs << (tick == 1 && loaded == QLatin1String("0") ? QStringLiteral("Freeze : ") : QStringLiteral("Unfreeze : ")) +
                  college + ", " + degree + ", " + exam + ", " + code;
  }
  if (!shell::openConnection()) return false;
  // The log lines and both updates all go through the transaction's connection and take effect
  // together at commit.
  SaveTransaction t;
  for (const QString& log : logs)
    shell::writeUserLog(t.db(), shell::session().user.userName, log, QStringLiteral("IAFR"));
  // Every entry of the keys, including codes not shown in the grid, is first set to null. Entries
  // marked "L" are excluded from both this update and the freeze below.
  shell::runSql(t.db(),
                QStringLiteral("update collia set ffreezed = null where fcollcode = ? and fdegree = ? and fexamno = ?"
                               " and ifnull(ffreezed,'') <> 'L'"),
                {bound(college), bound(degree), bound(exam)});
  // With nothing ticked, the reset above is the only change made.
  if (!ticked.isEmpty()) {
    // Only the list in the boxes: the same code under another exam letter
    // is another list, with its own freeze state.
    QVariantList values = {bound(college), bound(degree), bound(exam)};
    for (const QString& code : ticked) values << bound(code);
    shell::runSql(t.db(),
                  QStringLiteral("update collia set ffreezed = 'T' where fcollcode = ? and fdegree = ? and fexamno = ?"
                                 " and fsubcode in(") +
                      placeholders(ticked.size()) + QStringLiteral(") and ifnull(ffreezed,'') <> 'L'"),
                  values);
  }
  t.commit();
  box(0)->setFocus();
  return true;
}

bool FreezeWindow::savePractical() {
  const QString college = box(5)->text(), degree = box(6)->text(), exam = box(7)->text(), sub = box(8)->text();
  QStringList marksList, printList, logs;
  for (int r = 1, last = lastDataRow(spread2_); r <= last; ++r) {
    const QString batch = spread2_->cellText(r, 1);
    const int marksTick = tickValue(spread2_, r, 2);
    const int printTick = tickValue(spread2_, r, 3);
    const QString marksLoaded = spread2_->cellText(r, 4);
    const QString printLoaded = spread2_->cellText(r, 5);
    if (marksTick == 1) marksList << batch;
    if (printTick == 1) printList << batch;
    if (marksLoaded != QString::number(marksTick) || printLoaded != QString::number(printTick)) {
      // A row is written once even if both columns changed. It is logged as "Freeze" if either
      // column went from 0 to 1. For example, marks going 1→0 and print going 0→1 logs "Freeze".
      const bool freeze = (printTick == 1 && printLoaded == QLatin1String("0")) ||
                          (marksTick == 1 && marksLoaded == QLatin1String("0"));
      logs << (freeze ? QStringLiteral("Freeze : ") : QStringLiteral("UnFreeze : ")) + college + ", " + degree +
                  ", " + exam + ", " + sub + ", " + batch;
    }
  }
  if (!shell::openConnection()) return false;
  SaveTransaction t;
  for (const QString& log : logs)
    shell::writeUserLog(t.db(), shell::session().user.userName, log, QStringLiteral("PRFR"));
  const QString keys = QStringLiteral(" where fcollcode = ? and fdegree = ? and fexam = ? and fcsubcode = ?");
  const QVariantList keyValues = {bound(college), bound(degree), bound(exam), bound(sub)};
  // Both flags of every batch under the keys are set to "F". The two lists below then set "T"
  // column by column.
  shell::runSql(t.db(), QStringLiteral("update practical_entry_freeze set ffreezed = 'F', printfreezed = 'F'") + keys,
                keyValues);
  // column is always one of the two literals passed below. An empty batch list leaves that column
  // at "F".
  const auto freeze = [&](const char* column, const QStringList& batches) {
    if (batches.isEmpty()) return;
    QVariantList values = keyValues;
    for (const QString& b : batches) values << bound(b);
    shell::runSql(t.db(),
                  QStringLiteral("update practical_entry_freeze set %1 = 'T'").arg(QLatin1String(column)) + keys +
                      QStringLiteral(" and fbatch in(") + placeholders(batches.size()) + QStringLiteral(")"),
                  values);
  };
  freeze("ffreezed", marksList);
  freeze("printfreezed", printList);
  t.commit();
  box(5)->setFocus();
  return true;
}

bool FreezeWindow::saveTheory() {
  const QString college = box(3)->text(), qp = box(4)->text();
  QStringList ticked, logs;
  for (int r = 1, last = lastDataRow(spread1_); r <= last; ++r) {
    // Packet and valuation number are joined into one key. The update below matches it against
    // concat(fpacket,fvalno).
    const QString key = spread1_->cellText(r, 1) + spread1_->cellText(r, 2);
    const int tick = tickValue(spread1_, r, 3);
    const QString loaded = spread1_->cellText(r, 4);
    if (tick == 1) ticked << key;
    if (loaded != QString::number(tick)) {
      // The "Freeze" line keeps the key joined. The "Unfreeze" line splits it into the first four
      // characters and the last one; for example, "P1234" becomes "P123, 4".
      if (tick == 1 && loaded == QLatin1String("0"))
        logs << QStringLiteral("Freeze : ") + college + ", " + qp + ", " + key;
      else
        logs << QStringLiteral("Unfreeze : ") + college + ", " + qp + ", " + key.left(4) + ", " + key.right(1);
    }
  }
  if (!shell::openConnection()) return false;
  SaveTransaction t;
  for (const QString& log : logs)
    shell::writeUserLog(t.db(), shell::session().user.userName, log, QStringLiteral("THFR"));
  // Every packet of the college and Q.P. code is unfrozen first; then only the ticked keys are set
  // back to "T".
  shell::runSql(t.db(), QStringLiteral("update tabhead set ffreeze = 'F' where fcollcode = ? and fqpcode = ?"),
                {bound(college), bound(qp)});
  if (!ticked.isEmpty()) {
    QVariantList values = {bound(college), bound(qp)};
    for (const QString& k : ticked) values << bound(k);
    shell::runSql(t.db(),
                  QStringLiteral("update tabhead set ffreeze = 'T' where fcollcode = ? and fqpcode = ?"
                                 " and concat(fpacket,fvalno) in(") +
                      placeholders(ticked.size()) + QStringLiteral(")"),
                  values);
  }
  t.commit();
  box(3)->setFocus();
  return true;
}

}  // namespace zemra::marks_control
