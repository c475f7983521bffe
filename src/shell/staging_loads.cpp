/*
 * Installs, on a MySQL/MariaDB connection reached through Qt's driver handle, the client library's
 * local-infile callbacks, so each file a LOAD DATA LOCAL asks for is checked against the CSV
 * staging folder first. The init callback allocates the per-load state, the read callback takes
 * bytes from a served source or from the opened file, the error callback copies the stored message
 * out, and the end callback frees the state. One process-wide Served record, set by serveLoadFrom,
 * sends a load of one canonical path to a LoadSource instead of the disk.
 */
#include "shell/staging_loads.h"

#include <mysql.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <cstring>

#include "shell/session.h"

namespace zemra::shell {
namespace {

// Client error number the library uses for errors of its own.
constexpr int kClientError = 2000;

// Per-load state that the library hands back to every callback. When source is set the bytes come
// from it and file stays unopened. error holds the text loadError reports.
struct LoadFile {
  QFile file;
  LoadSource* source = nullptr;
  QByteArray error;
};

// The staging file being written while it is loaded, if any.
struct Served {
  QString path;  // canonical
  LoadSource* source = nullptr;
};
Served& served() {
  static Served s;
  return s;
}

// *state is set before any check, so the error and end callbacks receive this LoadFile even when
// init refuses by returning 1.
int loadInit(void** state, const char* filename, void*) {
  auto* load = new LoadFile;
  *state = load;
  const QString requested = QString::fromLocal8Bit(filename);
  if (!isStagingFile(requested, session().programPath(QStringLiteral("CSV")))) {
    load->error = "Bulk load refused: '" + requested.toLocal8Bit() +
                  "' is not a file of the program's CSV folder";
    return 1;
  }
  // Compared with served().path, which serveLoadFrom also canonicalised, so a link or ".."
  // spelling of the served file still reaches the source.
  const QString canonical = QFileInfo(requested).canonicalFilePath();
  if (served().source && canonical == served().path) {
    load->source = served().source;
    return 0;
  }
  load->file.setFileName(canonical);
  if (!load->file.open(QIODevice::ReadOnly)) {
    load->error = "Cannot read '" + requested.toLocal8Bit() + "'";
    return 1;
  }
  return 0;
}

int loadRead(void* state, char* buffer, unsigned int length) {
  auto* load = static_cast<LoadFile*>(state);
  if (load->source) {
    // The source's count passes straight through: 0 ends the load, and a negative count records
    // failure() for loadError.
    const int n = load->source->read(buffer, length);
    if (n < 0) load->error = load->source->failure();
    return n;
  }
  const qint64 n = load->file.read(buffer, length);
  if (n < 0) {
    load->error = "Error reading '" + load->file.fileName().toLocal8Bit() + "'";
    return -1;
  }
  return int(n);
}

void loadEnd(void* state) { delete static_cast<LoadFile*>(state); }

int loadError(void* state, char* message, unsigned int length) {
  auto* load = static_cast<LoadFile*>(state);
  // A null state gets the generic refusal text.
  const QByteArray text = load ? load->error : QByteArray("Bulk load refused");
  if (length > 0) {
    // Leaves room for the terminator. Example: length 10 and a 25-byte text give n = 9 and
    // message[9] = '\0'. A length of 0 writes nothing.
    const size_t n = std::min<size_t>(length - 1, size_t(text.size()));
    std::memcpy(message, text.constData(), n);
    message[n] = '\0';
  }
  return kClientError;
}

}  // namespace

bool isStagingFile(const QString& requested, const QString& root) {
  const QString base = QFileInfo(root).canonicalFilePath();
  const QFileInfo file(requested);
  const QString target = file.canonicalFilePath();
  if (base.isEmpty() || target.isEmpty() || !file.isFile()) return false;
  // The appended '/' stops a sibling from matching. Example: base "/opt/p/CSV" and target
  // "/opt/p/CSV2/a.csv" fail, while "/opt/p/CSV/a.csv" passes.
  return target.startsWith(base + QLatin1Char('/'));
}

void serveLoadFrom(const QString& path, LoadSource* source) {
  // The path is emptied together with a null source, so no stale path can match in loadInit.
  served().path = source ? QFileInfo(path).canonicalFilePath() : QString();
  served().source = source;
}

bool restrictLocalLoadsToStaging(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return false;
  const QVariant handle = db.driver()->handle();
  // The driver hands out its MYSQL* under the name of the structure behind the
  // typedef ("st_mysql*"); accept either spelling, nothing else.
  const QByteArray type = handle.metaType().name();
  if (type != QMetaType::fromType<MYSQL*>().name() && type != "MYSQL*") return false;
  MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
  if (!mysql) return false;
  // The null last argument is the user data passed to loadInit as its unused third parameter.
  mysql_set_local_infile_handler(mysql, loadInit, loadRead, loadEnd, loadError, nullptr);
  return true;
}

}  // namespace zemra::shell
