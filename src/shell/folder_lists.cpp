/*
 * The three picker lists of the office-folder windows. The drive box gathers volume roots from the
 * mounted volumes and from the system's drive list. The folder list shows a path's ancestor chain,
 * indented by depth, followed by its subfolders. The file list shows the files of a folder whose
 * names match a wildcard pattern. Every folder item keeps its full path in Qt::UserRole, so
 * double-clicks and highlightedPath work from that data rather than from the indented text.
 * refresh and setDriveOf block signals, so their selections emit no driveChanged.
 */
#include "shell/folder_lists.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStorageInfo>

namespace zemra::shell {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  refresh();
  // A change of drive, not every pick: picking the drive already shown keeps
  // the folder list where it is.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit driveChanged(drive()); });
}

void DriveList::refresh() {
  // Remembers the shown drive so the rebuilt list can keep it selected; the blocker stops the
  // clear and refill from emitting driveChanged.
  const QString current = drive();
  QSignalBlocker block(this);
  clear();
  QStringList roots;
  // Roots from both sources are merged without duplicates and then sorted, so a root reported by
  // both appears once.
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && !roots.contains(v.rootPath())) roots << v.rootPath();
  for (const QFileInfo& d : QDir::drives())
    if (!roots.contains(d.absoluteFilePath())) roots << d.absoluteFilePath();
  roots.sort();
  for (const QString& r : roots) addItem(QDir::toNativeSeparators(r), r);
  // When the earlier drive is gone, findData gives -1 and the selection stays as the refill left
  // it.
  const int i = findData(current);
  if (i >= 0) setCurrentIndex(i);
}

QString DriveList::driveOf(const QString& path) {
  const QStorageInfo info(path);
  // A path that QStorageInfo cannot place falls back to the root of the file system.
  return info.isValid() ? info.rootPath() : QDir::rootPath();
}

void DriveList::setDriveOf(const QString& path) {
  const QString root = driveOf(path);
  QSignalBlocker block(this);
  int i = findData(root);
  // A root missing from the list, such as a volume mounted after the last refresh, is appended and
  // then selected.
  if (i < 0) {
    addItem(QDir::toNativeSeparators(root), root);
    i = count() - 1;
  }
  setCurrentIndex(i);
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { setPath(item->data(Qt::UserRole).toString()); });
}

void FolderList::setPath(const QString& path) {
  // Relative paths resolve against the current folder, and cleanPath drops "." and ".." parts and
  // trailing separators, so one folder typed two ways compares equal to path_.
  QString target = path.isEmpty() ? QDir::currentPath() : QDir(path).absolutePath();
  target = QDir::cleanPath(target);
  const bool changed = target != path_;
  path_ = target;
  clear();
  // The ancestors from the root down to the folder, then its subfolders.
  QStringList chain;
  // Walks up with cdUp, prepending each level, until the root is reached: for /home/a the chain
  // becomes /, /home, /home/a.
  for (QDir d(path_);;) {
    chain.prepend(d.absolutePath());
    if (d.isRoot() || !d.cdUp()) break;
  }
  int depth = 0;
  for (const QString& p : chain) {
    const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
    // Each level is indented two spaces more than its parent; the text is only for display.
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(Qt::UserRole, p);
    ++depth;
  }
  // The folder itself, the last entry of the chain, is highlighted before its subfolders are
  // listed below it.
  setCurrentRow(count() - 1);
  // Hidden folders too (".demo" and the like): the office picks any folder
  // that holds its tables, as it can type any path.
  const QFileInfoList subs = QDir(path_).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& s : subs) {
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + s.fileName(), this);
    item->setData(Qt::UserRole, s.absoluteFilePath());
  }
  // pathChanged fires only when the cleaned path differs, so reloading the same folder rebuilds
  // the list without a signal.
  if (changed) emit pathChanged(path_);
}

QString FolderList::highlightedPath() const {
  const QListWidgetItem* item = currentItem();
  return item ? item->data(Qt::UserRole).toString() : path_;
}

void FolderList::keyPressEvent(QKeyEvent* e) {
  // Return and Enter emit enterPressed instead of reaching the list's own key handling; all other
  // keys go to QListWidget.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit enterPressed();
    return;
  }
  QListWidget::keyPressEvent(e);
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::setPath(const QString& path) {
  path_ = path;
  refresh();
}

void FileList::setPattern(const QString& pattern) {
  pattern_ = pattern;
  refresh();
}

bool FileList::matches(const QString& fileName, const QString& pattern) {
  // Example: "*.IA, *.PR" splits into "*.IA" and " *.PR", each trimmed, and x.pr matches the
  // second without regard to case; a pattern with no non-blank parts matches nothing.
  for (const QString& part : pattern.split(QRegularExpression(QStringLiteral("[;,]")))) {
    const QString wildcard = part.trimmed();
    if (wildcard.isEmpty()) continue;
    // "*.*" names every file, with or without an extension, as on the office's system.
    if (wildcard == QLatin1String("*.*") || wildcard == QLatin1String("*")) return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(wildcard),
                                QRegularExpression::CaseInsensitiveOption);
    if (re.match(fileName).hasMatch()) return true;
  }
  return false;
}

void FileList::refresh() {
  clear();
  // With no folder set, the list stays empty instead of listing the current folder.
  if (path_.isEmpty()) return;
  const QStringList names = QDir(path_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& n : names)
    if (matches(n, pattern_)) addItem(n);
}

QStringList FileList::files() const {
  QStringList out;
  // The entries are bare file names, not full paths.
  for (int i = 0; i < count(); ++i) out << item(i)->text();
  return out;
}

}  // namespace zemra::shell
