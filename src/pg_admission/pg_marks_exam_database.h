#pragma once
// The office's SQL Server examination database, the source of the qualifying
// marks of institutions that keep their records there. It is reached through
// ODBC (Qt's QODBC driver over FreeTDS); the connection text is built from the
// second settings file, WVelmarch.INI, beside the executable. The password is
// part of the connection text only and never appears in a message or a log.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zemra::pg_admission {

// A failed step on the examination database: the description alone is what
// the upload shows.
class ExamDbError : public std::runtime_error {
 public:
  explicit ExamDbError(const QString& description)
      : std::runtime_error(description.toStdString()), description_(description) {}
  const QString& description() const { return description_; }

 private:
  QString description_;
};

// What the upload needs of the examination database; the program uses the
// ODBC connection below, tests a recording stand-in.
class ExamDatabase {
 public:
  virtual ~ExamDatabase() = default;
  // Opens the connection with this ODBC connection text and makes `database`
  // its default database. Throws ExamDbError.
  virtual void open(const QString& connectionText, const QString& database) = 0;
  // Runs a statement with bound values. Throws ExamDbError.
  virtual void exec(const QString& sql, const QVariantList& params = {}) = 0;
  // Runs a query and returns its rows. Throws ExamDbError.
  virtual std::vector<QVariantList> select(const QString& sql) = 0;
};

// The ODBC connection of the program (Qt's connection name "SqlServerConnection").
class OdbcExamDatabase : public ExamDatabase {
 public:
  ~OdbcExamDatabase() override;
  void open(const QString& connectionText, const QString& database) override;
  void exec(const QString& sql, const QVariantList& params = {}) override;
  std::vector<QVariantList> select(const QString& sql) override;
};

// Server name and password read from WVelmarch.INI (section APATH).
struct ExamServerLogin {
  QString server;
  QString password;  // unscrambled
};

// Reads SERVERNAME and PASSWORD from the settings file at `path` and
// unscrambles the password (each code lowered by the stored length). A missing
// file or key reads as empty. Throws ExamDbError when a stored character
// cannot be unscrambled.
ExamServerLogin readExamServerLogin(const QString& path);

// "Driver={<driver>};Server=<server>;Uid=SA;Pwd=<password trimmed>;". A
// password holding ";", "{" or "}" is enclosed in braces (a "}" doubled) so
// it cannot add keys of its own to the connection text.
QString examConnectionText(const QString& driver, const QString& server, const QString& password);

// The ODBC driver name from the installation settings ([SqlServer] Driver),
// "SQL Server" when not set.
QString examOdbcDriver();

}  // namespace zemra::pg_admission
