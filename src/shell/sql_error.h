#pragma once
// Error texts of failed statements, in the layouts the windows show them.
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>
#include <vector>

namespace zemra::shell {

// The description of a database error as the server words it.
inline QString errorDescription(const QSqlError& e) {
  return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}
// The error's number (the server's error code), or -1.
inline QString errorNumber(const QSqlError& e) {
  return e.nativeErrorCode().isEmpty() ? QStringLiteral("-1") : e.nativeErrorCode();
}
// "description number".
inline QString describeWithNumber(const QSqlError& e) {
  return errorDescription(e) + QLatin1Char(' ') + errorNumber(e);
}

// A failed statement, carried to the one error handler of an operation.
class SqlFailure : public std::runtime_error {
 public:
  explicit SqlFailure(const QSqlError& e, QString statement = {})
      : std::runtime_error(errorDescription(e).toStdString()),
        error_(e),
        statement_(std::move(statement)) {}
  const QSqlError& error() const { return error_; }
  QString description() const { return errorDescription(error_); }
  QString number() const { return errorNumber(error_); }
  const QString& statement() const { return statement_; }

 private:
  QSqlError error_;
  QString statement_;
};

// Prepares, binds and runs a statement on a connection; throws SqlFailure.
QSqlQuery runSql(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// Runs `<head> values (...), (...)` for the rows given (each `width` values),
// a few hundred rows per statement; throws SqlFailure.
void insertRows(const QSqlDatabase& db, const QString& head, int width, const std::vector<QVariantList>& rows);

}  // namespace zemra::shell
