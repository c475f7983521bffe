#pragma once
// The seat-availability display: a full-screen window that cycles through the
// courses flagged for display and shows, sixteen colleges a page, the pending
// general-quota seats per seat category, the last seat allotted in the course,
// the next candidate in rank order with the ranks waiting after, and a running
// message. It only reads the web database, through the shared connection as
// it finds it.
//
// The mode ("" for the general categories, "OU" for the other-university
// ones) is the window's "tag" property, set by the main window's menu and
// read anew for every course.
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QTableWidget;
class QTimer;

namespace zemra::pg_admission {

class DisplayWindow : public QWidget {
 public:
  explicit DisplayWindow(QWidget* parent = nullptr);

  // One full cycle over the displayed courses.
  void Display_Seats();
  // Waits one second while the window loop goes on.
  void DELAY();

  // The three timer handlers: the cycle (every 5 s, off while it runs), the
  // allotment-panel refresh (every 100 ms, also once per course) and the
  // ticker (every 25 ms).
  void onTimer1();
  void onTimer2();
  void onTimer3();

  QString currentDegree() const { return currentDegree_; }
  // Replaces the one-second wait (the page and rank-list waits call it once
  // per second); for driving the window without waiting on the clock.
  void setDelayHook(std::function<void()> hook) { delayHook_ = std::move(hook); }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Screen pixels of a length in twips at the layout's present scale.
  int px(int twips) const;
  // Places a control at its position in twips; it keeps it at every scale.
  void place(QWidget* control, int left, int top, int width, int height);
  // Gives a control its font; it is scaled with the layout.
  void setScaledFont(QWidget* control, const QFont& font);
  QLabel* makeLabel(QWidget* parent, const QString& name, int left, int top, int width, int height);
  QTableWidget* makeGrid(QWidget* parent, const QString& name, int left, int top, int width, int height);
  // The layout at a scale that fits the window (never above its own size).
  void applyScale(double scale);
  struct Placed {
    QWidget* control;
    QRect twips;
  };
  void applyGeometry(const Placed& p) const;
  void applyFont(QWidget* control, const QFont& font) const;
  QString modeFilter() const;
  void rebuildPage(const QStringList& categories, int colleges);
  void mergeFirstColumns();
  void pageWait(int seconds);
  void Show_Next_Ranks();
  // Loads the applicant's photo into an image; false when the file is there
  // but is not a picture (the image keeps what it showed).
  bool showPhoto(QLabel* image, const QString& appNo);
  void reportRefreshError(const QString& text);

  QFrame* frame_ = nullptr;
  QLabel* header_ = nullptr;
  QLabel* header1_ = nullptr;
  QTableWidget* msf_ = nullptr;
  QTableWidget* msf1_ = nullptr;
  QLabel* photoNext_ = nullptr;
  QLabel* photoAllot_ = nullptr;
  QLabel* txt_[7] = {};
  QWidget* strip_ = nullptr;
  QLabel* ticker_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTimer* timer2_ = nullptr;
  QTimer* timer3_ = nullptr;

  std::vector<Placed> placed_;
  std::vector<std::pair<QWidget*, QFont>> fonts_;
  double scale_ = 1.0;

  QString currentDegree_;
  std::function<void()> delayHook_;
  bool refreshing_ = false;
  // A cycle that fell due while a refresh waited: it begins when that refresh
  // is over.
  bool cycleDue_ = false;
  QString lastRefreshError_;
};

}  // namespace zemra::pg_admission
