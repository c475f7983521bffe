/*
 * A seat-availability board that loops through each course marked for display, paging its
 * colleges' pending seats by category sixteen at a time. A side panel shows the last allotted
 * applicant, the next unallotted one and the next sixteen ranks, with photos. Controls are laid
 * out in twips, and each placement and font is recorded so that a resize can scale the whole
 * layout down. Timer1 (5 s) starts a cycle, Timer2 (100 ms) refreshes the panel for the course the
 * cycle put in currentDegree_, and Timer3 (25 ms) scrolls the ticker. Waits pump events, so
 * refresh and cycle interleave; refreshing_ and cycleDue_ keep them in order.
 */
#include "pg_admission/display_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/photo_folder.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::pg_admission {
namespace {

using dialogs::Dialogs;

// The frame that holds every control, in twips.
constexpr int kFrameWidth = 20295;
constexpr int kFrameHeight = 10485;

// Shown on the ticker when the control table's message is blank or only spaces.
const char* kWelcome = "Welcome to PG Admissions 2021-22";
// Colleges per page of the seat grid; with the heading row that makes seventeen rows, the same
// count of sixteen that Show_Next_Ranks fetches.
constexpr int kPageRows = 16;

// A failure of the cycle with the text it shows.
struct CycleError {
  QString text;
};

// Vertical centring is always added to the given alignment, and the table takes ownership of the
// new item.
void setCell(QTableWidget* grid, int row, int column, const QString& text,
             Qt::Alignment align = Qt::AlignCenter, bool bold = false) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(align | Qt::AlignVCenter);
  if (bold) {
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
  }
  grid->setItem(row, column, item);
}

// Every query of the window goes through the main connection; the callers catch shell::SqlFailure
// around these calls.
QSqlQuery run(const QString& sql, const QVariantList& params = {}) {
  return shell::runSql(shell::mainConnection(), sql, params);
}

}  // namespace

// Fifteen twips to a pixel, times the current scale, truncated toward zero: 480 twips gives 32 px
// at scale 1 and 16 px at scale 0.5.
int DisplayWindow::px(int twips) const { return static_cast<int>(twips * scale_ / 15.0); }

// The rectangle is kept in twips, so each rescale starts from the design values and rounding never
// accumulates.
void DisplayWindow::applyGeometry(const Placed& p) const {
  p.control->setGeometry(px(p.twips.x()), px(p.twips.y()), px(p.twips.width()), px(p.twips.height()));
}

void DisplayWindow::applyFont(QWidget* control, const QFont& font) const {
  QFont f = font;
  f.setPointSizeF(font.pointSizeF() * scale_);
  control->setFont(f);
}

// Only controls placed through here follow a later applyScale.
void DisplayWindow::place(QWidget* control, int left, int top, int width, int height) {
  placed_.push_back({control, QRect(left, top, width, height)});
  applyGeometry(placed_.back());
}

void DisplayWindow::setScaledFont(QWidget* control, const QFont& font) {
  fonts_.emplace_back(control, font);
  applyFont(control, font);
}

// The label is placed in parent coordinates and recorded for rescaling.
QLabel* DisplayWindow::makeLabel(QWidget* parent, const QString& name, int left, int top, int width, int height) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  place(l, left, top, width, height);
  return l;
}

// A read-only display grid: no headers, no editing and no selection.
QTableWidget* DisplayWindow::makeGrid(QWidget* parent, const QString& name, int left, int top, int width,
                                      int height) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(name);
  place(g, left, top, width, height);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::NoSelection);
  return g;
}

void DisplayWindow::applyScale(double scale) {
  // Resizes often repeat the same scale; an unchanged one redoes nothing.
  if (qFuzzyCompare(scale, scale_)) return;
  scale_ = scale;
  for (const Placed& p : placed_) applyGeometry(p);
  for (const auto& [control, font] : fonts_) applyFont(control, font);
  // Seventeen rows (a heading and a page of sixteen) fill a grid's height.
  for (QTableWidget* grid : {msf_, msf1_}) {
    grid->verticalHeader()->setMinimumSectionSize(1);
    // 480 twips a row: 17 rows × 480 = 8160 twips, inside the grids' 8205-twip height.
    grid->verticalHeader()->setDefaultSectionSize(px(480));
  }
  // applyGeometry has just reset the ticker to its recorded 0×0 rectangle; adjustSize sizes it
  // back to its text in the rescaled font.
  ticker_->adjustSize();
  // The grids' columns follow at their next filling; the rank list's one
  // column now.
  if (msf1_->columnCount() > 0) msf1_->setColumnWidth(0, px(3000));
}

