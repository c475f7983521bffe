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

// The bytes of a staging file as they are produced, for a load that reads
// them while they are written (shell::loadPipeFileWhileWriting).
class LoadSource {
 public:
  virtual ~LoadSource() = default;
  // Up to `length` bytes into `buffer`: the count, 0 at the end, -1 on a
  // failure (failure() says why).
  virtual int read(char* buffer, unsigned int length) = 0;
  virtual QByteArray failure() const = 0;
};

// While set, a load of the staging file at `path` reads from `source`
// instead of the file (which must exist; it is checked as any other).
// Cleared with a null source.
void serveLoadFrom(const QString& path, LoadSource* source);

}  // namespace zemra::shell
