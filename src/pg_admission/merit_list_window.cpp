/*
 * Builds the candidate-list window and runs its list generation. The constructor lays out the
 * university and course-range boxes, four check boxes and the Generate button, and run does the
 * work for both public entry points. A run reads the range's courses from entdeg, then for each
 * course that has an eligibility row it may compute merit, selects the candidate rows, and writes
 * them into a sheet per course, stores their ranks, or both. The Busy guard holds running_ and the
 * wait cursor for the length of the run, so a click during processEvents returns at once. The
 * workbook is saved after success and after a database or list failure, and its path is kept in
 * workbookPath_.
 */
#include "pg_admission/merit_list_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <memory>
#include <vector>

#include "pg_admission/merit_computation.h"
#include "pg_admission/list_window_support.h"
#include "pg_admission/merit_list_report.h"
#include "platform/dialogs/dialogs.h"
#include "platform/spreadsheet/workbook.h"
#include "shell/connection.h"
#include "shell/report_files.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/text_boxes.h"
#include "shell/window_registry.h"

namespace zemra::pg_admission::merit {

using dialogs::Dialogs;

namespace {

// Scoped run guard: sets the referenced flag and pushes the wait cursor, then pops the cursor and
// clears the flag on destruction, so every return or throw out of the run's block ends the busy
// state.
class Busy {
 public:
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

// A course of the range as read from entdeg; the description goes into the sheet title through
// listTitle.
struct Course {
  QString code;
  QString description;
};

// Stem of the saved workbook's file name, passed to shell::saveReport.
QString workbookStem() { return QStringLiteral("CANDLIST"); }

}  // namespace

MeritListWindow::MeritListWindow(QWidget* parent) : QWidget(parent) {
  styleListWindow(this, QStringLiteral("PGCANDLIST"), QStringLiteral("Candidate List . . ."));
  const QFont font = this->font();

  frame_ = new QGroupBox(this);
  frame_->setObjectName(QStringLiteral("Frame(0)"));
  frame_->setGeometry(0, 0, width(), height());

  // Positions are given in twips and divided by 15, so 420, 390 puts the label at 28, 26 pixels.
  const auto label = [this](int index, const char* caption, int left, int top) {
    auto* l = new QLabel(QString::fromLatin1(caption), frame_);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(index));
    l->move(left / 15, top / 15);
    return l;
  };
  label(0, "University", 420, 390);
  label(3, "Course Range", 405, 975);
  QLabel* dash = label(2, "-", 3555, 915);
  QFont big = font;
  big.setPointSizeF(15.75);
  dash->setFont(big);

  auto* boxes = new shell::TextBoxes(this);
  const auto edit = [this, boxes](int index, int left, int top) {
    QLineEdit* b = addListBox(frame_, *boxes, index, listTwips(left, top, 1320, 465));
    // Kept by index so box(i) finds it: 0 and 1 are the range ends, 2 is the university.
    text_.insert(index, b);
    return b;
  };
  edit(2, 2040, 330)->setToolTip(QStringLiteral("Enter OU / JXV"));
  edit(0, 2040, 915);
  edit(1, 3885, 915);

  const auto check = [this](int index, const char* caption, QRect where) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), frame_);
    c->setObjectName(QStringLiteral("chk(%1)").arg(index));
    c->setGeometry(where);
    chk_.insert(index, c);
    return c;
  };
  // run reads only indexes 1 to 3; Verify is created disabled.
  check(0, "&Verify", listTwips(2145, 1455, 990, 375))->setEnabled(false);
  check(1, "&Update Rank", listTwips(2160, 1830, 1695, 375));
  check(2, "&Open Round", listTwips(255, 1545, 1695, 375));
  check(3, "&Open Round - 2", listTwips(255, 1920, 1770, 375));

  update_ = addGenerateButton(frame_, listTwips(3900, 1650, 1305, 465));

  // University, then the course range, then Generate; leaving the first
  // course box (not by switching to another program) fills the last one.
  wireCourseRange(*boxes, box(2), box(0), box(1), update_);
  setTabOrder(box(2), box(0));
  setTabOrder(box(0), box(1));
  setTabOrder(box(1), update_);
  connect(update_, &QPushButton::clicked, this, [this] { generate(); });
}

