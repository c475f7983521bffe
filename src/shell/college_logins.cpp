/*
 * Reads the college login key word from the session's installation settings.
 */
#include "shell/college_logins.h"

#include "shell/session.h"

namespace zemra::shell {

QString collegeLoginKeyWord() {
  return session().install.value(QStringLiteral("CollegeLogins"), QStringLiteral("InitialKeyWord"));
}

}  // namespace zemra::shell
