#pragma once
// An office dBASE folder opened as one SQL database.
//
// The office system keeps its examination data as a folder of dBASE IV tables,
// one file per table (DEGREE.DBF, STUDENT.DBF, OPTIONS.DBF, RESULTA.DBF, and
// families under other extensions such as .IA, .PR, .NET). Folder reads those
// files with shapelib and runs statements on them with SQLite.
//
// Dialect: SQLite's, as the statements are written; callers may upper-case the
// whole text (values included), everything below holds for upper-case text.
//   - A table is named by its file name without extension, in any case
//     ("degree" reads DEGREE.DBF). Where a base name has several files, the
//     .DBF file wins; the others are named with their extension. A name with
//     its extension names the file ("drop table TMPEXPST.DBF", "marks.ia").
//   - "select ... into TARGET from ..." creates the table file TARGET in this
//     folder; TARGET is a name, a file name, or a path whose last part is the
//     file name ("C:\EXAM\TMPEXPST.DBF" or "/exam/TMPEXPST.DBF"; the directory
//     part is not used). Without an extension the file gets ".DBF". Fields copy
//     the source field (type, width, decimals) of plain column results; other
//     results get a type and width that hold every value written.
//   - Multi-table updates use SQLite's "update T set c = ... from U where ...".
//   - "drop table X" deletes the table's file.
//
// A number field holds an optional sign, digits and an optional decimal point
// (and no more digits than a 64-bit integer, or a double for a number with
// decimals, holds exactly); a date field eight digits of a real date; a
// logical field T, F, Y or N (blank or "?": unset, NULL). Anything else in
// such a field ("****", "X") is read as NULL and counted (unreadableValues()),
// or, in a field the caller named as a key (requireReadable()), refused with
// an Error. A plain read and a statement give the same values.
//
// Values, as the office's provider gives them: text without trailing blanks
// (leading blanks kept) compared case-insensitively; an empty field as NULL;
// logical fields as "True"/"False"; dates as text "yyyy-mm-dd"; numbers as
// numbers (integers for fields without decimals). Deleted records are skipped;
// memo fields are not offered. Text is in the code page the table's header
// marks (unmarked: the office's, Windows-1252); a table marked with a code
// page not read here is refused, naming it.
//
// Writes: update, insert and delete are written back to the table files record
// by record when the statement ends (deleted records are marked, as dBASE
// does); the header, field layout and code page byte stay as they were, only
// the record count and the date of last change move. A value that does not fit
// its field (a number too wide, text that is not a date, a character the
// table's code page has no code for) fails the statement and nothing of it is
// written.
//
// Loading: a table is read the first time a statement names it, once per
// Folder; changes by other programs after that are not seen. Columns that
// statements join on or compare with a constant get an index the first time a
// statement needs one, so joins of million-row tables run in seconds.
//
// Errors: every failing statement throws Error (platform/dbase/error.h). Table
// files are named with "#" for the dot in messages. Wordings callers rely on:
//   - "Table 'TMPEXPST#DBF' already exists." when "select ... into" meets an
//     existing file;
//   - "The search key was not found in any record." (kDamagedIndexMessage)
//     when a record of a table file cannot be read or its deletion flag is
//     neither blank nor "*" (the records are out of step with the header);
//   - a file shorter than its header announces, or a header that is not a
//     dBASE header, gives "'X#DBF' is damaged: ..." / "'X#DBF' is not a dBASE
//     table or its header is damaged.";
//   - a header whose record layout does not add up (field widths that do not
//     fill the record, records that do not start behind the field
//     descriptions) gives the damaged-index wording followed by
//     "('X#DBF' is damaged: its header ...)", before any record is read.
#include "platform/dbase/error.h"
#include "platform/dbase/unreadable_values.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

struct sqlite3_stmt;

