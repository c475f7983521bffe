/*
 * Exports the results of one or more exam file sets to the web database. run checks the four range
 * boxes, then runSets walks ndFiles_ in order: for each set copySet copies its office files into
 * the DBFS folder, and runSet reads the exam's degree row, reopens the shared connection, settles
 * fees and calls the export steps. Any exception thrown on the way is caught in run, where
 * handleError rolls back an open web transaction and records Failed; end_ holds the one outcome
 * every path writes. After the last set the connection is closed and, for some institution codes,
 * the portal is notified.
 */
#include "export/results/results_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "export/results/results_steps.h"
#include "platform/dbase/error.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/folder_lists.h"
#include "shell/pipe_file.h"
#include "shell/portal_request.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"
#include "shell/typed_paths.h"
#include "shell/unreadable_note.h"

namespace zemra::exporting::results {

using dialogs::Dialogs;

namespace {

// The six files of a set, in the order they are copied, with their DBFS copy
// and the message shown when one is missing.
struct SetFile {
  const char* prefix;
  const char* copy;
  const char* missing;
};
// A file's name is its prefix, then the exam letter, then the suffix of the ND file; the copy name
// is fixed, so each set overwrites the previous set's copies.
constexpr SetFile kSetFiles[] = {
    {"ND", "rvdeg.dbf", "Error in file NDA"},  {"NU", "rvsub.dbf", "Error in file NDU"},
    {"NC", "rvcoll.dbf", "Error in file NDC"}, {"NS", "rvstud.dbf", "Error in file NDS"},
    {"NM", "rvmark.dbf", "Error in file NDM"}, {"NE", "rvdet.dbf", "Error in file NDE"},
};

}  // namespace

QStringList examFileSets(const QString& folder) {
  QStringList out;
  // An empty folder gives no sets rather than the listing of the current directory, which QDir
  // reads for an empty path.
  if (folder.isEmpty()) return out;
  // Only regular files are listed, sorted by name ignoring case, so the run follows the order of
  // the list the operator sees.
  const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& n : names)
    if (shell::FileList::matches(n, QStringLiteral("ND*.NET"))) out << n;
  return out;
}

ResultsRun::ResultsRun(ResultsInputs inputs, shell::ProgressSink& progress, QStringList ndFiles,
                       std::function<void(int)> selectEntry)
    : progress_(progress),
      ndFiles_(std::move(ndFiles)),
      selectEntry_(std::move(selectEntry)),
      exam_(std::move(inputs), progress) {}

ResultsRun::~ResultsRun() = default;

ResultsEnd ResultsRun::run() {
  // Empty range boxes would select no candidate, and the run would export
  // nothing and still report success.
  const struct {
    const QString& value;
    const char* message;
  } ranges[] = {{exam_.in.collegeFrom, "From College should be entered"},
                {exam_.in.collegeTo, "To College should be entered"},
                {exam_.in.regFrom, "From Reg. No. should be entered"},
                {exam_.in.regTo, "To Reg. No. should be entered"}};
  // The first empty box stops the run before anything is touched; a box holding only spaces counts
  // as empty.
  for (const auto& r : ranges) {
    if (r.value.trimmed().isEmpty()) {
      Dialogs::warning(QString::fromUtf8(r.message));
      return ResultsEnd::Refused;
    }
  }
  // Reset before the sets run; runSets, runSet and handleError overwrite it with the ending they
  // reach.
  end_ = ResultsEnd::Finished;
  progress_.setBusy(true);
  progress_.setProgressVisible(false);
  try {
    runSets();
  } catch (const shell::SqlFailure& e) {
    handleError(e.description());
  } catch (const dbase::Error& e) {
    handleError(e.message());
  } catch (const shell::RunError& e) {
    handleError(e.message());
  } catch (const shell::PortalRequestError& e) {
    handleError(e.description());
  } catch (const std::exception& e) {
    handleError(QString::fromUtf8(e.what()));
  }
  // Runs after an error as well as after success, so the office folder is closed and the busy
  // state cleared on every path out of the try.
  exam_.closeFolder();
  progress_.setBusy(false);
  return end_;
}

