/*
 * Typed column-type text is split into tokens and then reparsed by a small recursive-descent
 * Parser that rebuilds the type from those tokens. Words come out in lower case, numbers exactly
 * as typed, strings re-quoted by stringLiteral and column names passed through quoted(), with
 * single spaces between parts. Any character, token or order outside the accepted grammar makes
 * the whole result nothing. Each column option kind may appear only once.
 */
#include "shell/add_field_type.h"

#include <QSet>
#include <QStringList>
#include <vector>

#include "shell/run_query_databases.h"

namespace zemra::shell {
namespace {

struct Token {
  enum Kind { Word, Number, String, Open, Close, Comma } kind;
  // text is empty for the bracket and comma kinds.
  QString text;  // a word in lower case; a string's content without its quotes
};

// The ASCII limit matters because QChar::isLetter alone would also accept letters from other
// scripts.
bool isWordStart(QChar c) { return c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetter()); }
bool isWordChar(QChar c) { return isWordStart(c) || (c.unicode() < 128 && c.isDigit()); }
// Only '0' to '9'; QChar::isDigit would also accept digits from other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Splits the typed text into tokens; nothing for a character that belongs to
// no token of a column definition.
std::optional<std::vector<Token>> tokens(const QString& s) {
  std::vector<Token> out;
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    // Only space and tab separate tokens; any other character that starts no token, a newline for
    // example, ends in the final branch with nothing.
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      ++i;
    } else if (c == QLatin1Char('(')) {
      out.push_back({Token::Open, {}});
      ++i;
    } else if (c == QLatin1Char(')')) {
      out.push_back({Token::Close, {}});
      ++i;
    } else if (c == QLatin1Char(',')) {
      out.push_back({Token::Comma, {}});
      ++i;
    } else if (isWordStart(c)) {
      const qsizetype start = i;
      while (i < s.size() && isWordChar(s[i])) ++i;
      out.push_back({Token::Word, s.mid(start, i - start).toLower()});
    } else if (isDigit(c) || (c == QLatin1Char('-') && i + 1 < s.size() && isDigit(s[i + 1]))) {
      const qsizetype start = i++;
      while (i < s.size() && isDigit(s[i])) ++i;
      // A dot joins the number only when a digit follows: "1.5" is one token, while in "1." the
      // dot is left over and refused on the next pass.
      if (i + 1 < s.size() && s[i] == QLatin1Char('.') && isDigit(s[i + 1])) {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
      }
      // Refuses "12abc" outright instead of splitting it into a number and a word.
      if (i < s.size() && isWordChar(s[i])) return std::nullopt;  // "12abc"
      out.push_back({Token::Number, s.mid(start, i - start)});
    } else if (c == QLatin1Char('\'')) {
      // '' stands for one quote; a backslash would be an escape to the server.
      QString content;
      ++i;
      for (;;) {
        if (i >= s.size()) return std::nullopt;
        if (s[i] == QLatin1Char('\\')) return std::nullopt;
        if (s[i] == QLatin1Char('\'')) {
          // A doubled quote inside a string yields one quote, so 'it''s' gives the content it's; a
          // string with no closing quote gives nothing.
          if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
            content += QLatin1Char('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        content += s[i++];
      }
      out.push_back({Token::String, content});
    } else {
      return std::nullopt;
    }
  }
  return out;
}

QString stringLiteral(QString content) {
  // Inverse of the tokenizer's rule: it's becomes 'it''s'. Contents cannot hold a backslash,
  // because the tokenizer refuses one.
  content.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + content + QLatin1Char('\'');
}

// Refuses "-1" and "1.5", so sizes accept only unsigned whole numbers.
bool isWholeNumber(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (!isDigit(c)) return false;
  return true;
}

class Parser {
 public:
  explicit Parser(std::vector<Token> t) : t_(std::move(t)) {}

  std::optional<QString> columnType() {
    const std::optional<QString> base = baseType();
    if (!base) return std::nullopt;
    // Parts join with single spaces: "decimal( 10 , 2 )  NOT NULL" becomes "decimal(10,2) not
    // null".
    QStringList parts{*base};
    QSet<QString> seen;
    // Options run until the tokens are used up; a token no option accepts fails the whole text.
    while (pos_ < t_.size()) {
      const std::optional<QString> option = columnOption(&seen);
      if (!option) return std::nullopt;
      parts << *option;
    }
    return parts.join(QLatin1Char(' '));
  }

 private:
  bool atEnd() const { return pos_ >= t_.size(); }
  bool peek(Token::Kind k) const { return !atEnd() && t_[pos_].kind == k; }
  bool peekWord(const char* w) const {
    return peek(Token::Word) && t_[pos_].text == QLatin1String(w);
  }
  bool take(Token::Kind k) {
    if (!peek(k)) return false;
    ++pos_;
    return true;
  }
  bool takeWord(const char* w) {
    if (!peekWord(w)) return false;
    ++pos_;
    return true;
  }
  std::optional<QString> takeWholeNumber() {
    if (!peek(Token::Number) || !isWholeNumber(t_[pos_].text)) return std::nullopt;
    return t_[pos_++].text;
  }
  std::optional<QString> takePlainName() {
    if (!peek(Token::Word) || !isPlainName(t_[pos_].text)) return std::nullopt;
    return t_[pos_++].text;
  }

  // "(n)" or "(m,d)" when allowed; "" when none stands there.
  std::optional<QString> sizes(int most, bool required) {
    // A missing bracket gives nothing when a size is required and "" when it is optional. With
    // most 2, "(10,2)" passes, but "(1,2,3)" fails at the second comma because two numbers are
    // already held.
    if (!take(Token::Open)) return required ? std::nullopt : std::optional<QString>(QString());
    QStringList n;
    for (;;) {
      const auto v = takeWholeNumber();
      if (!v) return std::nullopt;
      n << *v;
      if (take(Token::Close)) break;
      if (!take(Token::Comma) || n.size() >= most) return std::nullopt;
    }
    return QLatin1Char('(') + n.join(QLatin1Char(',')) + QLatin1Char(')');
  }

