/*
 * Helpers shared by the master-data phases. degreeListText writes a run's degree list in the
 * quoted form kept in ctx.degreeList, and degreeListCodes reads it back. requireDegreeList turns
 * that text into codes, which placeholders and boundValues turn into an "in(...)" clause and its
 * values. The other helpers find office columns by name, turn office values into their staged
 * text, and rewrite a merge update so it writes only the rows it changes.
 */
#include "export/phases/degrees_shared.h"

#include <QDate>
#include <QDateTime>

#include "export/app_export_context.h"
#include "platform/dbase/error.h"
#include "platform/dbase/folder.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"

namespace zemra::exporting {

QString degreeListText(const QStringList& codes) {
  QStringList quoted;
  for (const QString& c : codes) quoted << QLatin1Char('\'') + c + QLatin1Char('\'');
  return quoted.join(QStringLiteral(", "));
}

QStringList degreeListCodes(const QString& list) {
  const QString t = list.trimmed();
  if (t.size() < 2 || !t.startsWith(QLatin1Char('\'')) || !t.endsWith(QLatin1Char('\''))) return {};
  // Strips the outer quotes, then splits at the inner separators: "'BA1', 'BSC1'" becomes "BA1',
  // 'BSC1", then BA1 and BSC1. A bare "''" gives one empty code, not an empty list.
  return t.mid(1, t.size() - 2).split(QStringLiteral("', '"));
}

QString placeholders(int count) {
  QStringList marks;
  for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

QVariantList boundValues(const QStringList& codes) {
  QVariantList out;
  out.reserve(codes.size());
  for (const QString& c : codes) out << c;
  return out;
}

QStringList requireDegreeList(const AppExportContext& ctx, const QString& phaseCaption) {
  const QStringList codes = degreeListCodes(ctx.degreeList);
  if (codes.isEmpty())
    throw shell::RunError(QStringLiteral("The degree list is empty: tick \"Degree\" too, with degrees in "
                                     "the degree range, to export %1. Nothing of %1 was exported.")
                          .arg(phaseCaption));
  return codes;
}

int requireColumn(const dbase::Cursor& c, const QString& name, const QString& tableFile, bool last) {
  int found = -1;
  const QStringList names = c.columnNames();
  for (int i = 0; i < names.size(); ++i)
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
      found = i;
      if (!last) break;
    }
  if (found < 0) throw dbase::Error(QStringLiteral("Field '%1' not found in %2.").arg(name, tableFile));
  return found;
}

QString stagedDate(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
  if (value.typeId() == QMetaType::QDateTime)
    return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
  const QString text = shell::fieldText(value);
  if (text.trimmed().isEmpty()) return {};
  const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
  // Text that does not parse as an ISO date comes back untrimmed, as it was.
  return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : text;
}

QString stagedFlag(const QVariant& value) { return shell::fieldText(value).left(1); }

void runChangingRowsOnly(const QSqlDatabase& db, const QString& statement, const QVariantList& params) {
  // Adding 5 skips " set ". Only the first lowercase " set " and the first " where " after it mark
  // the assignment list.
  const qsizetype set = statement.indexOf(QLatin1String(" set ")) + 5;
  const qsizetype where = statement.indexOf(QLatin1String(" where "), set);
  // The assignments, split at the commas outside parentheses and quotes.
  QStringList same;
  const QString list = statement.mid(set, where - set);
  int depth = 0;
  bool quoted = false;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= list.size(); ++i) {
    // Looks one place past the end and treats it as a comma, so the last assignment is flushed
    // like the others.
    const QChar ch = i < list.size() ? list[i] : QChar(',');
    // Commas and parentheses inside quotes toggle nothing, so "x = 'a, b'" stays one assignment.
    if (ch == QLatin1Char('\'')) quoted = !quoted;
    if (quoted) continue;
    if (ch == QLatin1Char('(')) ++depth;
    if (ch == QLatin1Char(')')) --depth;
    if (ch == QLatin1Char(',') && depth == 0) {
      const QString one = list.mid(start, i - start);
      const qsizetype eq = one.indexOf(QLatin1String(" = "));
      // "x = f(p, q)" becomes "binary x <=> binary (f(p, q))". The <=> operator treats two nulls
      // as equal, so a null staying null counts as no change.
      same << "binary " + one.left(eq).trimmed() + " <=> binary (" + one.mid(eq + 3).trimmed() + ")";
      start = i + 1;
    }
  }
  // The extra condition is appended to the end of the statement, so it assumes the where condition
  // is the last clause.
  shell::runSql(db, statement + " and not (" + same.join(QLatin1String(" and ")) + ")", params);
}


}  // namespace zemra::exporting