void ResultsRun::runSets() {
  // A folder that cannot be created is thrown as RunError and ends the run through handleError.
  if (!QDir().mkpath(ResultsExam::dbfsFolder()))
    throw shell::RunError(QStringLiteral("Path not found: ") + QDir::toNativeSeparators(ResultsExam::dbfsFolder()));

  for (int i = 0; i < ndFiles_.size(); ++i) {
    progress_.yieldToWindow();
    exam_.closeFolder();
    // selectEntry_ may be empty, so it is called only when set, with the index into ndFiles_.
    if (selectEntry_) selectEntry_(i);
    const QString& ndName = ndFiles_[i];
    // A missing file stops the whole run with MissingFile, not just this set; sets finished before
    // keep what they exported.
    if (!copySet(ndName)) {
      end_ = ResultsEnd::MissingFile;
      return;
    }
    progress_.yieldToWindow();
    // runSet has already recorded ProgramEnded or OperatorAbort in end_ when it returns false.
    if (!runSet(ndName)) return;
  }

  // Reached also when ndFiles_ is empty: nothing is exported, yet the success message is still
  // shown.
  shell::closeConnection();
  progress_.setCaption(QStringLiteral("Export Utility...Uploading Finished..."));
  progress_.yieldToWindow();
  const QString code = exam_.instCode();
  // Only institution 008, or 003 with an empty variant, is notified; every other code goes
  // straight to the success message.
  if (code == QLatin1String("008") || (code == QLatin1String("003") && exam_.instVariant().isEmpty())) {
    // Every table is exported by now: a failed notification must not read as
    // a failed export, or the operator exports the results again.
    try {
      pushResultNotification(progress_);
    } catch (const shell::PortalRequestError& e) {
      Dialogs::warning(QStringLiteral("The results were exported, but the portal could not be notified: ") +
                       e.description());
      shell::showUnreadableValues(exam_.unreadableValues());
      end_ = ResultsEnd::NotificationFailed;
      return;
    }
  }
  progress_.setCaption(QStringLiteral("Export Utility..."));
  Dialogs::message(QStringLiteral("Exported Successfully"), {}, dialogs::Icon::Information);
  shell::showUnreadableValues(exam_.unreadableValues());
  progress_.setCaption(QStringLiteral("Export Utility . . ."));
  end_ = ResultsEnd::Finished;
}

bool ResultsRun::copyFile(const QString& name, const QString& copyName) {
  const QString source = shell::findOfficeFile(exam_.in.folder, name);
  // The empty path means the file is not in the chosen folder; this is the only case that returns
  // false, since a failed copy throws.
  if (source.isEmpty()) return false;
  const QString target = QDir(ResultsExam::dbfsFolder()).filePath(copyName);
  // QFile::copy does not overwrite an existing file, so the previous set's copy is removed first.
  QFile::remove(target);
  QFile file(source);
  if (!file.copy(target))
    throw shell::RunError(QStringLiteral("Cannot copy ") + QDir::toNativeSeparators(source) + QStringLiteral(": ") +
                      file.errorString());
  // The copy is rewritten by the next set: it must not keep a read-only mark of the source.
  QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
  return true;
}

