/*
 * Lets an administrator correct the subjects of one paid application of a candidate. Leaving the
 * number box runs loadNumber, which shows the student, lists the paid applications and sets
 * degree_, college_ and listRegNo_. Clicking a list line runs loadSubjects, which sets chosenApp_
 * and fills the grid. "&Save" checks those fields against the box and hands the grid rows to
 * saveApplicationSubjects. busy_ makes each of the three return at once while another of them is
 * running.
 */
#include "registration/application_correction_window.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/dialogs.h"
#include "platform/grid/spread_grid.h"
#include "registration/application_correction_data.h"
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
// Grid column numbers, counted from 1 as the grid's cell calls and leaveCell use them.
constexpr int kSubCode = 1, kSubName = 2, kPassMonth = 3, kPresent = 4, kThPr = 5, kDel = 6;
}

ApplicationCorrectionWindow::ApplicationCorrectionWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("STUDSUBAPP");
  setWindowTitle("Application Correction. . .");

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
  name_ = new QLabel(frame1);
  name_->setObjectName("lbname");
  top->addWidget(name_, 1);

  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName("Frame2");
  auto* body = new QVBoxLayout(frame2);
  applications_ = new QListWidget(frame2);
  applications_->setObjectName("lstapp");
  QFont listFont("Courier New");
  listFont.setPointSize(12);
  listFont.setStyleHint(QFont::Monospace);
  applications_->setFont(listFont);
  body->addWidget(applications_);
  spread_ = makeSubjectGrid(frame2, {{"Sub. Code", 4, 8},
                                     {"Subject Name", 60, 33},
                                     {"Pass Mth.", 10, 9.12},
                                     {"Present", 1, 0},
                                     {"Th/Pr", 1, 0},
                                     {"Del.", 0, 5}});
  body->addWidget(spread_, 1);
  save_ = new QPushButton("&Save", frame2);
  save_->setObjectName("cmd(0)");
  save_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save_);
  body->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame1);
  layout->addWidget(frame2, 1);
  setFixedSize(1015, 575);

  connect(applications_, &QListWidget::itemClicked, this, [this] { loadSubjects(); });
  connect(spread_, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int previousRow, int previousColumn) {
            // Qt reports 0-based cells. Adding one gives the 1-based numbers the grid calls use,
            // and a missing previous cell (-1) becomes 0.
            leaveCell(previousColumn + 1, previousRow + 1, column + 1, row + 1);
          });
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
}

bool ApplicationCorrectionWindow::event(QEvent* e) {
  // Inside an MDI subwindow the frame gets a title, a system menu and a close button, but no
  // minimise or maximise box, in keeping with the fixed size.
  if (e->type() == QEvent::ParentChange)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  return QWidget::event(e);
}

void ApplicationCorrectionWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Centring follows each resize, so the window stays centred once its size is set.
  shell::centreInMain(this);
}

bool ApplicationCorrectionWindow::eventFilter(QObject* obj, QEvent* e) {
  // Focus going to another window is not the operator leaving the box.
  if (obj == regNo_ && e->type() == QEvent::FocusOut) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
    // Tabbing or clicking elsewhere in the application does load the number.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) loadNumber();
  }
  return QWidget::eventFilter(obj, e);
}

void ApplicationCorrectionWindow::leaveCell(int /*oldColumn*/, int oldRow, int newColumn, int newRow) {
  // Acts only when the move lands in the Del column or beyond, on the same or a later row. Example
  // with 5 data rows: moving from row 3 to row 4, column 6, passes 4. Moving from row 5 to row 5,
  // column 6, passes the old row 5, because 5 is not below the last data row.
  if (newColumn >= kDel && newRow >= oldRow)
    SetNextAddRow(newRow < lastDataRow(*spread_) ? newRow : oldRow);
}

void ApplicationCorrectionWindow::SetNextAddRow(int row) { setNextAddRow(*spread_, row); }

void ApplicationCorrectionWindow::loadNumber() {
  if (busy_) return;
  busy_ = true;
  shell::tools::BusyCursor cursor;
  // Cleared before anything can fail, so a blank, unknown or incomplete number leaves no degree of
  // an earlier candidate for save to use.
  degree_.clear();
  const QString regNo = regNo_->text();
  // A blank number or a failed connection changes nothing else: the name, list and grid keep what
  // they showed.
  if (regNo.trimmed().isEmpty() || !shell::openConnection()) {
    busy_ = false;
    return;
  }
  name_->clear();
  try {
    QSqlDatabase db = shell::mainConnection();
    const std::optional<ApplicationStudent> student = findApplicationStudent(db, regNo);
    if (!student) {
      Dialogs::message("Invalid Reg. No.!!", {}, Icon::Warning);
      regNo_->setFocus();
    } else {
      name_->setText(studentLine(*student));
      // With a null degree or college the list is not reloaded, so listRegNo_ keeps the earlier
      // number, and college_ also keeps its earlier value.
      if (student->degree.isNull() || student->college.isNull()) {
        if (!student->degree.isNull()) degree_ = student->degree.toString();
        Dialogs::message("Invalid use of Null 94", {}, Icon::Warning);
      } else {
        degree_ = student->degree.toString();
        college_ = student->college.toString();
        const QStringList lines = paidApplicationLines(db, regNo);
        // Without paid applications the old list and listRegNo_ stay, so save refuses this number.
        if (lines.isEmpty()) {
          Dialogs::message("No Application details found for the given Reg. No.!!", {},
                           Icon::Warning);
          regNo_->setFocus();
        } else {
          applications_->clear();
          // A fresh list has no chosen application until a line is clicked, and the grid keeps its
          // rows meanwhile.
          chosenApp_.clear();
          applications_->addItems(lines);
          listRegNo_ = regNo;
        }
      }
    }
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(shell::describeWithNumber(e.error()), {}, Icon::Warning);
  }
  busy_ = false;
}