// Places the window on its first show only; later shows keep wherever it was moved.
void MeritListWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (centred_) return;
  centred_ = true;
  placeListWindow(this);
}

// The normal routine: the check boxes choose the mode and whether ranks are stored instead of
// sheets written.
void MeritListWindow::generate() { run(false); }

// earlier = true ignores every check box, so the mode is always Merit, a workbook is always
// written and every rank is stored as well.
void MeritListWindow::GenerateMeritListWithRanks() { run(true); }

void MeritListWindow::run(bool earlier) {
  // processEvents inside the loop can deliver another Generate click; this check turns it away.
  if (running_) return;
  const QString from = box(0)->text();
  const QString to = box(1)->text();
  const QString university = box(2)->text();
  const QString instCode = shell::session().profile.instCode;
  // The one-pass routine has no modes.
  const bool updateRank = !earlier && chk_[1]->isChecked();
  const bool openRound = !earlier && chk_[2]->isChecked();
  const bool openRound2 = !earlier && chk_[3]->isChecked();
  // Open Round wins when both round boxes are ticked; with neither ticked the mode is Merit.
  const ListMode mode = openRound ? ListMode::OpenRound : openRound2 ? ListMode::OpenRound2 : ListMode::Merit;

  std::unique_ptr<spreadsheet::Workbook> book;
  // The workbook is saved with whatever the run wrote, also after an error,
  // and handed over with the run's closing message.
  QString report;
  // Does nothing on Update Rank runs, which have no workbook; otherwise it saves and records the
  // path both for the closing message and for lastWorkbookPath.
  const auto saveBook = [&] {
    if (!book) return;
    report = workbookPath_ = shell::saveReport(*book, workbookStem());
  };
  {
    // The guard's scope closes before the success message, so the cursor is restored and running_
    // cleared first; the catch paths return from inside it.
    Busy busy(running_);
    try {
      frame_->setTitle(QStringLiteral("Connecting to DB..."));
      // A failed connection returns without a message from here; the guard's destructor restores
      // the cursor.
      if (!shell::openConnection()) return;
      const QSqlDatabase db = shell::mainConnection();
      frame_->setTitle(QStringLiteral("Checking for selected degree range..."));
      std::vector<Course> courses;
      {
        QSqlQuery q = runWithWorkTables(db,
                                        QStringLiteral("select fdegree, fdescpn from entdeg where fdegree between ? and ?"
                                                       " and ifnull(fdeleted,'') <> 'T' order by forder, fdegree"),
                                        {from, to});
        while (q.next()) courses.push_back({q.value(0).toString(), q.value(1).toString()});
      }
      // Swaps the wait cursor for an arrow while the warning shows; the guard's destructor later
      // pops the arrow.
      if (courses.empty()) {
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        Dialogs::warning(QStringLiteral("No records found!!"));
        box(0)->setFocus();
        return;
      }
      // Update Rank clears the range's stored ranks and leaves book null, so no sheet is written
      // and nothing is saved; otherwise a fresh workbook is made.
      if (updateRank)
        clearRanks(db, from, to);
      else
        book = std::make_unique<spreadsheet::Workbook>();
      for (const Course& c : courses) {
        QApplication::processEvents();
        frame_->setTitle(QStringLiteral("Processing...") + c.code);
        QString firstSubject;
        bool eligible = false;
        {
          QSqlQuery q = runWithWorkTables(
              db, QStringLiteral("select fnewsub from enteligdeg where fdegree = ? and ifnull(fdeleted,'') <> 'T'"),
              {c.code});
          // Only the first eligibility row counts: its fnewsub is the subject handed to
          // computeMerit.
          if (q.next()) {
            eligible = true;
            firstSubject = q.value(0).toString();
          }
        }
        // A course with no eligibility row is warned about and skipped, and the run goes on with
        // the next course.
        if (!eligible) {
          Dialogs::warning(QStringLiteral("No records found in elig for ") + c.code);
          continue;
        }
        // Only Merit mode recomputes; the open-round modes list the rows already stored.
        if (mode == ListMode::Merit) {
          computeMerit(db, {c.code, firstSubject, university, instCode});
          if (updateRank) replaceCandidateRows(db, c.code);
        }
        // Ranks restart at 1 for each course.
        int rank = 1;
        QVariantList params;
        // listSelection fills params with the values bound to the statement it returns.
        const QString selection = listSelection(mode, instCode, c.code, university, params);
        // Read whole before any rank is written on the same connection.
        std::vector<QSqlRecord> rows;
        {
          QSqlQuery q = runWithWorkTables(db, selection, params);
          while (q.next()) rows.push_back(q.record());
        }
        // A course whose selection is empty gets no sheet.
        if (rows.empty()) continue;
        std::unique_ptr<ListSheetWriter> writer;
        std::vector<ListColumn> columns;
        if (book) {
          // The later routine with institution code "042" gets 0.9 and 85 on its page instead of
          // 0.8 and 73.
          const bool wide = !earlier && instCode == QLatin1String("042");
          ListPage page{listTitle(instCode, c.description, university, mode, earlier), wide ? 0.9 : 0.8,
                        wide ? 85 : 73};
          page.boldSecondRow = !earlier;
          writer = std::make_unique<ListSheetWriter>(*book, c.code, page);
          columns = listColumns(instCode, mode, earlier);
          writeListHeadings(*writer, columns);
        }
        for (const QSqlRecord& row : rows) {
          const QString appNo = row.value(QStringLiteral("fappno")).toString();
          frame_->setTitle(QStringLiteral("Processing...") + c.code + QStringLiteral(", ") + appNo);
          // A writer exists only when there is a workbook, so Update Rank runs store ranks without
          // writing cells.
          if (writer)
            writeListRow(*writer, columns, row, mode, rank,
                         earlier ? QStringLiteral("HK") : QStringLiteral("371(J)"));
          // Ranks follow the selection's row order: the third row read gets rank 3.
          if (updateRank || earlier) setRank(db, c.code, appNo, rank);
          ++rank;
        }
      }
      // Runs once, after every course of the range has its ranks.
      if (updateRank) copyRanks(db, from, to);
      saveBook();
    } catch (const shell::SqlFailure& f) {
      // What was written so far stays: the sheets are still handed over.
      try {
        // A save that fails while an error is being handled is dropped, so the original error is
        // the one reported.
        saveBook();
      } catch (const spreadsheet::WriteFailure&) {
      }
      QApplication::restoreOverrideCursor();
      QApplication::setOverrideCursor(Qt::ArrowCursor);
      // The message is the description, one blank and the error number.
      shell::handOverReport(report, f.description() + QLatin1Char(' ') + f.number(), dialogs::Icon::Warning);
      return;
    } catch (const ListRunFailure& f) {
      try {
        saveBook();
      } catch (const spreadsheet::WriteFailure&) {
      }
      QApplication::restoreOverrideCursor();
      QApplication::setOverrideCursor(Qt::ArrowCursor);
      // The number and its blank are left out when the failure has no number.
      shell::handOverReport(report, f.number.isEmpty() ? f.description : f.description + QLatin1Char(' ') + f.number,
                            dialogs::Icon::Warning);
      return;
    } catch (const spreadsheet::WriteFailure& f) {
      QApplication::restoreOverrideCursor();
      QApplication::setOverrideCursor(Qt::ArrowCursor);
      Dialogs::warning(f.description());
      return;
    }
  }
  // Reached only when the run ended without an exception.
  shell::handOverReport(report, QStringLiteral("Generated!!"), dialogs::Icon::Information);
  frame_->setTitle(QString());
  box(0)->setFocus();
}

}  // namespace zemra::pg_admission::merit
