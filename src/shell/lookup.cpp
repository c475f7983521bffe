/*
 * Builds and runs the lookup list's statement and packs its rows into entry strings. Every table
 * and column name is first checked against a plain-identifier pattern. The statement selects the
 * code and description, binds the condition values as parameters, and groups and orders the rows
 * by description. Each row becomes one string with the code placed 100 blanks to the right of the
 * description. entryDescription and entryCode recover the two halves by taking 100 characters from
 * either end and trimming.
 */
#include "shell/lookup.h"

#include <QRegularExpression>
#include <stdexcept>

#include "shell/sql_error.h"

namespace zemra::shell {
namespace {

// Width of the blank gap and of each half read back. "Arts" + 100 blanks + "BA" gives "Arts" from
// the left 100 and "BA" from the right 100. A description or code longer than 100 characters comes
// back cut to 100.
constexpr int kField = 100;

bool isIdentifier(const QString& name) {
  // Anchored and using +, so an empty name fails, as do blanks, dots and non-ASCII letters.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
  return re.match(name).hasMatch();
}

}  // namespace

LookupRequest LookupRequest::degrees() { return {"degree", "fdegree", {"fdescpn"}, {}}; }

LookupRequest LookupRequest::colleges() { return {"college", "fcollcode", {"fcollname"}, {}}; }

LookupRequest LookupRequest::subjects(const QString& degreeCode) {
  return {"subject", "fcsubcode", {"fsubname", "fssubname"}, {{"fdegree", degreeCode}}};
}

QString lookupEntry(const QString& description, const QString& code) {
  return description + QString(kField, QLatin1Char(' ')) + code;
}

QString entryDescription(const QString& entry) { return entry.left(kField).trimmed(); }

QString entryCode(const QString& entry) { return entry.right(kField).trimmed(); }

bool buildLookupStatement(const LookupRequest& r, LookupStatement* out, QString* error) {
  auto bad = [error](const QString& what, const QString& name) {
    *error = QStringLiteral("Invalid %1 name \"%2\"").arg(what, name);
    return false;
  };
  if (!isIdentifier(r.table)) return bad("table", r.table);
  if (!isIdentifier(r.codeColumn)) return bad("column", r.codeColumn);
  // A request with no description column is refused, with an empty name in the message.
  if (r.descriptionColumns.isEmpty()) return bad("column", QString());
  for (const QString& c : r.descriptionColumns)
    if (!isIdentifier(c)) return bad("column", c);
  for (const auto& [column, value] : r.conditions)
    if (!isIdentifier(column)) return bad("column", column);

  const QString code = r.codeColumn.toUpper();
  QString description;
  if (r.descriptionColumns.size() == 1) {
    description = r.descriptionColumns.front().toUpper();
  } else {
    QStringList parts;
    for (const QString& c : r.descriptionColumns) parts << c.toUpper();
    // subjects("ba") gives CONCAT(FSUBNAME,' ',FSSUBNAME), so the name and sub-name are joined by
    // one blank.
    description = QStringLiteral("CONCAT(") + parts.join(QStringLiteral(",' ',")) + ')';
  }
  QString sql = QStringLiteral("Select ") + code + ',' + description + QStringLiteral(" from ") +
                r.table;
  QVariantList params;
  if (!r.conditions.empty()) {
    QStringList terms;
    for (const auto& [column, value] : r.conditions) {
      terms << column.toUpper() + QStringLiteral(" = ?");
      // Each value is upper-cased and bound in the same order as its "?" in the where clause.
      params << value.toUpper();
    }
    sql += QStringLiteral(" where ") + terms.join(QStringLiteral(" AND "));
  }
  // Grouping by both columns lists a repeated code and description pair only once. The full
  // subjects("ba") statement reads "Select FCSUBCODE,CONCAT(...) from subject where FDEGREE = ?
  // group by FCSUBCODE,CONCAT(...) order by CONCAT(...)", with "BA" bound.
  sql += QStringLiteral(" group by ") + code + ',' + description + QStringLiteral(" order by ") +
         description;
  out->sql = sql;
  out->params = params;
  return true;
}

QStringList readLookupEntries(const QSqlDatabase& db, const LookupRequest& request) {
  LookupStatement st;
  QString error;
  // A bad name becomes an exception here, so showLookup can report it. A failure from runSql
  // propagates as SqlFailure.
  if (!buildLookupStatement(request, &st, &error)) throw std::invalid_argument(error.toStdString());
  QSqlQuery q = runSql(db, st.sql, st.params);
  QStringList entries;
  while (q.next()) entries << lookupEntry(q.value(1).toString(), q.value(0).toString());
  return entries;
}

}  // namespace zemra::shell
