#pragma once
// The results export: for each exam file set ("ND*.NET" and its companions)
// of the chosen folder, the set's files are copied into the program's DBFS
// folder under fixed names, the exam's identity is read from the copy, the
// shared web connection is opened afresh, the revaluation fees and day counts
// are settled, and the steps of results_steps.h run in their order. After the
// last set the shared connection is closed and the result notification sent.
//
// The first error ends the run: its description is shown with the warning
// icon and the normal cursor restored. Sets finished before keep what they
// wrote.
#include <QString>
#include <QStringList>
#include <functional>

#include "export/app_export_context.h"
#include "export/results/results_exam.h"

namespace zemra::exporting::results {

// How a run ended.
enum class ResultsEnd {
  Finished,       // "Exported Successfully" shown
  MissingFile,    // a file of a set was missing ("Error in file ...")
  OperatorAbort,  // the operator ended the run at the fee or day-count question
  Failed,         // an error, shown with its description
  ProgramEnded,   // the web database could not be reached
  Refused,        // a range box was empty: nothing was done
  NotificationFailed,  // everything exported; only the portal's notification failed (shown)
};

class ResultsRun {
 public:
  // `ndFiles`: the file list's entries ("ND*.NET" in the folder, sorted by
  // name); `selectEntry` shows the entry being processed selected (may be empty).
  ResultsRun(ResultsInputs inputs, shell::ProgressSink& progress, QStringList ndFiles,
             std::function<void(int)> selectEntry = {});
  ~ResultsRun();

  ResultsEnd run();

  // The exam state the run ends with (tests).
  const ResultsExam& exam() const { return exam_; }

 private:
  void runSets();
  // Copies the set's files into DBFS; false (message shown) when one is missing.
  bool copySet(const QString& ndName);
  // Copies one file of the chosen folder to DBFS; false when it is not there.
  bool copyFile(const QString& name, const QString& copyName);
  // Runs the steps of one set whose files are in DBFS; false when the run ends.
  bool runSet(const QString& ndName);
  void handleError(const QString& description);

  shell::ProgressSink& progress_;
  QStringList ndFiles_;
  std::function<void(int)> selectEntry_;
  ResultsExam exam_;
  ResultsEnd end_ = ResultsEnd::Finished;
};

// The list of exam file sets of a folder: the "ND*.NET" files, sorted by name
// as the file list shows them.
QStringList examFileSets(const QString& folder);

}  // namespace zemra::exporting::results
