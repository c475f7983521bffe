/*
 * Reads settings files as lines decoded from the office code page and finds keys by scanning those
 * lines section by section. forEachKey drives every read, calling back for each key line under a
 * matching header. writeValue does its own scan so it can replace or insert one line, then saves
 * the whole file.
 */
#include "platform/ini/profile_file.h"

#include <QFile>
#include <QSaveFile>

#include "platform/encoding/codepage.h"

namespace zemra::ini {
namespace {

QStringList readLines(const QString& path) {
  QFile f(path);
  // A missing or unreadable file reads as no lines, so every value falls back to its default and
  // writeValue starts a new file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = encoding::fromCodePage(f.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // Drops only the empty piece that a final line break leaves.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Section name when the line is a section header, else null.
QString sectionOf(const QString& line) {
  const QString t = line.trimmed();
  if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']')))
    return t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
  return QString();
}

bool keyOf(const QString& line, QString* key, QString* value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return false;
  const int eq = t.indexOf(QLatin1Char('='));
  // A line with no '=' (eq -1) or with an empty name such as "=x" (eq 0) is not a key line.
  if (eq <= 0) return false;
  *key = t.left(eq).trimmed();
  if (value) *value = t.mid(eq + 1);
  return true;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString cut(QString v) {
  v = v.trimmed();
  // Trimmed again because the cut can end on spaces that were inside the value.
  if (v.size() > kMaxValueLength) v.truncate(kMaxValueLength);
  return v.trimmed();
}

template <typename Fn>
void forEachKey(const QStringList& lines, const QString& section, Fn fn) {
  bool in = false;
  for (const QString& line : lines) {
    const QString s = sectionOf(line);
    if (!s.isNull()) {
      in = same(s, section);
      continue;
    }
    QString k, v;
    if (in && keyOf(line, &k, &v)) {
      if (!fn(k, v)) return;
    }
  }
}

}  // namespace

ProfileText ProfileText::load(const QString& path) {
  ProfileText p;
  p.lines_ = readLines(path);
  return p;
}

QString ProfileText::value(const QString& section, const QString& key,
                           const QString& defaultValue) const {
  QString found;
  bool has = false;
  forEachKey(lines_, section, [&](const QString& k, const QString& v) {
    if (!same(k, key)) return true;
    found = v;
    has = true;
    return false;
  });
  // The first matching key wins; a default is trimmed and cut the same way.
  return cut(has ? found : defaultValue);
}

bool ProfileText::hasKey(const QString& section, const QString& key) const {
  bool has = false;
  forEachKey(lines_, section, [&](const QString& k, const QString&) {
    has = same(k, key);
    return !has;
  });
  return has;
}

QStringList ProfileText::keys(const QString& section) const {
  QStringList out;
  forEachKey(lines_, section, [&](const QString& k, const QString&) {
    out << k;
    return true;
  });
  return out;
}

QString readValue(const QString& path, const QString& section, const QString& key,
                  const QString& defaultValue) {
  return ProfileText::load(path).value(section, key, defaultValue);
}

QStringList keys(const QString& path, const QString& section) {
  return ProfileText::load(path).keys(section);
}

bool writeValue(const QString& path, const QString& section, const QString& key,
                const QString& value) {
  QStringList lines = readLines(path);
  const QString entry = key + QLatin1Char('=') + value;
  int sectionLine = -1;
  int lastInSection = -1;
  bool in = false;
  bool done = false;
  // Only the first section of that name is searched: the loop stops at the next header after it,
  // or once the key has been replaced.
  for (int i = 0; i < lines.size() && !done; ++i) {
    const QString s = sectionOf(lines[i]);
    if (!s.isNull()) {
      if (in) break;
      in = same(s, section);
      if (in) sectionLine = lastInSection = i;
      continue;
    }
    if (!in) continue;
    QString k;
    if (keyOf(lines[i], &k, nullptr)) {
      if (same(k, key)) {
        // The replaced line takes the form key=value, so the old spacing around '=' is lost.
        lines[i] = entry;
        done = true;
      }
    }
    // Blank lines are not counted, so an added key goes after the section's last text and before
    // the blank lines that lead to the next header; with "[A]", "x=1", "", "[B]" a new key lands
    // at index 2.
    if (!lines[i].trimmed().isEmpty()) lastInSection = i;
  }
  if (!done) {
    if (sectionLine < 0) {
      lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else {
      lines.insert(lastInSection + 1, entry);
    }
  }
  // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
  // write leaves the file as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(encoding::toCodePage(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  return f.commit();
}

}  // namespace zemra::ini
