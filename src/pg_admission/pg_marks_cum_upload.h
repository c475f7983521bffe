#pragma once
// The qualifying-marks upload from the office system's dBASE files: the
// student, result and marks tables of a chosen folder are copied into the
// program's DBFS folder, the passed subjects of a register-number range are
// written to CSV\entma.csv and loaded into entcummarks, and entvalmarks
// receives per candidate and exam a total row and one row per subject group.
#include <QElapsedTimer>
#include <QString>
#include <functional>

#include "platform/dbase/unreadable_values.h"
#include "platform/dialogs/dialogs.h"

namespace zemra::pg_admission {

struct CumMarksOutcome {
  QString message;
  dialogs::Icon icon = dialogs::Icon::None;
  bool finished = false;      // the success path
  bool programEnded = false;  // reconnecting failed and ended the program
  // Office fields read as empty because their values were not numbers or
  // dates (shown after the message of a finished run).
  QList<dbase::UnreadableValue> unreadable;
};

// What the upload shows while it runs.
struct CumMarksProgress {
  std::function<void(const QString&)> caption;
  std::function<void(int)> bar;  // -1 hides the bar
  std::function<void()> yield;
};

// The marks text of a staging line: marks plus grace marks, a null counting
// as 0, in plain decimal form without trailing zeros ("45", "45.5").
QString cumMarksText(const QVariant& marks, const QVariant& grace);

// The degree code with every digit 1 to 5 removed ("M2SC1" gives "MSC").
QString shortDegreeCode(const QString& degree);

class CumMarksUpload {
 public:
  explicit CumMarksUpload(CumMarksProgress progress);
  // Export_Data: `folder` is the folder list's path, `from` and `to` the
  // register-number range.
  CumMarksOutcome run(const QString& folder, const QString& from, const QString& to);
  // Export_Data_Old, the earlier form that nothing calls: candidates whose
  // ftotpass equals the degree's least exam only, CUMMARKS.DBF first (failed
  // subjects too), then the passed subjects of the marks tables, each stage
  // replacing the rows of entvalmarks for the register numbers and exams it
  // holds. Works on the shared connection as it finds it.
  CumMarksOutcome runEarlier(const QString& folder, const QString& from, const QString& to);

 private:
  CumMarksOutcome finished();
  void keepResponsive();
  CumMarksProgress progress_;
  QElapsedTimer sinceYield_;
  dbase::UnreadableLog unreadable_;
};

}  // namespace zemra::pg_admission