void ApplicationCorrectionWindow::loadSubjects() {
  // Runs from itemClicked, so the current item is the line just clicked.
  if (busy_ || !applications_->currentItem()) return;
  busy_ = true;
  shell::tools::BusyCursor cursor;
  // Set before the query, so the application stays chosen for save even when it has no subjects or
  // the query fails.
  chosenApp_ = applicationNumberOf(applications_->currentItem()->text());
  try {
    const std::vector<ApplicationSubjectLine> lines =
        loadApplicationSubjects(shell::mainConnection(), chosenApp_);
    // In that case the grid keeps the subjects of the previous application.
    if (lines.empty()) {
      Dialogs::message("No Subject details found!!", {}, Icon::Warning);
    } else {
      clearSubjectGrid(*spread_);
      // Blocks the grid's signals while rows are built and filled, among them the
      // currentCellChanged that drives leaveCell.
      QSignalBlocker quiet(spread_);
      int n = 0;
      for (const ApplicationSubjectLine& l : lines) {
        ++n;
        // Rows grow one at a time, so row n exists before its cells are dressed and filled.
        spread_->setMaxRows(n);
        dressSubjectRow(*spread_, n);
        spread_->setCellText(n, kSubCode, l.subCode);
        spread_->setCellText(n, kSubName, l.subName);
        spread_->setCellText(n, kPassMonth, l.passMonth);
        spread_->setCellText(n, kPresent, l.present);
        spread_->setCellText(n, kThPr, l.thPr);
      }
    }
  } catch (const shell::SqlFailure& e) {
    Dialogs::message(shell::describeWithNumber(e.error()), {}, Icon::Warning);
  }
  busy_ = false;
}

void ApplicationCorrectionWindow::save() {
  if (busy_) return;
  // Checked before busy_ is taken or the connection opened. Upper-casing accepts the user type in
  // any letter case.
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
  std::vector<ApplicationSubjectRow> rows;
  const int last = lastDataRow(*spread_);
  // Every row up to the last data row is sent, blank ones included, and saveApplicationSubjects
  // stops at the first blank subject code.
  for (int r = 1; r <= last; ++r)
    rows.push_back({spread_->cellText(r, kSubCode), spread_->cellText(r, kPassMonth),
                    spread_->cellText(r, kPresent), spread_->cellText(r, kThPr),
                    isTicked(*spread_, r)});
  try {
    QSqlDatabase db = shell::mainConnection();
    // An empty degree_ left by a failed lookup is checked here like any other value.
    QSqlQuery known = shell::runSql(db, "select 1 from degree where fdegree = ?", {degree_});
    const bool degreeKnown = known.next();
    known.finish();
    if (!degreeKnown) {
      Dialogs::message("Invalid Degree", {}, Icon::Warning);
    } else if (listRegNo_ != regNo) {
      // The applications listed belong to another candidate.
      Dialogs::message("Subjects of this Reg. No. are not loaded!!", {}, Icon::Warning);
    } else if (chosenApp_.isEmpty()) {
      // Only an application the operator clicked is saved into: a line that
      // merely became current (the focus entering the list) is not chosen.
      Dialogs::message("Select an application!!", {}, Icon::Warning);
    } else {
      const ApplicationSaveOutcome outcome =
          saveApplicationSubjects(db, regNo, chosenApp_, degree_, college_, rows);
      if (outcome == ApplicationSaveOutcome::InvalidDegree) {
        Dialogs::message("Invalid Degree", {}, Icon::Warning);
      } else {
        Dialogs::message("Updated!!", {}, Icon::Information);
        // After a save the grid, list and chosen application are cleared, but listRegNo_ stays.
        // Leaving the number box again reloads the list.
        clearSubjectGrid(*spread_);
        applications_->clear();
        chosenApp_.clear();
        regNo_->setFocus();
      }
    }
  } catch (const shell::SqlFailure& e) {
    // On failure the window keeps the grid, list and chosen application as they were.
    Dialogs::message(shell::describeWithNumber(e.error()), {}, Icon::Warning);
  }
  busy_ = false;
}

}  // namespace zemra::registration
