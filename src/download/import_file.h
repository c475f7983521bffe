#pragma once
// Office-system import files: the dated files the import window writes into
// the CSV folder for the office system to pick up. One record per line in the
// office code page, CR LF line ends, fields joined by one separator and never
// quoted; in most families an empty field is written as a substitute
// character.
#include <QDate>
#include <QFile>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace zemra::download {

// A failure of the import run that is not a database refusal: a file that
// cannot be created or written, a malformed payment line. Its message is what
// the run's error box shows.
class DownloadError : public std::runtime_error {
 public:
  explicit DownloadError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// "ddmmyyyy".
QString fileDate(const QDate& date = QDate::currentDate());
// <program folder>/CSV/<prefix><ddmmyyyy>.csv
QString importFilePath(const QString& prefix, const QDate& date = QDate::currentDate());

// The default text of a stored value: Null as empty text, numbers in their
// plain form ("18", "12.5"), dates as dd/mm/yyyy, everything else as its text.
QString valueText(const QVariant& value);
// The value, or the substitute when it is empty or only blanks.
QString orBlank(const QString& value, const QString& substitute);

// One record of an import file: the fields joined by `separator`. The office
// system reads the fields by position and knows no quoting, so a separator
// inside a value is written as the substitute (";" for ",", "/" for "|") and a
// line break as a blank: no value can shift the fields after it.
QString officeLine(const QStringList& fields, QChar separator);

// One office-system import file (or report) being written.
class OfficeFile {
 public:
  // Deletes a file of that name and creates it anew; throws DownloadError.
  explicit OfficeFile(const QString& path);
  ~OfficeFile();
  OfficeFile(const OfficeFile&) = delete;
  OfficeFile& operator=(const OfficeFile&) = delete;

  void writeLine(const QString& line);
  // Puts what was written on disk (a file left open for the next run).
  void flush();
  // Flushes and closes; throws DownloadError when the file could not be written.
  void close();
  const QString& path() const { return path_; }

 private:
  QString path_;
  QFile file_;
};

}  // namespace zemra::download
