/*
 * Writes pipe staging files and bulk-loads them. A PipeFileWriter turns each row into one encoded
 * line through encodeLine, refuses rows holding characters the code page lacks, and records write
 * failures until close() reports them. loadStatement checks every table and column name with
 * checkPlainName before building the statement. loadPipeFile sends a finished file.
 * loadPipeFileWhileWriting instead passes a StreamedRows to serveLoadFrom: while it lives, the
 * writer's copy_ points at its buffer, so each line nextRow writes also feeds the server's reads,
 * and the file is completed and closed afterwards.
 */
#include "shell/pipe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/encoding/codepage.h"
#include "shell/connection.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/staging_loads.h"

namespace zemra::shell {

QString stagingFolder() { return shell::session().programPath(QStringLiteral("CSV")); }

QString stagingFilePath(const QString& fileName) {
  return QDir(stagingFolder()).filePath(fileName);
}

void ensureStagingFolder() {
  // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
  // throws.
  if (!QDir().mkpath(stagingFolder()))
    throw RunError(QStringLiteral("Path not found: ") + QDir::toNativeSeparators(stagingFolder()));
}

Backquoted Backquoted::all() {
  Backquoted b;
  b.all_ = true;
  return b;
}

// Positions below count match, so leading(2) covers fields 0 and 1; a count of 0 or less matches
// none.
Backquoted Backquoted::leading(int count) {
  Backquoted b;
  b.leading_ = count;
  return b;
}

Backquoted Backquoted::fields(std::initializer_list<int> positions) {
  Backquoted b;
  b.positions_.assign(positions.begin(), positions.end());
  return b;
}

// The three selectors are joined by "or". A default Backquoted (none()) has all_ false, leading_ 0
// and no positions, so it applies to no field.
bool Backquoted::applies(int position) const {
  return all_ || position < leading_ ||
         std::find(positions_.begin(), positions_.end(), position) != positions_.end();
}

QString fieldText(const QVariant& value) {
  // Null and invalid values both give the empty text, which the file carries as an empty field.
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      // Up to 15 significant digits in the shortest form: 12.5 gives "12.5", 3.0 gives "3", 0.1
      // gives "0.1".
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return value.toString();
  }
}

namespace {

QString unstorable(const QString& what, const QString& characters) {
  return QStringLiteral("%1: the characters %2 cannot be stored in the web database.").arg(what, characters);
}

}  // namespace

std::optional<QString> unstorableBoxText(const QString& box, const QString& text) {
  // An empty result means every character has a code.
  const QString missing = encoding::charactersWithoutCode(text);
  if (missing.isEmpty()) return std::nullopt;
  return unstorable(box, missing);
}

namespace {

// The load's own escaping (its escape character is the backslash): only the
// four characters that would otherwise split or change a value.
void appendEscaped(QString& line, const QString& value, bool backquote) {
  for (QChar c : value) {
    switch (c.unicode()) {
      case '\\': line += QStringLiteral("\\\\"); break;
      case '|': line += QStringLiteral("\\|"); break;
      case '\r': line += QStringLiteral("\\r"); break;
      case '\n': line += QStringLiteral("\\n"); break;
      // The quote is changed only in the chosen fields. Elsewhere it passes unchanged, because the
      // load escapes with the backslash and not with quotes.
      case '\'': line += backquote ? QChar('`') : c; break;
      default: line += c;
    }
  }
}

}  // namespace

QByteArray PipeFileWriter::encodeLine(const QStringList& fields, const Backquoted& backquoted) {
  QString line;
  for (int i = 0; i < fields.size(); ++i) {
    // The separator goes before every field but the first, so an empty list gives a line of just
    // CR LF.
    if (i > 0) line += QLatin1Char('|');
    appendEscaped(line, fields[i], backquoted.applies(i));
  }
  // Escaping happens before encoding, so the added backslashes and letters are plain ASCII in the
  // code page.
  QByteArray bytes = encoding::toCodePage(line);
  bytes += "\r\n";
  return bytes;
}

PipeFileWriter::PipeFileWriter(const QString& path, Backquoted backquoted)
    : path_(path), backquoted_(std::move(backquoted)), file_(path) {
  // A leftover file that cannot be removed is reported as permission denied, before any attempt to
  // open it.
  if (QFile::exists(path) && !QFile::remove(path))
    throw RunError(QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(path));
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    // The message tells a missing folder apart from a folder that exists but where the file could
    // not be created.
    const bool folderMissing = !QFileInfo(path).absoluteDir().exists();
    throw RunError((folderMissing ? QStringLiteral("Path not found: ")
                                     : QStringLiteral("File could not be created: ")) +
                      QDir::toNativeSeparators(path));
  }
}

