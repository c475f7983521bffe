#pragma once
// Export_Data_App: the application-form export, one run in stages.
//
// Order (each phase only when its box is ticked unless said otherwise):
//   checks -> openConnection -> folder connection
//   -> common-timetable file (chk 15; ends the run)
//   -> malpractice flags (chk 16) -> previous-exam check (always)
//   -> the summary's and the detail's office work begin, in threads
//   -> degrees (5) -> subjects (6) -> colleges (7) -> students (8, photo links with 11)
//   -> push to the student portal (24) -> registration summary (9)
//   -> registration detail (10) -> reconnection (always)
//   -> odd/even resets (called always; see app_export_context.h) -> finish.
// Every failure ends the run through one error handler; nothing is undone.
#include <functional>

#include "export/app_export_context.h"

namespace zemra::exporting {

using Phase = std::function<void(AppExportContext&)>;

// The phase functions a run calls; tests replace single entries. officeAhead
// begins the registration phases' office work once the previous-exam check
// has passed (none when empty).
struct AppExportPhases {
  Phase timetable, malpractice, degrees, subjects, colleges, students, push, candsum, canddet,
      oddEvenResets, officeAhead;
  static AppExportPhases standard();
};

enum class AppExportEnd {
  Refused,        // an input check failed; nothing changed
  TimetableDone,  // the common-timetable file ended the run
  PreviousExam,   // the previous-exam check stopped the run
  Finished,       // "Exported Successfully"
  Failed,         // the error handler ended the run
  ProgramEnded,   // the shared connection could not be opened
};

class AppExportRun {
 public:
  AppExportRun(AppExportInputs inputs, shell::ProgressSink& progress,
               AppExportPhases phases = AppExportPhases::standard());
  ~AppExportRun();

  // Runs the whole export; shows its own messages.
  AppExportEnd run();

  // After a refusal: the index of the text box the focus goes to (-1: none).
  int focusBox() const { return focusBox_; }
  // The context of the last run (degree list, last office statement).
  const AppExportContext* context() const { return ctx_.get(); }

 private:
  bool checkInputs();
  void runStages();
  void handleError(const QString& description);

  AppExportInputs inputs_;
  shell::ProgressSink& progress_;
  AppExportPhases phases_;
  std::unique_ptr<AppExportContext> ctx_;
  int focusBox_ = -1;
  AppExportEnd end_ = AppExportEnd::Finished;
};

}  // namespace zemra::exporting
