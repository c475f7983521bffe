#pragma once
// Installation data kept beside the executable in "ZemraInstall.ini": the table
// of known institutions, the two database servers and their accounts, and the
// other fixed values of an installation (keywords, hosts, folders, commands).
// Nothing of this is built into the code; secrets read from here are never
// logged or shown.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/ini/profile_file.h"

namespace zemra::shell {

// One row of the institution table. A title-only row carries the title alone.
struct InstitutionRow {
  QString code;      // three characters
  QString variant;   // looked at only for the codes that have variant rows
  bool full = false; // false: title-only row
  QString user;
  QString stem;      // the database is "tarnova3_" + stem
  QString password;
  QString password2;
  QString shortCode;
  QString title;
};

class InstallSettings {
 public:
  static constexpr const char* kFileName = "ZemraInstall.ini";

  InstallSettings() = default;
  static InstallSettings load(const QString& path);

  // Any value of the file, for the features' own installation data.
  QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;

  const std::vector<InstitutionRow>& institutions() const { return rows_; }
  // The row for a code and variant letter: the codes listed under
  // [Institutions] VariantCodes (by default "003" and "005") match both exactly,
  // every other code matches by code alone. Comparisons are case-sensitive.
  std::optional<InstitutionRow> findInstitution(const QString& code, const QString& variant) const;

  QString hostedServer() const { return value("Servers", "Hosted"); }
  QString fixedServer() const { return value("Servers", "Fixed"); }
  // The database servers' port: [Servers] Port, 3306 when missing or empty,
  // 0 when the value is not a port number (1 to 65535).
  int port() const;
  QString portSetting() const { return value("Servers", "Port"); }
  QString socket() const { return value("Servers", "Socket"); }
  QString fixedUser() const { return value("Accounts", "FixedUser"); }
  QString fixedPassword() const { return value("Accounts", "FixedPassword"); }
  QString hostedUser() const { return value("Accounts", "HostedUser"); }
  QString hostedPassword() const { return value("Accounts", "HostedPassword"); }
  // The code that connects to the fixed-address server with the fixed account.
  QString fixedServerCode() const { return value("Accounts", "FixedServerCode"); }
  QString masterPassPhrase() const { return value("SignIn", "MasterPassPhrase"); }

 private:
  ini::ProfileText text_;
  std::vector<InstitutionRow> rows_;
  QStringList variantCodes_;
};

}  // namespace zemra::shell
