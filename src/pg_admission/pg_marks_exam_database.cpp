/*
 * Implements the ODBC access to the examination database and the helpers that build its login and
 * connection text. open replaces the named Qt connection and switches to the given database. exec
 * and select look that connection up by name on every call, so they work only after a successful
 * open. The caller combines readExamServerLogin, examOdbcDriver and examConnectionText into the
 * text that open takes. Every failure surfaces as ExamDbError carrying the database's message.
 */
#include "pg_admission/pg_marks_exam_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/encoding/codepage.h"
#include "platform/ini/profile_file.h"
#include "shell/session.h"

namespace zemra::pg_admission {

namespace {
constexpr const char* kConnectionName = "SqlServerConnection";

// Prefers the driver's own message over Qt's combined text, and falls back to a fixed phrase so
// the upload never shows an empty warning.
QString describe(const QSqlError& e) {
  const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
  return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}
}  // namespace

OdbcExamDatabase::~OdbcExamDatabase() = default;

void OdbcExamDatabase::open(const QString& connectionText, const QString& database) {
  // A new connection replaces the previous one, and with it the temporary
  // tables of that connection.
  if (QSqlDatabase::contains(kConnectionName)) {
    { QSqlDatabase old = QSqlDatabase::database(kConnectionName, false); old.close(); }
    // The handle in the block above is already destroyed here; Qt warns when removeDatabase finds
    // a copy of the connection still alive.
    QSqlDatabase::removeDatabase(kConnectionName);
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kConnectionName);
  // isValid is false when the QODBC driver plugin could not be loaded.
  if (!db.isValid()) throw ExamDbError(QStringLiteral("The ODBC database driver is not installed"));
  db.setDatabaseName(connectionText);
  if (!db.open()) throw ExamDbError(describe(db.lastError()));
  exec(QStringLiteral("use ") + database);
}

void OdbcExamDatabase::exec(const QString& sql, const QVariantList& params) {
  QSqlQuery q(QSqlDatabase::database(kConnectionName, false));
  bool ok;
  if (params.isEmpty()) {
    ok = q.exec(sql);
  } else {
    // With parameters the statement is prepared and the values are bound positionally in list
    // order. A failed prepare skips exec, and its error is the one reported.
    ok = q.prepare(sql);
    for (const QVariant& v : params) q.addBindValue(v);
    ok = ok && q.exec();
  }
  if (!ok) throw ExamDbError(describe(q.lastError()));
}

std::vector<QVariantList> OdbcExamDatabase::select(const QString& sql) {
  QSqlQuery q(QSqlDatabase::database(kConnectionName, false));
  // Forward-only lets the driver hand over the rows once. The column count comes from the result
  // record, so every row has the same width.
  q.setForwardOnly(true);
  if (!q.exec(sql)) throw ExamDbError(describe(q.lastError()));
  std::vector<QVariantList> rows;
  const int columns = q.record().count();
  while (q.next()) {
    QVariantList row;
    for (int c = 0; c < columns; ++c) row << q.value(c);
    rows.push_back(std::move(row));
  }
  return rows;
}

ExamServerLogin readExamServerLogin(const QString& path) {
  const ini::ProfileText file = ini::ProfileText::load(path);
  ExamServerLogin login;
  login.server = file.value(QStringLiteral("APATH"), QStringLiteral("SERVERNAME"));
  const QString stored = file.value(QStringLiteral("APATH"), QStringLiteral("PASSWORD"));
  const std::optional<QString> plain = encoding::unscramble(stored);
  // The office program stops with this error when a code would go below 0.
  if (!plain) throw ExamDbError(QStringLiteral("Invalid procedure call or argument"));
  login.password = *plain;
  return login;
}

namespace {

// A value of an ODBC connection text: one that holds ";", "{" or "}" goes in
// braces, "}" doubled, so that it can never end its attribute and add others.
QString odbcValue(const QString& value) {
  if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) && !value.contains(QLatin1Char('}')))
    return value;
  return QLatin1Char('{') + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) + QLatin1Char('}');
}

}  // namespace

QString examConnectionText(const QString& driver, const QString& server, const QString& password) {
  return QStringLiteral("Driver={") + driver + QStringLiteral("};Server=") + odbcValue(server) +
         QStringLiteral(";Uid=SA;Pwd=") + odbcValue(password.trimmed()) + QLatin1Char(';');
}

QString examOdbcDriver() {
  const QString d = shell::session().install.value(QStringLiteral("SqlServer"), QStringLiteral("Driver"));
  return d.isEmpty() ? QStringLiteral("SQL Server") : d;
}

}  // namespace zemra::pg_admission
