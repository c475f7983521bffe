/*
 * Lets an administrator view and edit one candidate's registration subjects: leaving the number
 * box loads them into the grid, and Save sends the grid's rows to saveStudentSubjects. A load
 * records the number, first degree and college its rows belong to, and a save is refused unless
 * the box still holds that number, so rows loaded for one candidate are not saved under another.
 * Moving into the Del. column moves to, or appends, an empty row through setNextAddRow. busy_
 * makes a load or save that starts while another is running do nothing.
 */
#include "registration/student_subject_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "platform/grid/spread_grid.h"
#include "registration/student_subject_data.h"
#include "registration/student_subject_grid.h"
#include "shell/connection.h"
#include "shell/run_query_tool_support.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "shell/window_registry.h"

namespace zemra::registration {

using dialogs::Dialogs;
using dialogs::Icon;

namespace {
// Columns as the 1-based numbers cellText and setCellText take here; kDel is the check box, the
// seventh and last column made below.
constexpr int kDegree = 1, kSubCode = 2, kSubName = 3, kPassMonth = 4, kPresent = 5, kThPr = 6,
              kDel = 7;
}

StudentSubjectWindow::StudentSubjectWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("STUDSUB");
  setWindowTitle("Student Subjects . . .");

  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName("Frame1");
  auto* top = new QHBoxLayout(frame1);
  top->addWidget(new QLabel("Reg. No.", frame1));
  regNo_ = new QLineEdit(frame1);
  regNo_->setObjectName("text(0)");
  regNo_->setMaxLength(20);
  QFont boxFont("MS Sans Serif");
  boxFont.setPointSizeF(9.75);
  regNo_->setFont(boxFont);
  shell::upperCaseAsTyped(regNo_);
  regNo_->installEventFilter(this);
  top->addWidget(regNo_);
  top->addStretch();

  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName("Frame2");
  auto* body = new QVBoxLayout(frame2);
  spread_ = makeSubjectGrid(frame2, {{"Degree", 5, 9},
                                     {"Sub. Code", 4, 8},
                                     {"Subject Name", 60, 33},
                                     {"Pass Mth.", 10, 9.12},
                                     {"Present", 1, 0},
                                     {"Th/Pr", 1, 0},
                                     {"Del.", 0, 5}});
  body->addWidget(spread_);
  save_ = new QPushButton("&Save", frame2);
  save_->setObjectName("cmd(0)");
  save_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save_);
  body->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame1);
  layout->addWidget(frame2);
  setFixedSize(732, 536);

  // The grid reports 0-based cells and leaveCell takes 1-based ones, so a previous row or column
  // of -1 (no previous cell) arrives as 0.
  connect(spread_, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int previousRow, int previousColumn) {
            leaveCell(previousColumn + 1, previousRow + 1, column + 1, row + 1);
          });
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
}

bool StudentSubjectWindow::event(QEvent* e) {
  // Once hosted in an MDI sub-window the frame shows only a title, system menu and close button,
  // without minimise or maximise.
  if (e->type() == QEvent::ParentChange)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  return QWidget::event(e);
}

void StudentSubjectWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Runs after the base handler, so centring uses the final size.
  shell::centreInMain(this);
}

bool StudentSubjectWindow::eventFilter(QObject* obj, QEvent* e) {
  // Focus going to another window (a message box, another program) is not
  // the operator leaving the box.
  if (obj == regNo_ && e->type() == QEvent::FocusOut) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
    // Any other focus loss, such as Tab or a click on the grid, loads the subjects of the typed
    // number.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) loadSubjects();
  }
  return QWidget::eventFilter(obj, e);
}

// Example with data in rows 1 to 3: entering Del. on row 2 passes 2, which lies before the last
// data row, so the first cell of row 3 becomes current; entering Del. on row 3 passes 3, so row 4
// is appended empty and its first cell becomes current. That move lands in column 1 and does not
// come back here; moving upward into Del. does nothing.
void StudentSubjectWindow::leaveCell(int /*oldColumn*/, int oldRow, int newColumn, int newRow) {
  // Entering the Del. column along the same row counts too: otherwise no row
  // could be appended after a load, which leaves no empty row below the data.
  if (newColumn >= kDel && newRow >= oldRow)
    SetNextAddRow(newRow < lastDataRow(*spread_) ? newRow : oldRow);
}

void StudentSubjectWindow::SetNextAddRow(int row) { setNextAddRow(*spread_, row); }

