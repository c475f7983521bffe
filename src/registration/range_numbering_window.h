#pragma once
// The window both numbering runs share ("Generate Reg. No." and "Generate
// Student Id..."): a degree range, a college range, "Starting No." proposed
// from a counter of `control`, and "&Generate", which the window ignores while
// a run goes on; the run writes its phases into the frame's caption.
#include <QWidget>

#include "platform/dialogs/dialogs.h"
#include "registration/reg_gen_common.h"
#include "registration/reg_gen_run.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zemra::registration {

class RangeNumberingWindow : public QWidget {
  Q_OBJECT
 public:
  // `counterColumn`: the column of `control` whose value + 1 is proposed as
  // the starting number when the window first shows.
  RangeNumberingWindow(const QString& name, const QString& caption, const QString& counterColumn,
                       QWidget* parent = nullptr);

  // "&Generate". Ignored while a run is going on.
  void generate();

 protected:
  bool event(QEvent* e) override;
  // The window stays open while its work runs: the work writes to it.
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

  // The run itself, inside the busy cursor; SqlFailure is reported by the caller.
  virtual void runGeneration() = 0;

  RegGenRanges ranges() const;
  void setPhase(const QString& caption);
  // Shows a run's outcome: an empty message shows nothing; a completed run
  // clears the frame's caption and, when `startChanges`, takes its next start.
  // `focus` is the box that takes the focus afterwards.
  void showOutcome(const QString& message, dialogs::Icon icon, bool completed, bool startChanges,
                   const QString& nextStart, int focus = 0);

  QGridLayout* grid_;
  QLineEdit* text_[5];
  QPushButton* generate_;
  QGroupBox* frame_;

 private:
  void load();

  QString counterColumn_;
  bool loaded_ = false;
  bool running_ = false;
};

}  // namespace zemra::registration
