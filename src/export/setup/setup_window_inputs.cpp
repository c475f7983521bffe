/*
 * Reads the set-up export's inputs from the window's controls by object name: the type combo's
 * text, Dir1's path, the alternate degree box and the indices of the ticked chk(i) boxes. It also
 * builds a callback that points File1 at a folder and returns its files. A control that is absent
 * leaves its field at its default.
 */
#include "export/setup/setup_window_inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "export/folder_lists.h"

namespace zemra::exporting {

SetupExportInputs setupInputsOf(QWidget& window) {
  SetupExportInputs in;
  if (auto* type = window.findChild<QComboBox*>(QStringLiteral("CMB(0)"))) in.type = type->currentText();
  if (auto* dir = window.findChild<FolderList*>(QStringLiteral("Dir1"))) in.folder = dir->path();
  if (auto* alt = window.findChild<QLineEdit*>(QStringLiteral("text(3)"))) in.altDegree = alt->text();
  for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
    const QString name = box->objectName();
    if (!name.startsWith(QLatin1String("chk(")) || !name.endsWith(QLatin1Char(')'))) continue;
    bool ok = false;
    // "chk(7)" gives mid(4, 6 - 5) = "7", so index 7. A middle that is not a number is dropped.
    const int index = name.mid(4, name.size() - 5).toInt(&ok);
    if (ok && box->isChecked()) in.ticked.insert(index);
  }
  // The run points the window's file list at each folder it reads, so that
  // the list shows the folder being exported.
  QPointer<FileList> files = window.findChild<FileList*>(QStringLiteral("File1"));
  // The QPointer makes a list destroyed before the callback runs yield an empty list. The list is
  // repointed only on reread or a change of folder.
  in.listFiles = [files](const QString& folder, bool reread) {
    if (!files) return QStringList();
    if (reread || files->path() != folder) files->setPath(folder);
    return files->files();
  };
  return in;
}

}  // namespace zemra::exporting
