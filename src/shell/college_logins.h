#pragma once
#include <QString>

namespace zemra::shell {

// The fixed word that begins a new college login's initial key: the
// installation setting [CollegeLogins] InitialKeyWord of ZemraInstall.ini.
QString collegeLoginKeyWord();

}  // namespace zemra::shell