DisplayWindow::DisplayWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("frmdisplay1");
  setWindowTitle("Seat Availability . . .");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  setPalette(pal);
  // The window's own font is recorded too, so it scales with the layout.
  setScaledFont(this, QFont("Calibri", 14, QFont::Bold));

  frame_ = new QFrame(this);
  frame_->setObjectName("Frame(0)");
  frame_->setFrameShape(QFrame::NoFrame);
  place(frame_, 0, 0, kFrameWidth, kFrameHeight);

  header_ = makeLabel(frame_, "lblheader", 30, 30, 17000, 405);
  header_->setFrameShape(QFrame::Box);
  header_->setAlignment(Qt::AlignCenter);
  setScaledFont(header_, QFont("Calibri", 17, QFont::Bold));

  // This heading starts at 17040 twips, 10 past the end of the main heading (30 + 17000), above
  // the rank list.
  header1_ = makeLabel(frame_, "lblheader1", 17040, 30, 3000, 405);
  header1_->setFrameShape(QFrame::Box);
  header1_->setAlignment(Qt::AlignCenter);
  setScaledFont(header1_, QFont("Calibri", 18, QFont::Bold));
  header1_->setText("Next");
  header1_->setStyleSheet("color: white; background-color: palette(highlight);");

  msf_ = makeGrid(frame_, "MSF", 30, 420, 17000, 8205);
  msf1_ = makeGrid(frame_, "MSF1", 17040, 420, 3000, 8205);

  photoNext_ = makeLabel(frame_, "imgstphnext", 30, 8640, 1755, 1815);
  photoAllot_ = makeLabel(frame_, "imgstph", 18270, 8640, 1755, 1815);
  for (QLabel* img : {photoNext_, photoAllot_}) {
    img->setFrameShape(QFrame::Box);
    img->setScaledContents(true);
  }

  // index is the slot of txt_ the label fills: onTimer2 writes 0, 1 and 2 for the last allotment
  // and 4, 5 and 6 for the next applicant; the heading boxes are centred, italic and underlined.
  struct Box {
    int index, left, top, width;
    bool heading;
  };
  for (const Box& b : {Box{4, 1770, 8640, 8835, true}, Box{5, 1770, 9090, 8835, false},
                       Box{6, 1770, 9540, 8835, false}, Box{2, 10590, 8640, 7695, true},
                       Box{0, 10590, 9090, 7695, false}, Box{1, 10590, 9540, 7695, false}}) {
    QLabel* t = makeLabel(frame_, QString("txtallot(%1)").arg(b.index), b.left, b.top, b.width, 465);
    t->setAutoFillBackground(true);
    QPalette p = t->palette();
    p.setColor(QPalette::Window, Qt::white);
    t->setPalette(p);
    QFont f("Arial", 12, QFont::Bold);
    if (b.heading) {
      f.setItalic(true);
      f.setUnderline(true);
      t->setAlignment(Qt::AlignCenter);
    }
    setScaledFont(t, f);
    txt_[b.index] = t;
  }

  strip_ = new QWidget(frame_);
  strip_->setObjectName("Picture1");
  place(strip_, 1770, 9990, 16515, 465);
  // The ticker is a child of the strip, so it is clipped to it. Its recorded size is 0×0, and
  // adjustSize gives it the width of its text.
  ticker_ = makeLabel(strip_, "Label1", 30, 90, 0, 0);
  QPalette tp = ticker_->palette();
  tp.setColor(QPalette::WindowText, Qt::white);
  ticker_->setPalette(tp);
  setScaledFont(ticker_, QFont("Arial", 12, QFont::Bold));
  ticker_->setText(".");
  ticker_->adjustSize();

  // Centred on the screen, 100 twips above the centre.
  if (QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    move(area.x() + (area.width() - width()) / 2,
         area.y() + (area.height() - height()) / 2 - px(100));
  }

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(5000);
  connect(timer1_, &QTimer::timeout, this, [this] { onTimer1(); });
  timer2_ = new QTimer(this);
  timer2_->setObjectName("Timer2");
  timer2_->setInterval(100);
  connect(timer2_, &QTimer::timeout, this, [this] { onTimer2(); });
  timer3_ = new QTimer(this);
  timer3_->setObjectName("Timer3");
  timer3_->setInterval(25);
  connect(timer3_, &QTimer::timeout, this, [this] { onTimer3(); });
  // All three timers start at once; the first seat cycle begins only after 5 s, while the panel
  // and ticker start within 100 ms.
  timer1_->start();
  timer2_->start();
  timer3_->start();
}

void DisplayWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // On a screen smaller than the frame the whole layout, fonts included, is
  // drawn smaller, so that no column or the rank list lies past its edge.
  const double fit = std::min(width() / (kFrameWidth / 15.0), height() / (kFrameHeight / 15.0));
  applyScale(std::min(1.0, fit));
  // The frame holding every control stays centred across the screen.
  frame_->move(std::max(0, (width() - frame_->width()) / 2), frame_->y());
}

void DisplayWindow::closeEvent(QCloseEvent* e) {
  // Closing the display ends the whole program, without the main window's
  // question.
  timer1_->stop();
  timer2_->stop();
  // A cycle waiting on a running refresh is dropped, so onTimer2 does not start one after the
  // close.
  cycleDue_ = false;
  e->accept();
  Dialogs::endProgram();
}

void DisplayWindow::DELAY() {
  // When a hook is set, it replaces the whole one-second wait.
  if (delayHook_) {
    delayHook_();
    return;
  }
  // Waits until the seconds clock has moved one on. The clock counts from the
  // epoch, so a wait begun just before midnight ends like any other.
  const qint64 start = QDateTime::currentMSecsSinceEpoch() / 1000;
  while (QDateTime::currentMSecsSinceEpoch() / 1000 < start + 1) {
    // Events are pumped for at most 20 ms, then the loop sleeps 5 ms, so timers and painting go on
    // during the wait. The wait ends when the seconds count turns over: begun at 12.990 s, it ends
    // at 13.000 s, so it lasts from just over zero to one second.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

void DisplayWindow::pageWait(int seconds) {
  // Only the first wait can be short, so pageWait(5) takes between just over 4 and 5 seconds; zero
  // or a negative count does not wait.
  for (int i = 0; i < seconds; ++i) DELAY();
}

void DisplayWindow::onTimer1() {
  // Stopped for the whole cycle, so its waits cannot fire another cycle; it restarts only after
  // the cycle, so the next one begins 5 s after this one ends.
  timer1_->stop();
  // A cycle begun inside a refresh's rank-list wait would have its own
  // refreshes skipped as nested ones, and the panel would keep the course of
  // that refresh: it begins when the refresh is over.
  if (refreshing_) {
    cycleDue_ = true;
    return;
  }
  Display_Seats();
  timer1_->start();
}

void DisplayWindow::onTimer3() {
  // 100 twips each 25 ms tick, which at scale 1 is 6 px a tick, or 240 px a second.
  ticker_->move(ticker_->x() - px(100), ticker_->y());
  // Once the ticker is wholly past the left edge, it re-enters at the strip's right edge.
  if (ticker_->x() < -ticker_->width()) ticker_->move(strip_->width(), ticker_->y());
}

QString DisplayWindow::modeFilter() const {
  // The window's "tag" property picks the category codes shown; any other tag, or none, gives the
  // second list. Both lists require fquota 'N', and the text is added after the bound degree.
  if (property("tag").toString() == "OU") return " and s.fquota = 'N' and s.fcatcode in('OUK','OUOK')";
  return " and s.fquota = 'N' and s.fcatcode in('AUT','HK','GM','SC','ST','IIA','IIB','IIIA','IIIB','CAT-I')";
}

void DisplayWindow::rebuildPage(const QStringList& categories, int colleges) {
  // Columns are code, name, reservation, then one for each category. The name column takes what is
  // left of 17000 twips: with 10 categories that is 17000 − 1300 − 800 − 7000 = 7900.
  const int n = static_cast<int>(categories.size());
  msf_->clearSpans();
  msf_->setColumnCount(n + 3);
  // There is one row for the heading plus one for each college of the course, never fewer than
  // one.
  msf_->setRowCount(std::max(1, colleges + 1));
  msf_->clearContents();
  setCell(msf_, 0, 0, "Code", Qt::AlignCenter, true);
  msf_->setColumnWidth(0, px(1300));
  setCell(msf_, 0, 1, "College name", Qt::AlignCenter, true);
  msf_->setColumnWidth(1, std::max(0, px(17000 - 2100 - 700 * n)));
  setCell(msf_, 0, 2, "Res", Qt::AlignCenter, true);
  msf_->setColumnWidth(2, px(800));
  for (int k = 0; k < n; ++k) {
    setCell(msf_, 0, 3 + k, categories[k], Qt::AlignCenter, true);
    msf_->setColumnWidth(3 + k, px(700));
  }
}

void DisplayWindow::mergeFirstColumns() {
  // Equal neighbouring cells of the code and name columns show as one.
  msf_->clearSpans();
  // Only the code and name columns merge. A blank cell never starts a run, so empty rows below a
  // short page stay separate. Codes A, A, B give one span over the first two rows.
  for (int c = 0; c < std::min(2, msf_->columnCount()); ++c) {
    int r = 0;
    while (r < msf_->rowCount()) {
      auto text = [&](int row) {
        QTableWidgetItem* it = msf_->item(row, c);
        return it ? it->text() : QString();
      };
      int end = r + 1;
      while (end < msf_->rowCount() && !text(r).isEmpty() && text(end) == text(r)) ++end;
      if (end - r > 1) msf_->setSpan(r, c, end - r, 1);
      r = end;
    }
  }
}

void DisplayWindow::Display_Seats() {
  try {
    int delay = 0;
    {
      // Only the first row of the control table is read. With no row, the delay stays 0, so pages
      // do not wait and the ticker keeps its text.
      QSqlQuery q = run("Select fmessage, ifnull(fdelay,0) as fdelay from control");
      if (q.next()) {
        // fdelay is rounded to the nearest whole number and must lie in −32768…32767; outside that
        // range the cycle ends with the CycleError text.
        const double raw = std::nearbyint(q.value(1).toDouble());
        if (raw > 32767 || raw < -32768) throw CycleError{"Overflow 6"};
        delay = static_cast<int>(raw);
        // A zero or null delay becomes 5 seconds a page; a negative one gives no wait at all.
        if (delay == 0) delay = 5;
        const QString message = q.value(0).toString();
        ticker_->setText(message.trimmed().isEmpty() ? QString(kWelcome) : message);
        ticker_->adjustSize();
      }
    }
    struct Course {
      QString code, description;
    };
    std::vector<Course> courses;
    {
      QSqlQuery q = run(
          "Select distinct s.fdegree, u.fdescpn from entseatmatrix s, entdeg u where s.fdegree = u.fdegree"
          " and u.fdisplay = 'T' order by s.fdegree");
      while (q.next()) courses.push_back({q.value(0).toString(), q.value(1).toString()});
    }
    for (const Course& course : courses) {
      // The panel refresh reads this, so from here on both timer ticks and the direct refresh
      // below show this course.
      currentDegree_ = course.code;
      header_->setText("Course : " + course.code + " - " + course.description);
      struct College {
        QString code, name;
        QStringList categories, counts;
      };
      std::vector<College> colleges;
      {
        // The categories run in the master's order as a number (a category
        // missing from the master last); as text, order 12 would come
        // before order 2. A seat row without a pending count shows 0: left
        // out, it would move the later counts under the wrong categories.
        QSqlQuery q = run(
            "Select s.fdegree, s.fcollcode, g.fcollname, s.fquota,"
            " CONCAT(GROUP_CONCAT(s.fcatcode ORDER BY ifnull(c.forder,99) separator '*'),'*'),"
            " CONCAT(GROUP_CONCAT(convert(ifnull(s.fpendseats,0),char) ORDER BY ifnull(c.forder,99) separator "
            "'*'),'*'),"
            " s.fquota from entseatmatrix s left outer join entmascat c on s.fcatcode = c.fcategory"
            " left join entcoll g on s.fcollcode = g.fcollcode"
            " where s.fdegree = ?" +
                modeFilter() +
                " group by s.fdegree,"
                " s.fcollcode, s.fquota order by s.fdegree, s.fcollcode, s.fquota",
            {course.code});
        while (q.next()) {
          auto pieces = [](const QString& list) {
            QStringList p = list.split('*');
            // Each list ends with the '*' added by CONCAT, so "A*B*" splits to A, B and an empty
            // piece, which is dropped.
            if (!p.isEmpty() && p.last().isEmpty()) p.removeLast();
            return p;
          };
          colleges.push_back({q.value(1).toString(), q.value(2).toString(), pieces(q.value(4).toString()),
                              pieces(q.value(5).toString())});
        }
      }
      if (!colleges.empty()) {
        // Headings come from the first college. Later colleges' counts are placed by position and
        // cut at the heading count; a shorter list leaves its last cells empty.
        const QStringList headings = colleges.front().categories;
        const int rows = static_cast<int>(colleges.size());
        int counter = 1;
        for (const College& college : colleges) {
          // counter is the row within the page, from 1 to 16. Each page starts by rebuilding the
          // heading and columns.
          if (counter == 1) rebuildPage(headings, rows);
          setCell(msf_, counter, 0, college.code);
          setCell(msf_, counter, 1, college.name, Qt::AlignLeft);
          // The reservation column always shows "Gen"; the filter keeps only quota 'N' rows.
          setCell(msf_, counter, 2, "Gen");
          for (int k = 0; k < college.counts.size() && k < headings.size(); ++k)
            setCell(msf_, counter, 3 + k, college.counts[k]);
          // With 20 colleges, the first 16 fill a page, which is merged, shown for the delay and
          // cleared. The last 4 are then merged and shown by the steps after the loop.
          if (counter == kPageRows) {
            mergeFirstColumns();
            pageWait(delay);
            msf_->clearSpans();
            msf_->clearContents();
            msf_->setRowCount(2);
            msf_->setColumnCount(0);
            counter = 1;
          } else {
            ++counter;
          }
        }
      }
      mergeFirstColumns();
      // Refreshes the panel for the new course before its wait, without waiting for a Timer2 tick;
      // it returns at once if a refresh is running.
      onTimer2();
      pageWait(delay);
    }
  } catch (const shell::SqlFailure& f) {
    Dialogs::message(f.description() + " " + f.number(), {}, dialogs::Icon::Warning);
  } catch (const CycleError& e) {
    Dialogs::message(e.text, {}, dialogs::Icon::Warning);
  }
}

void DisplayWindow::reportRefreshError(const QString& text) {
  // The refresh runs ten times a second: a failure that repeats is shown once,
  // until a refresh succeeds or the failure changes.
  if (text == lastRefreshError_) return;
  lastRefreshError_ = text;
  Dialogs::message(text, {}, dialogs::Icon::Warning);
}

void DisplayWindow::onTimer2() {
  // A tick that falls due while a refresh waits on its rank list is skipped.
  if (refreshing_) return;
  // Set before the queries because Show_Next_Ranks pumps events, in which Timer2 and Timer1 can
  // fire.
  refreshing_ = true;
  try {
    // The last allotment for the course is the one with the highest fallotno.
    QSqlQuery last = run(
        "Select s.fappno, s.fname as fname, s.frank, s.fallotreserve,"
        " s.fallotcatcode, a.fcollcode, c.fcollname as fcollname from entcandlist_new s, entseatallot a, "
        "entcoll c"
        " where s.fdegree = a.fdegree and s.fallotcoll = a.fcollcode and s.fappno = a.fappno"
        " and a.fcollcode = c.fcollcode and s.fdegree = ? order by fallotno desc limit 1",
        {currentDegree_});
    // With no allotment yet, the last-allotment boxes and photo keep their previous content.
    if (last.next()) {
      const QString five(5, ' ');
      txt_[0]->setText("Rank : " + last.value("frank").toString() + five + "App. No. : " +
                       last.value("fappno").toString() + five + "Name : " + last.value("fname").toString() +
                       five + "Cat. : " + last.value("fallotcatcode").toString() + " / " +
                       last.value("fallotreserve").toString());
      txt_[1]->setText("College : " + last.value("fcollname").toString());
      txt_[2]->setText("Seat Allotted");
      showPhoto(photoAllot_, last.value("fappno").toString());
    }
    // The next applicant is the lowest frank among applicants who have a rank, are not rejected
    // and have no entseatallot row for this degree.
    QSqlQuery next = run(
        "Select s.fappno, s.fname as fname, s.frank, s.fcategory"
        " from entcandlist s left outer join entseatallot a on s.fappno = a.fappno and s.fdegree = a.fdegree"
        " where ifnull(s.frank,'') <> '' and s.fdegree = ? and ifnull(s.freject,'') <> 'T' and a.fappno is "
        "null order by frank limit 1",
        {currentDegree_});
    if (next.next()) {
      const QString five(5, ' ');
      const QString appNo = next.value("fappno").toString();
      txt_[4]->setText("Next Selection is ");
      txt_[5]->setText("Rank : " + next.value("frank").toString() + five + "App. No. : " + appNo);
      txt_[6]->setText("Name : " + next.value("fname").toString() + five + "Category : " +
                       next.value("fcategory").toString());
      Show_Next_Ranks();
      showPhoto(photoNext_, appNo);
    }
    // After a success, the same failure is shown again if it recurs.
    lastRefreshError_.clear();
  } catch (const shell::SqlFailure& f) {
    reportRefreshError(f.description() + " " + f.number());
  }
  // Cleared after a caught failure as well, so later ticks are not skipped for good.
  refreshing_ = false;
  if (cycleDue_) {
    // A cycle that fell due during this refresh runs now, inside this timer slot, and the flag is
    // cleared first so the cycle is not started twice.
    cycleDue_ = false;
    onTimer1();
  }
}

void DisplayWindow::Show_Next_Ranks() {
  // Uses the same filter and order as the next-applicant query, so the list starts with that
  // applicant.
  QSqlQuery q = run(
      "Select s.fappno, s.frank, s.fcategory"
      " from entcandlist s left outer join entseatallot a on s.fappno = a.fappno and s.fdegree = a.fdegree"
      " where ifnull(s.frank,'') <> ''"
      " and ifnull(s.freject,'') <> 'T' and s.fdegree = ? and a.fappno is null order by frank limit 16",
      {currentDegree_});
  QStringList rows;
  while (q.next())
    rows << "Rank:" + q.value("frank").toString() + ", Cat.: " + q.value("fcategory").toString();
  // With no one left, the list keeps only one empty row.
  if (rows.isEmpty()) {
    msf1_->clearContents();
    msf1_->setRowCount(1);
    return;
  }
  msf1_->setRowCount(static_cast<int>(rows.size()) + 1);
  msf1_->setColumnCount(1);
  msf1_->clearContents();
  setCell(msf1_, 0, 0, "Allotment Ranks", Qt::AlignCenter, true);
  msf1_->setColumnWidth(0, px(3000));
  for (int i = 0; i < rows.size(); ++i) setCell(msf1_, i + 1, 0, rows[i], Qt::AlignLeft);
  // Two waits hold the refresh between one and two seconds while events are pumped; Timer2 ticks
  // in that time return at once.
  DELAY();
  DELAY();
}

// Returns false only when a matching file exists but does not load as a picture. It tries .jpg,
// then .jpeg, and clears the image when neither exists.
bool DisplayWindow::showPhoto(QLabel* image, const QString& appNo) {
  // Application numbers may carry "/", which makes folders under the photo
  // folder; a number that would lead out of the folder finds no photo.
  const QString folder = QDir::cleanPath(shell::photoFolder());
  QString name = appNo;
  // Backslashes also become folders, and cleanPath resolves "..": with folder /p, "a/b" gives
  // /p/a/b.jpg, while "../x" gives /x.jpg, which fails the prefix check.
  name.replace('\\', '/');
  for (const char* ext : {".jpg", ".jpeg"}) {
    const QString path = QDir::cleanPath(folder + "/" + name + ext);
    // Stops rather than trying .jpeg, since the other extension would lead out the same way.
    if (!path.startsWith(folder + "/")) break;
    if (!QFileInfo(path).isFile()) continue;
    QPixmap pic;
    if (!pic.load(path)) return false;  // not a picture: keep the one shown
    image->setPixmap(pic);
    return true;
  }
  image->clear();
  return true;
}

}  // namespace zemra::pg_admission
