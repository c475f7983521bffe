/*
 * Splits statement text into tokens that keep their offsets in the text, then answers narrow
 * questions from those tokens: which dotted file names to replace, whether a statement is a plain
 * read of one table, the target of a drop or of a select-into, the aliases of known tables, the
 * columns compared with constants, and a shape with the literals removed. Every function starts
 * from tokenize. Most first drop Space tokens through solid so that neighbouring tokens are
 * adjacent. rewriteFileNames, dropTarget and selectInto rebuild their result by slicing the
 * original string at token offsets. Comments become Space tokens just as blanks do.
 */
#include "platform/dbase/sql_text.h"

#include <QSet>

namespace zemra::dbase::sql {
namespace {

// A word may contain '$' but may not start with it, so "a$b" is one word while "$x" is read as a
// parameter.
bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Words after which a table name is not followed by an alias.
const QSet<QString>& keywords() {
  // Built once, on first use; callers upper-case the word before the lookup, so every entry must
  // be upper-case.
  static const QSet<QString> k = {
      "ALL", "AND", "AS", "ASC", "BETWEEN", "BY", "CROSS", "DEFAULT", "DELETE", "DESC", "DISTINCT",
      "EXCEPT", "EXISTS", "FROM", "FULL", "GROUP", "HAVING", "IN", "INDEXED", "INNER", "INSERT",
      "INTERSECT", "INTO", "IS", "JOIN", "LEFT", "LIKE", "LIMIT", "NATURAL", "NOT", "NULL", "ON",
      "OR", "ORDER", "OUTER", "RETURNING", "RIGHT", "SELECT", "SET", "UNION", "UPDATE", "USING",
      "VALUES", "WHERE", "WINDOW", "WITH"};
  return k;
}

// Drops comments as well as blanks, since tokenize makes both Space tokens.
QList<Token> solid(const QList<Token>& tokens) {
  QList<Token> out;
  for (const Token& t : tokens)
    if (t.kind != Token::Space) out.append(t);
  return out;
}

bool isPunct(const Token& t, const char* text) { return t.kind == Token::Punct && t.text == QLatin1String(text); }
bool isWord(const Token& t, const char* text) {
  return t.kind == Token::Word && t.text.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}
bool isName(const Token& t) { return t.kind == Token::Word || t.kind == Token::Quoted; }

// Doubles each embedded quote, so that my"t becomes "my""t".
QString quoted(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

// The tokens cover the whole text with no gaps, and each token's begin and length give its exact
// span. Its text can differ from that span: a Space holds one blank, and a Quoted holds the name
// without its quotes and with doubled closers collapsed.
QList<Token> tokenize(const QString& sql) {
  QList<Token> out;
  const int n = int(sql.size());
  int i = 0;
  auto push = [&](Token::Kind kind, int begin, int end, QString text) {
    out.append(Token{kind, begin, end - begin, std::move(text)});
  };
  while (i < n) {
    const QChar c = sql[i];
    const int begin = i;
    if (c.isSpace()) {
      while (i < n && sql[i].isSpace()) ++i;
      push(Token::Space, begin, i, QStringLiteral(" "));
    } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      while (i < n && sql[i] != QLatin1Char('\n')) ++i;
      push(Token::Space, begin, i, QStringLiteral(" "));
    } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      const int end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      push(Token::Space, begin, i, QStringLiteral(" "));
    } else if (c == QLatin1Char('\'')) {
      // Inside a string, '' is an escaped quote. A string with no closing quote runs to the end of
      // the text, and the token's text keeps its quotes.
      ++i;
      while (i < n) {
        if (sql[i] == QLatin1Char('\'')) {
          if (i + 1 < n && sql[i + 1] == QLatin1Char('\'')) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(Token::String, begin, i, sql.mid(begin, i - begin));
    } else if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
      // For brackets, a doubled ']' is not an escape: the name ends at the first ']'.
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      QString name;
      ++i;
      while (i < n) {
        if (sql[i] == close) {
          if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
            name += close;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        name += sql[i++];
      }
      push(Token::Quoted, begin, i, name);
    } else if (isWordStart(c)) {
      while (i < n && isWordChar(sql[i])) ++i;
      push(Token::Word, begin, i, sql.mid(begin, i - begin));
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
      while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.') ||
                       ((sql[i] == QLatin1Char('+') || sql[i] == QLatin1Char('-')) &&
                        (sql[i - 1] == QLatin1Char('e') || sql[i - 1] == QLatin1Char('E')))))
        ++i;
      push(Token::Number, begin, i, sql.mid(begin, i - begin));
    } else if (c == QLatin1Char('?') || ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) &&
                                         i + 1 < n && isWordChar(sql[i + 1]))) {
      ++i;
      while (i < n && isWordChar(sql[i])) ++i;
      push(Token::Param, begin, i, sql.mid(begin, i - begin));
    } else {
      // Only these pairs are read as one token: "<=" is one Punct, while "=<" is two.
      static const char* const pairs[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>", "->"};
      int len = 1;
      for (const char* p : pairs)
        if (sql.mid(i, 2) == QLatin1String(p)) len = 2;
      i += len;
      push(Token::Punct, begin, i, sql.mid(begin, len));
    }
  }
  return out;
}

