#pragma once
// Light reading of statement text: just enough to find the table files a
// statement names in the office's own ways (a name with its extension, a full
// path after "into"), the aliases of its tables, and the columns it compares
// with constants. SQLite does the real parsing.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zemra::dbase::sql {

struct Token {
  enum Kind { Word, Quoted, String, Number, Param, Punct, Space };
  Kind kind;
  int begin;   // offset in the statement text
  int length;
  QString text;  // for Quoted: the name without its quotes
};

QList<Token> tokenize(const QString& sql);

// Replaces every "name.ext" that names a file of the folder with its table's
// SQL name; fileTable answers a file name with that name, or an empty text.
QString rewriteFileNames(const QString& sql, const std::function<QString(const QString&)>& fileTable);

// "drop table X" in any of the office's forms: the table's name or file name.
std::optional<QString> dropTarget(const QString& sql);

// "select ... into TARGET from ...": the target as written (a name, file name
// or path) and the statement without "into TARGET".
struct SelectInto {
  QString target;
  QString select;
};
std::optional<SelectInto> selectInto(const QString& sql);

// "select * from T" or "select a, b from T" and nothing more (no condition,
// order, alias, expression or parameter): a plain read of one table's rows in
// file order. columns is empty for "*"; names as written, quotes removed.
struct PlainSelect {
  QStringList columns;
  QString table;
};
std::optional<PlainSelect> plainSelect(const QString& sql);

// Aliases given to known tables: "candsum c" and "candsum as c" map C -> CANDSUM
// (keys and values upper-case). isTable answers whether a word names a table.
QList<QPair<QString, QString>> aliases(const QString& sql, const std::function<bool(const QString&)>& isTable);

// Columns compared for equality with a constant or a parameter
// ("t.col = 'x'", "col = ?", "5 = col"), as (qualifier or empty, column), upper-case.
QList<QPair<QString, QString>> constantEqualities(const QString& sql);

// The statement with its literals replaced by "?": statements that differ only
// in their values share one plan, so they share one analysis.
QString shape(const QString& sql);

}  // namespace zemra::dbase::sql
