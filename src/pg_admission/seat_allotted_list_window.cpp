/*
 * Builds the Candidate List window and drives the admitted-students workbook from it. The
 * constructor lays out the University, course range and college range boxes, keyed by index in
 * text_, along with the check box and the Generate button, all in twip coordinates. generate opens
 * the connection and asks seatAllottedGroups for the groups of the typed ranges. It then fetches
 * each group's rows with seatAllottedRows and writes one sheet per group. Finally it saves the
 * workbook and hands it over with a message naming a failure, an early stop or success.
 */
#include "pg_admission/seat_allotted_list_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "pg_admission/list_window_support.h"
#include "pg_admission/seat_allotted_list.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/report_files.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"

namespace zemra::pg_admission {

using dialogs::Dialogs;

SeatAllottedListWindow::SeatAllottedListWindow(QWidget* parent) : QWidget(parent) {
  styleListWindow(this, QStringLiteral("PGSEATALLOTLIST"), QStringLiteral("Candidate List . . ."));
  const QFont font = this->font();
  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("Frame(0)"));
  frame_->setGeometry(listTwips(45, -30, 5760, 2595));
  QFont big = font;
  big.setPointSizeF(15.75);
  // Positions come in twips and are divided by 15 for pixels: 420, 330 puts the University label
  // at 28, 22.
  const auto label = [this, &big](int index, const QString& text, int left, int top, bool large = false) {
    auto* l = new QLabel(text, frame_);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
    l->move(left / 15, top / 15);
    if (large) l->setFont(big);
  };
  label(0, QStringLiteral("University"), 420, 330);
  label(3, QStringLiteral("Course Range"), 405, 870);
  label(2, QStringLiteral("-"), 3555, 810, true);
  label(4, QStringLiteral("College Range"), 405, 1410);
  label(1, QStringLiteral("-"), 3555, 1350, true);
  auto* boxes = new shell::TextBoxes(this);
  // Boxes are stored by index, so box(i) looks them up by the same number and yields null for an
  // index never added.
  const auto textBox = [this, boxes](int index, QRect place) {
    text_.insert(index, addListBox(frame_, *boxes, index, place));
  };
  textBox(2, listTwips(2040, 270, 1320, 465));
  box(2)->setToolTip(QStringLiteral("Enter OU / JXV"));
  textBox(0, listTwips(2025, 810, 1320, 465));
  textBox(1, listTwips(3885, 810, 1320, 465));
  textBox(3, listTwips(2025, 1350, 1320, 465));
  textBox(4, listTwips(3885, 1350, 1320, 465));
  // Every college and course gets a sheet of its own whatever this box says.
  chk_ = new QCheckBox(QStringLiteral("&Separate Sheets"), frame_);
  chk_->setObjectName(QStringLiteral("chk(0)"));
  chk_->setGeometry(listTwips(2040, 1980, 1875, 375));
  update_ = addGenerateButton(frame_, listTwips(4125, 1965, 1065, 465));
  // University, then the course range, then Generate; the college boxes are
  // reached with Tab or the mouse. Only the course range fills on leaving.
  wireCourseRange(*boxes, box(2), box(0), box(1), update_);
  setTabOrder(box(2), box(0));
  setTabOrder(box(0), box(1));
  setTabOrder(box(1), box(3));
  setTabOrder(box(3), box(4));
  setTabOrder(box(4), chk_);
  setTabOrder(chk_, update_);
  connect(update_, &QPushButton::clicked, this, &SeatAllottedListWindow::generate);
}

void SeatAllottedListWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Placement happens on the first show only; later shows keep the window where it was.
  if (placed_) return;
  placed_ = true;
  placeListWindow(this);
}

void SeatAllottedListWindow::generate() {
  if (running_) return;
  ListRunGuard busy(running_);
  frame_->setTitle(QStringLiteral("Connecting to DB..."));
  if (!shell::openConnection()) return;
  const QSqlDatabase db = shell::mainConnection();
  frame_->setTitle(QStringLiteral("Checking for selected degree range..."));
  // A null box text becomes an empty, non-null string before it is bound.
  const auto typed = [this](int i) { return box(i)->text().isNull() ? QString("") : box(i)->text(); };
  std::optional<spreadsheet::Workbook> book;
  std::optional<ListRunFailure> failure;
  QString stopped;  // a group without applicant rows ends the run
  try {
    // Course bounds come from boxes 0 and 1, college bounds from boxes 3 and 4.
    const std::vector<SeatAllottedGroup> groups = seatAllottedGroups(db, {typed(0), typed(1), typed(3), typed(4)});
    // With no groups, no workbook is made and nothing is handed over.
    if (groups.empty()) {
      busy.restore();
      Dialogs::warning(QStringLiteral("No Records Found!!"));
      box(0)->setFocus();
      return;
    }
    book.emplace();
    for (const SeatAllottedGroup& g : groups) {
      // Events are pumped for each group so the title updates show; running_ keeps a click during
      // this from starting a second run.
      QApplication::processEvents();
      frame_->setTitle(QStringLiteral("Processing...") + g.college + QStringLiteral(", ") + g.course);
      const std::vector<QVariantList> rows = seatAllottedRows(db, g);
      // An empty group stops the loop; sheets already written stay in the workbook.
      if (rows.empty()) {
        stopped = QStringLiteral("No Records Found for ") + g.course + QStringLiteral(", ") + g.college;
        break;
      }
      writeSeatAllottedSheet(*book, g, rows);
    }
  } catch (const shell::SqlFailure& f) {
    failure = ListRunFailure{f.description(), f.number()};
  } catch (const ListRunFailure& f) {
    failure = f;
  }
  // The workbook is handed over with the sheets written so far, also when
  // the run stops early.
  QString report;
  if (book) {
    try {
      report = shell::saveReport(*book, QStringLiteral("SEATALLOTLIST"));
    } catch (const spreadsheet::WriteFailure& f) {
      // A save failure is kept only when nothing failed before, so the first error is the one
      // reported.
      if (!failure) failure = ListRunFailure{f.description(), QString()};
    }
  }
  busy.restore();
  if (failure) {
    // The message is the description, with the number appended after a space when there is one;
    // title and focus are left as they are.
    shell::handOverReport(report,
                          failure->number.isEmpty() ? failure->description
                                                    : failure->description + QLatin1Char(' ') + failure->number,
                          dialogs::Icon::Warning);
    return;
  }
  if (!stopped.isEmpty()) {
    shell::handOverReport(report, stopped, dialogs::Icon::Warning);
    box(0)->setFocus();
    return;
  }
  shell::handOverReport(report, QStringLiteral("Generated!!"), dialogs::Icon::Information);
  frame_->setTitle(QString());
  box(0)->setFocus();
}

}  // namespace zemra::pg_admission
