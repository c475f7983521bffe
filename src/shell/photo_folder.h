#pragma once
// The students' photo folder of the program folder, one folder for every
// window that uses it (the download fills it, Rename Photos copies into it,
// the seat display shows from it). The office makes it by hand as "Photos",
// "photos" or otherwise; on a file system that tells case apart, all of them
// find the one that is there.
#include <QString>

namespace zemra::shell {

// A sub-path of a folder, each part matched to an existing entry regardless
// of case ("Photos/Adm" finds "photos/adm"); parts that do not exist keep the
// case given.
QString existingSubfolder(const QString& folder, const QString& subPath);

// <program folder>/photos in the case it exists in (<program folder>/photos
// when there is none yet).
QString photoFolder();
// The local copy of the web photo store inside it: Photos/Adm, in any case.
QString photoStoreFolder();

}  // namespace zemra::shell
