#pragma once
// Pipe staging files and their client-side bulk load.
//
// Every upload of many rows goes the same way: the rows are written to a
// pipe-separated text file in the program's CSV folder, the file is loaded by
// the server with LOAD DATA LOCAL INFILE into a work table or straight into
// the target, and the target is then merged from the work table with
// set-based statements.
//
// File format (what the office workstation has always written):
//   - the office's single-byte code page; one row per line, every line ending
//     in CR LF; no header line;
//   - fields joined by "|" in the caller's column order; a Null value is the
//     empty text; numbers in their plain text form;
//   - in the fields the caller names (Backquoted), every "'" becomes "`";
//   - a value holding "|", "\", CR or LF is written in the load's own escaping
//     ("\|", "\\", "\r", "\n") so it arrives intact; every other byte is
//     written as it is;
//   - a value holding a character that has no code in the code page (the web
//     database would get "?" for it) is refused: writeRow throws RunError.
// The file of the previous run is deleted just before a new one is written; a
// written file stays in the folder after the load (it is the record of what
// was sent).
//
// The load names the line end the files use (CR LF), so no carriage return
// reaches the last column. A line whose unique key already exists is skipped
// with a warning (client-side loads never replace), existing rows are never
// changed. Loads are served by the client from the CSV folder only (see
// shell/staging_loads.h).
#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zemra::shell {

// <program folder>/CSV, the staging folder. The application export does not
// create it; operations that create it call ensureStagingFolder().
QString stagingFolder();
// <program folder>/CSV/<fileName>.
QString stagingFilePath(const QString& fileName);
// Creates the CSV folder when missing; throws RunError when it cannot.
void ensureStagingFolder();

// The fields of a line in which "'" is replaced by "`".
class Backquoted {
 public:
  static Backquoted none() { return Backquoted(); }
  static Backquoted all();
  // The first `count` fields of the line.
  static Backquoted leading(int count);
  // The fields at these positions (0 = first field).
  static Backquoted fields(std::initializer_list<int> positions);
  bool applies(int position) const;

 private:
  bool all_ = false;
  int leading_ = 0;
  std::vector<int> positions_;
};

// The text a reader writes for a value: Null as the empty text, numbers in
// their plain form ("3", "12.5"), everything else as its text.
QString fieldText(const QVariant& value);

// Text typed into a box that goes to the web through a staging file: the
// message refusing it, naming the box, when it holds characters the file
// cannot carry; nullopt when it can be stored.
std::optional<QString> unstorableBoxText(const QString& box, const QString& text);

// One staging file being written.
class PipeFileWriter {
 public:
  // Deletes the file when it exists and opens it for output. Throws
  // RunError when it cannot be created (for example a missing CSV folder).
  explicit PipeFileWriter(const QString& path, Backquoted backquoted = Backquoted::none());
  ~PipeFileWriter();
  PipeFileWriter(const PipeFileWriter&) = delete;
  PipeFileWriter& operator=(const PipeFileWriter&) = delete;

  // Throws RunError, writing nothing, for a value that holds a character
  // without a code in the office code page.
  void writeRow(const QStringList& fields);
  void writeRow(const QVariantList& values);
  // Flushes and closes; throws RunError when the file could not be written.
  void close();

  const QString& path() const { return path_; }
  qint64 rows() const { return rows_; }

  // The bytes of one line (CR LF included), as writeRow writes it.
  static QByteArray encodeLine(const QStringList& fields, const Backquoted& backquoted);

 private:
  friend class StreamedRows;
  QString path_;
  Backquoted backquoted_;
  QFile file_;
  qint64 rows_ = 0;
  bool failed_ = false;
  QByteArray* copy_ = nullptr;  // also receives every line while a load reads them
};

// Bulk-loads a staging file into a table on the shared connection:
//   LOAD DATA LOCAL INFILE '<path>' INTO TABLE <table> CHARACTER SET latin1
//   FIELDS TERMINATED BY '|' LINES TERMINATED BY '\r\n' (<columns>)
// (latin1 is the server's name for the office code page, so the files read
// the same whatever the database's default character set.)
// `columns` is the comma-separated column list ("fdegree,fdescpn" or
// "fdegree, fdescpn"). The table and the columns must be plain names
// ([A-Za-z0-9_]+, a table may be "database.table"); anything else throws
// RunError before the statement is sent. A refusal by the server throws
// shell::SqlFailure. Returns the rows loaded.
qint64 loadPipeFile(const QString& path, const QString& table, const QString& columns);
qint64 loadPipeFile(const QSqlDatabase& db, const QString& path, const QString& table,
                    const QString& columns);

// The same load of a staging file that is still being written: the server
// reads the rows as `nextRow` produces them, so producing them (the office
// folder's side) runs beside the server's load instead of before it.
// `nextRow` writes the next row with out.writeRow (or skips one) and returns
// false when there is none left; it runs on this thread, inside the load.
// Every line goes to the file as well, which is whole and closed when this
// returns, as after writing it first. A failure of `nextRow` (its exception)
// or of writing the file ends the load and is thrown after it; the server
// takes that for the end of the file, so the rows sent before it are the
// caller's to take back (load inside a transaction, or into a work table).
// A load the server refuses leaves the file written to its end, then throws
// shell::SqlFailure. Returns the rows loaded.
qint64 loadPipeFileWhileWriting(const QSqlDatabase& db, PipeFileWriter& out, const QString& table,
                                const QString& columns, const std::function<bool()>& nextRow);

// The load statement loadPipeFile sends (for messages and tests).
QString loadStatement(const QString& path, const QString& table, const QString& columns);

// Throws RunError unless `name` is a plain name ([A-Za-z0-9_]+, and for
// tables optionally "database.table"). Used for every name put into a
// statement of the staging and work-table helpers.
void checkPlainName(const QString& name, bool allowQualified = false);

}  // namespace zemra::shell
