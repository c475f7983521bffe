/*
 * Gives administrators an editor for the mapcoll blocks of one degree and admission type.
 * "&Details" fills the SpreadGrid from loadRangeBlocks. "&Save" writes each filled row with
 * saveRangeRow and then reloads the grid. Leaving the admission-type box looks up the prefix and
 * clears the grid. busy_ blocks both buttons, the prefix lookup and closing while a database step
 * runs. SpreadGrid cell helpers take 1-based rows and columns while QTableWidget calls take
 * 0-based ones, so each crossing adds or subtracts one.
 */
#include "registration/reg_range_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "platform/grid/spread_grid.h"
#include "registration/reg_gen_common.h"
#include "shell/text_boxes.h"
#include "registration/reg_range_store.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "shell/window_registry.h"

namespace zemra::registration {

using dialogs::Dialogs;
using dialogs::Icon;

namespace {

// 1-based column numbers; subtract one for QTableWidget item calls.
constexpr int kCollege = 1, kName = 2, kFrom = 3, kTo = 4, kLast = 5, kLock = 6;

// Edit cells of the grid: the college code (4 characters, upper case) and the
// two serials (5 digits); the name and last serial are for display only.
class RangeCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // The delegate gets 0-based columns. Returning nullptr for the name, last-serial and lock
    // columns means they cannot be edited by typing.
    const int col = index.column() + 1;
    if (col != kCollege && col != kFrom && col != kTo) return nullptr;
    auto* edit = new QLineEdit(parent);
    if (col == kCollege) {
      edit->setMaxLength(4);
      // textEdited fires only on user edits, so the setText inside does not loop. The cursor is
      // restored because setText moves it to the end.
      QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const int pos = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
      });
    } else {
      edit->setMaxLength(5);
      // The pattern accepts zero to five digits, so an emptied or partly typed serial is allowed
      // while editing.
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,5}"), edit));
    }
    (void)option;
    return edit;
  }
};

}  // namespace

RegRangeWindow::RegRangeWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("FRMREGRANGE");
  setWindowTitle("Generate Reg. No.");

  degree_ = makeTextBox(this, 0, 5);
  admType_ = makeTextBox(this, 2, 10);
  prefix_ = makeTextBox(this, 1, 10);
  details_ = new QPushButton("&Details", this);
  details_->setObjectName("cmdupdate(0)");
  save_ = new QPushButton("&Save", this);
  save_->setObjectName("cmdupdate(1)");
  // Neither button becomes an auto-default that Enter would press.
  for (QPushButton* b : {details_, save_}) b->setAutoDefault(false);
  auto* status = new QLabel(this);
  status->setObjectName("lbstatus");

  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame(0)");
  spread_ = new grid::SpreadGrid(1, 6, frame_);
  spread_->setObjectName("spread");
  spread_->setHorizontalHeaderLabels(
      {"College Code", "College Name", "From Reg. No.", "To Reg. No.", "Last No.", "Lock ?"});
  // The widths are in average characters. At 7 px per character, 11.87 gives 83 px, plus 16 gives
  // 99 px.
  const double widths[] = {11.87, 48.75, 12.62, 13, 11.5, 5};
  const int charWidth = spread_->fontMetrics().averageCharWidth();
  for (int c = 0; c < 6; ++c)
    spread_->setColumnWidth(c, static_cast<int>(widths[c] * charWidth) + 16);
  spread_->setItemDelegate(new RangeCellDelegate(spread_));
  spread_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The grid opens with one blank row whose fixed cells are prepared.
  prepareRow(1);
  auto* frameLayout = new QVBoxLayout(frame_);
  frameLayout->addWidget(spread_);

  auto* top = new QGridLayout;
  const auto label = [this](const QString& t, QLineEdit* buddy) {
    auto* l = new QLabel(t, this);
    l->setBuddy(buddy);
    return l;
  };
  top->addWidget(label("Degree", degree_), 0, 0);
  top->addWidget(degree_, 0, 1);
  top->addWidget(label("Adm. Type", admType_), 0, 2);
  top->addWidget(admType_, 0, 3);
  top->addWidget(label("Prefix", prefix_), 0, 4);
  top->addWidget(prefix_, 0, 5);
  top->addWidget(details_, 0, 6);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status);
  bottom->addStretch();
  bottom->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(frame_);
  layout->addLayout(bottom);
  setFixedSize(900, 480);

  setTabOrder(degree_, admType_);
  setTabOrder(admType_, prefix_);
  setTabOrder(prefix_, details_);
  setTabOrder(details_, save_);
  setTabOrder(save_, spread_);

  boxes_ = new shell::TextBoxes(this, shell::TextBoxes::Leave::SameWindow);
  for (QLineEdit* b : {degree_, admType_, prefix_}) boxes_->add(b);
  boxes_->enterMoves(degree_, admType_);
  boxes_->enterMoves(admType_, prefix_);
  boxes_->enterMoves(prefix_, details_);
  boxes_->upMoves(prefix_, admType_);
  boxes_->upMoves(admType_, degree_);
  // The prefix lookup runs when the admission-type box loses the focus within the window.
  boxes_->onLeave(admType_, [this](QWidget* next) { lookUpPrefix(next); });

  spread_->installEventFilter(this);
  connect(spread_, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int prevRow, int prevCol) {
            // Shifts the 0-based indices of currentCellChanged to 1-based before cellLeft.
            cellLeft(row + 1, col + 1, prevRow + 1, prevCol + 1);
          });
  connect(details_, &QPushButton::clicked, this, [this] { details(); });
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  shell::centreInMain(this);
}

