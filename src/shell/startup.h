#pragma once
// Start-up: reads Velmarch.INI beside the executable, fills the institution
// profile, opens the shared connection and shows the sign-in window.
#include <QString>

#include "shell/session.h"

namespace zemra::shell {

inline constexpr const char* kSettingsFileName = "Velmarch.INI";

// Fills the institution code, variant, title, database and account of the
// profile from the "SERVERNAME" value and the installation settings.
void resolveInstitution(InstitutionProfile& profile, const InstallSettings& install);

// Runs start-up to the sign-in window. Returns false when the program has
// ended (settings dialog, refused question, connection failure, error).
bool startProgram();

}  // namespace zemra::shell
