/*
 * Throttles caption updates: each text is stored, but the frame title and event loop are touched
 * only once 100 ms have passed since the last shown text.
 */
#include "pg_admission/progress_caption.h"

#include <QCoreApplication>
#include <QGroupBox>

namespace zemra::pg_admission {

void ProgressCaption::operator()(const QString& text) {
  latest_ = text;
  if (!clock_.isValid()) clock_.start();
  const qint64 now = clock_.elapsed();
  if (shown_ >= 0 && now - shown_ < 100) return;
  shown_ = now;
  frame_->setTitle(latest_);
  QCoreApplication::processEvents();
}

void ProgressCaption::flush() {
  if (shown_ >= 0) frame_->setTitle(latest_);
}

}  // namespace zemra::pg_admission