// Matches Word '.' Word with no blanks between them, and skips a match whose first word follows a
// '.'. Text between matches is copied as it stands. Example: if fileTable answers "student.dbf"
// with STUDENT#DBF, then "select * from student.dbf" becomes select * from "STUDENT#DBF".
QString rewriteFileNames(const QString& sql, const std::function<QString(const QString&)>& fileTable) {
  const QList<Token> t = tokenize(sql);
  QString out;
  int copied = 0;
  for (int i = 0; i + 2 < t.size(); ++i) {
    if (t[i].kind != Token::Word || !isPunct(t[i + 1], ".") || t[i + 2].kind != Token::Word) continue;
    if (i > 0 && isPunct(t[i - 1], ".")) continue;
    const QString table = fileTable(t[i].text + QLatin1Char('.') + t[i + 2].text);
    if (table.isEmpty()) continue;
    out += sql.mid(copied, t[i].begin - copied);
    out += quoted(table);
    copied = t[i + 2].begin + t[i + 2].length;
    // Together with the loop's ++i, this moves past all three tokens of the match.
    i += 2;
  }
  // A replacement always sets copied past the end of a token, so zero means nothing was replaced.
  if (copied == 0) return sql;
  return out + sql.mid(copied);
}

// The smallest accepted form is four tokens: SELECT * FROM T.
std::optional<PlainSelect> plainSelect(const QString& sql) {
  QList<Token> t = solid(tokenize(sql));
  while (!t.isEmpty() && isPunct(t.last(), ";")) t.removeLast();
  if (t.size() < 4 || !isWord(t[0], "SELECT")) return std::nullopt;
  PlainSelect out;
  int k = 1;
  if (isPunct(t[k], "*")) {
    ++k;
  } else {
    for (;;) {
      if (k >= t.size() || !isName(t[k])) return std::nullopt;
      // Rejects a leading keyword ("select distinct a from t"). A quoted column is accepted even
      // when its text is a keyword, since only Word tokens are checked.
      if (t[k].kind == Token::Word && keywords().contains(t[k].text.toUpper())) return std::nullopt;
      out.columns.append(t[k].text);
      ++k;
      if (k < t.size() && isPunct(t[k], ",")) {
        ++k;
        continue;
      }
      break;
    }
  }
  // Exactly FROM and one name must remain, so any condition, alias, order or call fails here.
  // "select count(*) from t" breaks at "(" and is rejected.
  if (k + 2 != t.size() || !isWord(t[k], "FROM") || !isName(t[k + 1])) return std::nullopt;
  if (t[k + 1].kind == Token::Word && keywords().contains(t[k + 1].text.toUpper())) return std::nullopt;
  out.table = t[k + 1].text;
  return out;
}

// Only the name of a single quoted token, optionally followed by ';', is returned without its
// quotes. Anything else is returned as the raw text from the name up to a final ';' or the end,
// trimmed, so a path that splits into several tokens comes back whole.
std::optional<QString> dropTarget(const QString& sql) {
  const QList<Token> all = tokenize(sql);
  const QList<Token> t = solid(all);
  if (t.size() < 3 || !isWord(t[0], "DROP") || !isWord(t[1], "TABLE")) return std::nullopt;
  int k = 2;
  if (k + 1 < t.size() && isWord(t[k], "IF") && isWord(t[k + 1], "EXISTS")) k += 2;
  // "drop table if exists" with nothing after it has no target.
  if (k >= t.size()) return std::nullopt;
  int end = int(sql.size());
  if (isPunct(t.last(), ";")) end = t.last().begin;
  if (k == t.size() - 1 || (k == t.size() - 2 && isPunct(t.last(), ";")))
    if (t[k].kind == Token::Quoted) return t[k].text;
  return sql.mid(t[k].begin, end - t[k].begin).trimmed();
}

