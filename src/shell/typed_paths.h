#pragma once
// Folder and file names typed the office's way, for every window that takes a
// path in a box. The office system's folders are named with backslashes and
// its file system ignores letter case, and the boxes upper-case what is
// typed, so "/srv/exam/pcfiles" typed as "/SRV/EXAM/PCFILES", or
// "MASTEACH.DBF" stored as "masteach.dbf", must still be found.
#include <QString>

namespace zemra::shell {

// The existing file or folder the typed path names: backslashes read as
// separators (a doubled one as one), each part matched exactly or else
// without regard to case. Empty when the text is empty or names nothing.
QString resolveOfficePath(const QString& typed);

// The existing folder the typed text names, or empty.
QString resolveOfficeFolder(const QString& typed);

// The entry of that name directly in the folder (letter case ignored), file
// or folder, or empty.
QString findOfficeEntry(const QString& folder, const QString& name);

// The file of that name directly in the folder (letter case ignored), or empty.
QString findOfficeFile(const QString& folder, const QString& fileName);

}  // namespace zemra::shell