  std::optional<QString> numberFlags() {
    QString out;
    // The order is fixed: "zerofill unsigned" leaves unsigned to columnOption, which refuses it.
    if (takeWord("unsigned")) out += QStringLiteral(" unsigned");
    if (takeWord("zerofill")) out += QStringLiteral(" zerofill");
    return out;
  }

  std::optional<QString> baseType() {
    if (!peek(Token::Word)) return std::nullopt;
    // Lower-cased by the tokenizer, so "VARCHAR" matches "varchar".
    const QString name = t_[pos_++].text;
    static const QSet<QString> sized = {"varchar", "varbinary"};
    static const QSet<QString> optionallySized = {"char", "binary", "bit"};
    static const QSet<QString> integers = {"tinyint", "smallint", "mediumint",
                                           "int",     "integer",  "bigint"};
    static const QSet<QString> fractions = {"decimal", "numeric", "dec", "float", "double", "real"};
    static const QSet<QString> times = {"datetime", "timestamp", "time"};
    static const QSet<QString> plain = {"date",     "year",     "text",       "tinytext",
                                        "mediumtext", "longtext", "blob",     "tinyblob",
                                        "mediumblob", "longblob", "bool",     "boolean"};
    std::optional<QString> args;
    QString flags;
    if (sized.contains(name)) {
      args = sizes(1, true);
    } else if (optionallySized.contains(name) || times.contains(name)) {
      args = sizes(1, false);
    } else if (integers.contains(name)) {
      args = sizes(1, false);
      // Dereferencing is sound because numberFlags always returns a value, possibly "".
      flags = *numberFlags();
    } else if (fractions.contains(name)) {
      args = sizes(2, false);
      flags = *numberFlags();
    } else if (plain.contains(name)) {
      // Plain types take no size; "text(10)" leaves its bracket for columnOption, which refuses
      // it.
      args = QString();
    } else if (name == QLatin1String("enum") || name == QLatin1String("set")) {
      args = members();
    } else {
      return std::nullopt;
    }
    if (!args) return std::nullopt;
    return name + *args + flags;
  }

  // "('a','b',...)" of enum and set.
  std::optional<QString> members() {
    // An empty list "()" fails, because the first token after the bracket must be a string.
    if (!take(Token::Open)) return std::nullopt;
    QStringList m;
    for (;;) {
      if (!peek(Token::String)) return std::nullopt;
      m << stringLiteral(t_[pos_++].text);
      if (take(Token::Close)) break;
      if (!take(Token::Comma)) return std::nullopt;
    }
    return QLatin1Char('(') + m.join(QLatin1Char(',')) + QLatin1Char(')');
  }

  std::optional<QString> defaultValue() {
    // Numbers are copied as tokenized, so negative and fractional defaults pass.
    if (peek(Token::Number)) return t_[pos_++].text;
    if (peek(Token::String)) return stringLiteral(t_[pos_++].text);
    if (takeWord("null")) return QStringLiteral("null");
    if (takeWord("current_timestamp")) {
      // Accepts "current_timestamp" and "current_timestamp()" but not "current_timestamp(3)"; the
      // output always drops the brackets.
      if (take(Token::Open) && !take(Token::Close)) return std::nullopt;
      return QStringLiteral("current_timestamp");
    }
    return std::nullopt;
  }

  // One option; each kind may stand once.
  std::optional<QString> columnOption(QSet<QString>* seen) {
    // Paired options share a key: null and not null share "null", first and after share "place",
    // character set and charset share "charset". So "null not null" is refused.
    auto once = [seen](const QString& kind) {
      if (seen->contains(kind)) return false;
      seen->insert(kind);
      return true;
    };
    if (takeWord("not")) {
      if (!takeWord("null") || !once("null")) return std::nullopt;
      return QStringLiteral("not null");
    }
    if (takeWord("null")) {
      if (!once("null")) return std::nullopt;
      return QStringLiteral("null");
    }
    if (takeWord("default")) {
      const auto v = defaultValue();
      if (!v || !once("default")) return std::nullopt;
      return QStringLiteral("default ") + *v;
    }
    if (peekWord("character") || peekWord("charset")) {
      if (takeWord("character")) {
        if (!takeWord("set")) return std::nullopt;
      } else {
        // Cannot fail, since the word was just peeked.
        takeWord("charset");
      }
      const auto name = takePlainName();
      if (!name || !once("charset")) return std::nullopt;
      return QStringLiteral("character set ") + *name;
    }
    if (takeWord("collate")) {
      const auto name = takePlainName();
      if (!name || !once("collate")) return std::nullopt;
      return QStringLiteral("collate ") + *name;
    }
    if (takeWord("first")) {
      if (!once("place")) return std::nullopt;
      return QStringLiteral("first");
    }
    if (takeWord("after")) {
      const auto column = takePlainName();
      if (!column || !once("place")) return std::nullopt;
      // The column after "after" goes through quoted(); charset and collate names are plain names
      // written unquoted.
      return QStringLiteral("after ") + quoted(*column);
    }
    return std::nullopt;
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<QString> columnTypeText(const QString& typed) {
  auto t = tokens(typed.trimmed());
  // Text of only spaces and tabs gives an empty token list and is refused here.
  if (!t || t->empty()) return std::nullopt;
  return Parser(std::move(*t)).columnType();
}

}  // namespace zemra::shell