// Looks only at tokens outside parentheses, so an INTO or FROM inside a subquery is ignored. A
// top-level FROM met before any INTO means there is no target.
std::optional<SelectInto> selectInto(const QString& sql) {
  const QList<Token> t = tokenize(sql);
  int first = 0;
  while (first < t.size() && t[first].kind == Token::Space) ++first;
  if (first >= t.size() || !isWord(t[first], "SELECT")) return std::nullopt;
  int depth = 0;
  for (int i = first + 1; i < t.size(); ++i) {
    if (isPunct(t[i], "(")) ++depth;
    // The depth is lowered before the test, so a closing ')' is itself checked at depth zero; it
    // is never FROM or INTO.
    if (isPunct(t[i], ")")) --depth;
    if (depth != 0) continue;
    if (isWord(t[i], "FROM")) return std::nullopt;
    if (!isWord(t[i], "INTO")) continue;
    int j = i + 1;
    while (j < t.size() && t[j].kind == Token::Space) ++j;
    if (j >= t.size()) return std::nullopt;
    SelectInto r;
    int end;
    if (t[j].kind == Token::Quoted) {
      r.target = t[j].text;
      end = t[j].begin + t[j].length;
    } else {
      // A path such as C:\EXAM\TMPEXPST.DBF is not one token: it runs to the next blank.
      end = t[j].begin;
      while (end < sql.size() && !sql[end].isSpace()) ++end;
      r.target = sql.mid(t[j].begin, end - t[j].begin);
    }
    // The text before INTO is joined to the text after the target, so "select a into x from t"
    // gives "select a  from t" with two blanks.
    r.select = sql.left(t[i].begin) + sql.mid(end);
    return r;
  }
  return std::nullopt;
}

QList<QPair<QString, QString>> aliases(const QString& sql, const std::function<bool(const QString&)>& isTable) {
  const QList<Token> t = solid(tokenize(sql));
  QList<QPair<QString, QString>> out;
  // Stopping one token short guarantees that t[j] exists.
  for (int i = 0; i + 1 < t.size(); ++i) {
    if (!isName(t[i]) || (i > 0 && isPunct(t[i - 1], ".")) || !isTable(t[i].text)) continue;
    int j = i + 1;
    // AS is skipped only when a token follows it; a trailing "t as" leaves j on AS, which the
    // keyword check then rejects.
    if (isWord(t[j], "AS") && j + 1 < t.size()) ++j;
    if (!isName(t[j]) || keywords().contains(t[j].text.toUpper())) continue;
    // A name followed by '.' or '(' is a qualified name or a call, not an alias.
    if (j + 1 < t.size() && (isPunct(t[j + 1], ".") || isPunct(t[j + 1], "("))) continue;
    out.append({t[j].text.toUpper(), t[i].text.toUpper()});
  }
  return out;
}

QList<QPair<QString, QString>> constantEqualities(const QString& sql) {
  const QList<Token> t = solid(tokenize(sql));
  QList<QPair<QString, QString>> out;
  // direction is +1 for the token right of '=' and -1 for the left. Only on the right does a '-'
  // before a number count as a constant.
  auto isConstant = [&](int k, int direction) {
    if (k < 0 || k >= t.size()) return false;
    if (t[k].kind == Token::String || t[k].kind == Token::Number || t[k].kind == Token::Param) {
      // "- 5" on the right, or a constant not itself part of an expression on the left
      return true;
    }
    if (direction > 0 && isPunct(t[k], "-") && k + 1 < t.size() && t[k + 1].kind == Token::Number) return true;
    return false;
  };
  // The decision rests only on the tokens directly beside the '=' and, for a qualifier, the name
  // and '.' next to them.
  for (int k = 1; k + 1 < t.size(); ++k) {
    if (!isPunct(t[k], "=") && !isPunct(t[k], "==")) continue;
    // column on the left, constant on the right
    if (isName(t[k - 1]) && isConstant(k + 1, +1)) {
      const bool qualified = k >= 3 && isPunct(t[k - 2], ".") && isName(t[k - 3]);
      // "t.col = 'x'" gives (T, COL); "col = ?" gives an empty qualifier and COL.
      out.append({qualified ? t[k - 3].text.toUpper() : QString(), t[k - 1].text.toUpper()});
      continue;
    }
    // constant on the left, column on the right
    if (isConstant(k - 1, -1) && isName(t[k + 1])) {
      const bool qualified = k + 3 < t.size() && isPunct(t[k + 2], ".") && isName(t[k + 3]);
      if (qualified) {
        out.append({t[k + 1].text.toUpper(), t[k + 3].text.toUpper()});
      } else if (!(k + 2 < t.size() && isPunct(t[k + 2], "("))) {
        out.append({QString(), t[k + 1].text.toUpper()});
      }
    }
  }
  return out;
}

// Strings and numbers become '?', words are upper-cased, quoted names are re-quoted upper-case,
// and each blank run or comment becomes one blank; parameters and punctuation are kept. "select  a
// from t where b=5" gives "SELECT A FROM T WHERE B=?", and "-5" gives "-?".
QString shape(const QString& sql) {
  QString out;
  for (const Token& t : tokenize(sql)) {
    switch (t.kind) {
      case Token::String:
      case Token::Number: out += QLatin1Char('?'); break;
      case Token::Word: out += t.text.toUpper(); break;
      case Token::Quoted: out += quoted(t.text.toUpper()); break;
      default: out += t.text; break;
    }
  }
  return out;
}

}  // namespace zemra::dbase::sql
