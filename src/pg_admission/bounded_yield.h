#pragma once
// Lets a long run's progress caption reach the screen without slowing the run.
#include <QtGlobal>

namespace zemra::pg_admission {

// Makes a progress caption yield to the window loop at most about ten times a
// second.
class BoundedYield {
 public:
  void operator()();

 private:
  qint64 last_ = -1;
};

}  // namespace zemra::pg_admission