namespace zemra::dbase {

class FolderEngine;
class TableScan;

// Rows of a select, read forward. Values are QVariant: QString, qlonglong,
// double, or a null QVariant for NULL. A Cursor may not outlive its Folder's
// files; several may be open at once, and exec() may run while one is open.
// A Folder and its cursors are used by one thread at a time: they may move to
// another thread when the first has finished with them (handed over through a
// future, say), but two threads never use them at once (interrupt() aside).
class Cursor {
 public:
  Cursor();
  ~Cursor();
  Cursor(Cursor&& other) noexcept;
  Cursor& operator=(Cursor&& other) noexcept;
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // Moves to the next row (the first on the first call); false at the end.
  bool next();
  int columnCount() const;
  QStringList columnNames() const;
  // Index of a column by name, case-insensitively; -1 when there is none.
  int columnIndex(const QString& name) const;

  QVariant value(int column) const;
  QVariant value(const QString& name) const;  // throws Error for an unknown name
  // The value as the readers use it: its text, NULL giving the empty text.
  QString text(int column) const;
  QString text(const QString& name) const;

  // Number of rows of the whole result, for progress display. Called before
  // the first next(), it runs the statement once to its end and keeps the
  // rows, which next() then reads (a static cursor: later changes to the
  // tables are not seen by it); called later, it counts with a second run.
  // Later calls return the same count.
  qint64 rowCount();

 private:
  friend class Folder;
  Cursor(std::shared_ptr<FolderEngine> engine, sqlite3_stmt* stmt, QString sql, QVariantList params);
  Cursor(std::shared_ptr<FolderEngine> engine, std::unique_ptr<TableScan> scan);
  void release();

  std::shared_ptr<FolderEngine> engine_;
  sqlite3_stmt* stmt_ = nullptr;
  std::unique_ptr<TableScan> scan_;  // a plain read served from the file (instead of stmt_)
  QString stored_;                   // temporary table of the stored rows stmt_ reads, if any
  QStringList storedNames_;          // the query's column names, for stored rows
  bool started_ = false;
  QString sql_;
  QVariantList params_;
  qint64 rowCount_ = -1;
  bool done_ = false;
};

class Folder {
 public:
  Folder();
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Opens a folder of table files. Backslashes are read as separators, so the
  // office's own form of a path ("...\EXAM\") is accepted. False, with the
  // reason in *error, when the path is not a folder.
  bool open(const QString& dir, QString* error);
  bool isOpen() const;
  QString path() const;

  // A table of that name (or file name) exists in the folder.
  bool hasTable(const QString& name) const;

  // Runs a query; throws Error.
  Cursor select(const QString& sql, const QVariantList& params = {});
  // Runs update / insert / delete / "select ... into" / "drop table"; returns
  // the rows changed (written, for "select ... into"; 0 for "drop table").
  qint64 exec(const QString& sql, const QVariantList& params = {});

  // Fields read so far whose value was not one of their type and was read as
  // empty (table, field, records); unreadableValuesNote() words them for the
  // end of a run.
  QList<UnreadableValue> unreadableValues() const;
  // Fields of a table that the run matches or inserts rows by: a value of one
  // of them that is not a number or a date (as its type asks) ends the read
  // with an Error naming table, field and record, instead of being read as
  // empty. Asked before the table is first read.
  void requireReadable(const QString& table, const QStringList& fields);

  // Holds the connection's page cache for loaded tables to about `mebibytes`
  // (the rest of a large folder is kept in the connection's temporary file):
  // for a connection that works beside another one of the same process.
  void limitCache(int mebibytes);

  // Stops this connection's work from another thread: the statement running
  // now, and every later one, fails with an Error. Safe while the Folder lives.
  void interrupt();

 private:
  std::shared_ptr<FolderEngine> engine_;
};

// A run that opens a new folder connection per step keeps, as it lets each one
// go, what the connection read as empty; its end names them all once.
void releaseFolder(std::unique_ptr<Folder>& folder, UnreadableLog& log);
// The run's closed connections' log together with the one still open (if any).
QList<UnreadableValue> unreadableOfRun(const UnreadableLog& log, const Folder* open);

}  // namespace zemra::dbase
