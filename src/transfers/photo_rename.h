#pragma once
// Admission photos copied from the local copy of the web photo store
// (Photos\Adm) into the photo folder (Photos), named by registration number,
// or by roll number for institution "018".
#include <QString>

namespace zemra::transfers {

// The source of a stored photo path: "/" made "\", every "student_photos\"
// (case as written) replaced by <programFolder>\Photos\Adm\, doubled
// backslashes made single. The result is in the office's backslash form.
QString renameSourcePath(const QString& storedPath, const QString& programFolder);

// The target file name: number + "." + the text after the last "." of the
// stored path (empty when it has none).
QString renameTargetName(const QString& number, const QString& storedPath);


}  // namespace zemra::transfers
