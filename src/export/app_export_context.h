#pragma once
// What the phases of the application export share.
//
// Phase contract
// --------------
// A phase is a plain function `void exportX(AppExportContext& ctx)` in
// src/export/phases/<x>.{h,cpp}. The run (app_export_run.h) calls the phases
// in their fixed order, each only when its box is ticked (ctx.in), except
// oddEvenResets which is called at every run that gets that far and decides
// itself (it asks its own confirmation; institution "003" resets by the letter
// whatever the box or answer).
//
// A data phase goes:
//   ctx.progress.yieldToWindow();               // once at its start
//   ctx.openFolder();                           // a new folder connection
//   dbase::Cursor c = ctx.officeQuery(sql, params);  // upper-cased, remembered
//   qint64 total = c.rowCount(); if (total == 0) return;   // nothing written
//   shell::PipeFileWriter out(shell::stagingFilePath("DEGREEEXP.csv"), shell::Backquoted::...);
//   RowProgress rows = ctx.beginRows(total);    // shows the bar at 0
//   while (c.next()) { out.writeRow(...); rows.step("Export Utility . . . Proceesing Degree File " + key); }
//   out.close(); rows.finish();
//   ctx.progress.setCaption("Exporting to Web " + table);
//   ... work table / shell::loadPipeFile / merges on ctx.web() ...
//   ctx.closeFolder();
//
// Rules:
//   - Values from the window or the office files reach SQL as bound
//     parameters (both on ctx.web() and through officeQuery/officeExec); table
//     and column names come from fixed lists in the phase.
//   - Statements to the folder go through ctx.officeQuery / ctx.officeExec:
//     they upper-case the statement and its text parameters as the office
//     export always has, remember it as the last office statement (shown with
//     the repair advice of a damaged index), and drop a stale TMPEXPST.DBF and
//     repeat the statement once when its creation meets the old file.
//   - A phase reports failure by throwing: shell::SqlFailure (web database),
//     dbase::Error (folder), shell::RunError (files, names). It never shows an
//     error itself; the run's one error handler does. Nothing is undone.
//   - The degree phase fills ctx.degreeList ("'D1', 'D2'"); later phases put
//     it between "in(" and ")" and must cope with it being empty (no degree
//     phase in this run).
//   - The common-timetable phase ends the run when it has run (it may also
//     set ctx.endRun): the run returns after it without a finish message of
//     its own (the phase shows its messages and closes the shared connection).
//   - Progress: the bar and caption through ctx.progress / RowProgress, which
//     processes window events about ten times a second.
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dbase/folder.h"
#include "shell/progress_sink.h"

namespace zemra::exporting {

// The export window's inputs, read once when "&Update" is pressed. Texts are
// as typed (the window upper-cases them while typing), not trimmed.
struct AppExportInputs {
  QString folder;         // Dir1.Path: the office dBASE folder of every phase
  QString degreeFrom;     // text(0)
  QString degreeTo;       // text(1)
  QString examLetters;    // text(2): a letter takes part when it occurs here
  QString regFrom;        // text(9)
  QString regTo;          // text(10)
  QString altDegree;      // text(3): restricts / replaces the degree code when not blank
  QString oddEvenLetter;  // text(8): "O" or "E", institution "003"
  bool degrees = false;      // chk(5)  "&Degree"
  bool subjects = false;     // chk(6)  "&Subject"
  bool colleges = false;     // chk(7)  "C&ollege"
  bool students = false;     // chk(8)  "&Student"
  bool candsum = false;      // chk(9)  "&Candsum"
  bool canddet = false;      // chk(10) "&Canddet"
  bool updatePhoto = false;  // chk(11) "&Update Photo"
  bool oddEven = false;      // chk(14) "&Odd / Even?"
  bool timetable = false;    // chk(15) "&Common Time table"
  bool malpractice = false;  // chk(16) "&MP"
  bool active = false;       // chk(23) "&Active"
  bool push = false;         // chk(24) "&Push to SP"
  bool feePaid = false;      // chk(26) "&Update for Fee Paid"
};

// Progress of one phase's rows: the bar shows rows done * 100 / total, the
// caption the current row. The window is updated and its events processed
// about ten times a second, not per row.
class RowProgress {
 public:
  // `yields` false: the bar and caption are set but the window loop does not
  // run (rows produced inside a bulk load, while the connection is busy).
  RowProgress(shell::ProgressSink& sink, qint64 total, bool yields = true);
  // One source row done; `caption` is the window caption for this row.
  void step(const QString& caption);
  // Shows the final count and caption.
  void finish();
  qint64 done() const { return done_; }

 private:
  void flush();
  shell::ProgressSink& sink_;
  qint64 total_;
  bool yields_;
  qint64 done_ = 0;
  QString caption_;
  QElapsedTimer sinceFlush_;
};

// A statement to the folder as the office export sends it: the text and its
// text parameters upper-cased.
struct OfficeStatement {
  QString text;
  QVariantList params;
};

// The statement as the office export sends it.
OfficeStatement officeStatement(const QString& sql, const QVariantList& params = {});

// A folder connection of the run with what its statements leave behind: the
// last one sent (for the repair advice of a damaged index) and whether the
// stale work table was dropped (once per run).
struct OfficeConnection {
  std::unique_ptr<dbase::Folder> folder;
  QString lastStatement;  // upper-cased, its parameters written in as quoted values
  bool staleDropped = false;

