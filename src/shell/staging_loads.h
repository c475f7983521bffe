#pragma once
// Client-side bulk loads (LOAD DATA LOCAL INFILE) are served from the
// program's staging folder (<program folder>/CSV) only. The client library
// would otherwise send any file the server asks for; the handler installed
// here resolves the requested path (links and ".." included) and refuses every
// file that is not inside the staging folder.
#include <QSqlDatabase>
#include <QString>

namespace zemra::shell {

// Installs the handler on an open MySQL/MariaDB connection. False (and
// nothing installed) for a connection of another driver or one that is not
// open: such a connection must not be used for a client-side load.
bool restrictLocalLoadsToStaging(const QSqlDatabase& db);

// Whether a requested file may be sent: it exists and lies inside `root`
// (both compared as canonical paths).
bool isStagingFile(const QString& requested, const QString& root);

}  // namespace zemra::shell
