#pragma once
// Rank generation for post-graduate courses: per course of a range, the merit
// columns of the applicants' course rows (entoptdeg) are cleared, the
// applicants who qualify through an eligible previous degree are numbered in
// merit order, and those who fail the semester-marks test or the cut-off are
// marked not eligible with the reason.
#include <QElapsedTimer>
#include <QString>
#include <functional>

#include "platform/dialogs/dialogs.h"

namespace zemra::pg_admission {

struct RankOutcome {
  QString message;
  dialogs::Icon icon = dialogs::Icon::None;
  bool programEnded = false;
};

// The first rank of every course from the "Rank Starts From" box: the number
// at the start of the text, 1 when that is 0 or there is none.
int firstRank(const QString& text);

// True when course C needs only semesters a to d of every previous degree.
bool courseNeedsFourSemesters(const QString& course);

// The cut-off percentage of a course for an applicant's category.
int cutOffPercentage(const QString& course, const QString& category);

class RankGeneration {
 public:
  struct Progress {
    std::function<void(const QString&)> caption;  // the frame's progress line
    std::function<void()> yield;
  };
  explicit RankGeneration(Progress progress);
  // Ranks the courses from `from` to `to`, numbering from firstRank(start).
  RankOutcome run(const QString& from, const QString& to, const QString& start);

 private:
  // One course; false when nobody qualified in it.
  bool rankCourse(const QString& course, int start);
  Progress progress_;
  QElapsedTimer sinceYield_;
};

}  // namespace zemra::pg_admission
