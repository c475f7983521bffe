/*
 * Reads and writes the mapcoll blocks with bound parameters, each passed through nonNull.
 * loadRangeBlocks joins college for the shown name. saveRangeRow selects the block and then
 * inserts or updates it, and lookupRangePrefix reads a distinct prefix. All three compare the
 * admission type through ifnull(...,''), so a stored null type matches an empty one.
 */
#include "registration/reg_range_store.h"

#include <QSqlQuery>
#include <QVariant>

#include "registration/reg_gen_common.h"
#include "shell/sql_error.h"

namespace zemra::registration {

namespace {
// A null column becomes an empty QString.
QString text(const QSqlQuery& q, int column) {
  const QVariant v = q.value(column);
  return v.isNull() ? QString() : v.toString();
}
}  // namespace

std::vector<RangeBlock> loadRangeBlocks(const QSqlDatabase& db, const QString& degree,
                                        const QString& admType) {
  // Blocks whose college code has no college row are dropped by the join. concat gives null when
  // the name or town is null, which text() turns into an empty name.
  QSqlQuery q = shell::runSql(
      db,
      "select a.fdegree, a.fexamno, a.fcollcode, a.fregprefix, a.ffrregno, a.ftoregno, a.fregno, "
      "a.fupdated, concat(c.fcollname, ', ', c.ftown) as fcollname "
      "from mapcoll a, college c where a.fcollcode = c.fcollcode and a.fdegree = ? "
      "and ifnull(a.fadmtype,'') = ? and a.fexamno = 'A' order by a.ffrregno, a.fcollcode",
      {nonNull(degree), nonNull(admType)});
  std::vector<RangeBlock> out;
  while (q.next()) {
    // The indices follow the select list: 2 college code, 4 first serial, 5 last serial, 6 serial
    // issued, 7 lock flag, 8 name.
    RangeBlock b;
    b.collCode = text(q, 2);
    b.collName = text(q, 8);
    b.first = text(q, 4);
    b.last = text(q, 5);
    b.issued = text(q, 6);
    // Only the exact text "T" counts as locked; null or any other value is free.
    b.locked = text(q, 7) == QLatin1String("T");
    out.push_back(b);
  }
  return out;
}

void saveRangeRow(const QSqlDatabase& db, const QString& degree, const QString& admType,
                  const QString& prefix, const RangeRow& row) {
  QSqlQuery found = shell::runSql(
      db,
      "select fcollcode from mapcoll where fdegree = ? and fexamno = 'A' and fcollcode = ? "
      "and ifnull(fadmtype,'') = ?",
      {nonNull(degree), nonNull(row.collCode), nonNull(admType)});
  // No block yet: it is inserted with exam letter "A" and the given prefix. The row's lock is not
  // written, and fregno and fupdated get their column defaults.
  if (!found.next()) {
    shell::runSql(db,
                  "insert into mapcoll(fdegree, fexamno, fcollcode, fregprefix, ffrregno, ftoregno, "
                  "fadmtype) values (?, 'A', ?, ?, ?, ?, ?)",
                  {nonNull(degree), nonNull(row.collCode), nonNull(prefix), nonNull(row.first),
                   nonNull(row.last), nonNull(admType)});
    return;
  }
  // An existing block keeps its prefix and fregno. An unticked lock writes SQL null rather than
  // another letter, so the block reads as free afterwards.
  shell::runSql(db,
                "update mapcoll set ffrregno = ?, ftoregno = ?, fupdated = ? where fdegree = ? "
                "and ifnull(fadmtype,'') = ? and fexamno = 'A' and fcollcode = ?",
                {nonNull(row.first), nonNull(row.last),
                 row.locked ? QVariant(QStringLiteral("T")) : QVariant(QMetaType(QMetaType::QString)),
                 nonNull(degree), nonNull(admType), nonNull(row.collCode)});
}

std::optional<QString> lookupRangePrefix(const QSqlDatabase& db, const QString& degree,
                                         const QString& admType) {
  // No exam-letter filter and no order by, so when several prefixes exist the first row the server
  // returns is used.
  QSqlQuery q = shell::runSql(db,
                              "select distinct ifnull(fregprefix,'') as fregprefix from mapcoll "
                              "where fdegree = ? and ifnull(fadmtype,'') = ?",
                              {nonNull(degree), nonNull(admType)});
  // nullopt only when no block matches; a block with a null prefix gives an empty string.
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

}  // namespace zemra::registration