PipeFileWriter::~PipeFileWriter() {
  // Closing here reports nothing; only close() turns a failed write or flush into an error.
  if (file_.isOpen()) file_.close();
}

void PipeFileWriter::writeRow(const QStringList& fields) {
  const QByteArray line = encodeLine(fields, backquoted_);
  // A character without a code was written as "?": more "?" than the values hold.
  qsizetype marks = 0;
  for (const QString& f : fields) marks += f.count(QLatin1Char('?'));
  // Example: fields {"a?", "b"} hold 1 mark, so a line with 2 marks means a character was
  // replaced. Only then does the slower per-field search run, and it throws before anything is
  // written.
  if (line.count('?') != marks) {
    for (const QString& f : fields) {
      const QString missing = encoding::charactersWithoutCode(f);
      if (!missing.isEmpty())
        throw RunError(unstorable(QStringLiteral("\"%1\" (for %2)").arg(f, QFileInfo(path_).fileName()), missing));
    }
  }
  // A short write does not throw here. failed_ is reported by close() or by a streamed read, and
  // the row is still counted.
  if (file_.write(line) != line.size()) failed_ = true;
  // copy_ is set only while a StreamedRows is alive.
  if (copy_) copy_->append(line);
  ++rows_;
}

void PipeFileWriter::writeRow(const QVariantList& values) {
  QStringList fields;
  fields.reserve(values.size());
  for (const QVariant& v : values) fields << fieldText(v);
  writeRow(fields);
}

void PipeFileWriter::close() {
  // A second close() returns at once and does not throw again.
  if (!file_.isOpen()) return;
  const bool flushed = file_.flush();
  // The error text is taken before close(), so the message keeps the reason of the failed write or
  // flush.
  const QString reason = file_.errorString();
  file_.close();
  if (failed_ || !flushed)
    throw RunError(QStringLiteral("Error writing ") + QDir::toNativeSeparators(path_) +
                      QStringLiteral(": ") + reason);
}

void checkPlainName(const QString& name, bool allowQualified) {
  // The patterns are compiled once and shared by every call.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
  // This allows at most one dot: "db.table" passes, "a.b.c" and the empty name fail.
  static const QRegularExpression qualified(QStringLiteral("^[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)?$"));
  if (!(allowQualified ? qualified : plain).match(name).hasMatch())
    throw RunError(QStringLiteral("Invalid table or column name: ") + name);
}

namespace {

QString checkedColumns(const QString& columns) {
  QStringList out;
  // "fdegree, fdescpn" becomes "fdegree,fdescpn". An empty part, such as one after a trailing
  // comma, fails checkPlainName.
  for (const QString& part : columns.split(QLatin1Char(','))) {
    const QString name = part.trimmed();
    checkPlainName(name);
    out << name;
  }
  return out.join(QLatin1Char(','));
}

// A text literal of the load statement: the path with its backslashes
// doubled (and a quote escaped, so a folder name cannot end the literal).
QString quotedPath(const QString& path) {
  QString p = QDir::toNativeSeparators(path);
  // Backslashes are doubled before quotes are escaped; in the other order, the backslash added for
  // a quote would itself be doubled. C:\CSV\a.txt becomes 'C:\\CSV\\a.txt'.
  p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  p.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + p + QLatin1Char('\'');
}

}  // namespace

QString loadStatement(const QString& path, const QString& table, const QString& columns) {
  // The table is checked here and the columns in checkedColumns, so a bad name throws before
  // anything is sent.
  checkPlainName(table, true);
  return QStringLiteral("LOAD DATA LOCAL INFILE ") + quotedPath(path) +
         QStringLiteral(" INTO TABLE ") + table +
         // The files are in the office code page, which the server calls latin1;
         // without this the database's default character set would apply.
         QStringLiteral(" CHARACTER SET latin1") +
         QStringLiteral(" FIELDS TERMINATED BY '|' LINES TERMINATED BY '\\r\\n' (") +
         checkedColumns(columns) + QLatin1Char(')');
}

qint64 loadPipeFile(const QSqlDatabase& db, const QString& path, const QString& table,
                    const QString& columns) {
  // The statement is built first, so a bad name throws RunError before the connection is checked.
  const QString sql = loadStatement(path, table, columns);
  // Without the staging-folder handler the client library would send any file
  // the server names: no load then.
  if (!shell::restrictLocalLoadsToStaging(db))
    throw RunError(QStringLiteral("Bulk load not possible: the connection to the web database is not open"));
  QSqlQuery q = shell::runSql(db, sql);
  return q.numRowsAffected();
}