  // Sends the statement, remembered as the last one; a "select ... into" that
  // meets a work table left by an earlier run drops it and runs again, once.
  dbase::Cursor query(const OfficeStatement& statement);
  qint64 exec(const OfficeStatement& statement);
};

// Office work begun ahead of the phase that takes its result, on a folder
// connection of its own and in a thread of its own: nothing else uses that
// connection until the result is taken (AppExportContext::takeWorkAhead).
// Dropped untaken (the run ended before that phase), it stops the work where
// it can and waits for the thread.
template <class R>
class OfficeWorkAhead {
 public:
  OfficeWorkAhead(OfficeConnection connection, std::function<R(OfficeConnection&)> work)
      : connection_(std::move(connection)) {
    OfficeConnection* c = &connection_;
    result_ = std::async(std::launch::async, [c, work = std::move(work)] { return work(*c); });
  }
  ~OfficeWorkAhead() {
    if (!result_.valid()) return;
    connection_.folder->interrupt();
    result_.wait();
  }
  OfficeWorkAhead(const OfficeWorkAhead&) = delete;
  OfficeWorkAhead& operator=(const OfficeWorkAhead&) = delete;

 private:
  friend class AppExportContext;
  OfficeConnection connection_;
  std::future<R> result_;
};

class AppExportContext {
 public:
  AppExportContext(AppExportInputs inputs, QString instCode, shell::ProgressSink& progress);
  ~AppExportContext();

  const AppExportInputs in;
  const QString instCode;  // the institution code of the session (InstCode)
  shell::ProgressSink& progress;

  // The degree list of this run: "'D1', 'D2'" (empty until the degree phase).
  QString degreeList;
  // The (register number, exam letter) pairs the malpractice phase withheld
  // in this run, its candidates withheld for malpractice, and the subject
  // rows it left barred (degree, exam letter, register number, subject): the
  // later reloads of the run's registrations bar them again.
  std::vector<std::pair<QString, QString>> withheldPairs;
  QStringList withheldMalpractice;
  std::vector<QVariantList> barredSubjects;
  // Set by a phase that ends the run (the common-timetable file); the run
  // returns after such a phase without a finish message of its own.
  bool endRun = false;
  // Office work begun ahead for the registration phases (OfficeWorkAhead:
  // the summary's work table, the detail's query). Each phase takes its own
  // over; the end of the run drops what is left untaken.
  std::shared_ptr<void> summaryAhead, detailAhead;
  void dropWorkAhead();

  // The shared connection to the web database (shell::mainConnection()).
  QSqlDatabase web() const;

  // Replaces the folder connection by a new one on in.folder. Throws
  // dbase::Error when the folder cannot be opened.
  void openFolder();
  // The folder connection (opens one when there is none).
  dbase::Folder& folder();
  // A further connection on in.folder, declared as the run's connections are
  // (for office work begun ahead). Throws dbase::Error like openFolder().
  OfficeConnection newOfficeConnection() const;
  // Waits for office work begun ahead and makes its connection the run's
  // (releasing the one open), its last statement the run's last statement:
  // the work's result, or its error thrown.
  template <class R>
  R takeWorkAhead(OfficeWorkAhead<R>& work) {
    try {
      R result = work.result_.get();
      adopt(std::move(work.connection_));
      return result;
    } catch (...) {
      adopt(std::move(work.connection_));
      throw;
    }
  }
  void closeFolder();
  // Office fields read as empty in this run, over every folder connection
  // its phases opened (shown at the run's end).
  QList<dbase::UnreadableValue> unreadableValues() const;
  // The folder as the office export names it in statements: in.folder + "\".
  QString folderPath() const;

  // A query on the folder: the statement and its text parameters upper-cased.
  dbase::Cursor officeQuery(const QString& sql, const QVariantList& params = {});
  // An update / "select ... into" / "drop table" on the folder, likewise.
  qint64 officeExec(const QString& sql, const QVariantList& params = {});
  // The last statement sent to the folder, upper-cased, with its parameters
  // written in as quoted values (for the repair advice).
  const QString& lastOfficeStatement() const { return office_.lastStatement; }

  // Shows "Exporting to Web <table>" and lets the window repaint before the
  // phase's web statements, which may run long without another chance to.
  void showWebStep(const QString& table);

  // Starts the row progress of a phase: shows the bar at 0.
  RowProgress beginRows(qint64 total, bool yields = true);

  // Whether the stale work table has been dropped in this run already.
  bool staleWorkTableDropped() const { return office_.staleDropped; }

 private:
  void releaseFolder();
  void adopt(OfficeConnection connection);

  OfficeConnection office_;          // the run's folder connection, when open
  dbase::UnreadableLog unreadable_;  // of the folder connections already closed
};

}  // namespace zemra::exporting