void StudentSubjectWindow::loadSubjects() {
  if (busy_) return;
  const QString regNo = regNo_->text();
  if (regNo.trimmed().isEmpty()) return;
  busy_ = true;
  shell::tools::BusyCursor cursor;
  // A failed connection returns with the grid and the loaded number untouched.
  if (!shell::openConnection()) {
    busy_ = false;
    return;
  }
  try {
    const std::vector<StudentSubjectLine> lines =
        loadStudentSubjects(shell::mainConnection(), regNo);
    if (lines.empty()) {
      Dialogs::message("No Subject details found!!", {}, Icon::Warning);
    } else {
      // By the query's order the first line has the lowest degree; it is kept even when the
      // college check below fails.
      loadedDegree_ = lines.front().degree;
      // Without a college nothing else is recorded: the grid keeps its rows and loadedRegNo_ its
      // number, so a save of this number is refused unless it was loaded before.
      if (lines.front().college.isNull()) {
        Dialogs::message("Invalid use of Null 94", {}, Icon::Warning);
      } else {
        // The first line's college stands for the whole candidate; the save writes it into each
        // row it adds.
        loadedCollege_ = lines.front().college.toString();
        loadedRegNo_ = regNo;
        clearSubjectGrid(*spread_);
        // Declared after the clear, it silences the grid while rows are filled, so a
        // currentCellChanged emitted meanwhile cannot reach leaveCell and append rows mid-load.
        QSignalBlocker quiet(spread_);
        int n = 0;
        for (const StudentSubjectLine& l : lines) {
          ++n;
          // Rows grow one at a time, each dressed with its height and an unticked box before its
          // texts are set.
          spread_->setMaxRows(n);
          dressSubjectRow(*spread_, n);
          spread_->setCellText(n, kDegree, l.degree);
          spread_->setCellText(n, kSubCode, l.subCode);
          spread_->setCellText(n, kSubName, l.subName);
          spread_->setCellText(n, kPassMonth, l.passMonth);
          spread_->setCellText(n, kPresent, l.present);
          spread_->setCellText(n, kThPr, l.thPr);
        }
      }
    }
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(shell::describeWithNumber(e.error()), {}, Icon::Warning);
  }
  busy_ = false;
}

void StudentSubjectWindow::save() {
  if (busy_) return;
  // Only the session's ADMIN user type, in any letter case, may save; loading is open to every
  // user.
  if (shell::session().user.userType.toUpper() != "ADMIN") {
    Dialogs::message("Contact Admin!!", {}, Icon::Warning);
    return;
  }
  busy_ = true;
  shell::tools::BusyCursor cursor;
  if (!shell::openConnection()) {
    busy_ = false;
    return;
  }
  const QString regNo = regNo_->text();
  std::vector<StudentSubjectRow> rows;
  // Rows run up to the last one with text or a tick, so a ticked row with empty cells is still
  // sent; the save itself stops at the first row without a subject code.
  const int last = lastDataRow(*spread_);
  for (int r = 1; r <= last; ++r)
    rows.push_back({spread_->cellText(r, kDegree), spread_->cellText(r, kSubCode),
                    spread_->cellText(r, kPassMonth), spread_->cellText(r, kPresent),
                    spread_->cellText(r, kThPr), isTicked(*spread_, r)});
  try {
    QSqlDatabase db = shell::mainConnection();
    // The degree check comes first, as before any load.
    QSqlQuery known = shell::runSql(db, "select 1 from degree where fdegree = ?", {loadedDegree_});
    // The degree kept from the last load or save must exist before the number is compared.
    if (!known.next()) {
      Dialogs::message("Invalid Degree", {}, Icon::Warning);
    } else if (loadedRegNo_ != regNo) {
      // The rows on the grid were loaded for another candidate (or none):
      // saving them under this number would give them the other one's college.
      Dialogs::message("Subjects of this Reg. No. are not loaded!!", {}, Icon::Warning);
    } else {
      // Releases the check's result before the save runs its own statements on the same
      // connection.
      known.finish();
      // loadedDegree_ goes by reference and comes back as the last scanned row's degree, which the
      // next save checks.
      const StudentSubjectSaveOutcome outcome =
          saveStudentSubjects(db, regNo, loadedDegree_, loadedCollege_, rows);
      // This outcome is returned before any table is touched.
      if (outcome == StudentSubjectSaveOutcome::InvalidDegree) {
        Dialogs::message("Invalid Degree", {}, Icon::Warning);
      } else {
        Dialogs::message("Updated!!", {}, Icon::Information);
        // loadedRegNo_ keeps the saved number, so saving again without leaving the box is still
        // allowed.
        clearSubjectGrid(*spread_);
        regNo_->setFocus();
      }
    }
  } catch (const shell::SqlFailure& e) {
    // A SqlFailure from the check or the save is shown with its number; busy_ is cleared below
    // either way.
    Dialogs::message(shell::describeWithNumber(e.error()), {}, Icon::Warning);
  }
  busy_ = false;
}

}  // namespace zemra::registration
