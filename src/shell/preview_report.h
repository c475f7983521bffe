#pragma once
// The report file a feature hands to the preview: plain text in the office
// code page, lines ending in CR LF, pages separated by form feeds. Every form
// feed ends a page wherever it stands; the rest of its line (usually just the
// line end) begins the next page, so a file with n form feeds has n + 1 pages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zemra::shell {

struct FileError {
  int number = 0;
  QString description;
};

// The file's bytes; an error when it is missing or cannot be read.
std::optional<FileError> readReportBytes(const QString& path, QByteArray* out);

// The file's text decoded from the office code page, line ends as in the file.
std::optional<FileError> readReportText(const QString& path, QString* out);

// The pages of a report text, split at every form feed (which belongs to no page).
QStringList splitPages(const QString& text);

// Writes text as the office reads it: code page, every line end CR LF,
// replacing the file.
std::optional<FileError> writeOfficeText(const QString& path, const QString& text);

}  // namespace zemra::shell
