#pragma once
// A set of (degree, subject code) pairs compared as the web database compares
// them: letter case and trailing blanks do not count. The subject grids use
// it for the subjects a save removes.
#include <QSet>
#include <QString>

namespace zemra::registration {

class SubjectKeys {
 public:
  void add(const QString& degree, const QString& subCode) { keys_.insert(key(degree, subCode)); }
  bool contains(const QString& degree, const QString& subCode) const {
    return keys_.contains(key(degree, subCode));
  }

 private:
  static QString trailingTrimmed(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
  }
  static QString key(const QString& degree, const QString& subCode) {
    return trailingTrimmed(degree).toUpper() + QLatin1Char('\n') + trailingTrimmed(subCode).toUpper();
  }
  QSet<QString> keys_;
};

}  // namespace zemra::registration