void RegRangeWindow::closeEvent(QCloseEvent* e) {
  // setPhase processes events during a run, so a close could arrive mid-run; it is refused until
  // busy_ clears.
  if (busy_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

bool RegRangeWindow::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) useFixedChildBorder(this);
  if (e->type() == QEvent::Show) shell::centreInMain(this);
  return QWidget::event(e);
}

bool RegRangeWindow::adminOnly() const {
  // The user type is upper-cased, so any casing of "admin" passes; anyone else gets "Not
  // Allowed!!" and false.
  if (shell::session().user.userType.toUpper() == QLatin1String("ADMIN")) return true;
  Dialogs::message("Not Allowed!!", {}, Icon::Warning);
  return false;
}

void RegRangeWindow::setPhase(const QString& caption) {
  frame_->setTitle(caption);
  // Processing events repaints the caption before the blocking database call; it also delivers
  // clicks, which busy_ turns away.
  QCoreApplication::processEvents();
}

void RegRangeWindow::details() {
  // busy_ is set before any event processing, so a second click during the run returns at once.
  if (busy_ || !adminOnly()) return;
  busy_ = true;
  const BusyCursor cursor;
  setPhase("Connecting to DB...");
  if (!shell::openConnection()) {
    // Every early return must clear busy_, or both buttons stay dead.
    busy_ = false;
    return;
  }
  setPhase("Displaying Details...");
  try {
    const std::vector<RangeBlock> blocks =
        loadRangeBlocks(shell::mainConnection(), degree_->text(), admType_->text());
    // With no blocks the grid is left as it was and the focus goes back to the degree box.
    if (blocks.empty()) {
      Dialogs::message("No Records found!!", {}, Icon::Warning);
      degree_->setFocus();
      busy_ = false;
      return;
    }
    // Blocking signals keeps currentCellChanged from reaching cellLeft and appending rows while
    // the grid fills.
    const QSignalBlocker quiet(spread_);
    for (size_t i = 0; i < blocks.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      const RangeBlock& b = blocks[i];
      spread_->setMaxRows(row);
      prepareRow(row);
      spread_->setCellText(row, kCollege, b.collCode);
      spread_->setCellText(row, kName, b.collName);
      spread_->setCellText(row, kFrom, b.first);
      spread_->setCellText(row, kTo, b.last);
      spread_->setCellText(row, kLast, b.issued);
      // The lock item exists because prepareRow has just created it.
      spread_->item(row - 1, kLock - 1)->setCheckState(b.locked ? Qt::Checked : Qt::Unchecked);
    }
    spread_->setFocus();
  } catch (const shell::SqlFailure& e) {
    reportError(e);
  }
  busy_ = false;
}

void RegRangeWindow::save() {
  if (busy_ || !adminOnly()) return;
  busy_ = true;
  {
    const BusyCursor cursor;
    setPhase("Connecting to DB...");
    if (!shell::openConnection()) {
      busy_ = false;
      return;
    }
    try {
      const int last = lastDataRow();
      for (int row = 1; row <= last; ++row) {
        RangeRow r;
        r.collCode = spread_->cellText(row, kCollege).trimmed();
        r.first = spread_->cellText(row, kFrom).trimmed();
        r.last = spread_->cellText(row, kTo).trimmed();
        // The first row with a blank code or serial ends the save. With rows 1 and 2 filled, row 3
        // missing its code and row 4 filled, only rows 1 and 2 are written.
        if (r.collCode.isEmpty() || r.first.isEmpty() || r.last.isEmpty()) break;
        const QTableWidgetItem* lock = spread_->item(row - 1, kLock - 1);
        r.locked = lock && lock->checkState() == Qt::Checked;
        // Each row is saved by its own statements and no transaction is opened here, so rows saved
        // before a failure stay saved.
        saveRangeRow(shell::mainConnection(), degree_->text(), admType_->text(), prefix_->text(), r);
      }
      clearGridRows();
    } catch (const shell::SqlFailure& e) {
      reportError(e);
      // After a failure the grid keeps its edits and is not reloaded.
      busy_ = false;
      return;
    }
  }
  // busy_ must be cleared first, or details() would return at once.
  busy_ = false;
  details();
  degree_->setFocus();
}

