#include "shell/user_log.h"

#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"

namespace zemra::shell {

QString userLogDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString userLogTime(const QTime& time) {
  // Built by hand: the locale's am/pm texts and letter case must not matter.
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  return QStringLiteral("%1:%2:%3 %4")
      .arg(hour12, 2, 10, QLatin1Char('0'))
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(time.second(), 2, 10, QLatin1Char('0'))
      .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

namespace {
// An empty text is written as '' (a null QString would bind as NULL).
QVariant text(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }
}  // namespace

void writeUserLog(const QSqlDatabase& db, const QString& userName, const QString& log1,
                  const QString& type, const QDateTime& at) {
  runSql(db,
         QStringLiteral("insert into userlog(fusername, fdate, ftime, flog1, flog2, ftype)"
                        " values(?, ?, ?, ?, null, ?)"),
         {text(userName), userLogDate(at.date()), userLogTime(at.time()), text(log1), text(type)});
}

void writeUserLog(const QString& log1, const QString& type) {
  writeUserLog(mainConnection(), session().user.userName, log1, type);
}

}  // namespace zemra::shell
