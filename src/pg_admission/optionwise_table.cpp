#include "pg_admission/optionwise_table.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include "pg_admission/list_sheet_layout.h"
#include "shell/connection.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::pg_admission {

namespace {

// The columns the rebuild computes or takes from elsewhere than the merit list.
const QStringList kOwnColumns = {"feffper50", "fentmarks50", "ffinalper", "fcollcode",
                                 "fcollname", "forder",      "fmobileno"};

QStringList columnsOf(const QString& table) {
  const QSqlRecord rec =
      shell::runSql(shell::mainConnection(), QStringLiteral("select * from %1 where 1 = 0").arg(table)).record();
  QStringList names;
  for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
  return names;
}

// The merit-list columns the table carries, in the table's order, as quoted
// names. The names come from the database itself and are checked all the same.
QStringList sharedColumns() {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
  QStringList out;
  for (const QString& c : columnsOf(QStringLiteral("entcandlist_coll"))) {
    if (kOwnColumns.contains(c, Qt::CaseInsensitive)) continue;
    if (!plain.match(c).hasMatch())
      throw ListRunFailure{QStringLiteral("Unexpected column name %1 in entcandlist_coll").arg(c),
                           QStringLiteral("1166")};
    out << c;
  }
  // A column of the table that the merit list lacks makes the insert fail
  // with the database's own message.
  return out;
}

}  // namespace

void rebuildOptionwiseCourse(const QString& course) {
  const QStringList shared = sharedColumns();
  QStringList target, source;
  for (const QString& c : shared) {
    target << QLatin1Char('`') + c + QLatin1Char('`');
    source << QStringLiteral("a.`") + c + QLatin1Char('`');
  }
  const QString insert =
      QStringLiteral("insert into entcandlist_coll (%1, feffper50, fentmarks50, ffinalper, fcollcode, fcollname,"
                     " forder, fmobileno) select %2, round(ifnull(a.feffper,0)/2,2) as feffper50,"
                     " round(ifnull(a.fentmarks,0)/2,2) as fentmarks50,"
                     " round((ifnull(a.feffper,0) + ifnull(a.fentmarks,0))/2,2) as ffinalper,"
                     " b.fcollcode, c.fcollname, c.forder, s.fmobileno from entcandlist a inner join entoptions b"
                     " on a.fdegree = b.fdegree and a.fappno = b.fappno inner join entcoll c on b.fcollcode = c.fcollcode"
                     " left outer join entstudadm s on s.fappno = a.fappno"
                     " where a.fdegree = ? and ifnull(a.freject,'') <> 'T' order by c.forder, b.fcollcode, a.frank")
          .arg(target.join(QStringLiteral(", ")), source.join(QStringLiteral(", ")));
  QSqlDatabase db = shell::mainConnection();
  shell::Transaction transaction(db);
  shell::runSql(db, QStringLiteral("delete from entcandlist_coll where fdegree = ?"), {course});
  shell::runSql(db, insert, {course});
  transaction.commit();
}

}  // namespace zemra::pg_admission
