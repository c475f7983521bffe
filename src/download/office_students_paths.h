#pragma once
// Folder and file names typed the office's way. The office system's folders
// are named with backslashes and its file system ignores letter case, so a
// path typed in a box (which upper-cases what is typed) must still find
// "/srv/exam" or "MASTEACH.DBF" stored as "masteach.dbf".
#include <QString>

namespace zemra::download {

// The existing file or folder the typed path names: backslashes read as
// separators, each part matched exactly or else without regard to case.
// Empty when the text is empty or names nothing.
QString resolveOfficePath(const QString& typed);

// The existing folder the typed text names, or empty.
QString resolveOfficeFolder(const QString& typed);

// The file of that name directly in the folder (letter case ignored), or empty.
QString findOfficeFile(const QString& folder, const QString& fileName);

}  // namespace zemra::download
