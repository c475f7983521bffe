/*
 * Base window for course-range list runs. The constructor builds the university and range boxes,
 * one "&371J" check box at a caller-given height, a Generate button and a status label, and
 * connects Generate to generate. generate reads the courses of the range that have entcandlist
 * rows and calls the virtual listCourse once per course, all into one workbook. Subclasses supply
 * listCourse and may override runStatement. A database or list failure ends the loop but not the
 * run: the workbook is still saved and handed over with the error text.
 */
#include "pg_admission/optionwise_range_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "pg_admission/list_window_support.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/report_files.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"

namespace zemra::pg_admission {

using dialogs::Dialogs;

// checkTop only moves the check box down the frame: 1590 for the open-round window, 1665 for the
// option-wise one.
CourseRangeListWindow::CourseRangeListWindow(const QString& name, const QString& caption, int checkTop,
                                             const QString& fileStem, QWidget* parent)
    : QWidget(parent), fileStem_(fileStem) {
  styleListWindow(this, name, caption);
  const QFont font = this->font();

  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("Frame(0)"));
  frame_->setGeometry(listTwips(105, 0, 5655, 2490));
  const auto label = [this](int index, const QString& text, int left, int top) {
    auto* l = new QLabel(text, frame_);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
    l->move(left / 15, top / 15);
    return l;
  };
  label(0, QStringLiteral("University"), 420, 390);
  label(3, QStringLiteral("Course Range"), 405, 975);
  QLabel* dash = label(2, QStringLiteral("-"), 3555, 915);
  QFont big = font;
  big.setPointSizeF(15.75);
  dash->setFont(big);
  auto* boxes = new shell::TextBoxes(this);
  // Kept by index so box(i) finds it: 0 and 1 are the range ends, 2 is the university.
  const auto textBox = [this, boxes](int index, QRect place) {
    text_.insert(index, addListBox(frame_, *boxes, index, place));
  };
  textBox(2, listTwips(2040, 330, 1320, 465));
  box(2)->setToolTip(QStringLiteral("Enter OU / JXV"));
  textBox(0, listTwips(2040, 915, 1320, 465));
  textBox(1, listTwips(3885, 915, 1320, 465));
  chk_ = new QCheckBox(QStringLiteral("&371J"), frame_);
  chk_->setObjectName(QStringLiteral("chk(0)"));
  chk_->setGeometry(listTwips(2040, checkTop, 1215, 390));
  update_ = addGenerateButton(frame_, listTwips(3900, 1650, 1305, 465));
  // University, then the course range, then Generate; leaving the first
  // course with "0" opens the range to "ZZZZZ", anything else is copied.
  wireCourseRange(*boxes, box(2), box(0), box(1), update_);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lbstatus"));
  status_->setGeometry(listTwips(120, 6510, 5505, 375));
  setTabOrder(box(2), box(0));
  setTabOrder(box(0), box(1));
  setTabOrder(box(1), chk_);
  setTabOrder(chk_, update_);
  connect(update_, &QPushButton::clicked, this, &CourseRangeListWindow::generate);
}

// Places the window on its first show only.
void CourseRangeListWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (placed_) return;
  placed_ = true;
  placeListWindow(this);
}

void CourseRangeListWindow::setProgress(const QString& text) { frame_->setTitle(text); }

// The default runs on the main connection; subclasses override it to wrap statements.
QSqlQuery CourseRangeListWindow::runStatement(const QString& sql, const QVariantList& values) {
  return shell::runSql(shell::mainConnection(), sql, values);
}

void CourseRangeListWindow::generate() {
  // A second Generate click while a run is processing events is turned away here.
  if (running_) return;
  ListRunGuard busy(running_);
  setProgress(QStringLiteral("Connecting to DB..."));
  // A failed connection returns without a workbook or message from here.
  if (!shell::openConnection()) return;
  setProgress(QStringLiteral("Checking for selected degree range..."));
  std::optional<spreadsheet::Workbook> book;
  std::optional<ListRunFailure> failure;
  try {
    // The range boxes are values of the statement, never part of its text.
    QSqlQuery list = runStatement(
        QStringLiteral(" select fdegree, fdescpn from entdeg where fdegree between ? and ?"
                       " and ifnull(fdeleted,'') <> 'T'"
                       " and fdegree in(select distinct fdegree from entcandlist) order by forder, fdegree"),
        {box(0)->text().isNull() ? QString("") : box(0)->text(),
         box(1)->text().isNull() ? QString("") : box(1)->text()});
    // All courses are read before any is listed, so listCourse can run its own statements.
    std::vector<std::pair<QString, QString>> courses;
    while (list.next()) courses.emplace_back(list.value(0).toString(), list.value(1).toString());
    // With no courses no workbook exists, so nothing is saved.
    if (courses.empty()) {
      Dialogs::warning(QStringLiteral("No records found!!"));
      busy.restore();
      box(0)->setFocus();
      return;
    }
    // From here on the workbook exists, so it is saved even if a course fails.
    book.emplace();
    for (const auto& [code, description] : courses) {
      QApplication::processEvents();
      setProgress(QStringLiteral("Processing...") + code);
      // The box is read anew for every course: a change during a run applies
      // from the next course on.
      listCourse(*book, ListCourse{code, description, chk_->isChecked()});
    }
  } catch (const shell::SqlFailure& f) {
    // Database failures become ListRunFailure, keeping description and number, so both kinds are
    // reported alike. The remaining courses are not listed.
    failure = ListRunFailure{f.description(), f.number()};
  } catch (const ListRunFailure& f) {
    failure = f;
  }
  // The workbook is handed over with whatever the run wrote, also after an error.
  QString report;
  if (book) {
    try {
      report = shell::saveReport(*book, fileStem_);
    } catch (const spreadsheet::WriteFailure& f) {
      // A failed save is reported only when nothing failed before it; an earlier error wins.
      if (!failure) failure = ListRunFailure{f.description(), QString()};
    }
  }
  if (failure) {
    busy.restore();
    // The message is the description, plus one blank and the number when a number is present.
    shell::handOverReport(report,
                          failure->number.isEmpty() ? failure->description
                                                    : failure->description + QLatin1Char(' ') + failure->number,
                          dialogs::Icon::Warning);
    return;
  }
  // Success: the saved workbook is handed over with "Generated!!".
  shell::handOverReport(report, QStringLiteral("Generated!!"), dialogs::Icon::Information);
  busy.restore();
  setProgress(QString());
  box(0)->setFocus();
}

}  // namespace zemra::pg_admission
