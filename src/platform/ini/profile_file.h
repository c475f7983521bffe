#pragma once
// Section-and-key settings files as the office's programs read and write them:
// section and key names match case-insensitively, values come back without
// surrounding spaces and are cut at 254 characters, a missing key reads as the
// default, and writing a key keeps every other line of the file as it was.
// Files are in the office's single-byte code page.
#include <QString>
#include <QStringList>

namespace zemra::ini {

constexpr int kMaxValueLength = 254;

QString readValue(const QString& path, const QString& section, const QString& key,
                  const QString& defaultValue = {});
// Creates the file (and the section) when missing. Returns false when the file
// could not be written.
bool writeValue(const QString& path, const QString& section, const QString& key,
                const QString& value);
// Keys of a section in file order (empty when the section or file is missing).
QStringList keys(const QString& path, const QString& section);

// The same, on a file's text already read (for settings read many times).
class ProfileText {
 public:
  ProfileText() = default;
  static ProfileText load(const QString& path);
  QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
  QStringList keys(const QString& section) const;
  bool hasKey(const QString& section, const QString& key) const;

 private:
  QStringList lines_;
};

}  // namespace zemra::ini