bool ResultsRun::copySet(const QString& ndName) {
  // "ND", the exam letter, then at most 20 characters of suffix (extension included).
  exam_.examLetter = ndName.mid(2, 1);
  exam_.examSuffix = ndName.mid(3, 20);
  for (const SetFile& f : kSetFiles) {
    const QString name = QString::fromLatin1(f.prefix) + exam_.examLetter + exam_.examSuffix;
    if (!copyFile(name, QString::fromLatin1(f.copy))) {
      Dialogs::warning(QString::fromLatin1(f.missing));
      return false;
    }
  }
  struct Fixed {
    const char* name;
    const char* missing;
    bool needed;
  };
  // These keep their own names; SUBJECT.DBF is copied only for institution 027, the other three
  // for every institution.
  const Fixed fixed[] = {
      {"MRESULT.DBF", "Error in file MRESULT", true},
      {"SUBJECT.DBF", "Error in file SUBJECT.DBF", exam_.instCode() == QLatin1String("027")},
      {"WITHHELD.DBF", "Error in file WITHHELD", true},
      {"TABULATE.DBF", "Error in file TABULATE", true},
  };
  for (const Fixed& f : fixed) {
    if (!f.needed) continue;
    if (!copyFile(QString::fromLatin1(f.name), QString::fromLatin1(f.name))) {
      Dialogs::warning(QString::fromLatin1(f.missing));
      return false;
    }
  }
  return true;
}

bool ResultsRun::runSet(const QString& ndName) {
  // Cleared so that, when the degree table has no row for this exam, settleRevaluationFees sees
  // zero fees and asks, instead of reusing the previous set's fees.
  exam_.fees = {};
  {
    dbase::Cursor c = exam_.officeQuery(
        QStringLiteral("select distinct fdegree, fexamno, fyear, fexamtype, fexamdate from rvdeg "
                       "where fexamno = ? order by fdegree"),
        {exam_.examLetter});
    // Only the first row, ordered by degree, is used when several degrees share the exam letter.
    if (!c.next()) {
      // Without a degree row the exam has no identity to publish results under:
      // the set is left out (nothing of it is sent) and the run goes on.
      Dialogs::warning(QStringLiteral("No degree of exam ") + exam_.examLetter + QStringLiteral(" in ") + ndName +
                       QStringLiteral(": its results were not exported"));
      return true;
    }
    exam_.examDegree = shell::fieldText(c.value(QStringLiteral("fdegree")));
    exam_.examDate = shell::fieldText(c.value(QStringLiteral("fexamdate")));
    exam_.shortExamDate = ResultsExam::shortDate(exam_.examDate);
    const QString year = shell::fieldText(c.value(QStringLiteral("fyear")));
    const QString type = shell::fieldText(c.value(QStringLiteral("fexamtype")));
    exam_.closeFolder();

    // A fresh connection for each set; a failure ends the run as ProgramEnded before any
    // transaction is opened.
    if (!shell::openConnection()) {
      end_ = ResultsEnd::ProgramEnded;
      return false;
    }
    if (!settleRevaluationFees(exam_)) {
      shell::closeConnection();
      end_ = ResultsEnd::OperatorAbort;
      return false;
    }
    // Year and type are stored only once the fees are settled; settleRevaluationFees looks up the
    // degree row by degree and letter alone.
    exam_.examYear = year;
    exam_.examType = type;
  }

  // The order matters: exportRevaluationCases fills tmpmres, which exportSubjectResults reads when
  // RV Only is ticked.
  exportDegreeResults(exam_);
  exportResultStudents(exam_);
  exportResultSubjects(exam_);
  exportResultColleges(exam_);
  if (exam_.in.rvOnly) exportRevaluationCases(exam_);
  exportSubjectResults(exam_);
  exportMarkDetails(exam_);
  exportExaminationDates(exam_);
  return true;
}

void ResultsRun::handleError(const QString& description) {
  // The flag is set by beginResultReplacement and cleared by commitResultReplacement, so only a
  // replacement of results not yet committed is rolled back.
  if (exam_.webTransactionOpen) {
    // Rows a step removed for a later step to reload come back as they were.
    QSqlDatabase db = exam_.web();
    if (db.isOpen()) db.rollback();
    exam_.webTransactionOpen = false;
  }
  Dialogs::warning(description);
  end_ = ResultsEnd::Failed;
}

}  // namespace zemra::exporting::results
