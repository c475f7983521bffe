#pragma once
// What the steps of the results export share for one exam file set.
//
// Step contract
// -------------
// A step is a plain function `void exportX(ResultsExam& exam)` declared in
// results_steps.h and defined in its own file of src/export/results/. The run
// (results_run.h) copies each exam file set of the chosen folder into the
// program's DBFS folder, fills the per-exam values below, opens the shared web
// connection afresh and then calls the steps in their fixed order. A step goes:
//
//   dbase::Cursor c = exam.officeQuery(sql, params);  // fresh DBFS connection
//   qint64 total = c.rowCount(); if (total == 0) return;   // nothing written
//   shell::PipeFileWriter out(shell::stagingFilePath("resdeg.csv"), shell::Backquoted::...);
//   RowProgress rows = exam.beginRows(total);   // shows the bar at 0
//   while (c.next()) { ...; rows.step(caption); }
//   out.close(); rows.finish();
//   exam.progress.setCaption("Exporting to Web " + exam.examLetter + " - " + table);
//   ... shell::loadPipeFile(exam.web(), ...) / merges on exam.web() ...
//
// Rules:
//   - Values from the window or the office files reach SQL as bound
//     parameters (on exam.web() and through officeQuery/officeExec); table and
//     column names come from fixed lists in the step, or from fixed stems and
//     the exam letter (shell::checkPlainName before use).
//   - Every statement to the DBFS copies goes through officeQuery/officeExec,
//     which upper-case the statement and its text parameters as the office
//     export always has, on a connection opened anew for each query
//     (openFolder). A step that needs the folder while its own cursor is open
//     (the fee lines inside the student step) uses folder() without reopening.
//   - A step reports failure by throwing: shell::SqlFailure (web database),
//     dbase::Error (DBFS copies), shell::RunError (files, names, conversions). It
//     never shows an error itself; the run's one error handler does.
//   - A step that removes web rows which a later step of the same exam file
//     set reloads may open a transaction on web() and set webTransactionOpen;
//     the step that reloads commits and clears it. When the run ends in an
//     error while it is set, the run rolls the transaction back, so the earlier
//     rows stay as they were.
//   - Progress: caption and bar through exam.progress / RowProgress, which
//     processes window events about ten times a second.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

#include "export/app_export_context.h"
#include "platform/dbase/folder.h"

namespace zemra::exporting::results {

// The export window's inputs for the results export, read once when the run
// starts. Texts as typed (the window upper-cases them while typing).
struct ResultsInputs {
  QString folder;       // Dir1.Path: the folder of the exam file sets
  QString collegeFrom;  // text(4) "College" from
  QString collegeTo;    // text(5) "College" to
  QString regFrom;      // text(6) "Reg. No." from
  QString regTo;        // text(7) "Reg. No." to
  bool resultsOnly = false;  // chk(13) "Results Only?"
  bool rvOnly = false;       // chk(25) "RV Only"
  QString altDegreeTyped;    // text(3) "Alt Degree", as typed (untrimmed)

  // The Alt Degree box trimmed (empty when the box is blank).
  QString altDegree() const { return altDegreeTyped.trimmed(); }
};

// Revaluation fees of the five post-result services.
struct RevaluationFees {
  double rv = 0, rt = 0, xerox = 0, cv = 0, ri = 0;
  bool allZero() const { return rv == 0 && rt == 0 && xerox == 0 && cv == 0 && ri == 0; }
};

// Revaluation day counts of the five services (16-bit, as the office keeps them).
struct RevaluationDays {
  qint16 rv = 0, rt = 0, xr = 0, cv = 0, ri = 0;
  bool allZero() const { return rv == 0 && rt == 0 && xr == 0 && cv == 0 && ri == 0; }
};

// Fixed names of the DBFS copies, as the steps name them in their queries:
// rvdeg, rvsub, rvcoll, rvstud, rvmark, rvdet, mresult, SUBJECT (institution
// "027"), withheld, tabulate.

class ResultsExam {
 public:
  ResultsExam(ResultsInputs inputs, shell::ProgressSink& progress);
  ~ResultsExam();
  ResultsExam(const ResultsExam&) = delete;
  ResultsExam& operator=(const ResultsExam&) = delete;

  const ResultsInputs in;
  shell::ProgressSink& progress;

  // Institution profile of the session.
  QString instCode() const;     // InstCode, compared exactly ("027", ...)
  QString instVariant() const;  // InstVariant, empty when none

  // Per-exam values, set for each exam file set by the run. Only the fees are
  // cleared at the start of a set; the others keep the last set's value until
  // the next set assigns them.
  QString examLetter;     // character 3 of the ND file's name
  QString examSuffix;     // characters 4 to 23 of the ND file's name
  QString examDegree;     // fdegree of the exam's first rvdeg row ("" for Null)
  QString examDate;       // fexamdate of that row, as the office words it
  QString shortExamDate;  // first 3 characters, "`", last 2 characters
  QString examYear;       // fyear of that row
  QString examType;       // fexamtype of that row
  RevaluationFees fees;   // settled by the fee step before the other steps
  RevaluationDays days;   // likewise; not cleared between sets

  // The exam's short date as the run forms it from an exam date.
  static QString shortDate(const QString& examDate);

  // The degree code of staging lines that take the Alt Degree in its trimmed
  // form: the trimmed box text when not empty, else the row's own degree.
  QString lineDegree(const QString& rowDegree) const;
  // The degree code of the subject and tabulation-code lines: the exam degree;
  // without one the box text as typed (untrimmed) when it holds more than
  // blanks; else the row's own degree.
  QString examLineDegree(const QString& rowDegree) const;

  // <program folder>/DBFS, where the exam file set's copies live.
  static QString dbfsFolder();

  // Replaces the DBFS connection by a new one. Throws dbase::Error when the
  // folder cannot be opened.
  dbase::Folder& openFolder();
  // The current DBFS connection (opens one when there is none).
  dbase::Folder& folder();
  void closeFolder();
  // Office fields read as empty in this run, over every DBFS connection it
  // opened (shown at the run's end).
  QList<dbase::UnreadableValue> unreadableValues() const;
  // A query on a fresh DBFS connection: statement and text parameters upper-cased.
  dbase::Cursor officeQuery(const QString& sql, const QVariantList& params = {});
  // A query on the current DBFS connection (no reopening), likewise upper-cased.
  dbase::Cursor officeQueryHere(const QString& sql, const QVariantList& params = {});
  // An update / "select ... into" / "drop table" on the current DBFS connection.
  qint64 officeExec(const QString& sql, const QVariantList& params = {});

  // The shared connection to the web database (shell::mainConnection()).
  QSqlDatabase web() const;

  // Starts the row progress of a step: shows the bar at 0.
  RowProgress beginRows(qint64 total);

  // A transaction a step opened on web() for a later step to commit (see above).
  bool webTransactionOpen = false;

 private:
  static QVariantList upper(const QVariantList& params);
  void releaseFolder();
  std::unique_ptr<dbase::Folder> folder_;
  dbase::UnreadableLog unreadable_;  // of the connections already closed
};

}  // namespace zemra::exporting::results