void RegRangeWindow::lookUpPrefix(QWidget* next) {
  // Moving back to the degree box (the only control before this one) does
  // not look the prefix up.
  if (next == degree_ || busy_) return;
  const BusyCursor cursor;
  if (!shell::openConnection()) return;
  try {
    const std::optional<QString> prefix =
        lookupRangePrefix(shell::mainConnection(), degree_->text(), admType_->text());
    // With no block found, the prefix box and the grid stay as they are.
    if (!prefix) return;
    prefix_->setText(*prefix);
    // A found prefix clears the grid, since the rows shown belong to the previous degree or type.
    clearGridRows();
  } catch (const shell::SqlFailure& e) {
    reportError(e);
  }
}

void RegRangeWindow::clearGridRows() {
  // Keeps the clearing from reaching cellLeft.
  const QSignalBlocker quiet(spread_);
  grid::clearGrid(*spread_);
  prepareRow(1);
}

void RegRangeWindow::prepareRow(int row) {
  const int r = row - 1;
  for (int col : {kName, kLast}) {
    QTableWidgetItem* cell = spread_->item(r, col - 1);
    if (!cell) {
      cell = new QTableWidgetItem;
      spread_->setItem(r, col - 1, cell);
    }
    // No ItemIsEditable flag, so the name and last serial stay display-only.
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  QTableWidgetItem* lock = spread_->item(r, kLock - 1);
  if (!lock) {
    lock = new QTableWidgetItem;
    spread_->setItem(r, kLock - 1, lock);
  }
  lock->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  // Preparing an existing row also clears its lock tick.
  lock->setCheckState(Qt::Unchecked);
}

int RegRangeWindow::lastDataRow() const {
  // Scans from the bottom; a row holds data if any cell has text or a ticked box. With five rows
  // where only row 3 has a tick, the result is 3.
  for (int r = spread_->rowCount() - 1; r >= 0; --r)
    for (int c = 0; c < spread_->columnCount(); ++c) {
      const QTableWidgetItem* cell = spread_->item(r, c);
      if (!cell) continue;
      if (!cell->text().isEmpty()) return r + 1;
      if ((cell->flags() & Qt::ItemIsUserCheckable) && cell->checkState() == Qt::Checked)
        return r + 1;
    }
  return 0;
}

bool RegRangeWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == spread_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4 &&
      !spread_->viewport()->isAncestorOf(QApplication::focusWidget())) {
    // While a cell is being edited its editor has the focus.
    const int last = lastDataRow();
    // The row is appended only when the last data row has its code and both serials; F4 is
    // consumed either way.
    if (!spread_->cellText(last, kCollege).trimmed().isEmpty() &&
        !spread_->cellText(last, kFrom).trimmed().isEmpty() &&
        !spread_->cellText(last, kTo).trimmed().isEmpty())
      SetNextAddRow(last);
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void RegRangeWindow::cellLeft(int rowEntered, int colEntered, int rowLeft, int colLeft) {
  // Acts only on entering the "Lock ?" column, the highest one, of a real row; rowEntered is 0
  // when the grid loses its current cell.
  if (colEntered < kLock || rowEntered < 1) return;
  // The cell being left is still the grid's active cell while it is left.
  setNextAddRow(rowEntered < lastDataRow() ? rowEntered : rowLeft, colLeft);
}

void RegRangeWindow::SetNextAddRow(const int& row) {
  // currentColumn is 0-based, hence the +1.
  setNextAddRow(row, spread_->currentColumn() + 1);
}

void RegRangeWindow::setNextAddRow(int row, int activeCol) {
  const int last = lastDataRow();
  if (row < last) {
    // Passing the 1-based row to the 0-based setCurrentCell selects the following row. For row 2
    // with last data row 4, the cursor goes to row 3's name cell.
    if (activeCol >= kFrom) spread_->setCurrentCell(row, kName - 1);
    return;
  }
  {
    const QSignalBlocker quiet(spread_);
    // Trims the grid to the data rows and inserts one blank row after them. With last data row 3,
    // row 4 is the new row and the cursor lands on its college cell.
    spread_->setMaxRows(last);
    spread_->insertRow(last);
    prepareRow(last + 1);
  }
  spread_->setFocus();
  // Signals flow again here, so this move reaches cellLeft, which returns because the college
  // column is before "Lock ?".
  spread_->setCurrentCell(last, kCollege - 1);
}

}  // namespace zemra::registration
