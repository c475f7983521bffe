/*
 * Reads a report file as raw bytes or as text decoded from the office code page, cuts that text
 * into pages at form feeds, and writes text back in the office's code page and line ends. Each
 * file step returns a FileError on failure and nothing on success.
 */
#include "shell/preview_report.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/encoding/codepage.h"
#include "platform/printing/print_error.h"

namespace zemra::shell {

std::optional<FileError> readReportBytes(const QString& path, QByteArray* out) {
  QFile f(path);
  // An empty path, or one that names a directory or nothing at all, counts as not found before any
  // open is tried.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return FileError{printing::kFileNotFound, QStringLiteral("File not found: %1").arg(path)};
  if (!f.open(QIODevice::ReadOnly))
    return FileError{printing::kPathFileAccess,
                     QStringLiteral("Path/File access error: %1").arg(path)};
  *out = f.readAll();
  return std::nullopt;
}

std::optional<FileError> readReportText(const QString& path, QString* out) {
  QByteArray bytes;
  if (auto e = readReportBytes(path, &bytes)) return e;
  *out = encoding::fromCodePage(bytes);
  return std::nullopt;
}

// A text with two form feeds gives three pages; an empty text gives one empty page.
QStringList splitPages(const QString& text) { return text.split(QChar(12)); }

std::optional<FileError> writeOfficeText(const QString& path, const QString& text) {
  QString t = text;
  // Line ends go to LF first so that existing CR LF pairs are not doubled: "a\r\nb\nc" becomes
  // "a\nb\nc" and then "a\r\nb\r\nc". A lone CR is left as it is.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  // QSaveFile writes to a temporary file and only commit replaces the target, so a failed write
  // leaves any old file as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(encoding::toCodePage(t)) < 0 || !f.commit())
    return FileError{printing::kPathFileAccess,
                     QStringLiteral("Path/File access error: %1").arg(path)};
  return std::nullopt;
}

}  // namespace zemra::shell
