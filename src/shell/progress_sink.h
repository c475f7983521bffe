#pragma once
// What a long run reports its progress to: the window that started it (caption,
// progress bar, busy cursor, its event loop) or nothing at all.
#include <QString>

namespace zemra::shell {

// Where a run shows its progress: the export window in the program, a
// recorder in tests.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void setCaption(const QString& caption) = 0;
  virtual QString caption() const = 0;
  virtual void setProgressVisible(bool visible) = 0;
  virtual void setProgress(int percent) = 0;
  // Hourglass on / normal cursor.
  virtual void setBusy(bool busy) = 0;
  // Lets the window loop run once.
  virtual void yieldToWindow() = 0;
};

// A sink that shows nothing (benchmarks, tests that do not look).
class SilentProgress : public ProgressSink {
 public:
  void setCaption(const QString& c) override { caption_ = c; }
  QString caption() const override { return caption_; }
  void setProgressVisible(bool v) override { visible_ = v; }
  void setProgress(int p) override { percent_ = p; }
  void setBusy(bool b) override { busy_ = b; }
  void yieldToWindow() override {}
  bool visible() const { return visible_; }
  int percent() const { return percent_; }
  bool busy() const { return busy_; }

 private:
  QString caption_;
  bool visible_ = false;
  int percent_ = 0;
  bool busy_ = false;
};

}  // namespace zemra::shell
