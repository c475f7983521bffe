#pragma once
// The lookup list: a small modal pick list of codes shown by description. A
// feature names the table, the code column, the description column(s) and the
// rows' condition; the operator picks an entry with Enter or a double click.
//
// Table and column names are identifiers from the callers' own fixed lists and
// are checked against [A-Za-z0-9_]+; the condition is a list of column = value
// pairs whose values are bound, never spliced into the statement.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace zemra::shell {

struct LookupRequest {
  QString table;
  QString codeColumn;
  // One column, or several joined with a blank (a subject's name and sub-name).
  QStringList descriptionColumns;
  // Rows kept: every column equal to its value (and-ed); empty keeps all rows.
  std::vector<std::pair<QString, QString>> conditions;

  // The lists the code boxes of the verification windows offer.
  static LookupRequest degrees();
  static LookupRequest colleges();
  static LookupRequest subjects(const QString& degreeCode);
};

// What the lookup returns: both empty when nothing was chosen.
struct LookupResult {
  QString code;
  QString description;
};

// One entry of the list: the description, 100 blanks, then the code. The list
// shows the description; the code stands far to the right, out of view.
QString lookupEntry(const QString& description, const QString& code);
// The first 100 characters of an entry, trimmed.
QString entryDescription(const QString& entry);
// The last 100 characters of an entry, trimmed.
QString entryCode(const QString& entry);

// The statement and its bound values for a request. Column names and the
// condition's values reach the database in upper case; the table keeps its
// case. Returns false (with a reason) when a name is not a plain identifier.
struct LookupStatement {
  QString sql;
  QVariantList params;
};
bool buildLookupStatement(const LookupRequest& request, LookupStatement* out, QString* error);

// The list's entries, ordered by description, one per distinct code and
// description. Throws SqlFailure when the statement fails, and
// std::invalid_argument (with the reason) for a name that is not an identifier.
QStringList readLookupEntries(const QSqlDatabase& db, const LookupRequest& request);

// Shows the list modally (window frmHLPItem) on the shared connection, freshly
// reopened, and returns what was chosen. An empty table shows "Table not
// found."; any error while filling shows its description; both return nothing.
LookupResult showLookup(const LookupRequest& request);

}  // namespace zemra::shell
