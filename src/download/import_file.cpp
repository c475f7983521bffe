/*
 * Builds the dated paths and the lines of the office import files, and writes those files.
 * fileDate and importFilePath name a file in the program folder's CSV folder. valueText and
 * orBlank turn stored values into field text, and officeLine joins the fields so that no value can
 * break the positional layout. An OfficeFile deletes and recreates its file when constructed,
 * takes lines through writeLine, and reports any short write or failed flush as DownloadError. The
 * destructor closes without reporting, so only close() reports a failure of the final flush.
 */
#include "download/import_file.h"

#include <QDir>

#include "platform/encoding/codepage.h"
#include "shell/session.h"

namespace zemra::download {

// Day and month are zero-padded to two digits and the year has four, so the text is always eight
// characters with no separator.
QString fileDate(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }

QString importFilePath(const QString& prefix, const QDate& date) {
  // The prefix "IA" gives <program folder>/CSV/IA, then the eight date digits, then .csv. The CSV
  // folder is not created here.
  return shell::session().programFolder() + QStringLiteral("/CSV/") + prefix + fileDate(date) +
         QStringLiteral(".csv");
}

QString valueText(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      // 'g' with 15 significant digits drops trailing zeros, so 18.0 gives "18" and 12.5 gives
      // "12.5". Very large or very small magnitudes come out in exponent form.
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
      return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
      return value.toString();
  }
}

QString orBlank(const QString& value, const QString& substitute) {
  return value.trimmed().isEmpty() ? substitute : value;
}

QString officeLine(const QStringList& fields, QChar separator) {
  // With ',' as the separator, the fields "A,B" and "C" give the line "A;B,C".
  const QChar substitute = separator == QLatin1Char('|') ? QLatin1Char('/') : QLatin1Char(';');
  QStringList clean;
  clean.reserve(fields.size());
  for (QString f : fields) {
    f.replace(separator, substitute);
    f.replace(QLatin1Char('\r'), QLatin1Char(' '));
    f.replace(QLatin1Char('\n'), QLatin1Char(' '));
    clean << f;
  }
  return clean.join(separator);
}

OfficeFile::OfficeFile(const QString& path) : path_(path), file_(path) {
  if (QFile::exists(path) && !QFile::remove(path))
    throw DownloadError(QStringLiteral("Cannot delete ") + QDir::toNativeSeparators(path) +
                        QStringLiteral(": ") + QFile(path).errorString());
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw DownloadError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(path) +
                        QStringLiteral(": ") + file_.errorString());
}

OfficeFile::~OfficeFile() {
  if (file_.isOpen()) file_.close();
}

void OfficeFile::writeLine(const QString& line) {
  QByteArray bytes = encoding::toCodePage(line);
  bytes.append("\r\n");
  if (file_.write(bytes) != bytes.size())
    throw DownloadError(QStringLiteral("Error writing ") + QDir::toNativeSeparators(path_) +
                        QStringLiteral(": ") + file_.errorString());
}

void OfficeFile::flush() {
  if (file_.isOpen() && !file_.flush())
    throw DownloadError(QStringLiteral("Error writing ") + QDir::toNativeSeparators(path_) +
                        QStringLiteral(": ") + file_.errorString());
}

void OfficeFile::close() {
  if (!file_.isOpen()) return;
  const bool flushed = file_.flush();
  // The reason is read before close(), which clears the device's error.
  const QString reason = file_.errorString();
  file_.close();
  if (!flushed)
    throw DownloadError(QStringLiteral("Error writing ") + QDir::toNativeSeparators(path_) +
                        QStringLiteral(": ") + reason);
}

}  // namespace zemra::download