// The lines of a staging file handed to its load as they are written.
class StreamedRows : public LoadSource {
 public:
  // While this object lives, every writeRow also appends to pending_. nextRow_ is held by
  // reference, so the caller's function must outlive the object.
  StreamedRows(PipeFileWriter& out, const std::function<bool()>& nextRow) : out_(out), nextRow_(nextRow) {
    out_.copy_ = &pending_;
  }
  ~StreamedRows() override { out_.copy_ = nullptr; }

  int read(char* buffer, unsigned int length) override {
    // Bytes copied out by the last read are dropped only now, at the start of the next read.
    if (done_ > 0) {  // what the last read left over moves to the front
      pending_.remove(0, done_);
      done_ = 0;
    }
    try {
      // Rows are produced until at least length bytes wait or nextRow reports no more. A call that
      // skips a row adds nothing and the loop goes on.
      while (!ended_ && pending_.size() < qsizetype(length))
        if (!nextRow_()) ended_ = true;
    } catch (const std::exception& e) {
      thrown_ = std::current_exception();
      failure_ = e.what();
      // -1 ends the load. The exception is kept and rethrown by the caller once runSql returns, so
      // it never crosses the client library.
      return -1;
    } catch (...) {  // nothing may pass through the client library
      thrown_ = std::current_exception();
      failure_ = "Error producing " + QDir::toNativeSeparators(out_.path()).toLocal8Bit();
      return -1;
    }
    // failed_ stays set on the writer, so its close() fails as well.
    if (out_.failed_) {
      failure_ = "Error writing " + QDir::toNativeSeparators(out_.path()).toLocal8Bit();
      return -1;
    }
    // Example: 10000 bytes pending and length 8192 give n 8192, and the other 1808 move to the
    // front on the next read. With no rows left and nothing pending, it returns 0.
    const int n = int(std::min<qsizetype>(length, pending_.size()));
    std::memcpy(buffer, pending_.constData(), size_t(n));
    done_ = n;
    return n;
  }
  QByteArray failure() const override { return failure_; }

  // The rows the load did not take, into the file alone.
  void writeTheRest() {
    // Detaching first keeps the remaining rows out of the buffer the server no longer reads.
    out_.copy_ = nullptr;
    while (!ended_)
      if (!nextRow_()) ended_ = true;
  }
  bool threw() const { return bool(thrown_); }
  void rethrow() const { std::rethrow_exception(thrown_); }

 private:
  PipeFileWriter& out_;
  const std::function<bool()>& nextRow_;
  QByteArray pending_;
  qsizetype done_ = 0;
  bool ended_ = false;
  std::exception_ptr thrown_;
  QByteArray failure_;
};

qint64 loadPipeFileWhileWriting(const QSqlDatabase& db, PipeFileWriter& out, const QString& table,
                                const QString& columns, const std::function<bool()>& nextRow) {
  const QString sql = loadStatement(out.path(), table, columns);
  if (!shell::restrictLocalLoadsToStaging(db))
    throw RunError(QStringLiteral("Bulk load not possible: the connection to the web database is not open"));
  StreamedRows rows(out, nextRow);
  // The same StreamedRows is cleared by serveLoadFrom(QString(), nullptr) on both the success and
  // the failure path.
  serveLoadFrom(out.path(), &rows);
  qint64 loaded = 0;
  try {
    loaded = shell::runSql(db, sql).numRowsAffected();
  } catch (...) {
    // The load source is cleared before anything else, so no later load reads from this object.
    serveLoadFrom(QString(), nullptr);
    // A failure of nextRow is rethrown in place of the load error it caused. The file is then left
    // as far as it got and is still open for its owner.
    if (rows.threw()) rows.rethrow();
    // The file is the record of what was to be sent, refused or not.
    try {
      rows.writeTheRest();
      out.close();
    } catch (...) {
    }
    throw;
  }
  serveLoadFrom(QString(), nullptr);
  rows.writeTheRest();  // nothing left once the server has read to the end
  // This still throws RunError when a write failed, even though the load itself returned.
  out.close();
  return loaded;
}

qint64 loadPipeFile(const QString& path, const QString& table, const QString& columns) {
  // Uses the session's main connection.
  return loadPipeFile(shell::mainConnection(), path, table, columns);
}

}  // namespace zemra::shell
