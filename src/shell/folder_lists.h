#pragma once
// The drive, folder and file lists of the windows that pick office folders: a drive list of the
// mounted volumes, a folder list showing the path's ancestors and its
// subfolders, and a file list of the folder's entries matching a pattern
// (matched without regard to letter case, as the office's file system does).
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace zemra::shell {

class DriveList : public QComboBox {
  Q_OBJECT
 public:
  explicit DriveList(QWidget* parent = nullptr);
  // Fills the list with the roots of the mounted volumes.
  void refresh();
  QString drive() const { return currentData().toString(); }
  // Selects the drive (volume root) that holds `path`, without a change signal.
  void setDriveOf(const QString& path);
  // The volume root that holds `path`.
  static QString driveOf(const QString& path);

 signals:
  void driveChanged(const QString& drive);
};

class FolderList : public QListWidget {
  Q_OBJECT
 public:
  explicit FolderList(QWidget* parent = nullptr);
  QString path() const { return path_; }
  // Moves the list to a folder; the empty text means the current folder.
  void setPath(const QString& path);
  // The folder of the highlighted entry (the path when none is highlighted).
  QString highlightedPath() const;

 signals:
  void pathChanged(const QString& path);
  void enterPressed();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString path_;
};

class FileList : public QListWidget {
  Q_OBJECT
 public:
  explicit FileList(QWidget* parent = nullptr);
  QString path() const { return path_; }
  void setPath(const QString& path);
  QString pattern() const { return pattern_; }
  // One or more wildcards separated by ";" or ",": "*.DBF", "*.IA, *.PR".
  void setPattern(const QString& pattern);
  QStringList files() const;
  static bool matches(const QString& fileName, const QString& pattern);

 private:
  void refresh();
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
};

}  // namespace zemra::shell
