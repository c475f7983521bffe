#pragma once
// Where the photo update puts a photo: the local photo store (a folder tree
// under a root fixed by the installation) and the web photo path of the same
// photo, both below a store path the operator types (for example BSC/2015).
#include <QString>

namespace zemra::exporting {

class PhotoStorePath {
 public:
  // Checks a typed store path against a store root. The path is lower-cased;
  // it must name one or more folders separated by "/" and stay below the root:
  // no empty, "." or ".." part, no "\" or ":" (which would name another place
  // on the office's own system). On refusal *error says why.
  static bool parse(const QString& typed, const QString& storeRoot, PhotoStorePath* out,
                    QString* error);

  // The lower-cased store path, for example "bsc/2015".
  const QString& relative() const { return relative_; }
  // The folder of the store path below the root (absolute, cleaned).
  QString localFolder() const;
  // Creates the folder of the store path (and the folders above it) when
  // missing, and checks that what it resolves to on disk, links followed, is
  // still below the root. On failure *error says why.
  bool createLocalFolder(QString* error) const;
  // The local copy of a photo file named `fileName`.
  QString localCopy(const QString& fileName) const;
  // The web path: "student_photos/" + store path + "/" + file name (the file
  // name keeps its case).
  QString webPath(const QString& fileName) const;

 private:
  QString root_;
  QString relative_;
};

// The register number a photo file is named after: the name up to its first
// "." (the whole name when it has none).
QString photoRegisterNumber(const QString& fileName);

}  // namespace zemra::exporting
