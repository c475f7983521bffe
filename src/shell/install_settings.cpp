/*
 * Loads the installation settings file into a ProfileText once, parses its institution table into
 * rows and its list of variant codes, then answers lookups from that parsed state. It also checks
 * the file before use and reads time limits from it.
 */
#include "shell/install_settings.h"
#include "shell/install_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zemra::shell {

InstallSettings InstallSettings::load(const QString& path) {
  InstallSettings s;
  s.text_ = ini::ProfileText::load(path);
  // VariantCodes is split on "*" with empty pieces dropped; the default gives "003" and "005".
  s.variantCodes_ =
      s.text_.value("Institutions", "VariantCodes", "003*005").split('*', Qt::SkipEmptyParts);
  // Rows are "code|variant|user|stem|password|password2|shortcode|title",
  // title-only rows "code|title".
  for (const QString& key : s.text_.keys("InstitutionRows")) {
    const QStringList f = s.text_.value("InstitutionRows", key).split('|');
    InstitutionRow r;
    // Rows with any other field count are skipped, so findInstitution can never find them.
    if (f.size() == 8) {
      r.full = true;
      r.code = f[0];
      r.variant = f[1];
      r.user = f[2];
      r.stem = f[3];
      r.password = f[4];
      r.password2 = f[5];
      r.shortCode = f[6];
      r.title = f[7];
    } else if (f.size() == 2) {
      r.code = f[0];
      r.title = f[1];
    } else {
      continue;
    }
    s.rows_.push_back(r);
  }
  return s;
}

QString InstallSettings::value(const QString& section, const QString& key,
                               const QString& defaultValue) const {
  return text_.value(section, key, defaultValue);
}

int InstallSettings::port() const {
  const QString text = portSetting();
  // A non-number, or a number outside 1 to 65535, gives 0, which connectionSettingsProblem reports
  // to the operator.
  if (text.isEmpty()) return 3306;
  // The pattern allows only one to five digits: "99999" passes it and then fails the range check,
  // while "+80" or " 80" fails the pattern itself.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
  if (!digits.match(text).hasMatch()) return 0;
  const int n = text.toInt();
  return n >= 1 && n <= 65535 ? n : 0;
}

std::optional<InstitutionRow> InstallSettings::findInstitution(const QString& code,
                                                               const QString& variant) const {
  const bool byVariant = variantCodes_.contains(code);
  // The first matching row in rows_ wins, so later duplicates are never returned.
  for (const InstitutionRow& r : rows_) {
    if (r.code != code) continue;
    if (byVariant && r.variant != variant) continue;
    return r;
  }
  return std::nullopt;
}

QString installSettingsProblem(const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  const QFileInfo info(path);
  QFile probe(path);
  if (!info.exists()) return QStringLiteral("The installation settings file %1 is missing.").arg(shown);
  // A folder at the path, or a file that cannot be opened, is reported as unreadable; the open
  // error is given only for a real file.
  if (!info.isFile() || !probe.open(QIODevice::ReadOnly))
    return QStringLiteral("The installation settings file %1 cannot be read: %2")
        .arg(shown, info.isFile() ? probe.errorString() : QStringLiteral("it is not a file."));
  if (probe.size() == 0) return QStringLiteral("The installation settings file %1 is empty.").arg(shown);
  const ini::ProfileText text = ini::ProfileText::load(path);
  // Either server key is enough; the check fails only when both are empty or missing.
  if (text.value("Servers", "Hosted").isEmpty() && text.value("Servers", "Fixed").isEmpty())
    return QStringLiteral("The installation settings file %1 names no database server ([Servers] Hosted, Fixed).")
        .arg(shown);
  return {};
}

int settingSeconds(const InstallSettings& settings, const QString& section, const QString& key, int defaultValue) {
  bool ok = false;
  const int n = settings.value(section, key).toInt(&ok);
  // toInt gives ok false for "ten", while "0" and "-5" parse but are not above zero, so each of
  // these falls back to defaultValue.
  return ok && n > 0 ? n : defaultValue;
}

int statementTimeoutSeconds(const InstallSettings& settings) {
  return settingSeconds(settings, "Servers", "StatementTimeoutSeconds", kDefaultStatementTimeoutSeconds);
}

}  // namespace zemra::shell
