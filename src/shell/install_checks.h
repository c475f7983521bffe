#pragma once
// What the installation settings file must hold beyond its plain values: the
// file itself (there, readable, not empty, naming a database server) and the
// time limits it sets.
#include <QString>

#include "shell/install_settings.h"

namespace zemra::shell {

// What is wrong with the installation settings file at `path`, in words for
// the operator (missing, unreadable, empty, or without database server
// settings); empty when it is sound.
QString installSettingsProblem(const QString& path);

// A number of seconds from the file: a value that is not a whole number above
// zero (empty, "ten", "0", "-5") gives the default, never "no limit".
int settingSeconds(const InstallSettings& settings, const QString& section, const QString& key, int defaultValue);

// Seconds a statement may wait for the web database ([Servers]
// StatementTimeoutSeconds).
inline constexpr int kDefaultStatementTimeoutSeconds = 900;
int statementTimeoutSeconds(const InstallSettings& settings);

}  // namespace zemra::shell
