#pragma once
// The activity log of operations that change data in bulk: one appended row of
// `userlog` per operation (who, when, what, and the operation's type code).
// Features call it with the text of what they did; nothing reads the rows back.
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace zemra::shell {

// Date text of a log row: "yyyy-mm-dd".
QString userLogDate(const QDate& date);
// Time text of a log row: "hh:mm:ss am" / "hh:mm:ss pm" on the 12-hour clock
// (14:05:09 is "02:05:09 pm", 00:30:00 is "12:30:00 am").
QString userLogTime(const QTime& time);

// Appends one row to `userlog` on the given connection: the user, the date and
// time of `at`, the log text, a null second text and the type code ("CLCH",
// "IAFR", ... or empty). Throws SqlFailure when the statement fails.
void writeUserLog(const QSqlDatabase& db, const QString& userName, const QString& log1,
                  const QString& type, const QDateTime& at = QDateTime::currentDateTime());

// The same for the signed-in user on the shared connection, now.
void writeUserLog(const QString& log1, const QString& type);

}  // namespace zemra::shell
