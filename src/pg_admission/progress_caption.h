#pragma once
// Lets a long run's progress caption reach the screen without slowing the run.
#include <QElapsedTimer>
#include <QString>

class QGroupBox;

namespace zemra::pg_admission {

// The progress caption of a long run, in a frame's title. Every text replaces
// the one before; the frame is given the latest text, and the window loop a
// turn, at most about ten times a second, so that a caption for every
// applicant costs the run next to nothing. The first text shows at once.
class ProgressCaption {
 public:
  explicit ProgressCaption(QGroupBox* frame) : frame_(frame) {}
  void operator()(const QString& text);
  // Shows the latest text now (when there was one): for the ends of a run
  // that keep the caption.
  void flush();

 private:
  QGroupBox* frame_;
  QString latest_;
  QElapsedTimer clock_;
  qint64 shown_ = -1;
};

}  // namespace zemra::pg_admission
