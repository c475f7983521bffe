/*
 * Runs pending window events on a call, skipping calls made within 100 ms of the last run.
 */
#include "pg_admission/bounded_yield.h"

#include <QCoreApplication>
#include <QDateTime>

namespace zemra::pg_admission {

void BoundedYield::operator()() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (last_ >= 0 && now - last_ < 100) return;
  last_ = now;
  QCoreApplication::processEvents();
}

}  // namespace zemra::pg_admission
