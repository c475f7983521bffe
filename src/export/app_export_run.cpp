/*
 * Runs the application-form export as a fixed sequence of phases over one shared context, and
 * builds the default table of phase functions. run() resets the run's outcome, checks the inputs,
 * creates the context and calls runStages inside one try block. Every failure raised there passes
 * through handleError, which records Failed. The order of the stages carries rules: the
 * previous-exam check comes before any office work is started ahead, and the malpractice bars are
 * set again after the summary or detail phase has reloaded rows.
 */
#include "export/app_export_run.h"

#include <QDir>

#include "export/phases/canddet.h"
#include "export/phases/candsum.h"
#include "export/phases/colleges.h"
#include "export/phases/degrees.h"
#include "export/phases/malpractice.h"
#include "export/phases/odd_even_resets.h"
#include "export/phases/push.h"
#include "export/phases/students.h"
#include "export/phases/subjects.h"
#include "export/phases/timetable.h"
#include "export/previous_exam_check.h"
#include "platform/dbase/error.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/unreadable_note.h"

namespace zemra::exporting {

using dialogs::Dialogs;

// officeAhead starts the summary's and the detail's office work only for ticked boxes, so an
// unticked phase leaves nothing running ahead.
AppExportPhases AppExportPhases::standard() {
  AppExportPhases p;
  p.timetable = exportTimetable;
  p.malpractice = exportMalpractice;
  p.degrees = exportDegrees;
  p.subjects = exportSubjects;
  p.colleges = exportColleges;
  p.students = exportStudents;
  p.push = pushToStudentPortal;
  p.candsum = exportCandsum;
  p.canddet = exportCanddet;
  p.officeAhead = [](AppExportContext& ctx) {
    if (ctx.in.candsum) startCandsumWorkAhead(ctx);
    if (ctx.in.canddet) startCanddetQueryAhead(ctx);
  };
  // The qualification is needed here: inside this member function the plain name oddEvenResets
  // would find the data member, not the free phase function.
  p.oddEvenResets = ::zemra::exporting::oddEvenResets;
  return p;
}

// The phase table is taken by value, so a caller can pass a table with single entries replaced.
AppExportRun::AppExportRun(AppExportInputs inputs, shell::ProgressSink& progress, AppExportPhases phases)
    : inputs_(std::move(inputs)), progress_(progress), phases_(std::move(phases)) {}

AppExportRun::~AppExportRun() = default;

namespace {

// The office folder holds DEGREE.DBF; office file names come in any letter case.
bool hasDegreeFile(const QString& folder) {
  // An empty QDir path means the current directory, so without this check an empty folder could
  // pass whenever the working directory holds the file.
  if (folder.isEmpty()) return false;
  const QDir dir(folder);
  if (!dir.exists()) return false;
  // Listing the folder and comparing without case finds the file whatever case the file system
  // keeps; Hidden lets a hidden file count too.
  const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString& f : files)
    if (f.compare(QLatin1String("DEGREE.DBF"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

// The folder is checked first, and a failure there leaves focusBox_ at -1; after that the first
// box whose trimmed text is empty wins, e.g. degreeFrom "  " shows "From degree should be entered"
// and sets focusBox_ to 0.
bool AppExportRun::checkInputs() {
  struct Check {
    const QString& value;
    int box;
    const char* message;
  };
  if (!hasDegreeFile(inputs_.folder)) {
    Dialogs::warning(QStringLiteral("Error in file path"));
    return false;
  }
  const Check checks[] = {
      {inputs_.degreeFrom, 0, "From degree should be entered"},
      {inputs_.degreeTo, 1, "To degree should be entered"},
      {inputs_.examLetters, 2, "From exam should be entered"},
      {inputs_.regFrom, 9, "From Reg. No. should be entered"},
      {inputs_.regTo, 10, "To Reg. No. should be entered"},
  };
  for (const Check& c : checks) {
    if (c.value.trimmed().isEmpty()) {
      Dialogs::warning(QString::fromUtf8(c.message));
      focusBox_ = c.box;
      return false;
    }
  }
  return true;
}

AppExportEnd AppExportRun::run() {
  // Both are reset on every call, so a second run does not report the first run's outcome or focus
  // box.
  focusBox_ = -1;
  end_ = AppExportEnd::Finished;
  progress_.setBusy(true);
  progress_.setProgressVisible(false);
  // The DBFS folder is made before the checks, so a refused run still creates it.
  QDir().mkpath(shell::session().programPath(QStringLiteral("DBFS")));
  // On refusal no new context is made; context() still returns whatever an earlier run left.
  if (!checkInputs()) {
    progress_.setBusy(false);
    return AppExportEnd::Refused;
  }
  // The context exists before the try block, so handleError can use ctx_ for any failure caught
  // below.
  ctx_ = std::make_unique<AppExportContext>(inputs_, shell::session().profile.instCode, progress_);
  try {
    runStages();
  } catch (const shell::SqlFailure& e) {
    handleError(e.description());
  } catch (const dbase::Error& e) {
    handleError(e.message());
  } catch (const shell::RunError& e) {
    handleError(e.message());
  } catch (const std::exception& e) {
    handleError(QString::fromUtf8(e.what()));
  }
  progress_.setBusy(false);
  return end_;
}

void AppExportRun::runStages() {
  AppExportContext& ctx = *ctx_;
  if (!shell::openConnection()) {
    end_ = AppExportEnd::ProgramEnded;
    return;
  }
  ctx.openFolder();

  // The timetable export ends the run by itself: no previous-exam check, no other phase, no
  // success message.
  if (inputs_.timetable) {
    phases_.timetable(ctx);
    shell::showUnreadableValues(ctx.unreadableValues());
    end_ = AppExportEnd::TimetableDone;
    return;
  }
  if (inputs_.malpractice) phases_.malpractice(ctx);

  const QString previous = findPreviousExam(ctx);
  if (!previous.isEmpty()) {
    Dialogs::warning(previous);
    end_ = AppExportEnd::PreviousExam;
    return;
  }

  // The registration phases' office work reads only the window's inputs and
  // office tables that no phase changes: it begins now, beside the phases
  // before them.
  if (phases_.officeAhead) phases_.officeAhead(ctx);

  // These phases run in this fixed order, each only when its box is ticked.
  if (inputs_.degrees) phases_.degrees(ctx);
  if (inputs_.subjects) phases_.subjects(ctx);
  if (inputs_.colleges) phases_.colleges(ctx);
  if (inputs_.students) phases_.students(ctx);
  if (inputs_.push) phases_.push(ctx);
  if (inputs_.candsum) phases_.candsum(ctx);
  if (inputs_.canddet) phases_.canddet(ctx);
  // The summary merges and the detail reload replace the malpractice phase's
  // bars of this run: they are set again over the reloaded rows.
  if (inputs_.candsum || inputs_.canddet) reapplyMalpracticeBars(ctx);

  // The connection is opened again before the resets; if this fails the run ends as ProgramEnded
  // even though the phases above have already written.
  if (!shell::openConnection()) {
    end_ = AppExportEnd::ProgramEnded;
    return;
  }
  // Called on every run that gets this far; it is not gated by any box.
  phases_.oddEvenResets(ctx);

  shell::closeConnection();
  Dialogs::message(QStringLiteral("Exported Successfully"), {}, dialogs::Icon::Information);
  shell::showUnreadableValues(ctx.unreadableValues());
  progress_.setCaption(QStringLiteral("Export Utility . . ."));
  end_ = AppExportEnd::Finished;
}

void AppExportRun::handleError(const QString& description) {
  // Office work begun for a later phase ends with the run.
  ctx_->dropWorkAhead();
  // A damaged-index failure adds a second warning that carries the last office statement, then the
  // description is shown as for any other failure.
  if (description.contains(QLatin1String(dbase::kDamagedIndexMessage)))
    Dialogs::warning(QStringLiteral("repair dbf using dot exe and then try exporting\r\n") +
                     ctx_->lastOfficeStatement());
  Dialogs::warning(description);
  end_ = AppExportEnd::Failed;
}

}  // namespace zemra::exporting
